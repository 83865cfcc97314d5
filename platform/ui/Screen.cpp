/*
 * Describes the display by combining the current device profile, looked up on each call, with
 * settings held in one shared Screen. Geometry starts from the portrait size and is swapped or
 * scaled from there. The brightness and appearance setters return early when nothing changes;
 * otherwise they store the value first and then tell others. Style, text size and contrast update
 * the traits of the application's windows, transparency redraws effect views and posts a
 * notification, and brightness only posts.
 */
#include "platform/ui/Screen.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/VisualEffectView.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace ui {

namespace screen {

// Marks every visual-effect view in a tree for drawing again.
void redisplayEffects(View& view) {
    // The descent goes on below an effect view too, so nested effects are reached.
    if (auto* effectView = dynamic_cast<VisualEffectView*>(&view)) effectView->redrawEffect();
    for (const auto& subview : view.subviews())
        if (subview) redisplayEffects(*subview);
}

// Pixels a point where the screen is shown, 0 for its own scale: a plain atomic that outlives
// every thread's last read (nothing to destroy at exit).
std::atomic<double> shownScale{0};

// The profile's scale, 1 for one that gives none.
double ownScale() {
    // The comparison rejects zero, negatives and NaN; isfinite is still needed for infinity.
    const double k = Screen::profile()->screenScale;
    return k > 0 && std::isfinite(k) ? k : 1.0;
}

}  // namespace screen

std::shared_ptr<Screen> Screen::main() {
    static const std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    return screen;
}

void Screen::reset() {
    // Fields are written directly rather than through the setters, so nothing is posted and no
    // window is told.
    auto s = main();
    s->brightness_ = 0.5;
    s->style_ = UserInterfaceStyle::light;
    s->contentSize_ = ContentSizeCategory::large;
    s->reduceTransparency_ = false;
    s->increaseContrast_ = false;
    s->landscape_ = false;
    setShownScale(0);
}

std::shared_ptr<const device::DeviceProfile> Screen::defaultProfile() {
    static const std::shared_ptr<const device::DeviceProfile> fallback = [] {
        auto p = std::make_shared<device::DeviceProfile>();
        p->name = "phone-notched";
        p->deviceName = "Phone";
        p->modelIdentifier = "iPhone16,1";
        p->idiom = device::Idiom::phone;
        p->systemVersion = device::SystemVersion(17, 4);
        p->screenSize = {390, 844};
        p->screenScale = 3;
        p->hasNotch = true;
        p->safeAreaInsetsByOrientation = {gfx::EdgeInsets{47, 0, 34, 0}, gfx::EdgeInsets{34, 0, 47, 0},
                                          gfx::EdgeInsets{0, 47, 21, 47}, gfx::EdgeInsets{0, 47, 21, 47}};
        return std::shared_ptr<const device::DeviceProfile>(std::move(p));
    }();
    return fallback;
}

std::shared_ptr<const device::DeviceProfile> Screen::profile() {
    // The fallback is returned without being made current, so a profile configured later is picked
    // up by the next call.
    if (auto p = device::DeviceProfile::current()) return p;
    foundation::logOnce("ui.screen.profile", "No device profile, using a notched phone");
    return defaultProfile();
}

void Screen::configure(std::shared_ptr<const device::DeviceProfile> profile) {
    if (profile) {
        device::DeviceProfile::setCurrent(std::move(profile));
    } else {
        device::DeviceProfile::resetCurrent();
    }
}

gfx::Size Screen::portraitSize() const {
    gfx::Size s = profile()->screenSize;
    // The negated comparisons also catch NaN. One bad side discards both: 400 x 0 gives 390 x 844,
    // not a mix.
    if (!(s.width > 0) || !(s.height > 0)) return defaultProfile()->screenSize;
    return s;
}

gfx::Rect Screen::bounds() const {
    gfx::Size s = portraitSize();
    if (landscape_) std::swap(s.width, s.height);
    return {0, 0, s.width, s.height};
}

