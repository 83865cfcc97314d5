// Rendering layer trees: pictures written to the test output folder and probed pixel by pixel.
#include "platform/dispatch/Clock.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/RecordingContext.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/Layer.h"
#include "platform/layers/LayerRenderer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/TextLayer.h"
#include "platform/layers/Transaction.h"
#include "platform/layers/Transition.h"
#include "tests/support/Succeeded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <string>

namespace layer_renderer_tests {

using namespace layers;
using dispatch::Clock;

namespace {

// Names the folder after the running test, so pictures of the same name from different tests don't
// overwrite each other. Call it inside a test body: current_test_info() is null when no test is
// running, and the name is read from it unchecked. Creating a folder that already exists is no
// error, so every save can call this again.
std::filesystem::path outputDir() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "layers" / test->name();
    std::filesystem::create_directories(dir);
    return dir;
}

// A failed write is recorded with its error text but doesn't stop the test, so the probes that
// follow still run.
void save(const gfx::Bitmap& bitmap, const std::string& name) {
    std::string error;
    EXPECT_TRUE(test_support::succeeded(bitmap.writePNG(outputDir() / (name + ".png")), error)) << error;
}

// The frame is in the coordinates of the layer this one will be added to. Passing std::nullopt
// leaves the layer without a background, which the tests use for bare containers and for layers
// that should draw nothing themselves.
std::shared_ptr<Layer> box(const gfx::Rect& frame, std::optional<gfx::Color> color) {
    auto l = Layer::make();
    l->setFrame(frame);
    l->setBackgroundColor(color);
    return l;
}

// Width and height are pixels, not points; how many points the bitmap covers depends on the
// contentsScale of the layer that shows it.
gfx::Bitmap solid(int w, int h, gfx::RGBA8 color) {
    gfx::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, color);
    return b;
}

// `at` is in points, so the same probe fits a picture rendered at any scale; `what` is printed
// when the probe fails.
struct Probe {
    const char* what;
    gfx::Point at;
    gfx::RGBA8 expected;
};

// Each channel, alpha included, may differ from the expected one by up to `tolerance`, inclusive.
// A miss doesn't stop the loop, so one run reports all the wrong points of a picture.
void expectProbes(const gfx::Bitmap& bitmap, std::initializer_list<Probe> probes, int tolerance = 8) {
    for (const auto& p : probes) {
        const gfx::RGBA8 got = bitmap.pixelAtPoint(p.at);
        // Taking the channels as int keeps the subtraction signed; the difference of two unsigned
        // bytes can't wrap round here.
        const auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
        EXPECT_TRUE(near(got.r, p.expected.r) && near(got.g, p.expected.g) && near(got.b, p.expected.b) &&
                    near(got.a, p.expected.a))
            << p.what << " at (" << p.at.x << ", " << p.at.y << "): got " << int(got.r) << "," << int(got.g) << ","
            << int(got.b) << "," << int(got.a);
    }
}

// kClear has zero alpha as well as zero colour, so it matches a spot where nothing was drawn,
// while kBlack needs an opaque pixel.
constexpr gfx::RGBA8 kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255},
    kBlack{0, 0, 0, 255}, kMagenta{255, 0, 255, 255}, kClear{0, 0, 0, 0};

}  // namespace

