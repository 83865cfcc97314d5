// The camera-types catalogue: which cameras a device lists and in which order, each tile's texts,
// code and URL, and the numbers behind them.
#include "platform/capture/DeviceFormat.h"
#include "widget/CameraTypesCatalogue.h"
#include "widget/LensTexts.h"
#include "tests/widget/support/LensProfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace camera_types_catalogue_tests {
namespace {

using lens_profiles::back;
using lens_profiles::front;
using lens_profiles::useCameras;
using widget::CameraTypesCatalogue;
using Texts = std::vector<std::string>;
namespace type = device::deviceType;

// Each test sets the device's cameras, and the locale where texts matter, and then reads the
// catalogue. That order counts: a catalogue is a value read from the device set at the time, so a
// test that changes the cameras has to read again.
class CameraTypesCatalogueTest : public lens_profiles::Fixture {
protected:
    // The number formatter is made anew for each read, after the test has chosen its locale. The
    // default height of 170 falls in the tallest padding step (169 and up); only the padding test
    // passes other heights.
    static CameraTypesCatalogue read(double height = 170) {
        return CameraTypesCatalogue::read(height, widget::decimalNumberFormatter());
    }
};

TEST_F(CameraTypesCatalogueTest, ShippedProfiles) {
    useLocale("en_US");
    lens_profiles::useProfile("phone-notched");
    auto catalogue = read();
    EXPECT_TRUE(catalogue.isMulticameraDevice);
    // Codes, not positions: 2 is the ultra-wide camera, 0 the wide, 1 the telephoto, and 3,
    // further down, the front camera. Tiles run from the widest lens to the longest, so the codes
    // are not in numeric order.
    EXPECT_EQ(catalogue.cameraTypeArray, (std::vector<int>{2, 0, 1}));
    // The URLs are spelled out here because the table test below compares them only with what
    // shortcutURL() returns.
    EXPECT_EQ(catalogue.cameraShortcutArray, (Texts{"orvela://switchToUltraWideCamera", "orvela://switchToBackCamera",
                                                    "orvela://switchToTelephotoCamera"}));
    // Stops the test on a wrong count, before the indexes below could reach past the end.
    ASSERT_EQ(catalogue.specificationsArray.size(), 3u);
    EXPECT_EQ(catalogue.specificationsArray[0][0], "Ultra Wide");
    EXPECT_EQ(catalogue.specificationsArray[0][1], "Camera");
    EXPECT_EQ(catalogue.specificationsArray[0][2], "13 mm");
    EXPECT_EQ(catalogue.specificationsArray[0][3], "f/2.2");
    // The range ends one short, so the fifth text is left out of the comparison. A tile of only
    // four texts would still fail, as just three would be left to compare.
    EXPECT_EQ((std::vector<std::string>(catalogue.specificationsArray[1].begin(),
                                        catalogue.specificationsArray[1].end() - 1)),
              (Texts{"Wide Angle", "Camera", "24 mm", "f/1.78"}));
    EXPECT_EQ((std::vector<std::string>(catalogue.specificationsArray[2].begin(),
                                        catalogue.specificationsArray[2].end() - 1)),
              (Texts{"Telephoto", "Camera", "65 mm", "f/2.8"}));

    // The classic phone lists its back wide camera and its front camera, four texts each.
    lens_profiles::useProfile("phone-classic");
    catalogue = read();
    EXPECT_FALSE(catalogue.isMulticameraDevice);
    EXPECT_EQ(catalogue.cameraTypeArray, (std::vector<int>{0, 3}));
    EXPECT_EQ(catalogue.cameraShortcutArray, (Texts{"orvela://switchToBackCamera", "orvela://selfieCamera"}));
    ASSERT_EQ(catalogue.specificationsArray.size(), 2u);
    // With a single back camera the tile has no focal length: the aperture moves up to the third
    // place and the megapixels to the fourth.
    EXPECT_EQ(catalogue.specificationsArray[0], (Texts{"Wide Angle", "Camera", "f/1.8", "12.2 mp"}));
    EXPECT_EQ(catalogue.specificationsArray[1][0], "Selfie");
    EXPECT_EQ(catalogue.specificationsArray[1].size(), 4u);

    // The tablet has an ultra-wide lens but no telephoto.
    lens_profiles::useProfile("tablet");
    catalogue = read();
    EXPECT_TRUE(catalogue.isMulticameraDevice);
    EXPECT_EQ(catalogue.cameraTypeArray, (std::vector<int>{2, 0}));
}

TEST_F(CameraTypesCatalogueTest, WhichCamerasAreListed) {
    struct Case {
        const char* name;
        std::vector<device::CameraProfile> cameras;
        bool multicamera;
        std::vector<int> codes;
    };
    // The profiles list their cameras in mixed order on purpose: the telephoto comes before the
    // wide camera and the front before the back, yet the codes come out as 0, 1 and 0, 3. The
    // front camera is listed only where there is a single back lens.
    const Case cases[] = {
        {"wide and ultra-wide",
         {back(type::wideAngle, 1.8, {{70}}), back(type::ultraWide, 2.4, {{110}}), front(2.2, {{70}, {70}})},
         true,
         {2, 0}},
        {"wide and telephoto",
         {back(type::telephoto, 2.8, {{30}}), back(type::wideAngle, 1.8, {{70}}), front(2.2, {{70}, {70}})},
         true,
         {0, 1}},
        {"wide only", {front(2.2, {{70}, {70}}), back(type::wideAngle, 1.8, {{70}, {70}})}, false, {0, 3}},
        // A virtual camera of two lenses is no lens of its own.
        {"with a virtual camera",
         {back(type::dualWide, 1.8, {{110}}), back(type::wideAngle, 1.8, {{70}}), back(type::ultraWide, 2.4, {{110}})},
         true,
         {2, 0}},
    };
    for (const auto& c : cases) {
        useCameras(c.cameras);
        const auto catalogue = read();
        EXPECT_EQ(catalogue.isMulticameraDevice, c.multicamera) << c.name;
        EXPECT_EQ(catalogue.cameraTypeArray, c.codes) << c.name;
        // The sizes are asserted because the loop below indexes both arrays by the expected codes.
        // A failure here ends the whole test, so the remaining cases do not run.
        ASSERT_EQ(catalogue.cameraShortcutArray.size(), c.codes.size()) << c.name;
        ASSERT_EQ(catalogue.specificationsArray.size(), c.codes.size()) << c.name;
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(catalogue.cameraShortcutArray[i], CameraTypesCatalogue::shortcutURL(c.codes[i])) << c.name;
            // Five texts with a focal length, four without.
            EXPECT_EQ(catalogue.specificationsArray[i].size(), c.multicamera ? 5u : 4u) << c.name;
        }
    }
}

