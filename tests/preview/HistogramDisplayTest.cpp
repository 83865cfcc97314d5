// The histogram display: where its curves run (points, heights, averaging, luminance weights),
// the counts reaching the curves through the histogram queue, clearing, and the tap's switch of
// type with its reports, on and off the window.
#include "preview/HistogramDisplay.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageContext.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/layers/Animation.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace histogram_display_tests {
namespace {

using Metrics = HistogramDisplay::CurveMetrics;

// A picture of width x height whose pixel (x, y) has the colour `colour(x, y)`.
std::shared_ptr<imaging::Image> picture(int width, int height,
                                        const std::function<std::array<std::uint8_t, 3>(int, int)>& colour) {
    auto buffer = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::bgra8);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = buffer->row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            const auto [r, g, b] = colour(x, y);
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = 255;
        }
    }
    return imaging::Image::make(buffer);
}

// A smooth picture: red rises left to right, green top to bottom, blue stays low.
std::shared_ptr<imaging::Image> gradientPicture() {
    return picture(160, 120, [](int x, int y) {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x * 255 / 159), static_cast<std::uint8_t>(y * 2),
                                           static_cast<std::uint8_t>(20 + (x + y) % 40)};
    });
}

// The end points of the path's curves.
std::vector<gfx::Point> curveEnds(const gfx::Path& path) {
    std::vector<gfx::Point> ends;
    for (const auto& e : path.elements())
        if (e.type == gfx::PathElementType::curveTo) ends.push_back(e.points[2]);
    return ends;
}

std::vector<double> bins(std::initializer_list<std::pair<int, double>> set) {
    std::vector<double> values(256, 0.0);
    for (const auto& [k, v] : set) values[static_cast<std::size_t>(k)] = v;
    return values;
}

struct Reports : HistogramDisplayDelegate {
    std::vector<std::string> calls;
    void pauseHistogramTimer() override { calls.push_back("pause"); }
    void resumeHistogramTimer() override { calls.push_back("resume"); }
    void histogramTypeChanged(int type) override { calls.push_back("type " + std::to_string(type)); }
};

}  // namespace

