#include "preview/HistogramDisplay.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/Color.h"
#include "platform/imaging/Histogram.h"
#include "platform/imaging/Image.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transaction.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace histogram_display {

constexpr double kFastPeriod = 0.3;
constexpr double kSlowPeriod = 0.5;
constexpr double kPhoneInsetForFast = 38;
constexpr double kTabletInsetForFast = 24;
constexpr double kFastTabletShorterSide = 834;

// A bin holding this share of the pixels reaches full height.
constexpr double kFullScaleShare = 0.0125;
// The sinking half of a type switch, and the pause before the new curves rise.
constexpr double kSwitchDuration = 0.2;
constexpr double kSwitchSettle = 0.1;

constexpr const char* kRGBMask = "rgbCurveMask";
constexpr const char* kRGBStroke = "rgbCurveStroke";
constexpr const char* kLuminanceMask = "luminanceCurveMask";
constexpr const char* kLuminanceStroke = "luminanceCurveStroke";

// The largest safe-area inset of the application's first window (0 without one).
double largestInset() {
    const auto windows = ui::Application::shared()->windows();
    if (windows.empty()) return 0;
    const auto insets = windows.front()->safeAreaInsets();
    return std::max({insets.top, insets.left, insets.bottom, insets.right});
}

std::shared_ptr<layers::GradientLayer> makeGradient(const gfx::Color& colour) {
    auto layer = std::make_shared<layers::GradientLayer>();
    layer->setColors({colour, colour.withAlphaComponent(0)});
    layer->setContentsScale(ui::Screen::main()->scale());
    return layer;
}

std::shared_ptr<layers::ShapeLayer> makeMask() {
    auto layer = layers::ShapeLayer::make();
    layer->setFillColor(gfx::Color::black());
    layer->setFillRule(gfx::FillRule::evenOdd);
    layer->setMasksToBounds(true);
    layer->setContentsScale(ui::Screen::main()->scale());
    return layer;
}

std::shared_ptr<layers::ShapeLayer> makeStroke(const gfx::Color& colour) {
    auto layer = layers::ShapeLayer::make();
    layer->setLineWidth(1);
    layer->setStrokeColor(colour);
    layer->setLineJoin(gfx::LineJoin::round);
    layer->setFillColor(gfx::Color::clear());
    layer->setMasksToBounds(true);
    layer->setContentsScale(ui::Screen::main()->scale());
    return layer;
}

gfx::Color namedOr(const char* name, const gfx::Color& fallback) { return gfx::Color::named(name).value_or(fallback); }

std::vector<double> asValues(const imaging::Histogram::Bins& bins) { return {bins.begin(), bins.end()}; }

void setPathAtOnce(layers::ShapeLayer& layer, gfx::Path path) {
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    layer.setPath(std::move(path));
    layers::Transaction::commit();
}

}  // namespace histogram_display

HistogramDisplay::HistogramDisplay(const gfx::Rect& frame)
    : ui::View(frame),
      histogramQueue(dispatch::Queue::serial("histogram queue")),
      histogramTimerDuration(defaultHistogramTimerDuration()),
      luminanceGradientLayer(histogram_display::makeGradient(gfx::Color::fromWhite(0.9, 1))),
      luminanceStrokeLayer(histogram_display::makeStroke(histogram_display::namedOr("White",
          gfx::Color::white()))),
      luminanceMaskLayer(histogram_display::makeMask()),
      redGradientLayer(histogram_display::makeGradient(histogram_display::namedOr("Red",
          gfx::Color::black()))),
      redStrokeLayer(histogram_display::makeStroke(histogram_display::namedOr("Red",
          gfx::Color::black()))),
      redMaskLayer(histogram_display::makeMask()),
      greenGradientLayer(histogram_display::makeGradient(histogram_display::namedOr("Green",
          gfx::Color::black()))),
      greenStrokeLayer(histogram_display::makeStroke(histogram_display::namedOr("Green",
          gfx::Color::black()))),
      greenMaskLayer(histogram_display::makeMask()),
      blueGradientLayer(histogram_display::makeGradient(histogram_display::namedOr("Blue",
          gfx::Color::black()))),
      blueStrokeLayer(histogram_display::makeStroke(histogram_display::namedOr("Blue",
          gfx::Color::black()))),
      blueMaskLayer(histogram_display::makeMask()) {
    setUp();
}

HistogramDisplay::~HistogramDisplay() { foundation::logMessage(foundation::LogLevel::Info, "HISTOGRAM DEINIT"); }

