// Pixel probes on rendered images: what the Cairo context paints.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/RecordingContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace rendering_tests {

using namespace gfx;

namespace {

bool isClear(RGBA8 p) { return p.a == 0; }
bool isNear(RGBA8 p, RGBA8 want, int tolerance = 3) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance && std::abs(p.a - want.a) <= tolerance;
}
constexpr RGBA8 kRed{255, 0, 0, 255};
constexpr RGBA8 kBlue{0, 0, 255, 255};
constexpr RGBA8 kBlack{0, 0, 0, 255};

// Probes the centre of a pixel given in points.
RGBA8 at(const Bitmap& b, double x, double y) { return b.pixelAtPoint({x, y}); }

}  // namespace

TEST(Rendering, FillRulesKeepHolesOpen) {
    // An outer square with an inner square. Wound against the outline, the inner one is a hole
    // under the non-zero rule; wound the same way, only the even-odd rule opens it.
    struct Case {
        bool reverseInner;
        bool evenOdd;
        bool holeOpen;
    };
    const Case cases[] = {{true, false, true}, {false, false, false}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        Bitmap b = renderImage({40, 40}, 1, false, [&] {
            Path p = Path::rect({5, 5, 30, 30});
            Path inner = Path::rect({15, 15, 10, 10});
            p.append(c.reverseInner ? inner.reversed() : inner);
            p.usesEvenOddFillRule = c.evenOdd;
            Color(1, 0, 0).setFill();
            p.fill();
        });
        SCOPED_TRACE(testing::Message() << "reverse " << c.reverseInner << " evenOdd " << c.evenOdd);
        EXPECT_TRUE(isNear(at(b, 8.5, 8.5), kRed));
        EXPECT_EQ(isClear(at(b, 20.5, 20.5)), c.holeOpen);
        EXPECT_TRUE(isClear(at(b, 2.5, 2.5)));
    }
}

TEST(Rendering, ImageScaleMapsPointsToPixels) {
    Bitmap b = renderImage({10, 5}, 3, false, [] {
        Color(0, 0, 1).setFill();
        Path::rect({0, 0, 5, 5}).fill();
    });
    EXPECT_EQ(b.pixelWidth(), 30);
    EXPECT_EQ(b.pixelHeight(), 15);
    EXPECT_EQ(b.size(), (Size{10, 5}));
    EXPECT_TRUE(isNear(b.pixel(14, 7), kBlue));
    EXPECT_TRUE(isClear(b.pixel(15, 7)));
}

TEST(Rendering, OpaqueImageStartsBlack) {
    Bitmap b = renderImage({4, 4}, 1, true, [] {});
    EXPECT_TRUE(isNear(b.pixel(1, 1), kBlack));
}

TEST(Rendering, OutAndBackClosedSubpathEndsFollowTheJoin) {
    // A closed subpath that runs out along a line and straight back has no caps: its ends are
    // the joins at the turns. A round join rounds them, a miter join (over its limit) cuts them
    // flat at the end points.
    for (bool explicitReturn : {false, true}) {
        for (LineJoin join : {LineJoin::round, LineJoin::miter}) {
            Bitmap b = renderImage({60, 20}, 2, false, [&] {
                Path p;
                p.moveTo({10, 10});
                p.lineTo({50, 10});
                if (explicitReturn) p.lineTo({10, 10});
                p.closePath();
                p.lineWidth = 8;
                p.lineJoinStyle = join;
                Color(1, 0, 0).setStroke();
                p.stroke();
            });
            SCOPED_TRACE(testing::Message() << "round " << (join == LineJoin::round) << " explicit " << explicitReturn);
            // The body of the line.
            EXPECT_TRUE(isNear(at(b, 30, 10), kRed));
            // Beyond each end, on the axis: covered only by a round end.
            const bool round = join == LineJoin::round;
            EXPECT_EQ(at(b, 52.5, 10).a > 200, round);
            EXPECT_EQ(at(b, 7.5, 10).a > 200, round);
            // Corners of where a square end would reach stay clear either way.
            EXPECT_TRUE(isClear(at(b, 53.7, 6.3)));
            EXPECT_TRUE(isClear(at(b, 6.3, 13.7)));
            // Flat ends stop at the end points.
            if (!round) {
                EXPECT_TRUE(isClear(at(b, 50.75, 10)));
                EXPECT_TRUE(isNear(at(b, 49.25, 10), kRed));
            }
        }
    }
}