TEST(HistogramCurveTest, PointsFallOnTheFirstBinEveryFactorthBinAndTheLast) {
    struct Case {
        int factor;
        std::vector<int> bins;  // of the curve end points, in order
    };
    std::vector<int> every16, every2;
    for (int k = 16; k <= 240; k += 16) every16.push_back(k);
    for (int k = 2; k <= 254; k += 2) every2.push_back(k);
    every16.push_back(255);
    every2.push_back(255);
    const Case cases[] = {{16, every16}, {2, every2}, {0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        // x(k) = k / 256 x W: a width of 256 puts bin k at x = k.
        const Metrics m{256, 100, c.factor, 1, 1, 2, 1000};
        const gfx::Path path = HistogramDisplay::curvePath(bins({}), m);
        const auto ends = curveEnds(path);
        if (c.factor == 0) {
            // A factor below 1 counts as 1: every bin, then the last bin once more.
            ASSERT_EQ(ends.size(), 256u);
            continue;
        }
        ASSERT_EQ(ends.size(), c.bins.size());
        for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_DOUBLE_EQ(ends[i].x, c.bins[i]);

        // The closed outline: from below the bottom-left corner up to the first bin, along the
        // curve, out past the right edge and back below the bottom edge.
        const auto& e = path.elements();
        ASSERT_GE(e.size(), 6u);
        EXPECT_EQ(e[0].type, gfx::PathElementType::moveTo);
        EXPECT_EQ(e[0].points[0], (gfx::Point{-1, 102}));
        EXPECT_EQ(e[1].points[0], (gfx::Point{-1, 100}));
        EXPECT_EQ(e[2].points[0], (gfx::Point{0, 100}));
        EXPECT_EQ(e[e.size() - 3].points[0], (gfx::Point{257, 100}));
        EXPECT_EQ(e[e.size() - 2].points[0], (gfx::Point{257, 102}));
        EXPECT_EQ(e[e.size() - 1].points[0], (gfx::Point{0, 102}));
    }
}

TEST(HistogramCurveTest, HeightsRiseWithTheCountUpToTheTopEdgeAndAverageOverTheirGroup) {
    // H 100, push 10, M 1000: y(v) = 100 - v / 1000 x 90, never below 0.
    struct Case {
        const char* what;
        std::vector<double> values;
        int factor;
        std::size_t point;  // index of the curve end point
        double y;
    };
    const Case cases[] = {
        {"empty bins sit on the bottom edge", bins({}), 16, 0, 100},
        {"a full-scale bin stands push points below the top", bins({{16, 1000}}), 1, 15, 10},
        {"a bin over full scale is held at the top edge", bins({{16, 5000}}), 1, 15, 0},
        {"half scale", bins({{32, 500}}), 1, 31, 55},
        // Bins 1 to 16 average: one at full scale (10), one far over (0, not negative), the rest 100.
        {"a group averages its floored heights", bins({{3, 1000}, {9, 9000}}), 16, 0, (10 + 0 + 14 * 100) / 16.0},
        {"the last bin takes its own height", bins({{255, 1000}}), 16, 15, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Metrics m{256, 100, c.factor, 10, 1, 2, 1000};
        const auto ends = curveEnds(HistogramDisplay::curvePath(c.values, m));
        ASSERT_GT(ends.size(), c.point);
        EXPECT_DOUBLE_EQ(ends[c.point].y, c.y);
    }
    // The start takes bin 0 unaveraged: a black picture's count clamps it to the top edge.
    const gfx::Path black = HistogramDisplay::curvePath(bins({{0, 80000}}), {256, 100, 16, 1, 1, 2, 1000});
    EXPECT_EQ(black.elements()[1].points[0], (gfx::Point{-1, 0}));
    EXPECT_EQ(curveEnds(black)[0].y, 100);
    // A scale of 2 doubles every height above the bottom edge.
    EXPECT_DOUBLE_EQ(curveEnds(HistogramDisplay::curvePath(bins({{32, 250}}), {256, 100, 1, 10, 2, 2, 1000}))[31].y, 55);
}

TEST(HistogramCurveTest, EachCurveSegmentLeavesAndArrivesFlat) {
    const gfx::Path path = HistogramDisplay::curvePath(bins({{16, 700}, {48, 300}}), {256, 100, 16, 1, 1, 2, 1000});
    gfx::Point previous{0, 100};
    for (const auto& e : path.elements()) {
        if (e.type != gfx::PathElementType::curveTo) {
            previous = e.endPoint();
            continue;
        }
        const double midX = (previous.x + e.points[2].x) / 2;
        EXPECT_EQ(e.points[0], (gfx::Point{midX, previous.y}));
        EXPECT_EQ(e.points[1], (gfx::Point{midX, e.points[2].y}));
        previous = e.points[2];
    }
}

TEST(HistogramCurveTest, NothingIsDrawnForNoBinsOrNoPixels) {
    EXPECT_TRUE(HistogramDisplay::curvePath({}, {256, 100, 16, 1, 1, 2, 1000}).isEmpty());
    EXPECT_TRUE(HistogramDisplay::curvePath(bins({}), {256, 100, 16, 1, 1, 2, 0}).isEmpty());
}

TEST(HistogramCurveTest, LuminanceWeighsTheChannelCountsOfEachBin) {
    // Every pixel red 0, green 128, blue 0.
    const auto image = picture(10, 10, [](int, int) { return std::array<std::uint8_t, 3>{0, 128, 0}; });
    const auto counted = HistogramDisplay::calculateHistogram(*image);
    const auto luminance = HistogramDisplay::luminanceValues(counted);
    ASSERT_EQ(luminance.size(), 256u);
    EXPECT_DOUBLE_EQ(luminance[0], 0.41 * 100);
    EXPECT_DOUBLE_EQ(luminance[128], 0.59 * 100);
    EXPECT_DOUBLE_EQ(HistogramDisplay::fullScaleCount(*image), 1.25);
}

class HistogramDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::make(gfx::Rect{0, 0, 390, 844});
        window->makeKeyAndVisible();
        display = std::make_shared<HistogramDisplay>(gfx::Rect{85, 20, 220, 48});
        display->delegate = reports;
        display->curvePush = 1;
        window->addSubview(display);
        window->layoutIfNeeded();
        dispatch::Clock::advance(0);
        ui::FeedbackLog::shared().clear();
    }

    // Lets queued counts reach their curves.
    void settle() {
        display->histogramQueue->wait();
        dispatch::Clock::advance(0);
    }

    std::vector<std::shared_ptr<layers::ShapeLayer>> curveLayers() const {
        return {display->luminanceMaskLayer, display->luminanceStrokeLayer, display->redMaskLayer,
                display->redStrokeLayer,      display->greenMaskLayer,       display->greenStrokeLayer,
                display->blueMaskLayer,       display->blueStrokeLayer};
    }

    std::vector<std::string> haptics() const {
        std::vector<std::string> felt;
        for (const auto& d : ui::FeedbackLog::shared().descriptions())
            if (d.rfind("prepare", 0) != 0) felt.push_back(d);
        return felt;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<HistogramDisplay> display;
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
};

// A new display: clear, stretched, one finger, clipped; each curve's gradient under its stroke in
// the order luminance, red, green, blue, each gradient masked by its own mask; a tap recogniser of
// its own; curves pushed down by all but half a point of its height; its own serial queue. Each
// layout and its release are written to the console.
TEST(HistogramDisplaySetUpTest, ANewDisplaysLookLayersQueueAndConsoleLines) {
    std::vector<std::string> lines;
    const auto previous = foundation::setLogSink([&](foundation::LogLevel, const std::string& text) { lines.push_back(text); });
    auto display = std::make_shared<HistogramDisplay>(gfx::Rect{85, 20, 220, 48});
    EXPECT_EQ(display->backgroundColor(), gfx::Color::fromWhite(0, 0));
    EXPECT_EQ(display->contentMode(), ui::ContentMode::scaleToFill);
    EXPECT_TRUE(display->isExclusiveTouch());
    EXPECT_TRUE(display->clipsToBounds());
    const std::vector<std::shared_ptr<layers::Layer>> order = {
        display->luminanceGradientLayer, display->luminanceStrokeLayer, display->redGradientLayer,
        display->redStrokeLayer,         display->greenGradientLayer,   display->greenStrokeLayer,
        display->blueGradientLayer,      display->blueStrokeLayer};
    EXPECT_EQ(display->layer()->sublayers(), order);
    EXPECT_EQ(display->luminanceGradientLayer->mask(), display->luminanceMaskLayer);
    EXPECT_EQ(display->redGradientLayer->mask(), display->redMaskLayer);
    EXPECT_EQ(display->greenGradientLayer->mask(), display->greenMaskLayer);
    EXPECT_EQ(display->blueGradientLayer->mask(), display->blueMaskLayer);
    ASSERT_EQ(display->gestureRecognizers().size(), 1u);
    EXPECT_EQ(display->gestureRecognizers()[0], display->tapGesture);
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::TapGestureRecognizer>(display->tapGesture));
    EXPECT_DOUBLE_EQ(display->curvePush, 47.5);
    ASSERT_TRUE(display->histogramQueue);
    EXPECT_EQ(display->histogramQueue->label(), "histogram queue");
    EXPECT_NE(display->histogramQueue, dispatch::Queue::global());
    EXPECT_NE(display->histogramQueue, dispatch::Queue::main());

    EXPECT_EQ(std::count(lines.begin(), lines.end(), "HISTOGRAM LAYOUT"), 0);
    display->setNeedsLayout();
    display->layoutIfNeeded();
    display->setNeedsLayout();
    display->layoutIfNeeded();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "HISTOGRAM LAYOUT"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "HISTOGRAM DEINIT"), 0);
    display.reset();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "HISTOGRAM DEINIT"), 1);
    foundation::setLogSink(previous);
}