TEST(LayerRenderer, TreeWithCornersBordersShadowsMasksAndShapes) {
    auto root = box({0, 0, 240, 200}, gfx::Color::white());

    // The border lies inside the frame: with the top edge at y = 10 and a width of 4, the probe at
    // y = 12 hits blue and the one at y = 30 hits the red fill.
    auto rounded = box({10, 10, 60, 40}, gfx::Color(1, 0, 0));
    rounded->setCornerRadius(10);
    rounded->setBorderWidth(4);
    rounded->setBorderColor(gfx::Color(0, 0, 1));
    root->addSublayer(rounded);

    // Half of green (0, 255, 0) over white gives (128, 255, 128), the value probed at (120, 30).
    auto faded = box({90, 10, 60, 40}, gfx::Color(0, 1, 0));
    faded->setOpacity(0.5);
    root->addSublayer(faded);

    // The frame ends at y = 40 and the shadow is thrown 8 lower with no blur, so it ends sharply
    // at 48: y = 44 is black and y = 52 is white again.
    auto shadowed = box({170, 10, 50, 30}, gfx::Color(1, 1, 0));
    shadowed->setShadowOpacity(1);
    shadowed->setShadowOffset({0, 8});
    shadowed->setShadowRadius(0);
    root->addSublayer(shadowed);

    // The sublayer starts at (40, 100) in the root and runs to x = 100, past the container's right
    // edge at 70. The probe at x = 80 would be magenta without the clip.
    auto clipping = box({10, 70, 60, 60}, gfx::Color(0.5, 0.5, 0.5));
    clipping->setMasksToBounds(true);
    clipping->addSublayer(box({30, 30, 60, 60}, gfx::Color(1, 0, 1)));
    root->addSublayer(clipping);

    // The mask covers the left 30 of 60 points, so blue stays from x = 90 to 120 and goes from
    // there to 150. The mask's own black doesn't show: what counts is where it is opaque.
    auto masked = box({90, 70, 60, 60}, gfx::Color(0, 0, 1));
    masked->setMask(box({0, 0, 30, 60}, gfx::Color::black()));
    root->addSublayer(masked);

    // Placed by bounds and position rather than by frame, since the layer is turned about its
    // centre at (195, 100).
    auto diamond = Layer::make();
    diamond->setBounds({0, 0, 40, 40});
    diamond->setPosition({195, 100});
    diamond->setBackgroundColor(gfx::Color::black());
    // Turned by 45 degrees, the square's corners reach about 28 points from the centre along the
    // axes. The probe at (177, 82) is 18 off in both directions: inside the unturned square, but
    // outside the diamond because 18 + 18 exceeds 28.
    diamond->setValueForKeyPath(std::numbers::pi / 4, "transform.rotation.z");
    root->addSublayer(diamond);

    auto shape = ShapeLayer::make();
    shape->setFrame({10, 140, 100, 40});
    gfx::Path line;
    line.moveTo({0, 20});
    line.lineTo({100, 20});
    shape->setPath(line);
    // Without a fill, the stroke is the shape's only ink.
    shape->setFillColor(std::nullopt);
    shape->setStrokeColor(gfx::Color::black());
    shape->setLineWidth(6);
    // The line runs from x = 10 to 110 in the root, so half of it ends at x = 60, between the
    // probes at 25 and 75.
    shape->setStrokeEnd(0.5);
    root->addSublayer(shape);

    auto gradient = GradientLayer::make();
    gradient->setFrame({130, 140, 100, 40});
    gradient->setColors({gfx::Color(1, 0, 0), gfx::Color(0, 0, 1)});
    // Start and end points are fractions of the layer's size, so this axis runs level through the
    // middle from the left edge to the right one. One point in from either end is 1% along, close
    // enough to the pure colour for the tolerance of 10.
    gradient->setStartPoint({0, 0.5});
    gradient->setEndPoint({1, 0.5});
    root->addSublayer(gradient);

    // Covers the whole picture in black, and its z position puts it in front of its siblings. Were
    // it drawn, every probe that expects another colour would fail.
    auto hidden = box({0, 0, 240, 200}, gfx::Color::black());
    hidden->setHidden(true);
    hidden->setZPosition(10);
    root->addSublayer(hidden);

    // Scale 2 gives two pixels per point, hence the width of 480 for 240 points.
    const gfx::Bitmap picture = LayerRenderer::renderToBitmap(root, 2);
    save(picture, "tree");
    EXPECT_EQ(picture.pixelWidth(), 480);
    expectProbes(picture, {
        {"rounded corner cut away", {11, 11}, kWhite},
        {"border", {40, 12}, kBlue},
        {"fill", {40, 30}, kRed},
        {"half-transparent green", {120, 30}, {128, 255, 128, 255}},
        {"shadow below", {195, 44}, kBlack},
        {"beyond the shadow", {195, 52}, kWhite},
        {"the shadowed layer itself", {195, 25}, {255, 255, 0, 255}},
        {"clipped sublayer inside", {60, 120}, kMagenta},
        {"clipped sublayer outside", {80, 120}, kWhite},
        {"mask keeps", {100, 100}, kBlue},
        {"mask clears", {140, 100}, kWhite},
        {"diamond centre", {195, 100}, kBlack},
        {"diamond tip", {213, 100}, kBlack},
        {"corner of the unturned square", {177, 82}, kWhite},
        {"stroke up to strokeEnd", {25, 160}, kBlack},
        {"stroke trimmed", {75, 160}, kWhite},
        {"gradient start", {131, 160}, {250, 0, 5, 255}},
        {"gradient end", {229, 160}, {5, 0, 250, 255}},
    }, 10);
}

// Two animations are stopped half a second in, and the picture must show their values at that
// moment rather than the position and opacity set on the layer itself.
TEST(LayerRenderer, RenderingShowsPresentationValues) {
    auto root = box({0, 0, 200, 40}, gfx::Color::white());
    auto mover = box({0, 0, 20, 20}, gfx::Color(1, 0, 0));
    mover->setPosition({20, 20});
    root->addSublayer(mover);
    Clock::advance(0);
    // With no fromValue the movement starts at the layer's own position: half way from 20 to 180
    // is 100.
    auto move = BasicAnimation::make("position.x");
    move->toValue = 180.0;
    move->duration = 1;
    mover->add(move, "move");
    auto fade = BasicAnimation::make("opacity");
    // Half a second into two seconds gives an opacity of 0.25. Red over white then keeps three
    // quarters of the white in green and blue: 255 × 0.75 is about 191.
    fade->fromValue = 0.0;
    fade->toValue = 1.0;
    fade->duration = 2;
    mover->add(fade, "fade");
    Clock::advance(0.5);
    // The layer's own position is still 20, so the white probe there shows that the animated
    // position replaced it in the picture.
    const gfx::Bitmap picture = LayerRenderer::renderToBitmap(root);
    save(picture, "halfway");
    expectProbes(picture, {
        {"moved half way, a quarter opaque", {100, 20}, {255, 191, 191, 255}},
        {"where it started", {20, 20}, kWhite},
        {"where it ends", {180, 20}, kWhite},
    });
}

