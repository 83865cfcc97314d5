// A kept picture of a layer tree patched with the areas the damage tracker gives is, after every
// kind of change, the picture a whole render makes; and the areas are what changed, no more.
#include "platform/dispatch/Clock.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/DamageTracker.h"
#include "platform/layers/Layer.h"
#include "platform/layers/LayerRenderer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace damage_tracker_tests {
namespace {

using dispatch::Clock;
using layers::DamageTracker;
using layers::Layer;
using layers::LayerRenderer;
using layers::Transaction;

constexpr double kScale = 2;

std::shared_ptr<Layer> box(const gfx::Rect& frame, const gfx::Color& color) {
    auto layer = Layer::make();
    layer->setFrame(frame);
    layer->setBackgroundColor(color);
    return layer;
}

// A picture of the tree kept from frame to frame and patched where the tracker says.
struct KeptPicture {
    std::shared_ptr<Layer> root;
    DamageTracker tracker;
    gfx::Bitmap picture;

    // The areas drawn again for this frame.
    std::vector<gfx::Rect> refresh() {
        const auto areas = tracker.collect(*root, kScale);
        for (const auto& area : areas) {
            const gfx::Bitmap part = tracker.render(*root, area, kScale);
            if (picture.isEmpty()) picture = gfx::Bitmap(part.pixelWidth(), part.pixelHeight(), kScale);
            const int x0 = int(area.minX() * kScale), y0 = int(area.minY() * kScale);
            for (int y = 0; y < part.pixelHeight(); ++y)
                std::memcpy(picture.data() + std::size_t(y0 + y) * std::size_t(picture.pixelWidth()) + x0,
                            part.data() + std::size_t(y) * std::size_t(part.pixelWidth()), std::size_t(part.stride()));
        }
        return areas;
    }

    // How many pixels differ from a whole render of the tree now by more than the antialiasing of
    // an edge drawn from another origin or clipped nearby can move them (a few steps); a stale
    // or missing part differs by far more. Straight edges on whole pixels move by none.
    int differences(int tolerance = 16) const {
        const gfx::Bitmap whole = LayerRenderer::renderToBitmap(root, kScale);
        if (whole.pixelWidth() != picture.pixelWidth() || whole.pixelHeight() != picture.pixelHeight()) return -1;
        int count = 0;
        for (int i = 0; i < whole.pixelWidth() * whole.pixelHeight(); ++i) {
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((whole.data()[i] >> shift) & 0xFF) - int((picture.data()[i] >> shift) & 0xFF)));
            if (worst > tolerance) {
                ++count;
                if (count < 4)
                    ADD_FAILURE() << "pixel " << i % whole.pixelWidth() << ", " << i / whole.pixelWidth() << ": "
                                  << std::hex << whole.data()[i] << " drawn whole, " << picture.data()[i] << " patched";
            }
        }
        return count;
    }
};

// Whether the areas, together, cover the rectangle.
bool covers(const std::vector<gfx::Rect>& areas, const gfx::Rect& r) {
    for (double y = r.minY() + 0.25; y < r.maxY(); y += 0.5)
        for (double x = r.minX() + 0.25; x < r.maxX(); x += 0.5) {
            bool inside = false;
            for (const auto& a : areas) inside = inside || a.contains({x, y});
            if (!inside) return false;
        }
    return true;
}

double total(const std::vector<gfx::Rect>& areas) {
    double sum = 0;
    for (const auto& a : areas) sum += a.width() * a.height();
    return sum;
}

// Changes made without implicit animations, as a settled screen makes them.
void change(const std::function<void()>& make) {
    Transaction::begin();
    Transaction::setDisableActions(true);
    make();
    Transaction::commit();
}

