/*
 * Converts widget families and rendering modes to and from names, and raw numbers to families. The
 * family lookups scan one small table, so a family left out of it can't be found by name or by
 * number.
 */
#include "platform/widgets/Environment.h"

#include <array>
#include <utility>

namespace widgets {

namespace environment {

// The row count is written out and must change with the rows: a count too large still compiles and
// adds a systemSmall row with an empty name.
constexpr std::array<std::pair<WidgetFamily, std::string_view>, 6> kFamilies{{
    {WidgetFamily::systemSmall, "systemSmall"},
    {WidgetFamily::systemMedium, "systemMedium"},
    {WidgetFamily::systemLarge, "systemLarge"},
    {WidgetFamily::accessoryCircular, "accessoryCircular"},
    {WidgetFamily::accessoryRectangular, "accessoryRectangular"},
    {WidgetFamily::accessoryInline, "accessoryInline"},
}};

}  // namespace environment

// Checks the number against the table before giving out an enumerator, so gaps are refused: 4
// gives accessoryCircular, 3 gives nullopt.
std::optional<WidgetFamily> widgetFamilyFromRaw(int raw) {
    for (const auto& [family, name] : environment::kFamilies) {
        if (static_cast<int>(family) == raw) return family;
    }
    return std::nullopt;
}

std::string_view widgetFamilyName(WidgetFamily family) {
    for (const auto& [f, name] : environment::kFamilies) {
        if (f == family) return name;
    }
    return "unknown";
}

std::optional<WidgetFamily> widgetFamilyNamed(std::string_view name) {
    for (const auto& [family, n] : environment::kFamilies) {
        if (n == name) return family;
    }
    return std::nullopt;
}

bool isAccessoryFamily(WidgetFamily family) {
    return family == WidgetFamily::accessoryCircular || family == WidgetFamily::accessoryRectangular ||
           family == WidgetFamily::accessoryInline;
}

std::string_view renderingModeName(WidgetRenderingMode mode) {
    switch (mode) {
        case WidgetRenderingMode::fullColor: return "fullColor";
        case WidgetRenderingMode::accented: return "accented";
        case WidgetRenderingMode::vibrant: return "vibrant";
    }
    return "fullColor";
}

std::optional<WidgetRenderingMode> renderingModeNamed(std::string_view name) {
    // Both spellings are read, but renderingModeName writes only "fullColor". Matching is
    // case-sensitive.
    if (name == "full" || name == "fullColor") return WidgetRenderingMode::fullColor;
    if (name == "accented") return WidgetRenderingMode::accented;
    if (name == "vibrant") return WidgetRenderingMode::vibrant;
    return std::nullopt;
}

}  // namespace widgets