// A curves animation that stops once the display has left the window leaves its flag as it was.
TEST_F(HistogramDisplayTest, AnAnimationStoppingOffTheWindowLeavesItsFlag) {
    display->setImageRef(gradientPicture());
    settle();
    dispatch::Clock::advance(display->histogramTimerDuration / 2);
    ASSERT_TRUE(display->isRGBAnimating);
    display->removeFromSuperview();
    dispatch::Clock::advance(display->histogramTimerDuration * 2);
    EXPECT_FALSE(display->redMaskLayer->animationForKey("path"));
    EXPECT_TRUE(display->isRGBAnimating);
}

// Each curve is a gradient of its colour, opaque at the top and clear at the bottom, masked by a
// black even-odd shape, with a 1-point round-joined stroke over it, all at the screen's scale.
TEST_F(HistogramDisplayTest, EachCurveIsAMaskedGradientUnderItsStroke) {
    const auto fresh = std::make_shared<HistogramDisplay>(gfx::Rect{0, 0, 220, 48});
    EXPECT_EQ(fresh->type, HistogramDisplay::Type::rgb);
    EXPECT_EQ(fresh->histogramFactor, 16);
    EXPECT_DOUBLE_EQ(fresh->bottomEdgePoint, 2);
    EXPECT_DOUBLE_EQ(fresh->scale, 1);
    EXPECT_EQ(fresh->animationCurve, layers::MediaTimingFunction::linear());

    struct Curve {
        const char* name;
        std::shared_ptr<layers::GradientLayer> gradient;
        std::shared_ptr<layers::ShapeLayer> mask, stroke;
        gfx::Color fill, line;
    };
    const auto named = [](const char* name) { return *gfx::Color::named(name); };
    const Curve curves[] = {
        {"luminance", fresh->luminanceGradientLayer, fresh->luminanceMaskLayer, fresh->luminanceStrokeLayer,
         gfx::Color::fromWhite(0.9, 1), named("White")},
        {"red", fresh->redGradientLayer, fresh->redMaskLayer, fresh->redStrokeLayer, named("Red"), named("Red")},
        {"green", fresh->greenGradientLayer, fresh->greenMaskLayer, fresh->greenStrokeLayer, named("Green"), named("Green")},
        {"blue", fresh->blueGradientLayer, fresh->blueMaskLayer, fresh->blueStrokeLayer, named("Blue"), named("Blue")},
    };
    std::vector<std::shared_ptr<layers::Layer>> order;
    const double screenScale = ui::Screen::main()->scale();
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.name);
        order.push_back(c.gradient);
        order.push_back(c.stroke);
        EXPECT_EQ(c.gradient->colors(), (std::vector<gfx::Color>{c.fill, c.fill.withAlphaComponent(0)}));
        EXPECT_EQ(c.gradient->startPoint(), (gfx::Point{0.5, 0}));
        EXPECT_EQ(c.gradient->endPoint(), (gfx::Point{0.5, 1}));
        EXPECT_EQ(c.gradient->mask(), c.mask);
        EXPECT_EQ(c.mask->fillColor(), gfx::Color::black());
        EXPECT_EQ(c.mask->fillRule(), gfx::FillRule::evenOdd);
        EXPECT_TRUE(c.mask->masksToBounds());
        EXPECT_EQ(c.stroke->strokeColor(), c.line);
        EXPECT_DOUBLE_EQ(c.stroke->lineWidth(), 1);
        EXPECT_EQ(c.stroke->lineJoin(), gfx::LineJoin::round);
        ASSERT_TRUE(c.stroke->fillColor());
        EXPECT_EQ(c.stroke->fillColor()->alpha(), 0);
        EXPECT_TRUE(c.stroke->masksToBounds());
        for (const auto& layer : {std::static_pointer_cast<layers::Layer>(c.gradient), std::static_pointer_cast<layers::Layer>(c.mask),
                                  std::static_pointer_cast<layers::Layer>(c.stroke)})
            EXPECT_DOUBLE_EQ(layer->contentsScale(), screenScale);
    }
    EXPECT_EQ(fresh->layer()->sublayers(), order);
}

