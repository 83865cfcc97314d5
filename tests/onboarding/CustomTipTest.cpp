// The application's tip: its texts as given, its fonts scaled with the reader's text size, and a
// picture that is only ever a white shape.
#include "onboarding/CustomTip.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/TraitCollection.h"

#include <gtest/gtest.h>

namespace custom_tip_tests {
namespace {

// A red square with a transparent border.
std::shared_ptr<ui::Image> redSquare() {
    // The red block covers 5 to 14 on both axes, so pixel (10, 10) lies inside it and (1, 1) in
    // the clear border. The template test reads exactly those two.
    gfx::Bitmap bitmap(20, 20, 1);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) bitmap.setPixel(x, y, {255, 0, 0, 255});
    return ui::Image::withBitmap(bitmap);
}

TEST(CustomTip, TakesItsTextsAsGivenAndNoPictureWhenNoneIsGiven) {
    const CustomTip tip("Quick Timer", "Press and hold for a quick 2 second timer.", nullptr);
    EXPECT_EQ(tip.title(), "Quick Timer");
    EXPECT_EQ(tip.message(), "Press and hold for a quick 2 second timer.");
    EXPECT_EQ(tip.image(), nullptr);
    EXPECT_EQ(tip.titleFont().name(), "SofiaSansSemiCondensed-Regular_Bold");
    EXPECT_EQ(tip.messageFont().name(), "SofiaSansSemiCondensed-Regular");
}

TEST(CustomTip, APictureBecomesAWhiteTemplateOfItsShape) {
    const CustomTip tip("Histogram Mode", "Tap to toggle between RGB and RGB luminance histograms.", redSquare());
    const auto image = tip.image();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isTemplate());
    const auto& pixels = image->bitmap();
    const auto inside = pixels.pixel(10, 10);
    // The source pixel has red 255 already, so only green and blue, which start at 0, show that
    // the colour was replaced.
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 255);
    EXPECT_EQ(inside.b, 255);
    EXPECT_EQ(inside.a, 255);
    EXPECT_EQ(pixels.pixel(1, 1).a, 0) << "the shape keeps its outline";
}

TEST(CustomTip, LargerTextSizesEnlargeBothFonts) {
    // The current traits are shared by the whole process, so they are saved here and put back
    // before the first expectation.
    const auto saved = ui::TraitCollection::current();
    auto traits = saved;
    traits.preferredContentSizeCategory = ui::ContentSizeCategory::large;
    ui::TraitCollection::setCurrent(traits);
    const CustomTip standard("Title", "Message", nullptr);
    traits.preferredContentSizeCategory = ui::ContentSizeCategory::accessibilityLarge;
    ui::TraitCollection::setCurrent(traits);
    // Both tips are read after the saved traits return, under one and the same text size. They can
    // differ only if each keeps the fonts of the size it was built under.
    const CustomTip large("Title", "Message", nullptr);
    ui::TraitCollection::setCurrent(saved);
    EXPECT_DOUBLE_EQ(standard.titleFont().pointSize(), 18);
    EXPECT_DOUBLE_EQ(standard.messageFont().pointSize(), 16);
    EXPECT_GT(large.titleFont().pointSize(), 18);
    EXPECT_GT(large.messageFont().pointSize(), 16);
    // Each through its own text style: the title as a title 3, the message as body text.
    const auto grown = [](ui::TextStyle style, double size) {
        const ui::FontMetrics metrics(style);
        // The ratio is 1 at the large size, which makes 18 and 16 the unscaled sizes. Dividing by
        // the style's own size at large leaves only its growth.
        return size * metrics.pointSize(ui::ContentSizeCategory::accessibilityLarge) / metrics.pointSize(ui::ContentSizeCategory::large);
    };
    // The tolerance covers rounding from multiplying and dividing in another order, not a size
    // rounded to whole points.
    EXPECT_NEAR(large.titleFont().pointSize(), grown(ui::TextStyle::title3, 18), 1e-9);
    EXPECT_NEAR(large.messageFont().pointSize(), grown(ui::TextStyle::body, 16), 1e-9);
}

}  // namespace
}  // namespace custom_tip_tests