TEST(DamageTracker, APatchedPictureMatchesAWholeRenderAfterEveryKindOfChange) {
    KeptPicture kept;
    kept.root = box({0, 0, 120, 90}, gfx::Color::white());
    auto mover = box({10, 10, 20, 20}, gfx::Color(1, 0, 0));
    auto turned = box({60, 10, 40, 30}, gfx::Color(0, 0, 1));
    turned->setAffineTransform(gfx::AffineTransform::rotation(std::numbers::pi / 7).scaled(1.2, 0.8));
    auto inner = box({5, 5, 10, 10}, gfx::Color(0, 1, 0));
    turned->addSublayer(inner);
    auto clipper = box({10, 50, 40, 30}, gfx::Color(0.5, 0.5, 0.5));
    clipper->setMasksToBounds(true);
    auto overflowing = box({20, 10, 60, 10}, gfx::Color(1, 1, 0));
    clipper->addSublayer(overflowing);
    auto shape = layers::ShapeLayer::make();
    shape->setFrame({70, 55, 30, 25});
    shape->setPath(gfx::Path::oval({-10, -5, 50, 35}));  // reaches past its bounds
    shape->setFillColor(gfx::Color(1, 0, 1));
    for (const auto& layer : {mover, turned, clipper, std::static_pointer_cast<Layer>(shape)}) kept.root->addSublayer(layer);
    Clock::advance(0);

    // The first frame is the whole tree; a frame without a change draws nothing.
    auto areas = kept.refresh();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], gfx::Rect(0, 0, 120, 90));
    EXPECT_EQ(kept.differences(), 0);
    EXPECT_TRUE(kept.refresh().empty());

    struct Case {
        const char* name;
        std::function<void()> make;
        gfx::Rect mustCover;  // what the change touched
        double mostArea;      // the areas drawn add up to no more than this
    };
    auto added = box({90, 70, 10, 10}, gfx::Color(0, 1, 1));
    const Case cases[] = {
        // (Each area with a pixel more all round.)
        {"a colour", [&] { mover->setBackgroundColor(gfx::Color(0.5, 0, 0)); }, {10, 10, 20, 20}, 21 * 21},
        {"a move", [&] { mover->setPosition({45, 45}); }, {10, 10, 20, 20}, 2 * 21 * 21},
        {"a sublayer of a turned layer", [&] { inner->setBackgroundColor(gfx::Color(0, 0.5, 0)); }, {}, 40 * 40},
        {"a turn", [&] { turned->setAffineTransform(gfx::AffineTransform::rotation(-0.3)); }, {}, 120 * 90},
        {"a sublayer past a clipping bound", [&] { overflowing->setBackgroundColor(gfx::Color(0, 0, 0)); },
         {30, 60, 20, 10}, 40 * 30},
        {"a shape drawn past its bounds", [&] { shape->setFillColor(gfx::Color(0.2, 0.6, 0.2)); }, {60, 50, 50, 35},
         60 * 45},
        {"a shadow", [&] {
             mover->setShadowOpacity(1);
             mover->setShadowRadius(4);
         }, {35, 35, 20, 20}, 120 * 90},
        // A change under part of a shadow draws the shadowed layer there alone (its blur made
        // from as much of it as reaches the change).
        {"beside a shadow", [&] { clipper->setBackgroundColor(gfx::Color(0.3, 0.3, 0.8)); }, {10, 50, 40, 30},
         42 * 32},
        {"hidden", [&] { turned->setHidden(true); }, {}, 120 * 90},
        {"shown again", [&] { turned->setHidden(false); }, {}, 120 * 90},
        {"a layer removed", [&] { mover->removeFromSuperlayer(); }, {35, 35, 20, 20}, 120 * 90},
        {"a layer added", [&] { kept.root->addSublayer(added); }, {90, 70, 10, 10}, 11 * 11},
        {"contents drawn again", [&] {
             added->drawHook = [](Layer& layer, gfx::Context& ctx) {
                 ctx.setFillColor(gfx::Color(0.9, 0.4, 0.1));
                 ctx.fillRect(layer.bounds());
             };
             added->setNeedsDisplay();
         }, {90, 70, 10, 10}, 11 * 11},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        change(test.make);
        areas = kept.refresh();
        EXPECT_FALSE(areas.empty());
        if (!test.mustCover.isEmpty()) {
            EXPECT_TRUE(covers(areas, test.mustCover));
        }
        EXPECT_LE(total(areas), test.mostArea + 1e-9);
        EXPECT_EQ(kept.differences(), 0);
        EXPECT_TRUE(kept.refresh().empty());
    }
}

// An animation draws at every frame while it runs, and its last frame once it ends.
TEST(DamageTracker, AnAnimationDrawsWhileItRuns) {
    KeptPicture kept;
    kept.root = box({0, 0, 100, 40}, gfx::Color::white());
    auto mover = box({0, 0, 20, 20}, gfx::Color(1, 0, 0));
    mover->setPosition({20, 20});
    kept.root->addSublayer(mover);
    Clock::advance(0);
    kept.refresh();
    auto move = layers::BasicAnimation::make("position.x");
    move->toValue = 80.0;
    move->duration = 1;
    mover->add(move, "move");
    for (double t : {0.25, 0.5, 0.75}) {
        Clock::advance(0.25);
        SCOPED_TRACE(t);
        EXPECT_FALSE(kept.refresh().empty());
        EXPECT_EQ(kept.differences(), 0);
    }
    Clock::advance(0.5);
    EXPECT_FALSE(kept.refresh().empty());
    EXPECT_EQ(kept.differences(), 0);
    EXPECT_TRUE(kept.refresh().empty());
}