void HistogramDisplay::setUp() {
    setBackgroundColor(gfx::Color::fromWhite(0, 0));
    setContentMode(ui::ContentMode::scaleToFill);
    setExclusiveTouch(true);
    setClipsToBounds(true);

    const std::pair<std::shared_ptr<layers::GradientLayer>, std::shared_ptr<layers::ShapeLayer>> curves[] = {
        {luminanceGradientLayer, luminanceStrokeLayer},
        {redGradientLayer, redStrokeLayer},
        {greenGradientLayer, greenStrokeLayer},
        {blueGradientLayer, blueStrokeLayer},
    };
    for (const auto& [gradient, stroke] : curves) {
        layer()->addSublayer(gradient);
        layer()->addSublayer(stroke);
    }
    luminanceGradientLayer->setMask(luminanceMaskLayer);
    redGradientLayer->setMask(redMaskLayer);
    greenGradientLayer->setMask(greenMaskLayer);
    blueGradientLayer->setMask(blueMaskLayer);

    // The recogniser lives and dies with this view.
    tapGesture = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() == ui::GestureRecognizer::State::recognized) tapped(recognizer);
    });
    addGestureRecognizer(tapGesture);

    curvePush = bounds().size.height - 0.5;
}

std::shared_ptr<layers::AnimationDelegate> HistogramDisplay::animationDelegate() {
    return std::shared_ptr<layers::AnimationDelegate>(sharedView(), static_cast<layers::AnimationDelegate*>(this));
}

// ---- The picture -------------------------------------------------------------------------------

std::shared_ptr<imaging::Image> HistogramDisplay::imageRef() const {
    std::lock_guard lock(imageMutex_);
    return imageRef_;
}

void HistogramDisplay::setImageRef(std::shared_ptr<imaging::Image> image) {
    {
        std::lock_guard lock(imageMutex_);
        imageRef_ = std::move(image);
    }
    updateHistogram();
}

void HistogramDisplay::updateHistogram() {
    const auto image = imageRef();
    if (!image) {
        clearCurves();
        return;
    }
    // The work holds the view weakly and takes it up only on the main queue, so that the view is
    // never released on the histogram queue. It holds the queue itself: should the view go while
    // a count waits for the main queue, the queue is let go from its own thread instead of being
    // waited for from the main one.
    std::weak_ptr<HistogramDisplay> weak = std::static_pointer_cast<HistogramDisplay>(sharedView());
    histogramQueue->async([weak, image, queue = histogramQueue] {
        if (weak.expired()) return;
        const Bins bins = calculateHistogram(*image);
        // The bins go to the main queue synchronously: a count is finished only when its curves
        // are drawn, so counts never overlap one another or their drawing.
        dispatch::Queue::main()->sync([&weak, &image, &bins] {
            const auto self = weak.lock();
            if (!self) return;
            if (self->imageRef()) {
                // The scale is that of the picture counted, even when a newer one has arrived.
                self->drawnImage_ = image;
                self->drawnBins_ = bins;
                self->drawCurves(bins, fullScaleCount(*image));
            } else if (self->window()) {
                self->clearCurves();
            }
        });
    });
}

HistogramDisplay::Bins HistogramDisplay::calculateHistogram(const imaging::Image& image) {
    const auto histogram = imaging::countHistogram(image.pixelBuffer());
    if (!histogram) return {};
    return {histogram_display::asValues(histogram->red),
            histogram_display::asValues(histogram->green),
            histogram_display::asValues(histogram->blue)};
}

double HistogramDisplay::fullScaleCount(const imaging::Image& image) {
    return static_cast<double>(image.width()) * static_cast<double>(image.height()) * histogram_display::kFullScaleShare;
}

// ---- Curves ------------------------------------------------------------------------------------

std::vector<double> HistogramDisplay::luminanceValues(const Bins& bins) {
    const std::size_t n = std::min({bins.red.size(), bins.green.size(), bins.blue.size()});
    std::vector<double> values(n);
    for (std::size_t k = 0; k < n; ++k) values[k] = 0.3 * bins.red[k] + 0.59 * bins.green[k] + 0.11 * bins.blue[k];
    return values;
}

