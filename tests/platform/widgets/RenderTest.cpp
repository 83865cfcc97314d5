// Drawing: colours by scheme, opacity, masks, even-odd shapes, gradients, template images, the
// container background and the tinted rendering modes, probed pixel by pixel.
#include "platform/widgets/Renderer.h"
#include "platform/widgets/Views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace render_tests {

using namespace widgets;

namespace {

gfx::Bitmap draw(const View& view, gfx::Size size, const Environment& env, const std::string& name) {
    gfx::Bitmap image = Renderer::render(view, size, 1, env);
    (void)image.writePNG(std::string(ORVELA_TEST_OUTPUT_DIR) + "/widgets-" + name + ".png");
    return image;
}

void expectPixel(const gfx::Bitmap& image, int x, int y, gfx::RGBA8 expected, int tolerance = 2) {
    const gfx::RGBA8 p = image.pixel(x, y);
    SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
    EXPECT_NEAR(p.r, expected.r, tolerance);
    EXPECT_NEAR(p.g, expected.g, tolerance);
    EXPECT_NEAR(p.b, expected.b, tolerance);
    EXPECT_NEAR(p.a, expected.a, tolerance);
}

}  // namespace

TEST(RenderTest, ColoursFollowTheSchemeAndOpacityMultiplies) {
    Environment light, dark;
    dark.colorScheme = ColorScheme::dark;
    const View view = HStack(VerticalAlignment::center, 0,
                             {View(Rectangle()).frame(10, 10),                                // primary
                              View(Color::red()).frame(10, 10),                          // system red, per scheme
                              View(Color::white()).opacity(0.5).frame(10, 10),           // half white
                              View(Color::named("Golden Hour Orange")).frame(10, 10)});  // asset catalogue
    const gfx::Bitmap l = draw(view, {40, 10}, light, "scheme-light");
    const gfx::Bitmap d = draw(view, {40, 10}, dark, "scheme-dark");
    expectPixel(l, 5, 5, {0, 0, 0, 255});
    expectPixel(d, 5, 5, {255, 255, 255, 255});
    expectPixel(l, 15, 5, {255, 59, 48, 255});
    expectPixel(d, 15, 5, {255, 69, 58, 255});
    expectPixel(l, 25, 5, {255, 255, 255, 128});
    EXPECT_EQ(l.pixel(35, 5).a, 255);
    EXPECT_GT(l.pixel(35, 5).r, 200);  // an orange, not the clear of a missing colour
}

TEST(RenderTest, MasksClipsAndEvenOddShapes) {
    const View masked = View(Color(1, 0, 0)).frame(20, 20).mask(Circle());
    const View clipped = View(Color(1, 0, 0)).frame(40, 40).frame(20, 20).clipShape(Circle());
    const Shape ring([](const gfx::Rect& r) {
        gfx::Path p = gfx::Path::rect(r);
        p.append(gfx::Path::oval(r.insetBy(5, 5)));
        return p;
    });
    const View holed = ring.fill(Color(0, 0, 1), FillStyle{.eoFill = true}).frame(20, 20);
    const View view = HStack(VerticalAlignment::center, 0, {masked, clipped, holed});
    const gfx::Bitmap image = draw(view, {60, 20}, Environment(), "masks");
    expectPixel(image, 10, 10, {255, 0, 0, 255});
    EXPECT_EQ(image.pixel(0, 0).a, 0);   // the mask's corner
    expectPixel(image, 30, 10, {255, 0, 0, 255});
    EXPECT_EQ(image.pixel(21, 1).a, 0);  // the clip's corner
    expectPixel(image, 41, 1, {0, 0, 255, 255});
    EXPECT_EQ(image.pixel(50, 10).a, 0);  // the hole
}