TEST_F(HistogramDisplayTest, ACountDrawsTheShownTypesCurvesAndNoPictureClearsAllAtOnce) {
    EXPECT_DOUBLE_EQ(display->histogramTimerDuration, defaultHistogramTimerDuration());
    display->setImageRef(gradientPicture());
    settle();
    EXPECT_FALSE(display->redMaskLayer->path().isEmpty());
    EXPECT_FALSE(display->blueStrokeLayer->path().isEmpty());
    EXPECT_TRUE(display->luminanceMaskLayer->path().isEmpty());
    EXPECT_EQ(display->luminanceStrokeLayer->opacity(), 0);
    EXPECT_EQ(display->redGradientLayer->opacity(), 1);
    // Each curve animates over the refresh period from where it was.
    const auto animation = display->redMaskLayer->animationForKey("path");
    ASSERT_TRUE(animation);
    EXPECT_DOUBLE_EQ(animation->duration, display->histogramTimerDuration);
    EXPECT_EQ(animation->value("id").stringValue(), "rgbCurveMask");

    // Look at it: the three curves over black.
    dispatch::Clock::advance(1);
    gfx::ImageContext canvas({220, 48}, 2);
    canvas.context()->setFillColor(gfx::Color::black());
    canvas.context()->fillRect({0, 0, 220, 48});
    display->layer()->render(*canvas.context());
    const auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "preview";
    std::filesystem::create_directories(dir);
    const gfx::Bitmap drawn = canvas.makeImage();
    EXPECT_TRUE(drawn.writePNG(dir / "histogram-rgb.png"));
    // Under the red curve's peak region (right half) red shows; the top-left corner stays black.
    const auto corner = drawn.pixel(2, 2);
    EXPECT_LT(corner.r + corner.g + corner.b, 30);

    display->setImageRef(nullptr);
    for (const auto& layer : curveLayers()) EXPECT_TRUE(layer->path().isEmpty());
}

