// The named fonts the widget views prepare when they are made: each face at its size, scaled for
// its text style, so that it follows the user's text size. Checked at a large text size, where the
// styles scale by different factors.
#include "platform/widgets/Font.h"
#include "tests/widget/support/LensProfiles.h"
#include "widget/CameraIconView.h"
#include "widget/CameraTypesView.h"
#include "widget/GoldenHourView2.h"
#include "widget/TelephotoCameraView.h"
#include "widget/UltraWideAngleCameraView.h"
#include "widget/WideAngleCameraView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace widget_fonts_tests {
namespace {

using widgets::FontMetrics;
using widgets::TextStyle;

// Runs each test at a raised content size and puts the global state back afterwards. A test
// selects a device profile, builds the views, and compares each view's font with a table of face,
// unscaled size and text style. Size category and device profile are both process-wide, so they
// have to be in place before the first view is made and must be undone before another test runs.
class WidgetFontsTest : public lens_profiles::Fixture {
protected:
    // The base fixture overrides only TearDown, so there is no set-up of its own to call here.
    void SetUp() override { FontMetrics::setContentSizeCategory(widgets::ContentSizeCategory::extraExtraExtraLarge); }
    void TearDown() override {
        // The category is not among the things the base fixture resets, so it is put back to large
        // here.
        FontMetrics::setContentSizeCategory(widgets::ContentSizeCategory::large);
        // Overriding TearDown hides the base version; without this call the phone-notched profile
        // would stay current for later tests.
        lens_profiles::Fixture::TearDown();
    }
};

TEST_F(WidgetFontsTest, EachViewsFontsAreTheNamedFacesScaledForTheirTextStyles) {
    // Comes before any view is made, because the icon's label size depends on this phone's zoom
    // factor.
    lens_profiles::useProfile("phone-notched");
    const char* extraBold = "SofiaSansSemiCondensed-Regular_ExtraBold";
    const char* bold = "SofiaSansSemiCondensed-Regular_Bold";
    const char* semiBold = "SofiaSansSemiCondensed-Regular_SemiBold";

    const auto lockScreen = widget::GoldenHourView2::make(std::nullopt, true, std::nullopt);
    const widget::UltraWideAngleCameraView ultraWide({72, 72});
    const widget::WideAngleCameraView wide({72, 72});
    const widget::TelephotoCameraView telephoto({72, 72});
    const widget::CameraTypesView cameraTypes({364, 170});

    struct Case {
        const char* what;
        // Held by value, since the CameraIconView(1) in the table is a temporary that is gone once
        // the table is built.
        std::optional<widgets::Font> font;
        const char* name;
        double size;
        std::optional<TextStyle> style;  // none: not scaled
    };
    const Case cases[] = {
        {"lock-screen golden hour mainFont", lockScreen.mainFont, bold, 16, TextStyle::title1},
        {"lock-screen golden hour mainFont2", lockScreen.mainFont2, semiBold, 16, TextStyle::title2},
        {"lock-screen golden hour mainFont3", lockScreen.mainFont3, bold, 14, TextStyle::title3},
        {"lock-screen golden hour mainFont4", lockScreen.mainFont4, semiBold, 16, TextStyle::title3},
        {"ultra-wide titleFont", ultraWide.titleFont, extraBold, 17, TextStyle::title1},
        {"wide titleFont", wide.titleFont, extraBold, 20, TextStyle::title1},
        {"telephoto titleFont", telephoto.titleFont, extraBold, 20, TextStyle::title1},
        {"ultra-wide title3Font", ultraWide.title3Font, bold, 11, TextStyle::title3},
        {"wide title3Font", wide.title3Font, bold, 11, TextStyle::title3},
        {"telephoto title3Font", telephoto.title3Font, bold, 11, TextStyle::title3},
        {"ultra-wide title4Font", ultraWide.title4Font, bold, 16, TextStyle::title1},
        {"wide title4Font", wide.title4Font, bold, 16, TextStyle::title1},
        {"telephoto title4Font", telephoto.title4Font, bold, 16, TextStyle::title1},
        {"ultra-wide title6Font", ultraWide.title6Font, semiBold, 13, TextStyle::title3},
        {"wide title6Font", wide.title6Font, semiBold, 13, TextStyle::title3},
        {"telephoto title6Font", telephoto.title6Font, semiBold, 13, TextStyle::title3},
        {"camera types titleFont", cameraTypes.titleFont, extraBold, 13, TextStyle::headline},
        {"camera types subtitleFont", cameraTypes.subtitleFont, bold, 11, TextStyle::subheadline},
        {"camera types mainFont", cameraTypes.mainFont, semiBold, 14, TextStyle::body},
        // The telephoto icon's zoom label: the plain named face, 12 points for a one-character
        // factor (2.5 on this phone takes 10).
        {"telephoto icon label", widget::CameraIconView(1).telephotoStringFont, bold, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty font ends the whole test here, before the dereferences below; the remaining
        // rows are then not checked.
        ASSERT_TRUE(c.font);
        EXPECT_EQ(c.font->platformFont().name(), c.name);
        // Computed under the same category the views were built in, so both sides use one factor.
        // Rows sharing a style share it: mainFont3 and mainFont4 are both title3, so they must
        // come out in the ratio 14 to 16. The icon label has no style, takes 1.0, and must stay at
        // 10 points even at this text size.
        const double factor = c.style ? FontMetrics(*c.style).scaleFactor() : 1.0;
        EXPECT_NEAR(c.font->pointSize(), c.size * factor, 1e-9);
    }
    // The label belongs to icon 1 in the table above; icon 0 must leave the font empty.
    EXPECT_FALSE(widget::CameraIconView(0).telephotoStringFont);
}

}  // namespace
}  // namespace widget_fonts_tests