// A layer that reads its backdrop draws again where what it reads changed, even when the change
// lies outside its own bounds.
class Backdrop : public Layer {
public:
    std::shared_ptr<Layer> clone() const override { return std::make_shared<Backdrop>(*this); }
    double backdropReach() const override { return 10; }
};

TEST(DamageTracker, ABackdropReaderDrawsWhenWhatItReadsChanges) {
    KeptPicture kept;
    kept.root = box({0, 0, 100, 100}, gfx::Color::white());
    auto behind = box({5, 5, 10, 10}, gfx::Color(1, 0, 0));
    auto far = box({80, 80, 10, 10}, gfx::Color(1, 0, 0));
    auto reader = std::make_shared<Backdrop>();
    reader->setFrame({20, 20, 40, 40});
    for (const auto& layer : {behind, far, std::static_pointer_cast<Layer>(reader)}) kept.root->addSublayer(layer);
    Clock::advance(0);
    kept.refresh();
    change([&] { behind->setBackgroundColor(gfx::Color(0, 1, 0)); });
    EXPECT_TRUE(covers(kept.refresh(), {10, 10, 60, 60}));
    change([&] { far->setBackgroundColor(gfx::Color(0, 1, 0)); });
    const auto areas = kept.refresh();
    EXPECT_FALSE(covers(areas, {20, 20, 40, 40}));
    EXPECT_TRUE(covers(areas, {80, 80, 10, 10}));
}

// A shadowed layer over a changing one is drawn again within the change alone, and its shadow,
// unchanged, does not change what a backdrop reader reads beyond the change: the reader stays as
// it is (the camera screen: the preview under a ruler's shadow, the blurred panel below them).
TEST(DamageTracker, AShadowRedrawnOverAChangeLeavesABackdropReaderBesideItAlone) {
    KeptPicture kept;
    kept.root = box({0, 0, 100, 210}, gfx::Color::white());
    auto preview = box({0, 0, 100, 80}, gfx::Color(1, 0, 0));
    auto ruler = box({5, 5, 10, 100}, gfx::Color(0, 0, 1));
    ruler->setShadowOpacity(1);
    ruler->setShadowRadius(3);
    auto panel = std::make_shared<Backdrop>();
    panel->setFrame({0, 115, 100, 60});  // it reads from 105 on, under the shadow's last points
    for (const auto& layer : {preview, ruler, std::static_pointer_cast<Layer>(panel)}) kept.root->addSublayer(layer);
    Clock::advance(0);
    kept.refresh();

    change([&] { preview->setBackgroundColor(gfx::Color(0, 1, 0)); });
    auto areas = kept.refresh();
    EXPECT_TRUE(covers(areas, {0, 0, 100, 80}));
    EXPECT_FALSE(covers(areas, {5, 85, 10, 20}));
    EXPECT_FALSE(covers(areas, {0, 115, 100, 60}));
    EXPECT_EQ(kept.differences(0), 0);

    // A change that the reader reads still draws it.
    change([&] { ruler->setBackgroundColor(gfx::Color(1, 1, 0)); });
    areas = kept.refresh();
    EXPECT_TRUE(covers(areas, {0, 115, 100, 60}));
    EXPECT_EQ(kept.differences(), 0);
}

// A change under part of a shadow draws the shadowed layers within the change alone: the labels
// in the band the shadowed layers span, above and below the change, are not drawn again (the
// camera screen: a preview frame, the ruler over its edge, the notch's and the control strip's
// labels), and the picture is the one a whole render makes, pixel for pixel.
TEST(DamageTracker, AChangeUnderPartOfAShadowLeavesTheLabelsBesideTheShadowAlone) {
    KeptPicture kept;
    kept.root = box({0, 0, 200, 140}, gfx::Color::white());
    auto preview = box({0, 20, 200, 80}, gfx::Color(1, 0, 0));
    auto top = box({150, 2, 40, 10}, gfx::Color(0.2, 0.2, 0.2));
    auto bottom = box({150, 115, 40, 10}, gfx::Color(0.2, 0.2, 0.2));
    kept.root->addSublayer(preview);
    kept.root->addSublayer(top);
    kept.root->addSublayer(bottom);
    std::vector<std::shared_ptr<Layer>> rulers;
    for (double x : {5.0, 95.0}) {  // at the preview's edge and across its middle
        auto ruler = box({x, 5, 10, 130}, gfx::Color(0, 0, 1));
        ruler->setShadowOpacity(1);
        ruler->setShadowRadius(3);
        kept.root->addSublayer(ruler);
        rulers.push_back(ruler);
    }
    Clock::advance(0);
    kept.refresh();

    for (const auto& color : {gfx::Color(0, 1, 0), gfx::Color(0, 0.5, 0.5)}) {
        change([&] { preview->setBackgroundColor(color); });
        const auto areas = kept.refresh();
        // The preview with a pixel more all round (half a point), and nothing else.
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_EQ(areas[0], gfx::Rect(0, 19.5, 200, 81));
        EXPECT_EQ(kept.differences(0), 0);
        EXPECT_TRUE(kept.refresh().empty());
    }
}