TEST_F(HistogramDisplayTest, ARefreshDuringACurvesAnimationMovesTheMaskOnFromWhereItIsShown) {
    display->setImageRef(gradientPicture());
    settle();
    const double period = display->histogramTimerDuration;
    dispatch::Clock::advance(period / 2);
    ASSERT_TRUE(display->isRGBAnimating);
    ASSERT_FALSE(display->isLuminanceAnimating);
    const gfx::Path target = display->redMaskLayer->path();
    const auto shown = std::dynamic_pointer_cast<layers::ShapeLayer>(display->redMaskLayer->presentation());
    ASSERT_TRUE(shown);
    const gfx::Path halfway = shown->path();
    ASSERT_NE(halfway, target);

    // A darker picture half way through: the mask starts from the curve on screen, the stroke from
    // the path it was heading for.
    display->setImageRef(picture(160, 120, [](int x, int) {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x / 4), 10, 10};
    }));
    settle();
    const auto mask = std::dynamic_pointer_cast<const layers::BasicAnimation>(display->redMaskLayer->animationForKey("path"));
    const auto stroke = std::dynamic_pointer_cast<const layers::BasicAnimation>(display->redStrokeLayer->animationForKey("path"));
    ASSERT_TRUE(mask && stroke);
    EXPECT_EQ(mask->fromValue.pathValue(), halfway);
    EXPECT_EQ(stroke->fromValue.pathValue(), target);

    // Once the curves have arrived the flag drops again.
    dispatch::Clock::advance(period * 2);
    EXPECT_FALSE(display->isRGBAnimating);
}