gfx::Path HistogramDisplay::curvePath(const std::vector<double>& values, const CurveMetrics& m) {
    const std::size_t n = values.size();
    if (n == 0 || !(m.fullScale > 0) || !std::isfinite(m.fullScale)) return {};
    const std::size_t factor = static_cast<std::size_t>(std::max(1, m.factor));
    const double W = m.width, H = m.height;
    // An empty bin sits on the bottom edge, a full-scale one `push` points below the top, and
    // higher counts are held at the top edge.
    const auto y = [&](double v) { return std::max(0.0, H - m.scale * (v / m.fullScale) * (H - m.push)); };
    const auto x = [&](std::size_t k) { return static_cast<double>(k) / static_cast<double>(n) * W; };

    gfx::Path path;
    const double h0 = y(values[0]);
    path.moveTo({-1, H + m.bottomEdge});
    path.lineTo({-1, h0});
    path.lineTo({0, h0});
    gfx::Point previous{0, h0};
    const auto flatCurveTo = [&](gfx::Point point) {
        const double midX = (previous.x + point.x) / 2;
        path.curveTo(point, {midX, previous.y}, {midX, point.y});
        previous = point;
    };
    for (std::size_t k = factor; k < n; k += factor) {
        double sum = 0;
        for (std::size_t j = k + 1 - factor; j <= k; ++j) sum += y(values[j]);
        flatCurveTo({x(k), sum / static_cast<double>(factor)});
    }
    const double last = y(values[n - 1]);
    flatCurveTo({x(n - 1), last});
    path.lineTo({W + 1, last});
    path.lineTo({W + 1, H + m.bottomEdge});
    path.lineTo({0, H + m.bottomEdge});
    return path;
}

HistogramDisplay::CurveMetrics HistogramDisplay::metrics(double maxValue) const {
    const gfx::Rect f = frame();
    return {f.size.width, f.size.height, histogramFactor, curvePush, scale, bottomEdgePoint, maxValue};
}

void HistogramDisplay::drawCurves(const Bins& bins, double maxValue) {
    if (!window()) return;
    // A picture that could not be counted, or has no pixels, leaves the curves as they are.
    if (bins.empty() || !(maxValue > 0) || !std::isfinite(maxValue)) return;
    const CurveMetrics m = metrics(maxValue);
    if (type == Type::luminance) {
        animateCurve(*luminanceMaskLayer, *luminanceStrokeLayer, curvePath(luminanceValues(bins), m), true);
    } else {
        animateCurve(*redMaskLayer, *redStrokeLayer, curvePath(bins.red, m), false);
        animateCurve(*greenMaskLayer, *greenStrokeLayer, curvePath(bins.green, m), false);
        animateCurve(*blueMaskLayer, *blueStrokeLayer, curvePath(bins.blue, m), false);
    }
    showLuminance(type == Type::luminance);
}

void HistogramDisplay::showLuminance(bool luminance) {
    const double colour = luminance ? 0 : 1;
    for (const auto& gradient : {redGradientLayer, greenGradientLayer, blueGradientLayer}) gradient->setOpacity(colour);
    for (const auto& stroke : {redStrokeLayer, greenStrokeLayer, blueStrokeLayer}) stroke->setOpacity(colour);
    // The luminance gradient shows through its mask.
    luminanceMaskLayer->setOpacity(1 - colour);
    luminanceStrokeLayer->setOpacity(1 - colour);
}

void HistogramDisplay::animateCurve(layers::ShapeLayer& mask, layers::ShapeLayer& stroke, const gfx::Path& path,
                                    bool luminance) {
    const bool running = luminance ? isLuminanceAnimating : isRGBAnimating;
    const auto add = [&](layers::ShapeLayer& layer, const char* name, bool isMask) {
        // A period of 0 (the metadata card's updates) replaces the curve at once: an animation of
        // no duration would take the layers' default one instead.
        if (histogramTimerDuration <= 0) {
            layer.removeAnimation("path");
            histogram_display::setPathAtOnce(layer, path);
            return;
        }
        gfx::Path from = layer.path();
        // A mask already on its way moves on from where it is shown.
        if (isMask && running) {
            if (const auto shown = std::dynamic_pointer_cast<layers::ShapeLayer>(layer.presentation())) from = shown->path();
        }
        auto animation = layers::BasicAnimation::make("path");
        animation->setValue(name, "id");
        animation->delegate = animationDelegate();
        animation->fromValue = from;
        animation->toValue = path;
        animation->duration = histogramTimerDuration;
        animation->timingFunction = animationCurve;
        histogram_display::setPathAtOnce(layer, path);
        layer.add(animation, "path");
    };
    add(mask, luminance ? histogram_display::kLuminanceMask : histogram_display::kRGBMask, true);
    add(stroke, luminance ? histogram_display::kLuminanceStroke : histogram_display::kRGBStroke,
        false);
}

void HistogramDisplay::clearCurves() {
    for (const auto& layer : {luminanceMaskLayer, luminanceStrokeLayer, redMaskLayer, redStrokeLayer, greenMaskLayer,
                              greenStrokeLayer, blueMaskLayer, blueStrokeLayer}) {
        histogram_display::setPathAtOnce(*layer, {});
    }
}