gfx::Rect Screen::nativeBounds() const {
    gfx::Size s = portraitSize();
    // Orientation is left out on purpose of the result: 390 x 844 at 3x is 1170 x 2532 in
    // landscape as well.
    double k = scale();
    return {0, 0, s.width * k, s.height * k};
}

double Screen::scale() const {
    return screen::ownScale();
}

double Screen::shownScale() {
    // Loaded once, so the test and the returned value agree even if another thread stores in
    // between.
    const double k = screen::shownScale.load();
    return k > 0 ? k : screen::ownScale();
}

void Screen::setShownScale(double pixelsPerPoint) {
    // Zero means "not set", so an unusable value brings back the profile's scale.
    screen::shownScale = pixelsPerPoint > 0 && std::isfinite(pixelsPerPoint) ? pixelsPerPoint : 0;
}

void Screen::setBrightness(double brightness) {
    // A non-finite value becomes the present brightness and so ends at the next test; clamp alone
    // would let NaN through.
    double b = std::isfinite(brightness) ? std::clamp(brightness, 0.0, 1.0) : brightness_;
    if (b == brightness_) return;
    brightness_ = b;
    foundation::NotificationCenter::defaultCenter()->post(brightnessDidChangeNotification);
}

TraitCollection Screen::traitCollection() const {
    TraitCollection t;
    auto p = profile();
    t.userInterfaceIdiom = p->idiom == device::Idiom::pad ? UserInterfaceIdiom::pad : UserInterfaceIdiom::phone;
    t.displayScale = scale();
    t.userInterfaceStyle = style_;
    t.preferredContentSizeCategory = contentSize_;
    t.accessibilityContrast = increaseContrast_ ? AccessibilityContrast::high : AccessibilityContrast::normal;
    // Pads are tested first, so they stay regular both ways in landscape. A landscape phone's
    // width class depends on its long portrait side: 844 gives compact, 896 regular.
    if (t.userInterfaceIdiom == UserInterfaceIdiom::pad) {
        t.horizontalSizeClass = UserInterfaceSizeClass::regular;
        t.verticalSizeClass = UserInterfaceSizeClass::regular;
    } else if (landscape_) {
        // Large phones are regular wide in landscape.
        t.horizontalSizeClass = portraitSize().height >= 896 ? UserInterfaceSizeClass::regular
                                                              : UserInterfaceSizeClass::compact;
        t.verticalSizeClass = UserInterfaceSizeClass::compact;
    } else {
        t.horizontalSizeClass = UserInterfaceSizeClass::compact;
        t.verticalSizeClass = UserInterfaceSizeClass::regular;
    }
    return t;
}

void Screen::setUserInterfaceStyle(UserInterfaceStyle style) {
    // Resolved before the comparison, so unspecified on a light screen counts as no change.
    if (style == UserInterfaceStyle::unspecified) style = UserInterfaceStyle::light;
    if (style_ == style) return;
    style_ = style;
    traitsDidChange();
}

void Screen::setPreferredContentSizeCategory(ContentSizeCategory category) {
    if (category == ContentSizeCategory::unspecified) category = ContentSizeCategory::large;
    if (contentSize_ == category) return;
    contentSize_ = category;
    traitsDidChange();
}

void Screen::setReduceTransparencyEnabled(bool enabled) {
    if (reduceTransparency_ == enabled) return;
    reduceTransparency_ = enabled;
    // The trait collection does not carry this setting, so a trait update would not announce it;
    // effect views are redrawn directly, before observers hear of the change.
    for (auto& window : Application::shared()->windows())
        if (window) screen::redisplayEffects(*window);
    foundation::NotificationCenter::defaultCenter()->post(reduceTransparencyStatusDidChangeNotification);
}

void Screen::setIncreaseContrastEnabled(bool enabled) {
    if (increaseContrast_ == enabled) return;
    increaseContrast_ = enabled;
    traitsDidChange();
}

// Callers store the changed field first, so traitCollection() already gives the new value while
// the windows update.
void Screen::traitsDidChange() {
    for (auto& window : Application::shared()->windows()) window->updateTraits();
}

}  // namespace ui