TEST_F(HistogramDisplayTest, ARefreshPeriodOfZeroPutsTheNewCurvesUpAtOnce) {
    // The metadata card sets 0 before each update: its curves do not move, they are replaced.
    display->histogramTimerDuration = 0;
    display->setImageRef(gradientPicture());
    settle();
    for (const auto& layer : {display->redMaskLayer, display->redStrokeLayer, display->greenMaskLayer,
                              display->greenStrokeLayer, display->blueMaskLayer, display->blueStrokeLayer}) {
        ASSERT_FALSE(layer->path().isEmpty());
        EXPECT_FALSE(layer->animationForKey("path"));
        const auto shown = std::dynamic_pointer_cast<layers::ShapeLayer>(layer->presentation());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->path(), layer->path());
    }
    EXPECT_FALSE(display->isRGBAnimating);

    // The same for the luminance curve, and a later picture replaces the curves as at once.
    display->type = HistogramDisplay::Type::luminance;
    display->setImageRef(picture(160, 120, [](int x, int) {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x / 4), 10, 10};
    }));
    settle();
    for (const auto& layer : {display->luminanceMaskLayer, display->luminanceStrokeLayer}) {
        ASSERT_FALSE(layer->path().isEmpty());
        EXPECT_FALSE(layer->animationForKey("path"));
    }
    EXPECT_FALSE(display->isLuminanceAnimating);
}

TEST_F(HistogramDisplayTest, APictureThatCannotBeCountedLeavesTheCurvesAsTheyAre) {
    display->setImageRef(gradientPicture());
    settle();
    const gfx::Path shown = display->greenMaskLayer->path();
    display->setImageRef(imaging::Image::make(imaging::PixelBuffer::make(8, 8, imaging::PixelFormat::depthFloat32)));
    settle();
    EXPECT_EQ(display->greenMaskLayer->path(), shown);
}

TEST_F(HistogramDisplayTest, ATapSinksTheCurvesAndReportsTheNewTypeOnceTheyHaveSunk) {
    display->setImageRef(gradientPicture());
    settle();
    EXPECT_LT(curveEnds(display->redMaskLayer->path())[3].y, 40);
    display->tapped(*display->tapGesture);
    // At once: the impact, the owner's timer paused, the curves sinking over 0.2 s.
    EXPECT_EQ(haptics(), (std::vector<std::string>{"impact light"}));
    EXPECT_EQ(reports->calls, (std::vector<std::string>{"pause"}));
    EXPECT_EQ(display->type, HistogramDisplay::Type::luminance);
    EXPECT_DOUBLE_EQ(display->redMaskLayer->animationForKey("path")->duration, 0.2);
    // Sunk: a bin at full scale stands 1 point above the bottom edge. The red bins each hold
    // half of full scale: 24.5 points high before (less with the empty bins of its group), half a
    // point now.
    for (const auto& p : curveEnds(display->redMaskLayer->path())) EXPECT_GE(p.y, 47.5);

    dispatch::Clock::advance(0.29);
    EXPECT_EQ(reports->calls.size(), 1u);
    dispatch::Clock::advance(0.02);
    EXPECT_EQ(haptics(), (std::vector<std::string>{"impact light", "selection"}));
    EXPECT_EQ(reports->calls, (std::vector<std::string>{"pause", "type 2", "resume"}));
    EXPECT_DOUBLE_EQ(display->curvePush, 1);
    EXPECT_EQ(display->animationCurve, layers::MediaTimingFunction::linear());
    EXPECT_DOUBLE_EQ(display->histogramTimerDuration, defaultHistogramTimerDuration());
    // The luminance curve rises from the sunk line.
    settle();
    EXPECT_FALSE(display->luminanceMaskLayer->path().isEmpty());
    EXPECT_EQ(display->luminanceMaskLayer->opacity(), 1);
    EXPECT_EQ(display->redStrokeLayer->opacity(), 0);

    // And back: 1 for the colour curves.
    display->tapped(*display->tapGesture);
    dispatch::Clock::advance(0.31);
    EXPECT_EQ(reports->calls.back(), "resume");
    EXPECT_EQ(reports->calls[reports->calls.size() - 2], "type 1");
    EXPECT_EQ(display->type, HistogramDisplay::Type::rgb);
}