TEST_F(CameraTypesCatalogueTest, FocalLengthsUseAnOrdinarySpaceAndTheFieldOfViewBoundaries) {
    struct Case {
        int code;
        double fieldOfView;
        const char* expected;
    };
    // The boundaries fall on different sides. For the telephoto, 17 degrees already belongs to the
    // next step (77 mm, where 16.9 gives 120 mm); for the wide camera, 68 still belongs to the
    // lower one (26 mm) and only more than 68 gives 24 mm. The expected texts hold a plain space,
    // so a no-break space would fail the comparison.
    const Case cases[] = {
        {1, 16.9, "120 mm"}, {1, 17, "77 mm"},   {1, 25, "65 mm"}, {1, 35, "52 mm"},
        {0, 68, "26 mm"},    {0, 68.1, "24 mm"}, {2, 40, "13 mm"},
    };
    for (const auto& c : cases) {
        // Every camera of the device has the field of view under test; the table's camera is read.
        useCameras({back(type::ultraWide, 2.4, {{c.fieldOfView}}), back(type::wideAngle, 1.8, {{c.fieldOfView}}),
                    back(type::telephoto, 2.8, {{c.fieldOfView}})});
        const auto catalogue = read();
        // Discovery order: ultra-wide, wide, telephoto.
        const std::size_t index = c.code == 2 ? 0 : c.code == 0 ? 1 : 2;
        // Confirms that the index found the intended camera before its text is compared; at()
        // throws if the list is shorter than expected.
        ASSERT_EQ(catalogue.cameraTypeArray.at(index), c.code);
        EXPECT_EQ(catalogue.specificationsArray[index][2], c.expected) << c.code << " " << c.fieldOfView;
    }
}

TEST_F(CameraTypesCatalogueTest, MegapixelsRoundToOneDecimalPlace) {
    struct Case {
        device::PixelDimensions still;
        double megapixels;
        const char* english;
        const char* german;
    };
    // For example, 4032 x 3024 is 12,192,768 pixels, 12.19 million, shown as 12.2. Whole numbers
    // carry no decimal, and the locale sets both the decimal and the grouping sign.
    const Case cases[] = {
        {{4032, 3024}, 12.2, "12.2 mp", "12,2 mp"},
        {{8064, 6048}, 48.8, "48.8 mp", "48,8 mp"},
        {{4000, 3000}, 12, "12 mp", "12 mp"},
        {{640, 780}, 0.5, "0.5 mp", "0,5 mp"},  // 0.4992 rounds up
        {{1, 1}, 0, "0 mp", "0 mp"},
        // Beyond the range of a 32-bit product.
        {{50000, 50000}, 2500, "2,500 mp", "2.500 mp"},
    };
    for (const auto& c : cases) {
        const capture::VideoDimensions still{c.still.width, c.still.height};
        // The number itself is independent of the locale, so it is checked once, before either
        // locale is set.
        EXPECT_DOUBLE_EQ(CameraTypesCatalogue::megapixels(still), c.megapixels) << c.english;
        useLocale("en_US");
        EXPECT_EQ(CameraTypesCatalogue::megapixelText(still, widget::decimalNumberFormatter()), c.english);
        useLocale("de_DE");
        EXPECT_EQ(CameraTypesCatalogue::megapixelText(still, widget::decimalNumberFormatter()), c.german);
    }
}

