#pragma once
// The view environment: values a view tree passes down to its descendants (the widget family and
// rendering mode, the colour scheme, the text attributes, the foreground style). Modifiers such as
// `font` or `foregroundColor` set them for a subtree; views read them with EnvironmentReader.
#include "platform/device/SystemVersion.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Style.h"

#include <optional>
#include <string>
#include <string_view>

namespace widgets {

// The sizes a widget comes in. The raw values are what families compare by.
enum class WidgetFamily {
    systemSmall = 0,
    systemMedium = 1,
    systemLarge = 2,
    accessoryCircular = 4,
    accessoryRectangular = 5,
    accessoryInline = 6,
};
std::optional<WidgetFamily> widgetFamilyFromRaw(int raw);
// "systemSmall", "accessoryCircular", ...
std::string_view widgetFamilyName(WidgetFamily family);
std::optional<WidgetFamily> widgetFamilyNamed(std::string_view name);
bool isAccessoryFamily(WidgetFamily family);

// How the host shows a widget: in full colour, tinted (the accent group in the accent colour, the
// rest in white, both keeping only their opacity), or vibrant (the lock screen's material: the
// brightness of each pixel becomes the opacity of white).
enum class WidgetRenderingMode { fullColor, accented, vibrant };
std::string_view renderingModeName(WidgetRenderingMode mode);
std::optional<WidgetRenderingMode> renderingModeNamed(std::string_view name);  // "full", "fullColor", "accented", "vibrant"

struct Environment {
    // Widget.
    WidgetFamily widgetFamily = WidgetFamily::systemSmall;
    WidgetRenderingMode widgetRenderingMode = WidgetRenderingMode::fullColor;
    ColorScheme colorScheme = ColorScheme::light;
    // The tint of the accent group in the accented mode.
    Color accentColor = Color(0.35, 0.63, 1.0);
    // Whether the host draws container backgrounds (not in the accented and vibrant modes).
    bool showsWidgetContainerBackground = true;
    // The operating-system version the views run on (the host sets it from the device profile).
    device::SystemVersion systemVersion{18, 0};

    // Text.
    Font font{};
    double kerning = 0;
    std::optional<int> lineLimit;
    double minimumScaleFactor = 1;
    TextAlignment multilineTextAlignment = TextAlignment::leading;
    TruncationMode truncationMode = TruncationMode::tail;

    // The style of text, symbol images, template images and unstyled shapes; primary when empty.
    std::optional<ShapeStyle> foregroundStyle;

    // Set by the framework while it lays out and draws.
    bool isWidgetAccentable = false;          // inside widgetAccentable(true)
    gfx::Rect containerFrame{};               // the widget's frame, in the tree's coordinates
    double containerCornerRadius = 0;         // 0: a rectangle; infinite: a circle
    int stackAxis = 0;                        // 1 inside a horizontal stack, 2 a vertical one
};

}  // namespace widgets