TEST_F(HistogramDisplayTest, AViewThatLeftTheWindowStillReportsItsTypeAndGivesTheTimerBack) {
    display->setImageRef(gradientPicture());
    settle();
    display->animationCurve = layers::MediaTimingFunction::easeOut();
    display->tapped(*display->tapGesture);
    display->removeFromSuperview();
    dispatch::Clock::advance(0.31);
    // Nothing to feel off the window; but the owner learns the type and runs its timer again,
    // and the display is ready for the next time it shows.
    EXPECT_EQ(haptics(), (std::vector<std::string>{"impact light"}));
    EXPECT_EQ(reports->calls, (std::vector<std::string>{"pause", "type 2", "resume"}));
    EXPECT_DOUBLE_EQ(display->curvePush, 1);
    EXPECT_EQ(display->animationCurve, layers::MediaTimingFunction::linear());
    EXPECT_DOUBLE_EQ(display->histogramTimerDuration, defaultHistogramTimerDuration());
}

TEST_F(HistogramDisplayTest, AViewReleasedWithACountOnItsWayIsLeftAlone) {
    display->setImageRef(gradientPicture());
    display->tapped(*display->tapGesture);
    const auto queue = display->histogramQueue;
    display->removeFromSuperview();
    display.reset();
    queue->wait();
    dispatch::Clock::advance(0.5);
    EXPECT_EQ(reports->calls, (std::vector<std::string>{"pause"}));
}
}  // namespace histogram_display_tests

namespace histogram_display_tests {

// The refresh period by the device: a phone by its largest safe-area inset (38 points or more is
// fast), a tablet by its inset (24 or more) or else by its screen's shorter side (834 points).
TEST(HistogramPeriodTest, TheRefreshPeriodFollowsTheDevicesInsetsAndScreen) {
    struct Case {
        const char* name;
        const char* profile;
        double largestInset;
        gfx::Size screen;
        double period;
    };
    const Case cases[] = {
        {"phone, 47-point inset", "phone-notched", 47, {390, 844}, 0.3},
        {"phone, 38-point inset", "phone-notched", 38, {390, 844}, 0.3},
        {"phone, 37-point inset", "phone-notched", 37, {390, 844}, 0.5},
        {"phone, 20-point inset", "phone-classic", 20, {414, 736}, 0.5},
        {"tablet, 24-point inset", "tablet", 24, {1024, 1366}, 0.3},
        {"tablet, 834 wide", "tablet", 20, {834, 1194}, 0.3},
        {"tablet, 834 wide on its side", "tablet", 20, {1194, 834}, 0.3},
        {"tablet, 820 wide", "tablet", 20, {820, 1180}, 0.5},
        {"tablet, 1024 wide", "tablet", 20, {1024, 1366}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = *device::DeviceProfile::load(c.profile);
        profile.screenSize = c.screen;
        for (auto& insets : profile.safeAreaInsetsByOrientation) insets = {0, 0, c.largestInset / 2, 0};
        profile.safeAreaInsetsByOrientation[0] = {c.largestInset / 2, 0, c.largestInset, 0};
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(profile));
        const auto window = ui::Window::make(gfx::Rect{0, 0, c.screen.width, c.screen.height});
        window->makeKeyAndVisible();
        EXPECT_DOUBLE_EQ(defaultHistogramTimerDuration(), c.period);
        EXPECT_DOUBLE_EQ(HistogramDisplay(gfx::Rect{0, 0, 100, 40}).histogramTimerDuration, c.period);
        window->setHidden(true);
    }
    ui::Screen::configure(nullptr);
}

}  // namespace histogram_display_tests