// A single-camera device reads its second format, unless that is below half a megapixel: then the
// tallest still of all formats, the first of equal heights.
TEST_F(CameraTypesCatalogueTest, SingleCameraMegapixelRule) {
    struct Case {
        const char* name;
        std::vector<lens_profiles::Format> formats;
        const char* expected;
    };
    // The half-megapixel limit applies to the rounded figure: 640 x 780 is 0.4992 million, rounds
    // to 0.5 and is kept, or the first format's 12.2 would show. 640 x 480 rounds to 0.3 and gives
    // way to the tallest still. Height decides, not area: of 3000 x 3000 and 4000 x 3000 the first
    // wins, so 9 and not 12.
    const Case cases[] = {
        {"second format used", {{70, {4032, 3024}}, {70, {1920, 1080}}, {70, {8064, 6048}}}, "2.1 mp"},
        {"second format at half a megapixel", {{70, {4032, 3024}}, {70, {640, 780}}}, "0.5 mp"},
        {"second too small: tallest", {{70, {4032, 3024}}, {70, {640, 480}}, {70, {8064, 6048}}}, "48.8 mp"},
        {"tallest tie: first wins",
         {{70, {640, 480}}, {70, {320, 240}}, {70, {3000, 3000}}, {70, {4000, 3000}}},
         "9 mp"},
        {"one format: no text", {{70, {4032, 3024}}}, ""},
    };
    useLocale("en_US");
    for (const auto& c : cases) {
        // Both cameras get the same formats, so one expected text checks the rule for the back and
        // the front camera alike.
        useCameras({back(type::wideAngle, 1.8, c.formats), front(2.2, c.formats)});
        const auto catalogue = read();
        ASSERT_EQ(catalogue.specificationsArray.size(), 2u) << c.name;
        EXPECT_EQ(catalogue.specificationsArray[0][3], c.expected) << c.name;
        EXPECT_EQ(catalogue.specificationsArray[1][3], c.expected) << c.name;
    }
}

TEST_F(CameraTypesCatalogueTest, ACameraWithoutFormatsShowsNoFormatTexts) {
    useLocale("en_US");
    useCameras({back(type::ultraWide, 2.4, {}), back(type::wideAngle, 1.8, {}), back(type::telephoto, 2.8, {})});
    const auto catalogue = read();
    ASSERT_EQ(catalogue.specificationsArray.size(), 3u);
    // The ultra-wide's 13 mm needs no field of view, so it stays, while the other two lenses lose
    // their focal length. Missing texts remain as empty strings, which keeps every tile at five
    // texts and the aperture in its place.
    EXPECT_EQ(catalogue.specificationsArray[0], (Texts{"Ultra Wide", "Camera", "13 mm", "f/2.4", ""}));
    EXPECT_EQ(catalogue.specificationsArray[1], (Texts{"Wide Angle", "Camera", "", "f/1.8", ""}));
    EXPECT_EQ(catalogue.specificationsArray[2], (Texts{"Telephoto", "Camera", "", "f/2.8", ""}));
}

TEST_F(CameraTypesCatalogueTest, DecimalCommaLocale) {
    useLocale("de_DE");
    useCameras({back(type::wideAngle, 1.8, {{70}, {70, {4032, 3024}}}), front(2, {{70}, {70, {4032, 3024}}})});
    const auto catalogue = read();
    ASSERT_EQ(catalogue.specificationsArray.size(), 2u);
    // The back camera's aperture follows the locale; the front camera's, below, keeps a point and
    // one decimal even for a whole number.
    EXPECT_EQ(catalogue.specificationsArray[0][2], "f/1,8");
    EXPECT_EQ(catalogue.specificationsArray[0][3], "12,2 mp");
    EXPECT_EQ(catalogue.specificationsArray[1][2], "f/2.0");
}

TEST_F(CameraTypesCatalogueTest, VerticalPaddingByDisplayHeight) {
    // Each step includes its lower bound: 169 and up gives 4, 155 up to 169 gives 3, and anything
    // lower gives 2, down to a height of zero.
    const std::pair<double, double> cases[] = {{200, 4}, {169, 4}, {168.9, 3}, {155, 3}, {154.9, 2}, {0, 2}};
    useCameras({back(type::wideAngle, 1.8, {{70}})});
    for (const auto& [height, padding] : cases) EXPECT_EQ(read(height).verticalPadding, padding) << height;
}

}  // namespace
}  // namespace camera_types_catalogue_tests