// Each case names a point the bitmap must cover and, where the mode leaves part of the layer bare,
// one it must not.
TEST(LayerRenderer, ContentsGravity) {
    struct Case {
        ContentsGravity gravity;
        gfx::Point inside, outside;
    };
    // A 20 × 10 point bitmap in a 60 × 60 layer.
    const Case cases[] = {
        {ContentsGravity::resize, {2, 58}, {-1, -1}},
        {ContentsGravity::center, {30, 30}, {30, 20}},
        {ContentsGravity::topLeft, {1, 1}, {30, 30}},
        {ContentsGravity::bottomRight, {58, 58}, {30, 30}},
        {ContentsGravity::top, {30, 2}, {30, 30}},
        {ContentsGravity::resizeAspect, {30, 20}, {30, 10}},
        {ContentsGravity::resizeAspectFill, {2, 2}, {-1, -1}},
    };
    // Examples: centred, the bitmap covers x 20 to 40 and y 25 to 35, so (30, 20) is clear. With
    // resizeAspect it grows three times to 60 × 30 and covers y 15 to 45, so (30, 20) is red and
    // (30, 10) clear.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gravity));
        auto layer = Layer::make();
        layer->setBounds({0, 0, 60, 60});
        layer->setContentsScale(2);  // the bitmap's 40 × 20 pixels are 20 × 10 points
        layer->setContents(solid(40, 20, kRed));
        layer->setContentsGravity(c.gravity);
        // resizeAspectFill grows the bitmap six times to 120 × 60, wider than the layer, and this
        // cuts off what hangs over.
        layer->setMasksToBounds(true);
        const gfx::Bitmap picture = LayerRenderer::renderToBitmap(layer);
        expectProbes(picture, {{"inside", c.inside, kRed}});
        // A negative x marks the modes that fill the whole layer and so have no bare point to
        // probe.
        if (c.outside.x >= 0) expectProbes(picture, {{"outside", c.outside, kClear}});
    }
}

namespace {

// Fills the whole bounds in blue, so its drawing can be told from the red hook's, and counts its
// calls.
class CountingDelegate : public LayerDelegate {
public:
    void drawLayer(Layer& layer, gfx::Context& ctx) override {
        ++draws;
        ctx.setFillColor(gfx::Color(0, 0, 1));
        ctx.fillRect(layer.bounds());
    }
    int draws = 0;
};

}  // namespace

// Follows the display flag through its life: no drawing before it is set, one drawing per setting,
// the hook preferred to the delegate, and bounds changes that raise it only on request.
TEST(LayerRenderer, DrawHookRunsOncePerSetNeedsDisplay) {
    auto layer = Layer::make();
    layer->setBounds({10, 10, 30, 20});  // the hook draws in bounds coordinates
    layer->setContentsScale(2);
    int draws = 0;
    gfx::Rect seen;
    // The hook captures locals by reference, so it must not run after this test's body; it is
    // dropped further down, before the delegate takes over.
    layer->drawHook = [&](Layer& l, gfx::Context& ctx) {
        ++draws;
        seen = l.bounds();
        ctx.setFillColor(gfx::Color(1, 0, 0));
        // Covers x 10 to 25 of bounds that run from 10 to 40, the left half. In the picture that
        // is x 0 to 15, so the probe at 7 is red and the one at 22 is clear.
        ctx.fillRect({10, 10, 15, 20});
    };
    LayerRenderer::renderToBitmap(layer);
    EXPECT_EQ(draws, 0);  // nothing asked for a display yet
    layer->setNeedsDisplay();
    const gfx::Bitmap first = LayerRenderer::renderToBitmap(layer);
    // The second render has to reuse the stored contents; drawing again would make the count 2.
    LayerRenderer::renderToBitmap(layer);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(seen, (gfx::Rect{10, 10, 30, 20}));
    // An assertion that ends the test, because the next lines dereference the contents.
    ASSERT_TRUE(layer->contents());
    // The contents are made at the layer's contentsScale: 30 × 20 points at scale 2 are 60 × 40
    // pixels.
    EXPECT_EQ(layer->contents()->pixelWidth(), 60);
    EXPECT_EQ(layer->contents()->pixelHeight(), 40);
    // The picture's points start at the bounds' origin.
    expectProbes(first, {{"left half drawn", {7, 10}, kRed}, {"right half empty", {22, 10}, kClear}});

    // The delegate draws when there is no hook.
    auto delegate = std::make_shared<CountingDelegate>();
    // The hook has to go first, since the delegate draws only when there is none.
    layer->drawHook = nullptr;
    layer->delegate = delegate;
    layer->setNeedsDisplay();
    layer->displayIfNeeded();
    // The first call clears the flag, so this one must do nothing and the count stays at 1.
    layer->displayIfNeeded();
    EXPECT_EQ(delegate->draws, 1);
    // The same point was clear in the hook's picture, so blue here shows that the new drawing
    // replaced the old contents.
    expectProbes(LayerRenderer::renderToBitmap(layer), {{"delegate's drawing", {22, 10}, kBlue}});

    // A resize redraws only when asked to.
    layer->setBounds({0, 0, 40, 40});
    // The size has just changed, yet the flag stays down because redrawing on a bounds change is
    // off until the next line turns it on.
    EXPECT_FALSE(layer->needsDisplay());
    layer->setNeedsDisplayOnBoundsChange(true);
    layer->setBounds({0, 0, 50, 40});
    EXPECT_TRUE(layer->needsDisplay());

    // Without anything that draws, contents set from outside survive a display.
    auto plain = Layer::make();
    plain->setBounds({0, 0, 4, 4});
    plain->setContents(solid(4, 4, kRed));
    // The flag is raised on a layer with neither hook nor delegate; a display that cleared the
    // contents before looking for something to draw would lose the red bitmap.
    plain->setNeedsDisplay();
    plain->displayIfNeeded();
    ASSERT_TRUE(plain->contents());
    EXPECT_EQ(plain->contents()->pixel(1, 1), kRed);
}

