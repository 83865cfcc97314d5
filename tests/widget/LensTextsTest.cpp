// The lens texts: apertures and zoom labels by locale, focal lengths and zoom factors by field of
// view, and what a device without the lens gives.
#include "platform/device/CameraProfile.h"
#include "platform/resources/Localization.h"
#include "widget/LensTexts.h"
#include "widget/TelephotoZoomFactor.h"
#include "tests/widget/support/LensProfiles.h"

#include <gtest/gtest.h>

namespace lens_texts_tests {
namespace {

using lens_profiles::back;
using lens_profiles::front;
using lens_profiles::useCameras;
namespace type = device::deviceType;

// Checks the small functions that turn a camera into the words on the lens widgets. Cameras come
// either from lists made up in a test or from a shipped profile; a lens is looked up by type, its
// first format gives a field of view, and thresholds on that angle choose the focal length and
// zoom factor. Number texts depend on the current locale and on a shared translation table, so
// locale and cameras are set before each lookup and the table is reset afterwards.
class LensTextsTest : public lens_profiles::Fixture {
protected:
    void TearDown() override {
        // The zoom label test stores a translation in the shared table; left there, it would
        // change the labels of later tests.
        resources::Localization::shared().reset();
        Fixture::TearDown();
    }
};

// Padding goes by the length of the formatted number, not by its value: 2 gives the single
// character "2" and becomes "2.0", while 16 and 1.8 are longer and stay as they are. The added
// part is a fixed full stop and zero, which is why German shows "f/2.0" beside "f/1,8".
TEST_F(LensTextsTest, AperturesFollowTheLocaleAndPadASingleCharacterWithAFullStop) {
    struct Case {
        const char* locale;
        double aperture;
        const char* expected;
    };
    const Case cases[] = {
        {"en_US", 2.4, "f/2.4"},
        {"en_US", 2, "f/2.0"},
        {"en_US", 1.78, "f/1.78"},
        {"en_US", 16, "f/16"},
        {"de_DE", 1.8, "f/1,8"},
        {"de_DE", 2, "f/2.0"},
        {"fr_FR", 2.8, "f/2,8"},
        // One digit of another script is one character in several bytes.
        {"ar_EG", 2, "f/\u0662.0"},
    };
    for (const auto& c : cases) {
        // Set before the formatter is requested, so that each case formats with its own locale.
        useLocale(c.locale);
        EXPECT_EQ(widget::apertureText(c.aperture, widget::decimalNumberFormatter()), c.expected)
            << c.locale << " " << c.aperture;
    }
}

// There are two steps: the formatter writes the number with the locale's decimal sign, then the
// result replaces the placeholder in a translatable pattern.
TEST_F(LensTextsTest, ZoomLabelsFormatTheNumberByLocaleAndGoThroughTheTable) {
    struct Case {
        const char* locale;
        double factor;
        const char* expected;
    };
    const Case cases[] = {
        {"en_US", 0.5, "0.5\u00D7"}, {"de_DE", 0.5, "0,5\u00D7"}, {"en_US", 2.5, "2.5\u00D7"},
        {"de_DE", 2.5, "2,5\u00D7"}, {"en_US", 3, "3\u00D7"},
    };
    for (const auto& c : cases) {
        useLocale(c.locale);
        EXPECT_EQ(widget::zoomText(widget::decimalNumberFormatter().string(c.factor)), c.expected) << c.locale;
    }
    // A translation of the key places the number where it says.
    resources::Localization::shared().set("%@\u00D7", "\u00D7%@");
    useLocale("en_US");
    EXPECT_EQ(widget::zoomText("5"), "\u00D75");
}

// The telephoto's focal length and zoom factor come from the same field of view with different
// first thresholds (17 and 16 degrees).
TEST_F(LensTextsTest, TelephotoFocalLengthAndZoomFactorByFieldOfView) {
    struct Case {
        double fieldOfView;
        const char* focalLength;
        double zoomFactor;
    };
    // The values sit on and just beside each threshold, and a threshold belongs to the wider band.
    // At 15 degrees both results are the longest, 120 mm and 5; from 16 up to 17 the zoom factor
    // has already dropped to 3 while the focal length stays at 120 mm; at 17 that changes as well.
    const Case cases[] = {
        {15, "120\u00A0mm", 5}, {16, "120\u00A0mm", 3},  {16.5, "120\u00A0mm", 3}, {16.9, "120\u00A0mm", 3},
        {17, "77\u00A0mm", 3},  {24.9, "77\u00A0mm", 3}, {25, "65\u00A0mm", 2.5},  {34.9, "65\u00A0mm", 2.5},
        {35, "52\u00A0mm", 2},  {60, "52\u00A0mm", 2},
    };
    for (const auto& c : cases) {
        // The second format of 10 degrees is a decoy. Only the first format may count; if the
        // second were used, each row would give 120 mm and 5.
        useCameras({back(type::wideAngle, 1.8, {{70}}), back(type::telephoto, 2.8, {{c.fieldOfView}, {10}})});
        const auto lens = widget::backLens(capture::DeviceType::builtInTelephotoCamera());
        ASSERT_TRUE(lens);
        EXPECT_EQ(widget::telephotoFocalLengthText(widget::firstFormatFieldOfView(*lens), widget::kNoBreakSpace),
                  c.focalLength)
            << c.fieldOfView;
        EXPECT_EQ(widget::telephotoZoomFactor(), c.zoomFactor) << c.fieldOfView;
    }
}

// The limit itself belongs to the narrower lens: 68 degrees still gives 26 mm, 68.1 gives 24 mm.
TEST_F(LensTextsTest, WideFocalLengthChangesAbove68Degrees) {
    const std::pair<double, const char*> cases[] = {{63.4, "26 mm"}, {68, "26 mm"}, {68.1, "24 mm"}, {73.9, "24 mm"}};
    for (const auto& [fieldOfView, expected] : cases) {
        useCameras({back(type::wideAngle, 1.8, {{fieldOfView}})});
        const auto lens = widget::backLens(capture::DeviceType::builtInWideAngleCamera());
        ASSERT_TRUE(lens);
        // Unlike the telephoto function, this one is given a plain angle, so the optional has to
        // hold a value; each case lists one format.
        EXPECT_EQ(widget::wideFocalLengthText(*widget::firstFormatFieldOfView(*lens), widget::kSpace), expected)
            << fieldOfView;
    }
}

TEST_F(LensTextsTest, MissingLensesAndFormats) {
    // Only a front telephoto-typed camera and a back wide: no back telephoto, no back ultra-wide.
    useCameras({back(type::wideAngle, 1.8, {}),
                lens_profiles::camera(type::telephoto, device::CameraPosition::front, 2.8, {{20}})});
    // The type alone is not enough: the front camera carries the telephoto type, but the lookup
    // accepts back cameras only.
    EXPECT_EQ(widget::backLens(capture::DeviceType::builtInTelephotoCamera()), nullptr);
    EXPECT_EQ(widget::backLens(capture::DeviceType::builtInUltraWideCamera()), nullptr);
    // Without a back telephoto the factor is 1. That differs from a telephoto that exists but
    // lists no format, which gives 2 further down.
    EXPECT_EQ(widget::telephotoZoomFactor(), 1.0);
    const auto wide = widget::backLens(capture::DeviceType::builtInWideAngleCamera());
    ASSERT_TRUE(wide);
    // The lens is found even though it has no format; only its field of view is missing, so
    // callers have to handle the two cases separately.
    EXPECT_EQ(widget::firstFormatFieldOfView(*wide), std::nullopt);

    // A telephoto without formats reads as the longest field of view in both texts.
    useCameras({back(type::wideAngle, 1.8, {{70}}), back(type::telephoto, 2.8, {})});
    EXPECT_EQ(widget::telephotoFocalLengthText(std::nullopt, widget::kSpace), "52 mm");
    EXPECT_EQ(widget::telephotoZoomFactor(), 2.0);
}

TEST_F(LensTextsTest, ShippedProfiles) {
    struct Case {
        const char* profile;
        double zoomFactor;
        bool hasUltraWide;
    };
    // A factor of 2.5 means that the notched phone's telephoto has a first field of view from 25
    // up to, but not including, 35 degrees. A factor of 1 is the answer for a missing back
    // telephoto.
    const Case cases[] = {{"phone-notched", 2.5, true}, {"phone-classic", 1, false}, {"tablet", 1, true}};
    for (const auto& c : cases) {
        lens_profiles::useProfile(c.profile);
        EXPECT_EQ(widget::telephotoZoomFactor(), c.zoomFactor) << c.profile;
        EXPECT_EQ(widget::backLens(capture::DeviceType::builtInUltraWideCamera()) != nullptr, c.hasUltraWide)
            << c.profile;
        EXPECT_NE(widget::backLens(capture::DeviceType::builtInWideAngleCamera()), nullptr) << c.profile;
    }
}

}  // namespace
}  // namespace lens_texts_tests