// A shadowed layer is drawn within a change under it alone only while its own tree is as it was:
// a change in its tree, a layer taken out of it, or a backdrop reader in it that reads the change
// draws it whole, as its shadow changes beyond the change. A shadowed layer inside another is
// drawn as far around as both shadows reach. Each picture is the whole render's, pixel for pixel.
TEST(DamageTracker, AShadowedLayerIsDrawnWholeWhenItsOwnTreeChanges) {
    KeptPicture kept;
    kept.root = box({0, 0, 160, 120}, gfx::Color::white());
    auto preview = box({0, 20, 160, 70}, gfx::Color(1, 0, 0));
    auto ruler = box({6, 4, 12, 110}, gfx::Color(0, 0, 1, 0.5));
    ruler->setShadowOpacity(0.8);
    ruler->setShadowRadius(4);
    ruler->setShadowOffset({0, -3});
    auto tick = box({2, 60, 8, 2}, gfx::Color::white());
    auto readout = box({20, 40, 30, 16}, gfx::Color(1, 1, 0));  // over the preview, shadowed too
    readout->setShadowOpacity(0.6);
    readout->setShadowRadius(2);
    auto reader = std::make_shared<Backdrop>();
    reader->setFrame({2, 90, 8, 6});  // reads from 84, over the preview
    for (const auto& layer : {tick, readout}) ruler->addSublayer(layer);
    kept.root->addSublayer(preview);
    kept.root->addSublayer(ruler);
    Clock::advance(0);
    kept.refresh();
    // Where the ruler's tree and shadow lie, in the root.
    const gfx::Rect wholeRuler{6, 4, 44, 110};

    struct Case {
        const char* name;
        std::function<void()> make;
        bool drawsRulerWhole;
    };
    int shade = 0;
    const auto nextPreview = [&] { preview->setBackgroundColor(gfx::Color(0, 0.1 * ++shade, 0.5)); };
    const Case cases[] = {
        {"the preview under it", nextPreview, false},
        {"a sublayer of it", [&] { tick->setBackgroundColor(gfx::Color(0, 0, 0)); }, true},
        {"a sublayer taken out of it", [&] { tick->removeFromSuperlayer(); }, true},
        {"the preview again", nextPreview, false},
        {"a backdrop reader put in it", [&] { ruler->addSublayer(reader); }, true},
        {"the preview its backdrop reader reads", nextPreview, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        change(test.make);
        const auto areas = kept.refresh();
        EXPECT_EQ(covers(areas, wholeRuler), test.drawsRulerWhole);
        EXPECT_EQ(kept.differences(0), 0);
        EXPECT_TRUE(kept.refresh().empty());
    }
}

// An animation that names a range of frames a second is drawn at the rate it prefers, or with no
// preference at the least it accepts, however often the window asks, and its last frame once it
// ends; one that names no pace, every frame.
TEST(DamageTracker, AnAnimationIsDrawnAtThePaceItAsksFor) {
    struct Case {
        const char* name;
        layers::FrameRateRange range;
        int least, most;  // frames drawn in 0.9 s of a window asking 30 times a second
    };
    const Case cases[] = {
        {"no preference: the least", {5, 10, 0}, 4, 6},
        {"a preference within the range", {5, 10, 8}, 7, 9},
        {"a preference above the range: the most", {5, 10, 20}, 8, 10},
        {"no least: the most", {0, 10, 0}, 8, 10},
    };
    // A white picture with one box on it, drawn once.
    const auto drawnWith = [](KeptPicture& kept, const gfx::Rect& frame, const gfx::Color& colour) {
        kept.root = box({0, 0, 100, 40}, gfx::Color::white());
        auto layer = box(frame, colour);
        kept.root->addSublayer(layer);
        Clock::advance(0);
        kept.refresh();
        return layer;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptPicture kept;
        auto fading = drawnWith(kept, {10, 10, 20, 20}, gfx::Color(1, 0, 0));
        auto fade = layers::BasicAnimation::make("opacity");
        fade->fromValue = 1.0;
        fade->toValue = 0.2;
        fade->duration = 1;
        fade->preferredFrameRateRange = c.range;
        fading->add(fade, "fade");
        int drawn = 0;
        for (int frame = 0; frame < 27; ++frame) {
            Clock::advance(1.0 / 30);
            const auto areas = kept.refresh();
            if (covers(areas, {10, 10, 20, 20})) ++drawn;
        }
        EXPECT_GE(drawn, c.least);
        EXPECT_LE(drawn, c.most);
        Clock::advance(0.2);
        EXPECT_TRUE(covers(kept.refresh(), {10, 10, 20, 20}));
        EXPECT_EQ(kept.differences(), 0);
        EXPECT_TRUE(kept.refresh().empty());
    }

    KeptPicture kept;
    auto moving = drawnWith(kept, {60, 10, 20, 20}, gfx::Color(0, 0, 1));
    auto move = layers::BasicAnimation::make("position.x");
    move->toValue = 20.0;
    move->duration = 1;
    moving->add(move, "move");
    for (int frame = 0; frame < 5; ++frame) {
        Clock::advance(1.0 / 30);
        EXPECT_FALSE(kept.refresh().empty());
    }
}

// A new root, size or scale, or an invalidation, draws the whole tree.
TEST(DamageTracker, ANewRootSizeOrScaleDrawsTheWholeTree) {
    DamageTracker tracker;
    auto root = box({0, 0, 50, 30}, gfx::Color::white());
    EXPECT_EQ(tracker.collect(*root, 1).size(), 1u);
    EXPECT_TRUE(tracker.collect(*root, 1).empty());
    EXPECT_EQ(tracker.collect(*root, 2), std::vector<gfx::Rect>{gfx::Rect(0, 0, 50, 30)});
    change([&] { root->setBounds({0, 0, 30, 50}); });
    EXPECT_EQ(tracker.collect(*root, 2), std::vector<gfx::Rect>{gfx::Rect(0, 0, 30, 50)});
    auto other = box({0, 0, 30, 50}, gfx::Color::black());
    EXPECT_EQ(tracker.collect(*other, 2).size(), 1u);
    tracker.invalidate();
    EXPECT_EQ(tracker.collect(*other, 2).size(), 1u);
}

// A change of appearance changes no layer, yet every dynamic colour resolves anew: the kept
// picture is drawn again whole, and then shows the other appearance's colours.
TEST(DamageTracker, AChangeOfAppearanceDrawsTheTreeAgainInTheNewColours) {
    struct StyleScope {
        ~StyleScope() { gfx::Color::setCurrentStyle(gfx::InterfaceStyle::light); }
    } restore;
    const gfx::Color paper = gfx::Color::dynamic(gfx::Color::fromWhite(0.9, 1), gfx::Color::fromWhite(0.2, 1));
    KeptPicture kept;
    kept.root = box({0, 0, 60, 40}, gfx::Color::black());
    kept.root->addSublayer(box({10, 10, 20, 20}, paper));
    gfx::Color::setCurrentStyle(gfx::InterfaceStyle::light);
    kept.refresh();
    EXPECT_TRUE(kept.refresh().empty()) << "a still tree";
    const auto before = kept.picture.pixelAtPoint({20, 20});

    gfx::Color::setCurrentStyle(gfx::InterfaceStyle::dark);
    const auto areas = kept.refresh();
    EXPECT_TRUE(covers(areas, {0, 0, 60, 40}));
    EXPECT_EQ(kept.differences(), 0);
    EXPECT_NE(kept.picture.pixelAtPoint({20, 20}), before);
    EXPECT_EQ(kept.picture.pixelAtPoint({20, 20}).r, 51) << "grey 0.2";
}

// A picture scaled into a layer by a factor that is no whole number (the preview's frame filled
// into its view) samples its pixels from where the layer lies in the whole tree: drawn again in
// a changed area that starts elsewhere than the tree's corner, under a shadowed ruler drawn
// within the change alone, it is the whole render's picture pixel for pixel, frame after frame.
// A shadowed layer is drawn as far as its shadow reaches and no further: its blur's three boxes
// and its offset. Changes at the shadow's very edge, under it and beside it, give the whole
// render's picture, pixel for pixel.
TEST(DamageTracker, AShadowIsDrawnAsFarAsItReaches) {
    KeptPicture kept;
    kept.root = box({0, 0, 120, 100}, gfx::Color::white());
    auto ruler = box({50, 20, 10, 60}, gfx::Color(0, 0, 1));
    ruler->setShadowOpacity(1);
    ruler->setShadowRadius(4);
    ruler->setShadowOffset({3, -2});
    // Under the shadow's edge, and just past it.
    auto under = box({66, 30, 6, 20}, gfx::Color(0.5, 0.5, 0.5));
    auto past = box({70.5, 60, 6, 20}, gfx::Color(0.5, 0.5, 0.5));
    kept.root->addSublayer(under);
    kept.root->addSublayer(past);
    kept.root->addSublayer(ruler);
    Clock::advance(0);
    kept.refresh();

    // At 2 pixels a point: a blur of 4 points is three boxes of 4 pixels (6 points), the offset
    // 3 points more, and half a point (a pixel) for the edge's antialiasing.
    change([&] { ruler->setBackgroundColor(gfx::Color(0, 0.5, 1)); });
    auto areas = kept.refresh();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], gfx::Rect(40, 10, 30, 80));
    EXPECT_EQ(kept.differences(0), 0);

    for (const auto& color : {gfx::Color(1, 0, 0), gfx::Color(0, 1, 0)}) {
        change([&] {
            under->setBackgroundColor(color);
            past->setBackgroundColor(color);
        });
        areas = kept.refresh();
        EXPECT_FALSE(covers(areas, {50, 20, 10, 60}));
        EXPECT_EQ(kept.differences(0), 0);
    }
}