// The steps share one layer and one clock, and each starts from the look the one before has left,
// so their order and the advances between them matter.
TEST(LayerRenderer, CrossfadesAndTransitions) {
    auto layer = Layer::make();
    layer->setBounds({0, 0, 40, 20});
    layer->setContents(solid(40, 20, kRed));
    Clock::advance(0);
    // An implicit change of contents cross-fades.
    layer->setContents(solid(40, 20, kBlue));
    // An eighth of a second is half of the implicit change's quarter second. The progress is then
    // the default timing curve's value at 0.5, not 0.5 itself.
    Clock::advance(0.125);
    const double f = MediaTimingFunction::defaultCurve().evaluate(0.5);
    // Adding 0.5 before the cast rounds to the nearest byte: t = 0.25 gives 191.75 and 64.25,
    // stored as 191 and 64.
    const auto mix = [](double t) {
        return gfx::RGBA8{static_cast<std::uint8_t>(255 * (1 - t) + 0.5), 0, static_cast<std::uint8_t>(255 * t + 0.5), 255};
    };
    expectProbes(LayerRenderer::renderToBitmap(layer), {{"cross-fade", {20, 10}, mix(f)}}, 3);
    // Lets the cross-fade run out, so that it doesn't show in the next pictures.
    Clock::advance(1);

    // A push from the left: the new look comes in from the left, the old one leaves to the right.
    layer->setBackgroundColor(gfx::Color(1, 1, 0));
    layer->setContents(Contents());
    // The changes to yellow and to empty contents animate too; waiting a second makes plain yellow
    // the old look of the push.
    Clock::advance(1);
    auto push = Transition::make(TransitionType::push, TransitionSubtype::fromLeft);
    push->duration = 1;
    Transaction::begin();
    // Without this the background change would also start its own implicit animation, and the new
    // look would not be plain blue during the push.
    Transaction::setDisableActions(true);
    // The transition is added before the colour changes, in the same transaction, so yellow is
    // what it leaves and blue is what it brings in.
    layer->add(push);
    layer->setBackgroundColor(gfx::Color(0, 0, 1));
    Transaction::commit();
    // Half way, the looks have moved 20 of 40 points: blue covers x 0 to 20 and yellow 20 to 40.
    Clock::advance(0.5);
    const gfx::Bitmap pushed = LayerRenderer::renderToBitmap(layer, 2);
    save(pushed, "push");
    expectProbes(pushed, {{"new look on the left", {10, 10}, kBlue}, {"old look on the right", {30, 10}, {255, 255, 0, 255}}});

    auto fade = Transition::make();
    fade->duration = 1;
    Transaction::begin();
    Transaction::setDisableActions(true);
    // The clock has not moved since the push was rendered, so this fade starts from the
    // half-pushed picture and not from plain blue.
    layer->add(fade);
    layer->setBackgroundColor(gfx::Color(1, 0, 0));
    Transaction::commit();
    // A quarter of the way from blue to red is 255 × 0.25 = 64 red and 255 × 0.75 = 191 blue.
    Clock::advance(0.25);
    // The snapshot taken mid-push is the blue left half and yellow right half.
    expectProbes(LayerRenderer::renderToBitmap(layer), {{"fading to red", {10, 10}, {64, 0, 191, 255}}}, 3);
}

TEST(LayerRenderer, ShadowPathAndOpacityOfNestedLayers) {
    auto root = box({0, 0, 100, 60}, gfx::Color::white());
    // A shadow path casts its own shadow, even under a layer with nothing to draw.
    auto empty = box({10, 10, 30, 30}, std::nullopt);
    empty->setShadowOpacity(1);
    empty->setShadowOffset({0, 0});
    empty->setShadowRadius(0);
    // The path is in the layer's own coordinates, so its shadow covers x 10 to 20 of the root. The
    // probe at x = 30 lies within the layer's frame but outside the path, and stays white.
    empty->setShadowPath(gfx::Path::rect({0, 0, 10, 30}));
    root->addSublayer(empty);
    // Opacity applies to a layer and its sublayers together, not one over the other.
    auto group = box({50, 10, 40, 40}, gfx::Color(1, 0, 0));
    // The blue sublayer hides the red completely before the opacity applies, giving (128, 128,
    // 255) over white. Fading each layer by itself would let red through: (255, 128, 128) and then
    // (128, 64, 191).
    group->setOpacity(0.5);
    group->addSublayer(box({0, 0, 40, 40}, gfx::Color(0, 0, 1)));
    root->addSublayer(group);
    const gfx::Bitmap picture = LayerRenderer::renderToBitmap(root, 2);
    save(picture, "shadow-path");
    expectProbes(picture, {
        {"shadow of the path", {15, 25}, kBlack},
        {"outside the path", {30, 25}, kWhite},
        {"group opacity", {70, 30}, {128, 128, 255, 255}},
    });

    // Nothing at all is drawn for hidden or fully transparent layers.
    gfx::RecordingContext recording;
    auto gone = box({0, 0, 10, 10}, gfx::Color::black());
    gone->setOpacity(0);
    // Rendered straight into a recording context, so the test can look at the calls made and not
    // just at pixels.
    gone->render(recording);
    gone->setOpacity(1);
    gone->setHidden(true);
    gone->render(recording);
    EXPECT_TRUE(recording.operations(gfx::RecordingContext::Op::fill).empty());
    // Leaving early for a layer that isn't drawn must still match each saved graphics state with a
    // restore.
    EXPECT_EQ(recording.gStateDepth(), 0);
}