void HistogramDisplay::layoutSubviews() {
    ui::View::layoutSubviews();
    foundation::logMessage(foundation::LogLevel::Info, "HISTOGRAM LAYOUT");
    const gfx::Rect area = bounds();
    for (const auto& gradient : {luminanceGradientLayer, redGradientLayer, greenGradientLayer, blueGradientLayer})
        gradient->setFrame(area);
    for (const auto& shape : {luminanceStrokeLayer, luminanceMaskLayer, redStrokeLayer, redMaskLayer, greenStrokeLayer,
                              greenMaskLayer, blueStrokeLayer, blueMaskLayer})
        shape->setFrame(area);
}

void HistogramDisplay::animationDidStart(const layers::Animation& animation) {
    const auto id = animation.value("id").stringValue().value_or("");
    if (id == histogram_display::kRGBMask || id == histogram_display::kRGBStroke) isRGBAnimating = true;
    if (id == histogram_display::kLuminanceMask || id == histogram_display::kLuminanceStroke) isLuminanceAnimating = true;
}

void HistogramDisplay::animationDidStop(const layers::Animation& animation, bool /*finished*/) {
    if (!window()) return;
    const auto id = animation.value("id").stringValue().value_or("");
    if (id == histogram_display::kRGBMask || id == histogram_display::kRGBStroke) isRGBAnimating = false;
    if (id == histogram_display::kLuminanceMask || id == histogram_display::kLuminanceStroke) isLuminanceAnimating = false;
}

// ---- Switching the type ------------------------------------------------------------------------

void HistogramDisplay::tapped(ui::GestureRecognizer& /*recognizer*/) {
    ui::ImpactFeedbackGenerator impact(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(impact);
    animationCurve = layers::MediaTimingFunction::easeIn();
    if (const auto owner = delegate.lock()) owner->pauseHistogramTimer();

    // The curves shown sink to the bottom edge: a full-scale bin then stands 1 point high.
    curvePush = bounds().size.height - 1;
    histogramTimerDuration = histogram_display::kSwitchDuration;
    if (const auto image = imageRef()) {
        // The bins of the curves shown, when they came from this picture; otherwise the picture
        // is counted here, on the main queue, rather than waiting behind the histogram queue,
        // whose counts themselves wait for the main queue.
        const bool drawnFromIt = drawnImage_.lock() == image;
        drawCurves(drawnFromIt ? drawnBins_ : calculateHistogram(*image), fullScaleCount(*image));
    } else {
        clearCurves();
    }
    type = type == Type::rgb ? Type::luminance : Type::rgb;

    std::weak_ptr<HistogramDisplay> weak = std::static_pointer_cast<HistogramDisplay>(sharedView());
    dispatch::Queue::main()->after(histogram_display::kSwitchDuration + histogram_display::kSwitchSettle, [weak] {
        if (const auto self = weak.lock()) self->finishTypeSwitch();
    });
}

void HistogramDisplay::finishTypeSwitch() {
    // Off the window there is nothing to feel; the owner still hears of the new type and gets
    // its timer back, and the display's own state is restored.
    if (window()) {
        ui::SelectionFeedbackGenerator selection;
        app::hapticSelection(selection);
    }
    if (const auto owner = delegate.lock()) owner->histogramTypeChanged(type == Type::luminance ? 2 : 1);

    // The sunk line moves over to the new type's layers, from where the new curves rise.
    if (type == Type::luminance) {
        histogram_display::setPathAtOnce(*luminanceMaskLayer, redMaskLayer->path());
        histogram_display::setPathAtOnce(*luminanceStrokeLayer, redStrokeLayer->path());
    } else {
        for (const auto& mask : {redMaskLayer, greenMaskLayer,
                                 blueMaskLayer}) histogram_display::setPathAtOnce(*mask,
                                     luminanceMaskLayer->path());
        for (const auto& stroke : {redStrokeLayer, greenStrokeLayer, blueStrokeLayer})
            histogram_display::setPathAtOnce(*stroke, luminanceStrokeLayer->path());
    }
    showLuminance(type == Type::luminance);

    animationCurve = layers::MediaTimingFunction::linear();
    curvePush = 1;
    updateHistogram();
    if (const auto owner = delegate.lock()) owner->resumeHistogramTimer();
    histogramTimerDuration = defaultHistogramTimerDuration();
}

// ---- The refresh period ------------------------------------------------------------------------

double defaultHistogramTimerDuration() {
    const double inset = histogram_display::largestInset();
    if (!app::isPhone()) {
        if (inset >= histogram_display::kTabletInsetForFast) return histogram_display::kFastPeriod;
        const auto bounds = ui::Screen::main()->bounds();
        return std::min(bounds.size.width,
                        bounds.size.height) == histogram_display::kFastTabletShorterSide ? histogram_display::kFastPeriod : histogram_display::kSlowPeriod;
    }
    return inset >= histogram_display::kPhoneInsetForFast ? histogram_display::kFastPeriod : histogram_display::kSlowPeriod;
}
