/*
 * Checks the log and the state that RecordingContext keeps: drawing calls go in, and operations()
 * gives back the entries of one kind, each with the state in force at that moment. Saves and
 * transparency layers nest, and calls with nothing to undo must leave neither a log entry nor a
 * change of state. Further tests cover passing calls on to a second context, the per-thread stack
 * of current contexts that ContextScope pushes and pops, and when dynamic colours are resolved.
 */
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/RecordingContext.h"

#include <gtest/gtest.h>

#include <thread>

namespace recording_context_tests {

using namespace gfx;
using Op = RecordingContext::Op;

TEST(RecordingContext, LogsPathsInUserAndDeviceSpaceWithTheStateInForce) {
    auto rec = std::make_shared<RecordingContext>();
    ContextScope scope(rec);
    rec->translateCTM(2.8, 2.8);
    // Scaling after translating leaves the offset unscaled: x = 40 maps to 40 × 0.86 + 2.8 = 37.2.
    // In the other order the left edge would land at 2.408 instead of 2.8.
    rec->scaleCTM(0.86, 0.86);
    Color(1, 0, 0).setFill();
    Path p = Path::rect({0, 0, 40, 40});
    p.lineWidth = 2;
    p.fill();
    Color(0, 1, 0, 0.5).setStroke();
    p.stroke();

    const auto fills = rec->operations(Op::fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].path.bounds(), (Rect{0, 0, 40, 40}));
    const Rect device = fills[0].devicePath.bounds();
    EXPECT_NEAR(device.minX(), 2.8, 1e-12);
    EXPECT_NEAR(device.maxX(), 37.2, 1e-12);
    EXPECT_EQ(fills[0].fillColor, Color(1, 0, 0));
    const auto strokes = rec->operations(Op::stroke);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].strokeColor, Color(0, 1, 0, 0.5));
    // The width is logged in user space, not multiplied by 0.86.
    EXPECT_EQ(strokes[0].lineWidth, 2);
    EXPECT_EQ(rec->operations(Op::translate)[0].x, 2.8);
}

TEST(RecordingContext, SaveRestoreBringsBackTheStateAndIgnoresUnbalancedRestores) {
    RecordingContext rec;
    rec.setFillColor(Color(1, 0, 0));
    rec.saveGState();
    rec.translateCTM(5, 5);
    rec.setFillColor(Color(0, 0, 1));
    rec.setAlpha(0.3);
    EXPECT_EQ(rec.gStateDepth(), 1);
    rec.restoreGState();
    rec.restoreGState();  // nothing to restore: ignored
    EXPECT_EQ(rec.gStateDepth(), 0);
    EXPECT_TRUE(rec.ctm().isIdentity());
    EXPECT_EQ(rec.fillColor(), Color(1, 0, 0));
    // Two restores were called, but the ignored one is not logged.
    EXPECT_EQ(rec.operations(Op::restore).size(), 1u);
    // The depth in the entry is the one after the save, so the first save reads 1.
    EXPECT_EQ(rec.operations(Op::save)[0].depth, 1);
}

TEST(RecordingContext, TransparencyLayerStartsCleanAndRestoresAtItsEnd) {
    RecordingContext rec;
    rec.setAlpha(0.5);
    rec.setBlendMode(BlendMode::screen);
    rec.setShadow({1, 1}, 2, Color::black());
    rec.beginTransparencyLayer();
    // A balanced pair inside the layer works as anywhere, and a restore cannot reach past the
    // layer's start.
    rec.saveGState();
    rec.setAlpha(0.25);
    rec.restoreGState();
    // The layer's own start is the floor here, so this call is dropped and the log below holds a
    // single restore.
    rec.restoreGState();
    EXPECT_EQ(rec.operations(Op::restore).size(), 1u);
    EXPECT_EQ(rec.operations(Op::restore)[0].layerDepth, 1);
    // The entry shows the state after restoring: back to the layer's fresh alpha of 1, neither
    // 0.25 nor the 0.5 set outside.
    EXPECT_EQ(rec.operations(Op::restore)[0].alpha, 1);
    rec.saveGState();
    rec.setBlendMode(BlendMode::destinationOut);
    rec.fillRect({0, 0, 1, 1});
    // End without the inner restore: the layer's end unwinds it.
    rec.endTransparencyLayer();
    rec.endTransparencyLayer();  // no layer open: ignored

    const auto fill = rec.operations(Op::fillRect).at(0);
    EXPECT_EQ(fill.layerDepth, 1);
    EXPECT_EQ(fill.alpha, 1);
    EXPECT_EQ(fill.blendMode, BlendMode::destinationOut);
    EXPECT_EQ(fill.shadow.blur, 0);
    EXPECT_EQ(rec.gStateDepth(), 0);
    EXPECT_EQ(rec.blendMode(), BlendMode::screen);
    EXPECT_EQ(rec.operations(Op::endTransparencyLayer).size(), 1u);
    // Unwinding the open save at the layer's end adds no restore entry, so the count is unchanged.
    EXPECT_EQ(rec.operations(Op::restore).size(), 1u);
    // The end is logged once the outer state is back, hence the alpha set before the layer.
    EXPECT_EQ(rec.operations(Op::endTransparencyLayer)[0].alpha, 0.5);
}

TEST(RecordingContext, ForwardsEveryOperationToAnotherContext) {
    ImageContext image({10, 10}, 1);
    auto rec = std::make_shared<RecordingContext>(image.context());
    rec->setFillColor(Color(0, 0, 1));
    rec->saveGState();
    rec->translateCTM(5, 0);
    // With the translation forwarded this covers x from 5 to 10, so pixel 7 is blue and pixel 2
    // stays clear. Without it the two would swap.
    rec->fillRect({0, 0, 5, 10});
    rec->restoreGState();
    const Bitmap b = image.makeImage();
    EXPECT_EQ(b.pixel(7, 5), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(b.pixel(2, 5).a, 0);
    EXPECT_EQ(image.context()->gStateDepth(), 0);
}

TEST(CurrentContext, StackIsPerThreadAndScoped) {
    auto outer = std::make_shared<RecordingContext>();
    auto inner = std::make_shared<RecordingContext>();
    EXPECT_EQ(currentContext(), nullptr);
    {
        ContextScope a(outer);
        {
            ContextScope b(inner);
            EXPECT_EQ(currentContext(), inner);
            // The new thread starts with an empty stack even while two contexts are pushed here.
            // Joining at once keeps the check inside both scopes.
            std::thread([] { EXPECT_EQ(currentContext(), nullptr); }).join();
        }
        EXPECT_EQ(currentContext(), outer);
    }
    EXPECT_EQ(currentContext(), nullptr);
    popContext();  // popping an empty stack does nothing
    EXPECT_EQ(currentContext(), nullptr);
}

TEST(RecordingContext, DynamicColoursAreResolvedWhenSet) {
    RecordingContext rec;
    Color::setCurrentStyle(InterfaceStyle::dark);
    rec.setFillColor(Color::label());
    // Switching the style before reading tells the two behaviours apart: the colour must still be
    // the dark style's white. It also leaves the shared style light for later tests.
    Color::setCurrentStyle(InterfaceStyle::light);
    EXPECT_EQ(rec.fillColor(), Color::white());
}

}  // namespace recording_context_tests
