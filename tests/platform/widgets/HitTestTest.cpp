// The URL behind a point: the innermost link, else the widget URL; clipping and offsets move the
// regions with the drawing.
#include "platform/widgets/Renderer.h"
#include "platform/widgets/Views.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace hit_test_tests {

using namespace widgets;

TEST(HitTestTest, FindsTheUrlBehindAPoint) {
    // Two tiles side by side, each a link; the inner tile of the first holds a link of its own; the
    // whole widget has a widget URL.
    const View inner = Link("orvela://inner", View(Color::white()).frame(10, 10));
    const View tileA = Link("orvela://a", ZStack(Alignment::topLeading, {View(Color::black()).frame(50, 50), inner}));
    const View tileB = Link("orvela://b", View(Color::black()).frame(50, 50));
    const View widget = HStack(VerticalAlignment::top, 0, {tileA, tileB}).frame(100, 60, Alignment::top)
                            .widgetURL("orvela://widget");
    struct Case {
        gfx::Point point;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {{5, 5}, "orvela://inner"},     // innermost link wins
        {{25, 25}, "orvela://a"},
        {{75, 25}, "orvela://b"},
        {{50, 55}, "orvela://widget"},  // below the tiles: the widget URL
        {{-1, 5}, std::nullopt},        // outside the canvas
        {{100, 5}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(Renderer::urlAt(widget, {100, 60}, Environment(), c.point), c.url);
    }
}

TEST(HitTestTest, OutermostWidgetUrlWinsAndClipsCutLinks) {
    const View widget = Link("orvela://clipped", View(Color::white()).frame(100, 100))
                            .frame(40, 40)
                            .clipped()
                            .widgetURL("orvela://inner-widget")
                            .frame(100, 100)
                            .widgetURL("orvela://outer-widget");
    // The link's label is 100 × 100 but clipped to the 40 × 40 frame at (30, 30).
    EXPECT_EQ(Renderer::urlAt(widget, {100, 100}, Environment(), {50, 50}), "orvela://clipped");
    EXPECT_EQ(Renderer::urlAt(widget, {100, 100}, Environment(), {10, 10}), "orvela://outer-widget");
    EXPECT_EQ(Renderer::widgetURL(widget, {100, 100}, Environment()), "orvela://outer-widget");
}

TEST(HitTestTest, OffsetMovesTheLinkRegion) {
    const View widget = Link("orvela://moved", View(Color::white()).frame(10, 10)).offset(30, 0).frame(100, 10);
    EXPECT_EQ(Renderer::urlAt(widget, {100, 10}, Environment(), {80, 5}), "orvela://moved");
    EXPECT_EQ(Renderer::urlAt(widget, {100, 10}, Environment(), {50, 5}), std::nullopt);
}

}  // namespace hit_test_tests