TEST(Rendering, LineCapsOfOpenPaths) {
    struct Case {
        LineCap cap;
        bool pastEndOnAxis;
        bool pastEndCorner;
    };
    for (const Case& c : {Case{LineCap::butt, false, false}, Case{LineCap::round, true, false},
                          Case{LineCap::square, true, true}}) {
        Bitmap b = renderImage({60, 20}, 2, false, [&] {
            Path p;
            p.moveTo({10, 10});
            p.lineTo({50, 10});
            p.lineWidth = 8;
            p.lineCapStyle = c.cap;
            Color(1, 0, 0).setStroke();
            p.stroke();
        });
        SCOPED_TRACE(static_cast<int>(c.cap));
        EXPECT_EQ(at(b, 52.5, 10).a > 200, c.pastEndOnAxis);
        EXPECT_EQ(at(b, 53.5, 6.5).a > 200, c.pastEndCorner);
    }
}

TEST(Rendering, SingularTransformDrawsNothingAndRestoreRecovers) {
    Bitmap b = renderImage({20, 20}, 1, false, [] {
        auto ctx = currentContext();
        Color(1, 0, 0).setFill();
        ctx->saveGState();
        ctx->scaleCTM(0, 1);
        Path::rect({0, 0, 20, 20}).fill();
        ctx->fillRect({0, 0, 20, 20});
        ctx->drawLinearGradient(Gradient({Color(1, 0, 0), Color(0, 0, 1)}), {0, 0}, {20, 0},
                                drawsBeforeStartLocation | drawsAfterEndLocation);
        ctx->restoreGState();
        ctx->saveGState();
        ctx->scaleCTM(NAN, 1);
        Path::rect({0, 0, 20, 20}).fill();
        ctx->restoreGState();
        // Still usable afterwards.
        Path::rect({0, 0, 10, 10}).fill();
    });
    EXPECT_TRUE(isNear(at(b, 5, 5), kRed));
    EXPECT_TRUE(isClear(at(b, 15, 15)));
}

TEST(Rendering, DestinationOutErasesOnlyInsideTheLayer) {
    // Under a red background, a layer holds a blue square; a destination-out circle inside the
    // layer erases the blue, letting the red show, and does not erase the red below the layer.
    Bitmap b = renderImage({40, 40}, 1, false, [] {
        auto ctx = currentContext();
        Color(1, 0, 0).setFill();
        ctx->fillRect({0, 0, 40, 40});
        ctx->beginTransparencyLayer();
        Color(0, 0, 1).setFill();
        ctx->fillRect({10, 10, 20, 20});
        ctx->saveGState();
        ctx->setBlendMode(BlendMode::destinationOut);
        Path::oval({15, 15, 10, 10}).fill();
        ctx->restoreGState();
        ctx->endTransparencyLayer();
    });
    EXPECT_TRUE(isNear(at(b, 20, 20), kRed));   // erased hole in the blue shows the red
    EXPECT_TRUE(isNear(at(b, 12, 12), kBlue));  // the rest of the layer
    EXPECT_TRUE(isNear(at(b, 3, 3), kRed));
}

TEST(Rendering, DestinationOutWithoutLayerErasesTheImage) {
    Bitmap b = renderImage({20, 20}, 1, false, [] {
        auto ctx = currentContext();
        Color(1, 0, 0).setFill();
        ctx->fillRect({0, 0, 20, 20});
        ctx->setBlendMode(BlendMode::destinationOut);
        ctx->fillRect({0, 0, 10, 20});
    });
    EXPECT_TRUE(isClear(at(b, 5, 10)));
    EXPECT_TRUE(isNear(at(b, 15, 10), kRed));
}

TEST(Rendering, LinearGradientEndsFollowTheExtendOptions) {
    struct Case {
        unsigned options;
        bool before, after;
    };
    for (const Case& c : {Case{0, false, false}, Case{drawsBeforeStartLocation, true, false},
                          Case{drawsAfterEndLocation, false, true},
                          Case{drawsBeforeStartLocation | drawsAfterEndLocation, true, true}}) {
        Bitmap b = renderImage({100, 10}, 1, false, [&] {
            currentContext()->drawLinearGradient(Gradient({Color(1, 0, 0), Color(0, 0, 1)}), {25, 0}, {75, 0},
                                                 c.options);
        });
        SCOPED_TRACE(c.options);
        EXPECT_EQ(!isClear(at(b, 10, 5)), c.before);
        EXPECT_EQ(!isClear(at(b, 90, 5)), c.after);
        if (c.before) {
            EXPECT_TRUE(isNear(at(b, 10, 5), kRed));
        }
        if (c.after) {
            EXPECT_TRUE(isNear(at(b, 90, 5), kBlue));
        }
        EXPECT_TRUE(isNear(at(b, 25.5, 5), kRed, 10));
        EXPECT_TRUE(isNear(at(b, 74.5, 5), kBlue, 10));
        const RGBA8 mid = at(b, 50, 5);
        EXPECT_NEAR(mid.r, 128, 12);
        EXPECT_NEAR(mid.b, 128, 12);
    }
}

