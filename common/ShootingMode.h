#pragma once
// The shooting mode, by the number stored in the settings (`settings_key::shootingModeNumber`,
// `settings_key::frontShootingModeNumber`) and carried by the shutter button. Raw values are fixed
// (stored).
//
// What the application knows of a mode as data is in `shooting_mode::facts`. What it does with a
// mode is a `switch` that names every mode and has no `default:`: the build makes -Wswitch an
// error, so a new mode fails to compile at each place that must handle it.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class ShootingMode : int {
    burst = 0,
    singleShot = 1,
    timer5 = 2,
    timer10 = 3,
    timer30 = 4,
    bracket = 5,
    livePhoto = 6,
    depth = 7,
    dualPhoto = 8,
};

// What the photo output delivers in a mode beside the photo itself.
enum class ShootingModeOutput { photo, livePhoto, depth, dualCamera };

// How the shutter button answers a press in a mode.
enum class ShootingModeShutter {
    // The shot (or the mode's own timer) goes when the finger leaves the button.
    onRelease,
    // As `onRelease`; a long press starts the quick two-second timer instead.
    onReleaseOrQuickTimer,
    // Shots go from the moment the finger lands for as long as it stays, the controls around the
    // shutter staying live; the side button shoots as it goes down.
    whileHeld,
};

struct ShootingModeFacts {
    // The format slot (`settings_key::fileFormatShootingModeSlots`) in which the quick-settings
    // wheel keeps the format last chosen in the mode: the wheel's rows, top to bottom.
    int wheelSlot = -1;
    // The format slot a request from outside the camera screen reads for the mode: the mode's
    // number, except for single shot and burst, which read the wheel's slots. The two numberings
    // agree for single shot, burst, Live Photo, depth and dual photo, and differ on purpose for the
    // three timers and bracket: a request for the 10-second timer reads slot 3, which the wheel
    // fills for the 5-second timer. Both are in stored settings; neither is to be moved.
    int requestSlot = -1;
    // A self-timer's seconds; 0 for the other modes.
    int timerSeconds = 0;
    ShootingModeOutput output = ShootingModeOutput::photo;
    ShootingModeShutter shutter = ShootingModeShutter::onRelease;
    // Whether the quick-timer tip may be shown over the camera in the mode (bracket takes the
    // quick timer but is not where the tip teaches it).
    bool quickTimerTip = false;
    // The names a request from outside asks for the mode by: a URL of the application's scheme
    // ("orvela://burst") and the action of an activity type (a voice shortcut, donated when the
    // mode is chosen); empty where there is none.
    std::string_view urlName;
    std::string_view activityName;
};

namespace shooting_mode {

// Every mode, by number.
inline constexpr std::array all{
    ShootingMode::burst,   ShootingMode::singleShot, ShootingMode::timer5,
    ShootingMode::timer10, ShootingMode::timer30,    ShootingMode::bracket,
    ShootingMode::livePhoto, ShootingMode::depth,    ShootingMode::dualPhoto,
};

constexpr int rawValue(ShootingMode mode) { return static_cast<int>(mode); }

// The facts of each mode. A value that names no mode (cast from a number out of range) has none:
// no wheel slot, and its own number as a request slot.
constexpr ShootingModeFacts facts(ShootingMode mode) {
    using Output = ShootingModeOutput;
    using Shutter = ShootingModeShutter;
    switch (mode) {
        //                                      wheel  request  timer  output              shutter                         tip    URL           activity
        case ShootingMode::burst:      return {5,     5,       0,     Output::photo,      Shutter::whileHeld,             false, "burst",      ""};
        case ShootingMode::singleShot: return {4,     4,       0,     Output::photo,      Shutter::onReleaseOrQuickTimer, true,  "singleShot", "singleShotMode"};
        case ShootingMode::timer5:     return {3,     2,       5,     Output::photo,      Shutter::onRelease,             false, "",           ""};
        case ShootingMode::timer10:    return {2,     3,       10,    Output::photo,      Shutter::onRelease,             false, "timer10",    ""};
        case ShootingMode::timer30:    return {1,     4,       30,    Output::photo,      Shutter::onRelease,             false, "",           ""};
        case ShootingMode::bracket:    return {0,     5,       0,     Output::photo,      Shutter::onReleaseOrQuickTimer, false, "",           ""};
        case ShootingMode::livePhoto:  return {6,     6,       0,     Output::livePhoto,  Shutter::onReleaseOrQuickTimer, true,  "livePhoto",  ""};
        case ShootingMode::depth:      return {7,     7,       0,     Output::depth,      Shutter::onReleaseOrQuickTimer, true,  "depth",      "depthMode"};
        case ShootingMode::dualPhoto:  return {8,     8,       0,     Output::dualCamera, Shutter::onReleaseOrQuickTimer, true,  "",           "dualPhotoMode"};
    }
    return {-1, rawValue(mode), 0, Output::photo, Shutter::onRelease, false, "", ""};
}

// The mode of a stored number; nothing for a number that names no mode.
constexpr std::optional<ShootingMode> fromNumber(std::int64_t number) {
    if (number < 0 || number >= static_cast<std::int64_t>(all.size())) return std::nullopt;
    return all[static_cast<std::size_t>(number)];
}

// `all` holds the modes by number, and a mode after its last one would have facts of its own.
static_assert([] {
    for (std::size_t i = 0; i < all.size(); ++i)
        if (rawValue(all[i]) != static_cast<int>(i)) return false;
    return facts(static_cast<ShootingMode>(all.size())).wheelSlot < 0;
}(), "a shooting mode is missing from shooting_mode::all");

// The tip teaches the quick timer only where a long press starts it.
static_assert([] {
    for (const auto mode : all)
        if (facts(mode).quickTimerTip && facts(mode).shutter != ShootingModeShutter::onReleaseOrQuickTimer) return false;
    return true;
}(), "the quick-timer tip is shown in a mode without the quick timer");

// What the photo output delivers in the mode beside the photo.
constexpr ShootingModeOutput output(ShootingMode mode) { return facts(mode).output; }

// How the shutter button answers a press in the mode.
constexpr ShootingModeShutter shutter(ShootingMode mode) { return facts(mode).shutter; }

// A self-timer's seconds; 0 for the other modes.
constexpr int timerSeconds(ShootingMode mode) { return facts(mode).timerSeconds; }

// The self-timer modes: 5, 10 and 30 seconds.
constexpr bool isTimer(ShootingMode mode) { return timerSeconds(mode) > 0; }

// The modes that take the dual (or depth) camera.
constexpr bool takesDualCamera(ShootingMode mode) {
    return facts(mode).output == ShootingModeOutput::depth || facts(mode).output == ShootingModeOutput::dualCamera;
}

}  // namespace shooting_mode