TEST(LayerRenderer, ShadowFromAPathMatchesTheShadowOfTheContent) {
    // Two rounded cards, one casting its shadow from what it draws, one from an equal path.
    auto root = box({0, 0, 200, 100}, gfx::Color::white());
    // The cards differ by 100 points in x and by the source of their shadow, so any point near the
    // first has its counterpart 100 to the right.
    for (int i = 0; i < 2; ++i) {
        auto card = box({20.0 + 100 * i, 20, 60, 50}, gfx::Color(0.2, 0.6, 1));
        card->setCornerRadius(12);
        card->setShadowOpacity(0.6);
        card->setShadowOffset({0, 6});
        card->setShadowRadius(6);
        // The path repeats the card's own outline in its coordinates: the same size and the same
        // corner radius of 12.
        if (i == 1) card->setShadowPath(gfx::Path::roundedRect({0, 0, 60, 50}, 12));
        root->addSublayer(card);
    }
    const gfx::Bitmap picture = LayerRenderer::renderToBitmap(root, 2);
    save(picture, "cards");
    // The points lie just outside the first card, which spans x 20 to 80 and y 20 to 70: below it,
    // to its right and under its lower left corner.
    for (const gfx::Point p : {gfx::Point{50, 72}, gfx::Point{50, 78}, gfx::Point{82, 50}, gfx::Point{22, 74},
                               gfx::Point{50, 80}}) {
        const auto a = picture.pixelAtPoint(p);
        const auto b = picture.pixelAtPoint({p.x + 100, p.y});
        EXPECT_NEAR(a.r, b.r, 6) << p;
        // Guards the comparison above, which would also pass if neither card cast a shadow.
        EXPECT_LT(a.r, 250) << p;  // some shadow there
    }
    expectProbes(picture, {{"shadow fades out", {50, 95}, kWhite}}, 6);
}