TEST(Rendering, RadialGradientEndsFollowTheExtendOptions) {
    struct Case {
        unsigned options;
        bool inside, outside;
    };
    for (const Case& c : {Case{0, false, false}, Case{drawsBeforeStartLocation, true, false},
                          Case{drawsAfterEndLocation, false, true},
                          Case{drawsBeforeStartLocation | drawsAfterEndLocation, true, true}}) {
        Bitmap b = renderImage({100, 100}, 1, false, [&] {
            currentContext()->drawRadialGradient(Gradient({Color(1, 0, 0), Color(0, 0, 1)}), {50, 50}, 10,
                                                 {50, 50}, 30, c.options);
        });
        SCOPED_TRACE(c.options);
        EXPECT_EQ(!isClear(at(b, 50, 50)), c.inside);
        EXPECT_EQ(!isClear(at(b, 95, 50)), c.outside);
        if (c.inside) {
            EXPECT_TRUE(isNear(at(b, 50, 50), kRed));
        }
        if (c.outside) {
            EXPECT_TRUE(isNear(at(b, 95, 50), kBlue));
        }
        EXPECT_FALSE(isClear(at(b, 70, 50)));  // the ring between the circles always
    }
}

TEST(Rendering, ClipAndRestore) {
    Bitmap b = renderImage({20, 20}, 1, false, [] {
        auto ctx = currentContext();
        Color(1, 0, 0).setFill();
        ctx->saveGState();
        Path::oval({0, 0, 10, 10}).addClip();
        ctx->fillRect({0, 0, 20, 20});
        ctx->restoreGState();
        Color(0, 0, 1).setFill();
        ctx->fillRect({15, 15, 5, 5});
    });
    EXPECT_TRUE(isNear(at(b, 5, 5), kRed));
    EXPECT_TRUE(isClear(at(b, 0.5, 0.5)));  // outside the oval
    EXPECT_TRUE(isClear(at(b, 12, 12)));
    EXPECT_TRUE(isNear(at(b, 17, 17), kBlue));  // the clip ended with the restore
}

TEST(Rendering, AlphaMultipliesAndLayersCompositeOnce) {
    Bitmap b = renderImage({30, 10}, 1, false, [] {
        auto ctx = currentContext();
        ctx->setAlpha(0.5);
        Color(1, 0, 0).setFill();
        ctx->fillRect({0, 0, 10, 10});
        // Two overlapping squares in a layer composite at half alpha together, so the overlap is
        // no darker than the rest.
        ctx->beginTransparencyLayer();
        ctx->fillRect({10, 0, 15, 10});
        ctx->fillRect({15, 0, 15, 10});
        ctx->endTransparencyLayer();
    });
    EXPECT_NEAR(at(b, 5, 5).a, 128, 2);
    EXPECT_NEAR(at(b, 12, 5).a, 128, 2);
    EXPECT_NEAR(at(b, 20, 5).a, 128, 2);
}

TEST(Rendering, ScreenBlendLightens) {
    Bitmap b = renderImage({10, 10}, 1, false, [] {
        auto ctx = currentContext();
        Color(0.5, 0, 0).setFill();
        ctx->fillRect({0, 0, 10, 10});
        ctx->setBlendMode(BlendMode::screen);
        Color(0.5, 0, 0).setFill();
        ctx->fillRect({0, 0, 10, 10});
    });
    EXPECT_NEAR(at(b, 5, 5).r, 191, 3);  // 1 − (1 − 0.5)²
}

TEST(Rendering, ShadowFallsOffsetAndBlurred) {
    Bitmap b = renderImage({60, 60}, 1, false, [] {
        auto ctx = currentContext();
        ctx->setShadow({10, 10}, 4, Color(0, 0, 0, 1));
        Color(1, 0, 0).setFill();
        ctx->fillRect({10, 10, 20, 20});
    });
    EXPECT_TRUE(isNear(at(b, 20, 20), kRed));
    EXPECT_TRUE(isNear(at(b, 32, 32), kBlack, 10));  // under the shadow only
    const RGBA8 edge = at(b, 40, 35);                  // the blurred edge is partly covered
    EXPECT_GT(edge.a, 40);
    EXPECT_LT(edge.a, 220);
    EXPECT_TRUE(isClear(at(b, 55, 55)));
}

