// Layout of the declarative views: a parent proposes, the child chooses, the parent places.
// Fixtures are plain coloured blocks of known sizes, so every expected frame can be worked out by hand.
#include "platform/widgets/Renderer.h"
#include "platform/widgets/Views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace layout_tests {

using namespace widgets;

namespace {

// A block of a fixed size, told apart by its colour's name in the listing.
View block(double w, double h) { return View(Color::white()).frame(w, h); }

// Lists the frames of the coloured blocks in the order the renderer gives them and leaves out
// other kinds of item. A background comes before the view it lies behind, and children of a stack
// come in their own order.
std::vector<gfx::Rect> blockFrames(const View& view, gfx::Size canvas) {
    std::vector<gfx::Rect> frames;
    for (const auto& item : Renderer::layout(view, canvas, Environment())) {
        if (item.kind == RenderedItem::Kind::color) frames.push_back(item.frame);
    }
    return frames;
}

struct LayoutCase {
    std::string name;
    View view;
    gfx::Size canvas;
    // Frames are in canvas coordinates with the origin at the top left and y growing downwards,
    // each as x, y, width, height.
    std::vector<gfx::Rect> expected;
};

}  // namespace

// A view smaller than its canvas is centred in it, so most expected origins start from half of the
// leftover space. Several cases give the view a frame as large as the canvas to take that step
// out.
TEST(LayoutTest, PlacesChildrenWhereTheFrameworkWould) {
    // In the first case the stack is 40 wide and 10 + 4 + 10 = 24 high, so it starts at (30, 38)
    // and the second block at 38 + 14 = 52. Insets are given as top, leading, bottom, trailing: 1,
    // 2, 3, 4 around a 10 × 10 block make 16 × 14. A top padding of -4 leaves the block a height
    // of 6 in the stack, so the stack is 16 high and starts at 42, while the block is drawn from
    // 38.
    const std::vector<LayoutCase> cases = {
        {"vstack leading, spacing 4, centred in the canvas",
         VStack(HorizontalAlignment::leading, 4, {block(20, 10), block(40, 10)}), {100, 100},
         {{30, 38, 20, 10}, {30, 52, 40, 10}}},
        {"vstack default spacing 8, centred children",
         VStack({block(20, 10), block(40, 10)}), {100, 100}, {{40, 36, 20, 10}, {30, 54, 40, 10}}},
        {"hstack bottom alignment",
         HStack(VerticalAlignment::bottom, 2, {block(10, 20), block(10, 10)}), {100, 100},
         {{39, 40, 10, 20}, {51, 50, 10, 10}}},
        {"spacer pushes the last child to the trailing edge of a 100-wide frame",
         HStack(VerticalAlignment::center, 0, {block(10, 10), Spacer(), block(10, 10)}).frame(100, 10), {100, 100},
         {{0, 45, 10, 10}, {90, 45, 10, 10}}},
        {"two spacers share the leftover equally",
         VStack(HorizontalAlignment::center, 0, {Spacer(), block(10, 10), Spacer()}).frame(10, 50), {10, 50},
         {{0, 20, 10, 10}}},
        {"padding adds its insets around the child",
         block(10, 10).padding(EdgeInsets{1, 2, 3, 4}).background(View(Color::white())), {100, 100},
         {{42, 43, 16, 14}, {44, 44, 10, 10}}},
        {"negative padding lets the child overflow its frame",
         VStack(HorizontalAlignment::center, 0, {block(10, 10).padding(edgeTop, -4), block(10, 10)}), {100, 100},
         {{45, 38, 10, 10}, {45, 48, 10, 10}}},
        {"fixed frame aligns the child inside it",
         block(10, 10).frame(40, 20, Alignment::bottomTrailing), {40, 20}, {{30, 10, 10, 10}}},
        {"flexible frame with an infinite maximum takes the proposed width",
         block(10, 10).frame(FrameLimits{.maxWidth = infinity, .alignment = Alignment::leading}), {100, 50},
         {{0, 20, 10, 10}}},
        {"flexible frame clamps the proposal to its maximum",
         View(Color::white()).frame(FrameLimits{.maxWidth = 30, .maxHeight = 20}), {100, 50}, {{35, 15, 30, 20}}},
        {"flexible frame's minimum grows a small child's frame",
         block(10, 10).frame(FrameLimits{.minWidth = 40, .alignment = Alignment::trailing}).background(View(Color::white())),
         {100, 10}, {{30, 0, 40, 10}, {60, 0, 10, 10}}},
        {"position puts the centre at the point of the whole proposed space",
         block(10, 20).position(30, 40), {100, 100}, {{25, 30, 10, 20}}},
        {"offset moves the drawing, not the layout",
         VStack(HorizontalAlignment::center, 0, {block(10, 10).offset(5, 5), block(10, 10)}), {100, 100},
         {{50, 45, 10, 10}, {45, 50, 10, 10}}},
        {"zstack aligns each child in the largest",
         ZStack(Alignment::bottomTrailing, {block(40, 30), block(10, 10)}), {40, 30}, {{0, 0, 40, 30}, {30, 20, 10, 10}}},
        {"aspect ratio fit takes the largest square inside the proposal",
         View(Color::white()).aspectRatio(1.0, ContentMode::fit), {76, 50}, {{13, 0, 50, 50}}},
        {"aspect ratio fill covers the proposal",
         View(Color::white()).aspectRatio(2.0, ContentMode::fill).frame(50, 50), {50, 50}, {{-25, 0, 100, 50}}},
        {"empty views take no room and no spacing in a stack",
         VStack(HorizontalAlignment::center, 10, {block(10, 10), EmptyView(), block(10, 10)}), {10, 30},
         {{0, 0, 10, 10}, {0, 20, 10, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected frames are whole numbers, so they are compared exactly, and the order of
        // the blocks counts too.
        EXPECT_EQ(blockFrames(c.view, c.canvas), c.expected);
    }
}

TEST(LayoutTest, FlexibleChildrenShareWhatFixedOnesLeave) {
    // A 20-point block and two children that take any height: 100 - 20 leaves 40 for each.
    const View flexible = View(Color::white()).frame(FrameLimits{.maxHeight = infinity});
    // The first flexible child stands before the fixed block yet gets only 40, so the shares
    // cannot be dealt out simply in child order. The fixed height has to be set aside first.
    const View stack = VStack(HorizontalAlignment::center, 0, {flexible, block(10, 20), flexible}).frame(10, 100);
    EXPECT_EQ(blockFrames(stack, {10, 100}),
              (std::vector<gfx::Rect>{{0, 0, 10, 40}, {0, 40, 10, 20}, {0, 60, 10, 40}}));
}

TEST(LayoutTest, GeometryReaderReportsTheProposedSizeAndPlacesContentTopLeading) {
    // The reader's closure writes to this list during layout and holds it by reference, so the
    // list must outlive the views.
    std::vector<gfx::Size> seen;
    const View reader = GeometryReader([&seen](const GeometryProxy& proxy) {
        seen.push_back(proxy.size);
        return block(10, 10);
    });
    // The padding takes 4 from the top and 6 from the leading side of the 100 × 60 frame, which
    // leaves 94 × 56 for the reader and puts its content at (6, 4).
    const View framed = reader.padding(EdgeInsets{4, 6, 0, 0}).frame(100, 60);
    EXPECT_EQ(blockFrames(framed, {100, 60}), (std::vector<gfx::Rect>{{6, 4, 10, 10}}));
    // The closure may run more than once during layout, so the list only has to be filled, and the
    // last size is the one compared.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (gfx::Size{94, 56}));
    // Unproposed, a reader is 10 × 10.
    EXPECT_EQ(Renderer::sizeThatFits(reader, ProposedSize(), Environment()), (gfx::Size{10, 10}));
}

TEST(LayoutTest, ContentViewsReadTheEnvironmentWhenEvaluated) {
    // A type with a `body` that takes the environment can stand as a view. The two block sizes
    // differ, so the resulting frame shows which family the body was given.
    struct FamilyBlock {
        View body(const Environment& environment) const {
            return environment.widgetFamily == WidgetFamily::accessoryCircular ? block(20, 20) : block(10, 10);
        }
    };
    Environment env;
    env.widgetFamily = WidgetFamily::accessoryCircular;
    const View view = FamilyBlock();
    // The count is asserted first because the next line indexes the list.
    ASSERT_EQ(Renderer::layout(view, {20, 20}, env).size(), 1u);
    EXPECT_EQ(Renderer::layout(view, {20, 20}, env)[0].frame, (gfx::Rect{0, 0, 20, 20}));
    // A family set on the view itself wins over the one in the environment passed in. The body
    // then gives the 10 × 10 block, centred in the 20 × 20 canvas at (5, 5).
    EXPECT_EQ(Renderer::layout(view.widgetFamily(WidgetFamily::systemSmall), {20, 20}, env)[0].frame,
              (gfx::Rect{5, 5, 10, 10}));
}

TEST(LayoutTest, TextsBesideASpacerKeepTheirWidthWhileTheRowHasRoom) {
    // Two times either side of a spacer in a small widget's row: each fits on one line, and the
    // spacer takes what is left. Only when the row is too short do the texts give way.
    const Font font = Font::system(17, gfx::FontWeight::bold);
    const View left = Text("6:12 AM").font(font), right = Text("8:06 PM").font(font);
    const double lineHeight = font.platformFont().lineHeight();
    for (double width : {142.0, 200.0}) {
        SCOPED_TRACE(width);
        // The row's frame is as wide as the canvas, so its edges are at 0 and `width` and the
        // texts can be checked against them directly.
        const View row = HStack(VerticalAlignment::center, 4, {left, Spacer(), right}).frame(width, 60);
        const auto items = Renderer::layout(row, {width, 60}, Environment());
        // The spacer takes room but draws nothing, so only the two texts are listed.
        ASSERT_EQ(items.size(), 2u);
        // A text wrapped onto a second line would be about two line heights tall, so a limit of
        // 1.5 tells one line from two without needing the exact height.
        for (const auto& item : items) EXPECT_LT(item.frame.height(), 1.5 * lineHeight);
        EXPECT_DOUBLE_EQ(items[0].frame.minX(), 0);
        // The right edge depends on measured text widths, so it is compared with a small
        // tolerance.
        EXPECT_NEAR(items[1].frame.maxX(), width, 0.01);
    }
}

TEST(LayoutTest, BaselineAlignmentLinesTextsUpOnTheirBaselines) {
    const Font big = Font::system(30), small = Font::system(10);
    // Each text has a single line, so its first and last baselines are the same and both
    // alignments must give the same result.
    for (auto alignment : {VerticalAlignment::firstTextBaseline, VerticalAlignment::lastTextBaseline}) {
        SCOPED_TRACE(alignment == VerticalAlignment::firstTextBaseline ? "first" : "last");
        // The padding under the small text makes its box end 3 points below the text. Lining up
        // the bottoms of the boxes would therefore not line up the baselines.
        const View row = HStack(alignment, 6, {Text("Paris").font(big), Text("12 Jun").font(small).padding(edgeBottom, 3)});
        const auto items = Renderer::layout(row, {300, 100}, Environment());
        ASSERT_EQ(items.size(), 2u);
        // A baseline lies one ascender below the top of its text's frame, so texts of size 30 and
        // 10 have different tops when their baselines meet.
        const double bigBaseline = items[0].frame.minY() + big.platformFont().ascender();
        const double smallBaseline = items[1].frame.minY() + small.platformFont().ascender();
        EXPECT_NEAR(bigBaseline, smallBaseline, 0.01);
        // The padding is at the bottom only, so the gap between the texts is just the stack's
        // spacing of 6.
        EXPECT_DOUBLE_EQ(items[1].frame.minX(), items[0].frame.maxX() + 6);
    }
}

}  // namespace layout_tests