// A rounded rectangle bends its corners as its style says: a continuous corner leaves the edge
// farther from the corner than a circular one, each clamped to half the shorter side.
TEST(RenderTest, ARoundedRectanglesCornerStyleShapesItsCorners) {
    const gfx::Rect box{0, 0, 40, 30};
    for (const double radius : {6.0, 20.0}) {
        SCOPED_TRACE("radius " + std::to_string(radius));
        const double r = std::min(radius, 15.0);
        EXPECT_EQ(RoundedRectangle(radius).path(box), gfx::Path::roundedRect(box, radius));
        EXPECT_EQ(RoundedRectangle(radius, RoundedCornerStyle::continuous).path(box),
                  gfx::Path::roundedRect(box, gfx::allCorners, {r, r}, gfx::CornerCurve::continuous));
        EXPECT_NE(RoundedRectangle(radius, RoundedCornerStyle::continuous).path(box), RoundedRectangle(radius).path(box));
    }
    // Drawn: the continuous corner of 10 covers less of the corner than the circular one, on the
    // diagonal and along the top edge.
    const View circular = RoundedRectangle(10).fill(Color(1, 0, 0)).frame(40, 40);
    const View continuous = RoundedRectangle(10, RoundedCornerStyle::continuous).fill(Color(1, 0, 0)).frame(40, 40);
    const gfx::Bitmap image = draw(HStack(VerticalAlignment::center, 0, {circular, continuous}), {80, 40}, Environment(), "corner-styles");
    EXPECT_EQ(image.pixel(3, 3).a, 255);
    EXPECT_LT(image.pixel(40 + 3, 3).a, 200);
    EXPECT_GT(image.pixel(6, 0).a, 50);
    EXPECT_EQ(image.pixel(40 + 6, 0).a, 0);
}

TEST(RenderTest, GradientsSpanTheShapeAndTemplateImagesTakeTheForeground) {
    const View gradient = View(LinearGradient{Gradient({Color(1, 0, 0), Color(0, 0, 1)}), UnitPoint::top, UnitPoint::bottom})
                              .frame(10, 100);
    gfx::Bitmap red(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) red.setPixel(x, y, {255, 0, 0, 255});
    }
    const View original = Image(red).frame(10, 10);
    const View tinted = Image(red).renderingMode(ImageRenderingMode::template_).resizable().frame(10, 10)
                            .foregroundColor(Color(0, 1, 0));
    const View view = HStack(VerticalAlignment::top, 0, {gradient, VStack(HorizontalAlignment::center, 0, {original, tinted})});
    const gfx::Bitmap image = draw(view, {20, 100}, Environment(), "gradients");
    expectPixel(image, 5, 0, {253, 0, 2, 255}, 6);
    expectPixel(image, 5, 99, {2, 0, 253, 255}, 6);
    expectPixel(image, 5, 50, {128, 0, 128, 255}, 6);
    expectPixel(image, 15, 5, {255, 0, 0, 255});  // the bitmap keeps its 4 × 4 size, centred in its frame
    EXPECT_EQ(image.pixel(11, 1).a, 0);
    expectPixel(image, 15, 15, {0, 255, 0, 255});  // resizable template: the whole frame, in green
}

TEST(RenderTest, ContainerBackgroundAndRenderingModes) {
    // An accentable red block and a plain grey one over a blue container background.
    const View view = HStack(VerticalAlignment::center, 0,
                             {View(Color(1, 0, 0)).frame(10, 10).widgetAccentable(),
                              View(Color::white(0.5)).frame(10, 10)})
                          .containerBackground(View(Color(0, 0, 1)), ContainerBackgroundPlacement::widget);
    struct Case {
        WidgetRenderingMode mode;
        gfx::RGBA8 corner, accent, plain;
    };
    Environment base;
    const gfx::Color tint = base.accentColor.resolved(ColorScheme::light);
    const auto tinted = gfx::RGBA8{static_cast<std::uint8_t>(std::lround(tint.red() * 255)),
                                   static_cast<std::uint8_t>(std::lround(tint.green() * 255)),
                                   static_cast<std::uint8_t>(std::lround(tint.blue() * 255)), 255};
    const Case cases[] = {
        {WidgetRenderingMode::fullColor, {0, 0, 255, 255}, {255, 0, 0, 255}, {128, 128, 128, 255}},
        // Tinted: no container background; the accent group in the accent colour, the rest white.
        {WidgetRenderingMode::accented, {0, 0, 0, 0}, tinted, {255, 255, 255, 255}},
        // Vibrant: brightness becomes the opacity of white.
        {WidgetRenderingMode::vibrant, {0, 0, 0, 0}, {255, 255, 255, 54}, {255, 255, 255, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(renderingModeName(c.mode)));
        Environment env;
        env.widgetRenderingMode = c.mode;
        const gfx::Bitmap image = draw(view, {40, 20}, env, "mode-" + std::string(renderingModeName(c.mode)));
        expectPixel(image, 1, 1, c.corner);
        expectPixel(image, 15, 10, c.accent);
        expectPixel(image, 25, 10, c.plain);
    }
}

}  // namespace render_tests
