// The device's screen: its size in points (in the current interface orientation), its scale, its
// brightness, and the system-wide appearance (light or dark style, preferred text size, reduced
// transparency, increased contrast). The
// geometry comes from the current device profile; a notched phone of 390 x 844 points at 3x is
// assumed when no profile can be read.
#pragma once

#include "platform/device/DeviceProfile.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/TraitCollection.h"

#include <memory>

namespace ui {

class Screen {
public:
    static std::shared_ptr<Screen> main();
    // Back to the state of a fresh screen: brightness 0.5, light style, large text, transparency
    // not reduced, normal contrast, portrait.
    static void reset();

    // The device profile the screen and the device describe: the process's current profile, or
    // the built-in notched phone when none can be read.
    static std::shared_ptr<const device::DeviceProfile> profile();
    // Makes `profile` the process's current profile (null: back to the default one). Windows made
    // afterwards take its screen; shown windows are not resized.
    static void configure(std::shared_ptr<const device::DeviceProfile> profile);
    // The built-in notched phone: 390 x 844 points at 3x.
    static std::shared_ptr<const device::DeviceProfile> defaultProfile();

    // Posted on the default notification centre when the brightness changes.
    static constexpr const char* brightnessDidChangeNotification = "ScreenBrightnessDidChangeNotification";
    // Posted on the default notification centre when Reduce Transparency is turned on or off.
    static constexpr const char* reduceTransparencyStatusDidChangeNotification =
        "ReduceTransparencyStatusDidChangeNotification";

    // The screen in points, origin 0, width and height swapped in the landscape orientations.
    gfx::Rect bounds() const;
    // The screen in pixels, portrait.
    gfx::Rect nativeBounds() const;
    double scale() const;
    double nativeScale() const { return scale(); }
    // Pixels of the display per point where the screen is shown: its own scale on the device;
    // a desktop window that shows it at its size in points has fewer (or more, on a high-density
    // display). Set by the host; reset() makes it the screen's scale again. Read from any thread
    // (the camera's frames are made no larger than the screen's pixels there), as long as the
    // process runs: static, so that no screen object is touched.
    static double shownScale();
    static void setShownScale(double pixelsPerPoint);
    // How far above standard white the display can go (1: standard range only). The simulated
    // displays show standard range.
    double potentialEDRHeadroom() const { return 1.0; }

    // 0 ... 1 (values outside are clamped).
    double brightness() const { return brightness_; }
    void setBrightness(double brightness);

    // The screen's own traits: idiom, scale, style, size classes of the current orientation, the
    // preferred text size and the contrast.
    TraitCollection traitCollection() const;

    // The system appearance, as the host or a test sets it. Changes reach every window's views
    // and view controllers as trait changes.
    UserInterfaceStyle userInterfaceStyle() const { return style_; }
    void setUserInterfaceStyle(UserInterfaceStyle style);
    ContentSizeCategory preferredContentSizeCategory() const { return contentSize_; }
    void setPreferredContentSizeCategory(ContentSizeCategory category);
    // The accessibility setting Reduce Transparency, as the host or a test sets it. While it is
    // on, blur effects show their tint as a plain opaque colour in place of the blurred backdrop;
    // a change redraws every blur shown.
    bool isReduceTransparencyEnabled() const { return reduceTransparency_; }
    void setReduceTransparencyEnabled(bool enabled);
    // The accessibility setting Increase Contrast, as the host or a test sets it: the screen's
    // traits carry high contrast while it is on, and a change reaches the views as a trait change.
    bool isIncreaseContrastEnabled() const { return increaseContrast_; }
    void setIncreaseContrastEnabled(bool enabled);

    // Whether the interface is in a landscape orientation (kept by the application).
    bool isLandscape() const { return landscape_; }

    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

private:
    friend class Application;
    void setLandscape(bool landscape) { landscape_ = landscape; }
    gfx::Size portraitSize() const;
    void traitsDidChange();

    double brightness_ = 0.5;
    UserInterfaceStyle style_ = UserInterfaceStyle::light;
    ContentSizeCategory contentSize_ = ContentSizeCategory::large;
    bool reduceTransparency_ = false;
    bool increaseContrast_ = false;
    bool landscape_ = false;
};

}  // namespace ui