// A layer with continuous corners draws them for its fill, its border, the clip of its sublayers
// and the shadow of what it draws, on the corners it rounds: farther along the sides than a
// circular corner of the same radius, and cutting more of the corner itself. A circular layer
// draws the rounded rectangle it always did.
TEST(LayerRenderer, ContinuousCornersForFillBorderClipAndShadow) {
    // `corners` is a set of bits naming the corners to round; the others must stay square.
    struct Case {
        const char* name;
        gfx::Size size;
        double radius;
        unsigned corners;
    };
    // The sizes cover a curve with room along the sides, corners rounded in part, a radius too
    // small for the detailed comparison, and a radius that has to be clamped.
    const Case cases[] = {
        {"a button", {48, 48}, 12, allLayerCorners},
        {"a wide panel", {120, 60}, 18, allLayerCorners},
        {"top corners only", {90, 50}, 18, minXMinYCorner | maxXMinYCorner},
        {"a small tile", {30, 20}, 4, allLayerCorners},
        {"a radius past half the side", {40, 40}, 35, allLayerCorners},
    };
    // At scale 2 a pixel is half a point wide, so offsets such as 0.25 and 0.75 below are pixel
    // centres.
    constexpr double kScale = 2, kMargin = 10;
    // What a layer of the case draws over clear, set up by `style` and with `curve`.
    const auto render = [&](const Case& c, CornerCurve curve, const std::function<void(Layer&)>& style) {
        auto root = box({0, 0, c.size.width + 2 * kMargin, 2 * c.size.height + 3 * kMargin}, std::nullopt);
        auto layer = box({kMargin, kMargin, c.size.width, c.size.height}, std::nullopt);
        layer->setCornerRadius(c.radius);
        layer->setMaskedCorners(c.corners);
        layer->setCornerCurve(curve);
        style(*layer);
        root->addSublayer(layer);
        return LayerRenderer::renderToBitmap(root, kScale);
    };
    const auto filled = [](Layer& l) { l.setBackgroundColor(gfx::Color(1, 0, 0)); };
    // Alpha of a point given in the layer's own coordinates.
    const auto alphaAt = [&](const gfx::Bitmap& b, double x, double y) { return b.pixelAtPoint({kMargin + x, kMargin + y}).a; };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double w = c.size.width, h = c.size.height;
        // A radius can't exceed half the shorter side: 35 on the 40 × 40 layer becomes 20.
        const double r = std::min(c.radius, std::min(w, h) / 2);
        // How far along the sides the continuous curve runs from the corner, cut short at the
        // middle of a side so that two neighbouring curves don't overlap.
        const double reach = std::min({r * gfx::Path::kContinuousCornerReach, w / 2, h / 2});
        // True when neither half side cut the reach short. Comparing doubles directly works here
        // because std::min returns that same product unchanged.
        const bool roomy = reach >= r * gfx::Path::kContinuousCornerReach;
        const gfx::Bitmap circular = render(c, CornerCurve::circular, filled);
        const gfx::Bitmap continuous = render(c, CornerCurve::continuous, filled);
        save(continuous, std::string("continuous ") + c.name);

        // The circular layer is the rounded rectangle of the clamped radius, pixel for pixel.
        gfx::ImageContext plain({w + 2 * kMargin, 2 * h + 3 * kMargin}, kScale);
        plain.context()->setFillColor(gfx::Color(1, 0, 0));
        plain.context()->fillPath(gfx::Path::roundedRect({kMargin, kMargin, w, h}, c.corners, {r, r}));
        const gfx::Bitmap expected = plain.makeImage();
        // Counts the differing pixels instead of checking each, so a wrong shape gives one failure
        // with a number and not thousands.
        int differing = 0;
        for (int y = 0; y < expected.pixelHeight(); ++y)
            for (int x = 0; x < expected.pixelWidth(); ++x) differing += !(expected.pixel(x, y) == circular.pixel(x, y));
        EXPECT_EQ(differing, 0) << "the circular layer's pixels";

        // A border alone, 2 points wide.
        const auto border = [](Layer& l) {
            l.setBorderWidth(2);
            l.setBorderColor(gfx::Color(0, 0, 1));
        };
        const gfx::Bitmap bordered = render(c, CornerCurve::continuous, border);
        const gfx::Bitmap borderedCircular = render(c, CornerCurve::circular, border);

        // Both cover the middle and the middle of each side.
        for (const gfx::Point p : {gfx::Point{w / 2, h / 2}, gfx::Point{w / 2, 0.75}, gfx::Point{0.75, h / 2},
                                   gfx::Point{w - 0.75, h / 2}, gfx::Point{w / 2, h - 0.75}})
            EXPECT_EQ(alphaAt(continuous, p.x, p.y), 255) << p;

        // Corner by corner: (x, y) of the corner, and which way is inwards.
        struct Corner {
            unsigned bit;
            double x, y, sx, sy;
        };
        const Corner corners[] = {{minXMinYCorner, 0, 0, 1, 1}, {maxXMinYCorner, w, 0, -1, 1},
                                  {minXMaxYCorner, 0, h, 1, -1}, {maxXMaxYCorner, w, h, -1, -1}};
        for (const Corner& k : corners) {
            SCOPED_TRACE(k.bit);
            // Measures from the corner inwards, so the same offsets serve all four: for the bottom
            // right one of a 48 × 48 layer, 0.25 along and 0.25 in is the point (47.75, 47.75).
            const auto at = [&](const gfx::Bitmap& b, double along, double in) {
                return alphaAt(b, k.x + k.sx * along, k.y + k.sy * in);
            };
            if (!(c.corners & k.bit)) {
                // A corner left out of the mask must keep even its outermost pixel fully opaque,
                // and has no curve to check further.
                EXPECT_EQ(at(continuous, 0.25, 0.25), 255) << "a square corner";
                continue;
            }
            EXPECT_EQ(at(continuous, 0.25, 0.25), 0) << "the corner itself is cut";
            // The pixels of the corner's square that either shape covers: the continuous corner
            // covers fewer when it has room to reach its whole length along the sides.
            int coveredCircular = 0, coveredContinuous = 0;
            // Steps of 0.5 from 0.25 visit each pixel centre once: a radius of 12 gives 24 × 24
            // samples.
            for (double a = 0.25; a < r; a += 0.5)
                for (double b = 0.25; b < r; b += 0.5) {
                    coveredCircular += at(circular, a, b);
                    coveredContinuous += at(continuous, a, b);
                }
            // The comparison needs an uncut curve and a radius big enough for the two shapes to
            // differ by more than edge smoothing.
            if (roomy && r >= 10) {
                EXPECT_LT(coveredContinuous, coveredCircular);
                // On the diagonal, 0.31 of the radius in, the circle covers and the continuous
                // corner does not; on the side, past where the circle met it, the continuous
                // corner still curves away from it.
                EXPECT_GT(at(circular, 0.31 * r, 0.31 * r), 200);
                EXPECT_LT(at(continuous, 0.31 * r, 0.31 * r), 60);
                // Being just inside the edge, the same point also falls within the 2-point border,
                // so the border has to follow the same curve as the fill.
                EXPECT_GT(at(borderedCircular, 0.31 * r, 0.31 * r), 200) << "the border";
                EXPECT_LT(at(bordered, 0.31 * r, 0.31 * r), 60) << "the border";
                // The circle has met the side at r, so at 1.1 r the outermost pixel row is full,
                // while the continuous curve still takes a little off it.
                EXPECT_EQ(at(circular, 1.1 * r, 0.25), 255);
                EXPECT_LT(at(continuous, 1.1 * r, 0.25), 255);
                // And meets it straight beyond its reach.
                if (reach + 1 < w / 2) {
                    // Checked only where the point comes before the middle of the side; beyond
                    // that the opposite corner's curve could begin.
                    EXPECT_EQ(at(continuous, reach + 1, 0.25), 255);
                }
            }
        }
        // Nothing outside the bounds.
        EXPECT_EQ(alphaAt(continuous, -0.5, h / 2), 0);
        EXPECT_EQ(alphaAt(continuous, w / 2, h + 0.5), 0);

        // The clip of a sublayer that covers the bounds, and the shadow thrown below the layer.
        const gfx::Bitmap clipped = render(c, CornerCurve::continuous, [&](Layer& l) {
            l.setMasksToBounds(true);
            l.addSublayer(box({-5, -5, w + 10, h + 10}, gfx::Color(0, 1, 0)));
        });
        // Without blur and moved down by exactly the height plus the margin, the shadow is a copy
        // of the layer's outline that doesn't touch the layer itself.
        const gfx::Bitmap shadowed = render(c, CornerCurve::continuous, [&](Layer& l) {
            filled(l);
            l.setShadowOpacity(1);
            l.setShadowRadius(0);
            l.setShadowOffset({0, h + kMargin});
        });
        // The fill is the reference for the three others: the loop compares each pixel of the
        // bounds with the same spot of the border, the clip and the shadow.
        int borderOutside = 0, clipMismatch = 0, shadowMismatch = 0;
        for (double y = 0.25; y < h; y += 0.5)
            for (double x = 0.25; x < w; x += 0.5) {
                const int fill = alphaAt(continuous, x, y);
                // Keeps the strongest border alpha found where the fill has none at all; up to 40
                // is allowed for smoothing along the edge.
                borderOutside = std::max(borderOutside, fill == 0 ? int(alphaAt(bordered, x, y)) : 0);
                clipMismatch += std::abs(alphaAt(clipped, x, y) - fill) > 2;
                // Reads the shadow the same distance below the layer as its offset, so each shadow
                // pixel meets the fill pixel that cast it.
                shadowMismatch += std::abs(alphaAt(shadowed, x, y + h + kMargin) - fill) > 2;
            }
        EXPECT_LE(borderOutside, 40) << "the border where the fill is cut";
        EXPECT_EQ(clipMismatch, 0) << "the clip";
        EXPECT_EQ(shadowMismatch, 0) << "the shadow";
    }
}

