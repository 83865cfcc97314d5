// Text drawn again is reused from its last drawing only while nothing about it changed: after a
// change of text, attribute or placement, what is drawn is what a first drawing gives.
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/TextRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace text_reuse_tests {

struct Drawing {
    gfx::AttributedString text;
    gfx::Rect box{6, 4, 0, 30};
    double scale = 3;
    double angle = 0;  // radians, about the top-left corner
};

gfx::AttributedString line(const std::string& s, double size = 15, gfx::Color colour = gfx::Color::white(),
                           const std::function<void(gfx::TextAttributes&)>& more = {}) {
    gfx::TextAttributes a;
    a.font = gfx::Font::systemFont(size);
    a.foregroundColor = colour;
    if (more) more(a);
    return gfx::AttributedString(s, a);
}

gfx::Bitmap draw(const Drawing& d) {
    return gfx::renderImage({120, 40}, d.scale, false, [&] {
        auto ctx = gfx::currentContext();
        ctx->rotateCTM(d.angle);
        ctx->drawText(d.text, d.box);
    });
}

// A drawing on a thread that has drawn nothing before.
gfx::Bitmap drawFirst(const Drawing& d) {
    gfx::Bitmap out;
    std::thread([&] { out = draw(d); }).join();
    return out;
}

bool samePixels(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    return a.pixelWidth() == b.pixelWidth() && a.pixelHeight() == b.pixelHeight() &&
           std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.stride()) * a.pixelHeight()) == 0;
}

TEST(TextReuse, AChangeDrawsWhatAFirstDrawingGives) {
    const auto stroked = [](gfx::TextAttributes& a) { a.strokeWidth = 4; a.strokeColor = gfx::Color{1, 0, 0, 1}; };
    const auto kerned = [](gfx::TextAttributes& a) { a.kern = 2; };
    gfx::AttributedString raised = line("0.0 EV");
    gfx::TextAttributes up;
    up.baselineOffset = 3;
    raised.addAttributes(up, {4, 2});
    auto dot = std::make_shared<gfx::Bitmap>(12, 12, 3.0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) dot->setPixel(x, y, {255, 0, 0, 255});
    gfx::AttributedString withDot = line("0.0 EV ");
    withDot.append(gfx::AttributedString::withAttachment({dot, {0, 0, 4, 4}}));
    struct Case {
        const char* name;
        Drawing before, after;
    };
    const std::vector<Case> cases{
        {"unchanged", {line("0.0 EV")}, {line("0.0 EV")}},
        {"text", {line("0.0 EV")}, {line("+0.3 EV")}},
        {"colour", {line("0.0 EV")}, {line("0.0 EV", 15, gfx::Color{1, 0.8, 0, 1})}},
        {"size", {line("0.0 EV")}, {line("0.0 EV", 17)}},
        {"font", {line("0.0 EV")}, {line("0.0 EV", 15, gfx::Color::white(),
                                         [](gfx::TextAttributes& a) { a.font = gfx::Font::systemFont(15, gfx::FontWeight::bold); })}},
        {"stroke", {line("0.0 EV")}, {line("0.0 EV", 15, gfx::Color::white(), stroked)}},
        {"kern", {line("0.0 EV")}, {line("0.0 EV", 15, gfx::Color::white(), kerned)}},
        {"baseline of a part", {line("0.0 EV")}, {raised}},
        {"scale", {line("0.0 EV")}, {line("0.0 EV"), {6, 4, 0, 30}, 2}},
        {"place by a fraction", {line("0.0 EV")}, {line("0.0 EV"), {6.3, 4.1, 0, 30}}},
        {"place by whole pixels", {line("0.0 EV")}, {line("0.0 EV"), {7, 5, 0, 30}}},
        {"turned", {line("0.0 EV")}, {line("0.0 EV"), {6, 4, 0, 30}, 3, 0.2}},
        {"attachment", {line("0.0 EV")}, {withDot}},
        {"wrapped", {line("ISO 100 1/60")}, {line("ISO 100 1/60"), {6, 4, 40, 30}}},
    };
    for (const auto& c : cases) {
        const gfx::Bitmap before = draw(c.before);
        const gfx::Bitmap after = draw(c.after);
        EXPECT_TRUE(samePixels(after, drawFirst(c.after))) << c.name;
        // And drawn again, unchanged, it stays the same.
        EXPECT_TRUE(samePixels(draw(c.after), after)) << c.name;
        if (std::string(c.name) != "unchanged") {
            EXPECT_FALSE(c.before.scale == c.after.scale && samePixels(before, after)) << c.name << ": no change shows";
        }
    }
}