TEST(DamageTracker, AScaledPictureDrawnAgainWithinAChangeIsTheWholeRendersPicture) {
    const auto noise = [](int seed) {
        gfx::Bitmap frame(48, 64);
        std::uint32_t state = 2463534242u + std::uint32_t(seed);
        for (int i = 0; i < 48 * 64; ++i) {
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            frame.data()[i] = 0xFF000000u | (state & 0xFFFFFFu);
        }
        return frame;
    };
    KeptPicture kept;
    kept.root = box({0, 0, 41, 80}, gfx::Color::black());
    auto preview = Layer::make();
    preview->setFrame({0, 7.5, 39, 52});
    preview->setContentsGravity(layers::ContentsGravity::resizeAspectFill);
    preview->setMasksToBounds(true);
    preview->setContents(noise(0));
    kept.root->addSublayer(preview);
    auto ruler = box({3, 2, 4, 70}, gfx::Color::fromWhite(1, 0.6));
    ruler->setShadowOpacity(0.5);
    ruler->setShadowRadius(2);
    kept.root->addSublayer(ruler);
    Clock::advance(0);
    kept.refresh();

    for (int frame = 1; frame <= 3; ++frame) {
        change([&] { preview->setContents(noise(frame)); });
        const auto areas = kept.refresh();
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_GT(areas[0].minY(), 0);
        EXPECT_EQ(kept.differences(0), 0) << "frame " << frame;
    }
    // A camera's frames, shared with it and handed out again in turn, are scaled once and then
    // copied from the kept picture: the same pixels.
    std::vector<std::shared_ptr<const gfx::Bitmap>> cameraFrames;
    for (int seed = 4; seed < 7; ++seed) {
        auto pixels = std::make_shared<gfx::Bitmap>(noise(seed));
        const std::uint32_t* data = std::as_const(*pixels).data();
        cameraFrames.push_back(std::make_shared<const gfx::Bitmap>(gfx::Bitmap::sharing(pixels, data, 48, 64)));
    }
    for (int frame = 0; frame < 9; ++frame) {
        change([&] { preview->setContents(cameraFrames[std::size_t(frame % 3)]); });
        ASSERT_EQ(kept.refresh().size(), 1u);
        EXPECT_EQ(kept.differences(0), 0) << "camera frame " << frame;
    }
}

}  // namespace
}  // namespace damage_tracker_tests

