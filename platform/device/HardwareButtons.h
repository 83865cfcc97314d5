#pragma once
// The device's hardware buttons (the volume buttons and the camera's capture buttons) as the host
// presses them. Whatever acts on a press (the audio session's volume, the capture-event
// interaction) registers a handler here; a press goes to the handlers, newest first, until one
// takes it. Every press is recorded, taken or not. Thread-safe; handlers run on the pressing
// thread, outside the registry's lock.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace device {

enum class HardwareButton { volumeUp, volumeDown, capturePrimary, captureSecondary };

class HardwareButtons {
public:
    // Returns whether the handler took the press.
    using Handler = std::function<bool(HardwareButton button)>;

    // "volume-up", "volume-down", "capture-primary", "capture-secondary".
    static const char* name(HardwareButton button);
    static std::optional<HardwareButton> fromName(std::string_view name);

    // Returns an id for removeHandler().
    static std::uint64_t addHandler(Handler handler);
    static void removeHandler(std::uint64_t id);

    // Hands the press to the handlers, newest first, until one takes it; returns whether one did.
    static bool press(HardwareButton button);

    // Every press so far, in order.
    static std::vector<HardwareButton> presses();
    // Forgets the handlers and the presses.
    static void reset();
};

}  // namespace device
