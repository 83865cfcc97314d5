// Every colour and font that the code names exists: a missing name is a programming error that
// must show up here rather than as a blank icon at run time.
#include "platform/gfx/Color.h"
#include "platform/gfx/ColorCatalog.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontCatalog.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>

namespace names_in_use_tests {
namespace {

struct NamesInCode {
    std::set<std::string> colors;
    std::set<std::string> fonts;
};

// Each match of `pattern` in `text` that starts where `anchor` occurs, its first group added to
// `into`. The pattern is tried only at the anchors, not at every character: unoptimised, a regular
// expression searched through the whole tree took seconds.
void collect(const std::string& text, std::string_view anchor, const std::regex& pattern, std::set<std::string>& into) {
    std::smatch match;
    for (auto at = text.find(anchor); at != std::string::npos;) {
        if (std::regex_search(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), match, pattern,
                              std::regex_constants::match_continuous)) {
            into.insert(match[1]);
            at = text.find(anchor, at + static_cast<std::size_t>(match.length(0)));
        } else {
            at = text.find(anchor, at + 1);
        }
    }
}

// Scans the system's own sources (every top-level folder but the platform layer, the tests and
// the build output) for colour and font names.
NamesInCode scanSources() {
    const auto root = resources::resourceDirectory().parent_path();
    const std::set<std::string> skipped = {"build", "tests", "platform", ".deps", ".git", "out", "resources", "bench"};
    // Each pattern starts with one of its anchors.
    const std::regex color(R"re((?:Color::named|assetColor|colorNamed|namedColor)\(\s*"([^"]+)")re");
    const std::regex font(R"re("(SofiaSans[A-Za-z]*-[A-Za-z_]+)")re");
    const std::regex fontCall(R"re(Font::named\(\s*"([^"]+)")re");
    NamesInCode found;
    for (const auto& top : std::filesystem::directory_iterator(root)) {
        if (!top.is_directory() || skipped.count(top.path().filename().string())) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(top.path())) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            for (std::string_view anchor : {"Color::named", "assetColor", "colorNamed", "namedColor"})
                collect(s, anchor, color, found.colors);
            collect(s, "\"SofiaSans", font, found.fonts);
            collect(s, "Font::named", fontCall, found.fonts);
        }
    }
    return found;
}

}  // namespace

TEST(NamesInUse, EveryInterfaceColourHasALightAndADarkValue) {
    for (const auto& name : resources::colorNames()) {
        auto c = gfx::Color::named(name);
        ASSERT_TRUE(c) << name;
        // Both appearances are opaque enough to see, except the deliberately translucent ones.
        EXPECT_GT(c->resolved(gfx::InterfaceStyle::light).alpha(), 0.3) << name;
        EXPECT_GT(c->resolved(gfx::InterfaceStyle::dark).alpha(), 0.3) << name;
    }
    // The catalogue holds nothing that the list of interface colours leaves out.
    const std::set<std::string> listed(resources::colorNames().begin(), resources::colorNames().end());
    for (const auto& name : gfx::ColorCatalog::shared().names())
        EXPECT_TRUE(listed.count(name)) << "colour \"" << name << "\" is not in resources::colorNames()";
}

TEST(NamesInUse, EveryColourNamedInTheCodeExists) {
    const auto found = scanSources();
    for (const auto& name : found.colors) EXPECT_TRUE(gfx::Color::named(name)) << "colour \"" << name << "\"";
}

TEST(NamesInUse, EveryFontNamedInTheCodeExistsAndIsInstalled) {
    const auto found = scanSources();
    for (const auto& name : found.fonts) {
        auto font = gfx::Font::named(name, 12);
        ASSERT_TRUE(font) << "font \"" << name << "\"";
        EXPECT_TRUE(font->isAvailable()) << *font;
    }
}
}  // namespace names_in_use_tests