// Reads the drawn string back from a recording and checks it as text: it must fit, and what is
// left around the ellipsis must come from the right ends of the original.
TEST(TextLayer, TruncatesWithAnEllipsis) {
    struct Case {
        TruncationMode mode;
        bool wrapped;
    };
    const std::string text = "The quick brown fox jumps over the lazy dog";
    for (const Case c : {Case{TruncationMode::end, false}, Case{TruncationMode::start, false},
                         Case{TruncationMode::middle, false}, Case{TruncationMode::end, true},
                         Case{TruncationMode::none, false}}) {
        // Doubling the mode leaves the lowest bit for `wrapped`, so the two cases with mode `end`
        // get different numbers.
        SCOPED_TRACE(static_cast<int>(c.mode) * 2 + c.wrapped);
        auto layer = TextLayer::make();
        layer->setBounds({0, 0, 120, 30});
        layer->setFontSize(16);
        layer->setString(text);
        layer->setTruncationMode(c.mode);
        layer->setWrapped(c.wrapped);
        gfx::RecordingContext recording;
        layer->drawOwnContent(recording);
        const auto texts = recording.operations(gfx::RecordingContext::Op::text);
        // Even a wrapped layer has to hand over its text in one operation; the test ends here
        // otherwise, because texts[0] is read next.
        ASSERT_EQ(texts.size(), 1u);
        const std::string& drawn = texts[0].text;
        const std::string ellipsis = "\u2026";
        // Without truncation the whole string is drawn even though it is too wide, so none of the
        // checks below apply.
        if (c.mode == TruncationMode::none) {
            EXPECT_EQ(drawn, text);
            continue;
        }
        // Ends the test on a miss, because the position found is used below to split the string.
        ASSERT_NE(drawn.find(ellipsis), std::string::npos) << drawn;
        EXPECT_LT(drawn.size(), text.size());
        // Sizes are in bytes, and the ellipsis alone takes three in UTF-8. At least five bytes of
        // the original must remain beside it.
        EXPECT_GT(drawn.size(), ellipsis.size() + 4) << drawn;  // as much as fits, not nothing
        gfx::TextAttributes attributes;
        attributes.font = gfx::Font::systemFont(16);
        const gfx::AttributedString shown(drawn, attributes);
        // A wrapped layer is limited by its height once the lines are broken at 120 points, a
        // single line by its width. The extra 0.01 absorbs floating-point rounding.
        if (c.wrapped) {
            EXPECT_LE(shown.boundingRect(120).size.height, 30.01);
        } else {
            EXPECT_LE(shown.size().width, 120.01);
        }
        const auto cut = drawn.find(ellipsis);
        // Whatever precedes the ellipsis must be a prefix of the original and whatever follows it
        // a suffix. Truncated in the middle, a result such as "The qu…y dog" has both.
        const std::string head = drawn.substr(0, cut), tail = drawn.substr(cut + ellipsis.size());
        EXPECT_EQ(text.substr(0, head.size()), head);
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
        // The two emptiness checks tell the modes apart: `end` has no tail, `start` has no head,
        // and `middle` must have both.
        EXPECT_EQ(tail.empty(), c.mode == TruncationMode::end);
        EXPECT_EQ(head.empty(), c.mode == TruncationMode::start);
    }
}

TEST(TextLayer, DrawsInItsFontAndColour) {
    auto root = box({0, 0, 160, 40}, gfx::Color::white());
    auto text = TextLayer::make();
    text->setFrame({0, 0, 160, 40});
    text->setString("Orvela");
    text->setFontSize(28);
    text->setForegroundColor(gfx::Color(0, 0, 1));
    text->setAlignmentMode(TextLayerAlignment::right);
    root->addSublayer(text);
    const gfx::Bitmap picture = LayerRenderer::renderToBitmap(root, 2);
    save(picture, "text");
    // Right-aligned: ink in the right half only.
    int left = 0, right = 0;
    // Counts pixels that are clearly blue. The white background has full red and is left out, as
    // are the paler pixels at the edges of the letters.
    for (int y = 0; y < picture.pixelHeight(); ++y)
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            const auto p = picture.pixel(x, y);
            if (p.b > 200 && p.r < 100) (x < picture.pixelWidth() / 2 ? left : right)++;
        }
    EXPECT_EQ(left, 0);
    // Keeps the test from passing with no text drawn at all, when the count on the left would be
    // zero too.
    EXPECT_GT(right, 100);
}