namespace damage_tracker_tests {
namespace {

// A layer that counts how often it is drawn, in a colour of its own.
class Counted : public Layer {
public:
    std::shared_ptr<Layer> clone() const override { return std::make_shared<Counted>(*this); }
    void drawOwnContent(gfx::Context& ctx) const override {
        ++*draws;
        ctx.setFillColor(gfx::Color(0.9, 0.2, 0.1));
        ctx.fillRect(bounds().insetBy(2, 2));
    }
    std::shared_ptr<int> draws = std::make_shared<int>(0);
};

}  // namespace

// A change within a layer that paints all of it opaquely draws from that layer up: what lies
// under it is not drawn again. A panel that is see-through, turned, in a see-through or rounded
// superlayer, or only partly over the change does not hide what is under it, and every picture is
// the whole render's.
TEST(DamageTracker, AChangeWithinAnOpaqueLayerIsDrawnFromItUp) {
    struct Case {
        const char* name;
        std::function<void(Layer& holder, Layer& panel)> setUp;
        bool underDrawn;  // whether the layer under the panel is drawn again
    };
    const Case cases[] = {
        {"an opaque panel", [](Layer&, Layer&) {}, false},
        {"an opaque panel under a shadowed label beside the change", [](Layer&, Layer& panel) {
             // Its shadow reaches the change: the picture is drawn around it, past the panel.
             auto label = box({0, 0, 30, 6}, gfx::Color(1, 1, 1));
             label->setShadowOpacity(1);
             label->setShadowRadius(4);
             panel.addSublayer(label);
         }, false},
        {"a see-through panel", [](Layer&, Layer& panel) { panel.setBackgroundColor(gfx::Color(0.5, 0.5, 0.5, 0.7)); }, true},
        {"a panel at 90 % opacity", [](Layer&, Layer& panel) { panel.setOpacity(0.9); }, true},
        {"a turned panel", [](Layer&, Layer& panel) { panel.setAffineTransform(gfx::AffineTransform::rotation(0.05)); }, true},
        {"a rounded panel", [](Layer&, Layer& panel) { panel.setCornerRadius(6); }, true},
        {"a panel in a see-through superlayer", [](Layer& holder, Layer&) { holder.setOpacity(0.8); }, true},
        {"a panel in a superlayer rounded over the change", [](Layer& holder, Layer&) {
             holder.setMasksToBounds(true);
             holder.setCornerRadius(30);
         }, true},
        {"a panel in a superlayer with continuous corners, the change clear of them", [](Layer& holder, Layer&) {
             // Its corners reach farther along the sides than circular ones; the change lies just
             // inside the rectangle clear of the radius.
             holder.setMasksToBounds(true);
             holder.setCornerRadius(16);
             holder.setCornerCurve(layers::CornerCurve::continuous);
         }, false},
        {"a panel clipped off the change", [](Layer& holder, Layer&) {
             holder.setMasksToBounds(true);
             holder.setBounds({0, 0, 24, 70});  // through the dot
             holder.setPosition({12, 35});
         }, true},
        {"a panel in a shadowed superlayer", [](Layer& holder, Layer&) {
             holder.setShadowOpacity(1);
             holder.setShadowRadius(3);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptPicture kept;
        kept.root = box({0, 0, 120, 90}, gfx::Color::white());
        auto under = std::make_shared<Counted>();
        under->setFrame({5, 5, 60, 60});
        auto holder = Layer::make();  // draws nothing of its own
        holder->setFrame({0, 0, 100, 80});
        auto panel = box({10, 10, 80, 60}, gfx::Color(0.4, 0.4, 0.4));
        // A dot on the panel, and a translucent layer over it drawn later though listed first.
        auto dot = box({10, 10, 8, 8}, gfx::Color(0, 0, 1));
        auto over = box({12, 12, 20, 10}, gfx::Color(0, 1, 0, 0.5));
        over->setZPosition(1);
        holder->addSublayer(over);
        holder->addSublayer(panel);
        panel->addSublayer(dot);
        kept.root->addSublayer(under);
        kept.root->addSublayer(holder);
        change([&] { c.setUp(*holder, *panel); });
        Clock::advance(0);
        kept.refresh();
        ASSERT_EQ(kept.differences(0), 0);  // (a whole render, drawing every layer)
        const int before = *under->draws;
        change([&] { dot->setBackgroundColor(gfx::Color(1, 1, 0)); });
        const auto areas = kept.refresh();
        EXPECT_EQ(*under->draws > before, c.underDrawn);
        EXPECT_TRUE(covers(areas, {21, 22, 2, 4}));
        EXPECT_EQ(kept.differences(0), 0);
    }
}

}  // namespace damage_tracker_tests

namespace damage_tracker_tests {

// A shadowed control over a changing preview, its tree settled, is laid again as it was kept, its
// shadow's blur with it, not drawn again; a change in its tree draws it anew. Every picture is the
// whole render's, pixel for pixel.
TEST(DamageTracker, ASettledShadowedLayerOverAChangeIsLaidAgainNotDrawnAgain) {
    KeptPicture kept;
    kept.root = box({0, 0, 120, 90}, gfx::Color::white());
    auto preview = box({0, 10, 120, 70}, gfx::Color(1, 0, 0));
    auto control = std::make_shared<Counted>();
    control->setFrame({20, 20, 30, 30});
    control->setShadowOpacity(0.8);
    control->setShadowRadius(3);
    auto tick = box({4, 4, 10, 2}, gfx::Color(0, 0, 1));
    control->addSublayer(tick);
    auto masked = std::make_shared<Counted>();  // a masked one beside it
    masked->setFrame({60, 20, 30, 30});
    auto mask = box({5, 0, 20, 30}, gfx::Color(0, 0, 0, 0.6));
    masked->setMask(mask);
    kept.root->addSublayer(preview);
    kept.root->addSublayer(control);
    kept.root->addSublayer(masked);
    Clock::advance(0);
    kept.refresh();
    int shade = 0;
    for (int frame = 0; frame < 3; ++frame) {
        const int drawn = *control->draws, drawnMasked = *masked->draws;
        change([&] { preview->setBackgroundColor(gfx::Color(0, 0.2 * ++shade, 0.5)); });
        kept.refresh();
        EXPECT_EQ(*control->draws, drawn) << "frame " << frame;
        EXPECT_EQ(*masked->draws, drawnMasked) << "frame " << frame;
        EXPECT_EQ(kept.differences(0), 0) << "frame " << frame;
    }
    const int drawn = *control->draws;
    change([&] { tick->setBackgroundColor(gfx::Color(0, 1, 0)); });
    kept.refresh();
    EXPECT_GT(*control->draws, drawn);
    EXPECT_EQ(kept.differences(0), 0);
    change([&] { preview->setBackgroundColor(gfx::Color(0.3, 0.3, 0.3)); });
    kept.refresh();
    EXPECT_EQ(kept.differences(0), 0);
}

}  // namespace damage_tracker_tests

namespace damage_tracker_tests {

// A layer that clips its drawing to its bounds (a camera preview) and changes only its contents
// is drawn again within the pixels its bounds touch, with no pixel more round them, off the pixel
// grid or turned, its contents reaching past its bounds or not; the picture is the whole render's.
TEST(DamageTracker, AClippingLayersNewContentsAreDrawnWithinItsBounds) {
    const auto noise = [](int width, int height, std::uint32_t seed) {
        gfx::Bitmap bitmap(width, height, kScale);
        std::uint32_t state = seed;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                state = state * 1664525u + 1013904223u;
                bitmap.setPixel(x, y, {std::uint8_t(state >> 24), std::uint8_t(state >> 16), std::uint8_t(state >> 8), 255});
            }
        return bitmap;
    };
    struct Case {
        const char* name;
        gfx::Rect frame;
        double turn;
        layers::ContentsGravity gravity;
        double mostArea;  // the pixels its bounds touch, in points squared
    };
    const Case cases[] = {
        {"on whole pixels", {10, 10, 30, 20}, 0, layers::ContentsGravity::resize, 30 * 20},
        {"off the pixel grid", {10.25, 10.3, 30, 20}, 0, layers::ContentsGravity::resize, 30.5 * 20.5},
        {"contents filling past its bounds", {10, 10.25, 30, 20}, 0, layers::ContentsGravity::resizeAspectFill,
         30 * 20.5},
        {"turned", {20, 15, 30, 20}, 0.2, layers::ContentsGravity::resize, 34 * 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptPicture kept;
        kept.root = box({0, 0, 80, 60}, gfx::Color::white());
        auto preview = Layer::make();
        preview->setFrame(c.frame);
        preview->setMasksToBounds(true);
        preview->setContentsGravity(c.gravity);
        if (c.turn != 0) preview->setAffineTransform(gfx::AffineTransform::rotation(c.turn));
        preview->setContents(noise(48, 48, 1));
        kept.root->addSublayer(preview);
        kept.root->addSublayer(box({5, 5, 10, 10}, gfx::Color(0, 0, 1, 0.5)));  // over its corner
        Clock::advance(0);
        kept.refresh();
        change([&] { preview->setContents(noise(48, 48, 2)); });
        const auto areas = kept.refresh();
        EXPECT_LE(total(areas), c.mostArea + 1e-9);
        EXPECT_EQ(kept.differences(), 0);
    }
}

}  // namespace damage_tracker_tests
