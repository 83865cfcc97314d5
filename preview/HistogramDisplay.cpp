#include "preview/HistogramDisplay.h"

#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

constexpr double kFastPeriod = 0.3;
constexpr double kSlowPeriod = 0.5;
constexpr double kPhoneInsetForFast = 38;
constexpr double kTabletInsetForFast = 24;
constexpr double kFastTabletShorterSide = 834;

// The largest safe-area inset of the application's first window (0 without one).
double largestInset() {
    const auto windows = ui::Application::shared()->windows();
    if (windows.empty()) return 0;
    const auto insets = windows.front()->safeAreaInsets();
    return std::max({insets.top, insets.left, insets.bottom, insets.right});
}

}  // namespace

HistogramDisplay::HistogramDisplay() : histogramTimerDuration(defaultHistogramTimerDuration()) {}

void HistogramDisplay::setImageRef(std::shared_ptr<imaging::Image> image) {
    imageRef_ = std::move(image);
    setNeedsDisplay();
}

double defaultHistogramTimerDuration() {
    const double inset = largestInset();
    if (ui::Device::current()->userInterfaceIdiom() != ui::UserInterfaceIdiom::phone) {
        if (inset >= kTabletInsetForFast) return kFastPeriod;
        const auto bounds = ui::Screen::main()->bounds();
        return std::min(bounds.size.width, bounds.size.height) == kFastTabletShorterSide ? kFastPeriod : kSlowPeriod;
    }
    return inset >= kPhoneInsetForFast ? kFastPeriod : kSlowPeriod;
}