// An attributed string is placed by the layer's alignment mode unless it names an alignment of its
// own: the middle of the drawn text's box, per mode.
TEST(TextLayer, AlignsAnAttributedStringByItsModeUnlessTheStringSaysOtherwise) {
    struct Case {
        const char* name;
        TextLayerAlignment mode;
        std::optional<gfx::TextAlignment> own;
        double middle;  // of the 120-point layer, given the text's width w: left w/2, centre 60, right 120 - w/2
    };
    gfx::TextAttributes attributes;
    attributes.font = gfx::Font::systemFont(16);
    // Measured in the same font the layer draws with, so that the expected middles hold whatever
    // width the system font gives the text.
    const double w = gfx::AttributedString("1/60", attributes).size().width;
    const Case cases[] = {
        {"natural", TextLayerAlignment::natural, std::nullopt, w / 2},
        {"centre", TextLayerAlignment::center, std::nullopt, 60},
        {"right", TextLayerAlignment::right, std::nullopt, 120 - w / 2},
        {"centre, the string left", TextLayerAlignment::center, gfx::TextAlignment::left, w / 2},
        {"left, the string right", TextLayerAlignment::left, gfx::TextAlignment::right, 120 - w / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = TextLayer::make();
        layer->setBounds({0, 0, 120, 20});
        layer->setAlignmentMode(c.mode);
        gfx::TextAttributes own = attributes;
        // Left empty, this lets the layer's mode decide; with a value, the string's own alignment
        // must win over the mode.
        own.alignment = c.own;
        layer->setAttributedString(gfx::AttributedString("1/60", own));
        gfx::RecordingContext recording;
        layer->drawOwnContent(recording);
        const auto texts = recording.operations(gfx::RecordingContext::Op::text);
        ASSERT_EQ(texts.size(), 1u);
        // The middle is worked out from the left edge of the drawn box and the measured width.
        // Aligned right, the box starts at 120 - w, which puts the middle at 120 - w / 2.
        EXPECT_NEAR(texts[0].rect.minX() + w / 2, c.middle, 0.5);
    }
}
// A layer drawn as a group (below full opacity, shadowed) is composited over what its tree draws
// alone; whatever its tree draws outside its bounds still shows: a sublayer past its edge, a
// sublayer's shadow, a turned sublayer, a sublayer transform, a shape drawn past its bounds and
// the layer's own shadow. Each picture is the one drawn without a group, but for the opacity.
TEST(LayerRenderer, AGroupShowsAllItsTreeDrawsOutsideItsBounds) {
    // `make` adds its drawing to a container 40 × 20 points in size; the probe lies right of that
    // or below it.
    struct Case {
        const char* name;
        std::function<void(Layer& container)> make;
        gfx::Point probe;  // a point its tree draws outside the container's bounds
    };
    const Case cases[] = {
        {"a sublayer past the edge", [](Layer& c) { c.addSublayer(box({50, 5, 30, 10}, gfx::Color(1, 0, 0))); }, {70, 10}},
        {"a sublayer's shadow", [](Layer& c) {
             auto shadowed = box({30, 5, 10, 10}, gfx::Color(1, 0, 0));
             shadowed->setShadowOpacity(1);
             shadowed->setShadowOffset({15, 0});
             shadowed->setShadowRadius(1);
             c.addSublayer(shadowed);
         }, {50, 10}},
        {"a turned sublayer", [](Layer& c) {
             auto turned = box({20, 8, 50, 4}, gfx::Color(1, 0, 0));
             // The box is centred at (45, 10), so a quarter turn makes it 4 wide and 50 tall,
             // reaching down to y = 35. The probe at y = 30 is covered only when turned.
             turned->setAffineTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
             c.addSublayer(turned);
         }, {45, 30}},
        {"a sublayer transform", [](Layer& c) {
             c.addSublayer(box({25, 8, 10, 4}, gfx::Color(1, 0, 0)));
             // Before scaling, the box ends at x = 35, inside the container; it is the transform
             // that carries it past the edge at 40.
             c.setSublayerTransform(Transform3D::scaling(4, 1, 1));
         }, {55, 10}},
        {"a shape past its bounds", [](Layer& c) {
             auto shape = ShapeLayer::make();
             shape->setFrame({0, 0, 40, 20});
             // The shape layer's frame is as wide as the container, but its path runs on to x =
             // 70, so neither frame tells how far the drawing goes.
             shape->setPath(gfx::Path::rect({30, 5, 40, 10}));
             shape->setFillColor(gfx::Color(1, 0, 0));
             c.addSublayer(shape);
         }, {65, 10}},
    };
    for (const Case& test : cases) {
        for (const bool ownShadow : {false, true}) {
            SCOPED_TRACE(std::string(test.name) + (ownShadow ? ", shadowed" : ""));
            gfx::Bitmap pictures[2];
            // The two opacities draw the same tree once fully opaque and once as a faded group,
            // with hardly any change in colour.
            for (const double opacity : {1.0, 0.98}) {
                auto root = box({0, 0, 100, 60}, gfx::Color::white());
                auto container = box({0, 0, 40, 20}, std::nullopt);
                test.make(*container);
                container->setOpacity(opacity);
                if (ownShadow) {
                    container->setShadowOpacity(1);
                    container->setShadowOffset({0, 30});
                    container->setShadowRadius(0.5);
                }
                root->addSublayer(container);
                // The comparison is used as an index: 0 for the opaque picture, 1 for the faded
                // one.
                pictures[opacity < 1] = LayerRenderer::renderToBitmap(root, 2);
            }
            const gfx::RGBA8 plain = pictures[0].pixelAtPoint(test.probe), grouped = pictures[1].pixelAtPoint(test.probe);
            // At 0.98 the white behind adds about 255 × 0.02 = 5 to the green channel, within the
            // tolerance of 8. A group cut off at its bounds would leave white there, with green at
            // 255.
            EXPECT_NEAR(plain.g, grouped.g, 8) << "the tree's drawing outside the bounds";
            if (ownShadow) {
                const gfx::Point shadow{test.probe.x, test.probe.y + 30};
                EXPECT_NEAR(pictures[0].pixelAtPoint(shadow).r, pictures[1].pixelAtPoint(shadow).r, 8) << "its shadow";
            }
        }
    }
}

}  // namespace layer_renderer_tests