TEST(Rendering, ShadowFallsOffAlikeOnEverySideAndReachesAsFarAsItsBlur) {
    // A square in the middle of the picture: its shadow (under it, not offset) fades the same way
    // to each side and corner, however the shape is drawn and wherever the picture's edges cut it.
    struct Case {
        const char* name;
        double side;  // the picture's side, in points
        double blur;
        bool inLayer;
    };
    const Case cases[] = {{"wide blur", 100, 24, false},
                          {"narrow blur", 100, 3, false},
                          {"in a transparency layer", 100, 24, true},
                          {"cut by the picture's edges", 40, 24, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double square = 20, origin = (c.side - square) / 2;
        Bitmap b = renderImage({c.side, c.side}, 1, false, [&] {
            auto ctx = currentContext();
            ctx->setShadow({0, 0}, c.blur, Color(0, 0, 0, 1));
            if (c.inLayer) ctx->beginTransparencyLayer();
            Color(1, 0, 0).setFill();
            ctx->fillRect({origin, origin, square, square});
            if (c.inLayer) ctx->endTransparencyLayer();
        });
        const int n = b.pixelWidth(), last = n - 1;
        int asymmetric = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const int a = b.pixel(x, y).a;
                if (a != b.pixel(last - x, y).a || a != b.pixel(x, last - y).a) ++asymmetric;
            }
        EXPECT_EQ(asymmetric, 0);
        // The shadow is still seen at two thirds of the blur beyond the shape; the corners, past
        // its reach, stay clear (when the picture's edges are far enough to show them).
        const int beyond = static_cast<int>(origin + square + c.blur * 2 / 3);
        if (beyond < n) {
            EXPECT_GT(b.pixel(beyond, n / 2).a, 0);
        }
        if (c.side / 2 > square / 2 + c.blur * 1.5) {
            EXPECT_TRUE(isClear(b.pixel(0, 0)));
        }
    }
}