TEST(TextReuse, TextDrawnLongAgoIsDrawnAsAtFirst) {
    const Drawing first{line("0.0 EV")};
    const gfx::Bitmap expected = draw(first);
    for (int i = 0; i < 400; ++i) draw({line(std::to_string(i))});
    EXPECT_TRUE(samePixels(draw(first), expected));
}

// The largest difference of one premultiplied channel between two pictures, and the pixels that
// differ at all.
struct Difference {
    int most = 0, pixels = 0;
};
Difference differenceOf(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    Difference d;
    for (int i = 0; i < a.pixelWidth() * a.pixelHeight(); ++i) {
        const std::uint32_t p = a.data()[i], q = b.data()[i];
        int most = 0;
        for (int shift = 0; shift < 32; shift += 8) most = std::max(most, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
        d.most = std::max(d.most, most);
        d.pixels += most > 0 ? 1 : 0;
    }
    return d;
}

// Text drawn through its kept fill and stroke masks gives the pixels of its outlines filled and
// stroked, but for a blend's rounding: over a backdrop of every colour, at its first drawing and
// those after.
TEST(TextReuse, TextThroughItsMasksIsItsOutlinesFilledAndStroked) {
    const auto stroke = [](double width, gfx::Color colour) {
        return [=](gfx::TextAttributes& a) { a.strokeWidth = width; a.strokeColor = colour; };
    };
    struct Case {
        const char* name;
        Drawing drawing;
    };
    const Case cases[] = {
        {"filled only, as a label", {line("ISO", 11, gfx::Color(0.8, 0.8, 0.8, 0.7))}},
        {"filled and outlined, as a readout", {line("0.0", 30, gfx::Color::white(), stroke(-0.8, gfx::Color::white()))}},
        {"outlined only, wide", {line("ISO 31", 15, gfx::Color::white(), stroke(4, gfx::Color(1, 0, 0, 1)))}},
        {"a translucent outline", {line("1/60", 20, gfx::Color::white(), stroke(-3, gfx::Color(0, 0, 0, 0.4)))}},
        {"at one pixel a point, off the pixels",
         {line("sec", 13, gfx::Color::white(), stroke(-0.5, gfx::Color::white())), {6.3, 4.6, 0, 30}, 1}},
        {"turned", {line("EV", 18, gfx::Color::white(), stroke(-2, gfx::Color(0, 0.5, 1, 1))), {20, 0, 0, 30}, 2, 0.3}},
    };
    // Bands of colour and alpha under the text, so that every blend shows.
    const auto onBackdrop = [](const Drawing& d) {
        return gfx::renderImage({120, 40}, d.scale, false, [&] {
            auto ctx = gfx::currentContext();
            for (int band = 0; band < 12; ++band) {
                ctx->setFillColor(gfx::Color(band / 11.0, 1 - band / 11.0, 0.5, 0.3 + band / 20.0));
                ctx->fillRect({band * 10.0, 0, 10, 40});
            }
            ctx->rotateCTM(d.angle);
            ctx->drawText(d.text, d.box);
        });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::Bitmap stroked;
        {
            gfx::OutlinesEveryTime reference;
            stroked = onBackdrop(c.drawing);
        }
        const gfx::Bitmap bare = gfx::renderImage({120, 40}, c.drawing.scale, false, [] {});
        ASSERT_GT(differenceOf(stroked, bare).pixels, 100) << "the text is drawn";
        // The first drawing makes the mask, the next ones lay it again.
        for (int drawing = 0; drawing < 3; ++drawing) {
            const Difference d = differenceOf(onBackdrop(c.drawing), stroked);
            EXPECT_LE(d.most, 1) << "drawing " << drawing;
        }
    }
}

}  // namespace text_reuse_tests