// A shadow painted within a clip (a part of a picture drawn again) is, inside the clip, the one
// painted without it, pixel for pixel: wherever the clip cuts the shape or its blur, offset or
// not, in a transparency layer or not, and at two pixels a point.
TEST(Rendering, AShadowWithinAClipIsTheShadowWithoutIt) {
    struct Case {
        const char* name;
        Rect clip;
        Size offset;
        bool inLayer;
        double scale;
    };
    // (A transparency layer holds what its clip shows: there the clip takes in all it draws and
    // cuts its shadow alone.)
    const Case cases[] = {{"across the shape", {20, 0, 15, 80}, {0, 0}, false, 1},
                          {"beside the shape, in its blur", {48, 10, 20, 60}, {0, 0}, false, 1},
                          {"beside the shape, offset towards it", {52, 30, 20, 20}, {6, 4}, false, 1},
                          {"over the shadow alone", {0, 0, 12, 80}, {-8, 0}, false, 1},
                          {"around a layer, cutting its shadow", {20, 16, 40, 44}, {6, 4}, true, 1},
                          {"at two pixels a point", {21, 17, 36, 43}, {3, -5}, true, 2},
                          {"far from the shadow", {70, 70, 8, 8}, {0, 0}, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto draw = [&](bool clipped) {
            return renderImage({80, 80}, c.scale, false, [&] {
                auto ctx = currentContext();
                if (clipped) ctx->clipToRect(c.clip);
                ctx->setShadow(c.offset, 7, Color(0, 0, 0.5, 0.8));
                if (c.inLayer) ctx->beginTransparencyLayer();
                Color(1, 0, 0).setFill();
                ctx->fillPath(Path::oval({22, 18, 26, 40}));
                Color(0, 0.6, 0, 0.7).setFill();
                ctx->fillRect({30, 40, 25, 10});
                if (c.inLayer) ctx->endTransparencyLayer();
            });
        };
        const Bitmap whole = draw(false), clipped = draw(true);
        int differing = 0;
        for (int y = 0; y < whole.pixelHeight(); ++y)
            for (int x = 0; x < whole.pixelWidth(); ++x) {
                const Point centre{(x + 0.5) / c.scale, (y + 0.5) / c.scale};
                if (c.clip.contains(centre) && !(whole.pixel(x, y) == clipped.pixel(x, y))) ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
}

TEST(Rendering, InvalidDashDrawsSolidAndTheContextStaysUsable) {
    Bitmap b = renderImage({40, 10}, 1, false, [] {
        Path p;
        p.moveTo({0, 5});
        p.lineTo({40, 5});
        p.lineWidth = 4;
        p.lineDashPattern = {-1, 2};
        Color(1, 0, 0).setStroke();
        p.stroke();
        p.lineDashPattern = {0, 0};
        p.stroke();
        Path q = Path::rect({0, 0, 1, 1});
        Color(0, 0, 1).setFill();
        q.fill();
    });
    EXPECT_TRUE(isNear(at(b, 10, 5), kRed));
    EXPECT_TRUE(isNear(at(b, 0.5, 0.5), kBlue));
}

TEST(Rendering, DashedStrokeLeavesGaps) {
    Bitmap b = renderImage({40, 10}, 1, false, [] {
        Path p;
        p.moveTo({0, 5});
        p.lineTo({40, 5});
        p.lineWidth = 4;
        p.lineDashPattern = {5, 5};
        Color(1, 0, 0).setStroke();
        p.stroke();
    });
    EXPECT_TRUE(isNear(at(b, 2.5, 5), kRed));
    EXPECT_TRUE(isClear(at(b, 7.5, 5)));
    EXPECT_TRUE(isNear(at(b, 12.5, 5), kRed));
}

TEST(Rendering, ZeroWidthStrokeIsOneDevicePixel) {
    for (double scale : {1.0, 3.0}) {
        Bitmap b = renderImage({20, 20}, scale, false, [] {
            Path p;
            p.moveTo({0, 10});
            p.lineTo({20, 10});
            p.lineWidth = 0;
            Color(1, 0, 0).setStroke();
            p.stroke();
        });
        int covered = 0;
        for (int y = 0; y < b.pixelHeight(); ++y) covered += b.pixel(b.pixelWidth() / 2, y).a > 0;
        EXPECT_GE(covered, 1) << scale;
        EXPECT_LE(covered, 2) << scale;
    }
}

TEST(Rendering, NothingHappensWithoutACurrentContext) {
    ASSERT_EQ(currentContext(), nullptr);
    Path::rect({0, 0, 1, 1}).fill();
    Path::rect({0, 0, 1, 1}).stroke();
    Color::black().setFill();
}

TEST(Rendering, SavedStatesAndLayersBehaveAsInTheRecording) {
    // The same calls on a recording and on an image context leave the same state after each one.
    using Step = std::function<void(Context&)>;
    const std::pair<const char*, Step> steps[] = {
        {"alpha", [](Context& c) { c.setAlpha(0.5); }},
        {"save", [](Context& c) { c.saveGState(); }},
        {"blend", [](Context& c) { c.setBlendMode(BlendMode::multiply); }},
        {"begin", [](Context& c) { c.beginTransparencyLayer(); }},
        {"save inside", [](Context& c) { c.saveGState(); }},
        {"translate", [](Context& c) { c.translateCTM(3, 4); }},
        {"restore inside", [](Context& c) { c.restoreGState(); }},
        {"restore past the start", [](Context& c) { c.restoreGState(); }},
        {"save again", [](Context& c) { c.saveGState(); }},
        {"scale", [](Context& c) { c.scaleCTM(2, 2); }},
        {"end without restoring", [](Context& c) { c.endTransparencyLayer(); }},
        {"end with none open", [](Context& c) { c.endTransparencyLayer(); }},
        {"restore", [](Context& c) { c.restoreGState(); }},
        {"restore unbalanced", [](Context& c) { c.restoreGState(); }},
    };
    RecordingContext recording;
    ImageContext image({4, 4}, 1);
    Context& painting = *image.context();
    for (const auto& [name, step] : steps) {
        step(recording);
        step(painting);
        SCOPED_TRACE(name);
        EXPECT_EQ(painting.gStateDepth(), recording.gStateDepth());
        EXPECT_EQ(painting.ctm(), recording.ctm());
        EXPECT_EQ(painting.alpha(), recording.alpha());
        EXPECT_EQ(painting.blendMode(), recording.blendMode());
    }
}

TEST(Rendering, EndingALayerUndoesTheClipsSavedInsideIt) {
    Bitmap b = renderImage({20, 20}, 1, false, [] {
        auto ctx = currentContext();
        ctx->beginTransparencyLayer();
        ctx->saveGState();
        ctx->clipToRect({0, 0, 5, 5});
        ctx->endTransparencyLayer();  // the save inside is unwound with its clip
        Color(0, 0, 1).setFill();
        ctx->fillRect({0, 0, 20, 20});
    });
    EXPECT_TRUE(isNear(at(b, 2.5, 2.5), kBlue));
    EXPECT_TRUE(isNear(at(b, 15.5, 15.5), kBlue));
}

}  // namespace rendering_tests
