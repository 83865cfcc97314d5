/*
 * Keeps one process-wide list of press handlers and a log of presses, both guarded by one mutex. A
 * press is logged and the handlers are copied in a single locked step; the copies are then called
 * with the lock released, so a handler may itself add or remove handlers or press again.
 */
#include "platform/device/HardwareButtons.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace device {

namespace hardware_buttons {

struct Registry {
    std::mutex mutex;
    std::uint64_t nextID = 1;
    std::vector<std::pair<std::uint64_t, HardwareButtons::Handler>> handlers;
    std::vector<HardwareButton> presses;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// fromName() finds only the buttons listed here, so a new button needs an entry in this table as
// well as a case in name().
constexpr HardwareButton kAll[] = {HardwareButton::volumeUp, HardwareButton::volumeDown,
                                   HardwareButton::capturePrimary, HardwareButton::captureSecondary};

}  // namespace hardware_buttons

const char* HardwareButtons::name(HardwareButton button) {
    switch (button) {
    case HardwareButton::volumeUp: return "volume-up";
    case HardwareButton::volumeDown: return "volume-down";
    case HardwareButton::capturePrimary: return "capture-primary";
    case HardwareButton::captureSecondary: return "capture-secondary";
    }
    return "?";
}

std::optional<HardwareButton> HardwareButtons::fromName(std::string_view text) {
    for (const auto button : hardware_buttons::kAll) {
        if (text == name(button)) return button;
    }
    return std::nullopt;
}

std::uint64_t HardwareButtons::addHandler(Handler handler) {
    auto& state = hardware_buttons::registry();
    std::lock_guard lock(state.mutex);
    const auto id = state.nextID++;
    state.handlers.emplace_back(id, std::move(handler));
    return id;
}

void HardwareButtons::removeHandler(std::uint64_t id) {
    auto& state = hardware_buttons::registry();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.handlers, [id](const auto& entry) { return entry.first == id; });
}

bool HardwareButtons::press(HardwareButton button) {
    std::vector<Handler> handlers;
    {
        auto& state = hardware_buttons::registry();
        std::lock_guard lock(state.mutex);
        state.presses.push_back(button);
        // Copied back to front: handlers added as 1, 2, 3 are tried as 3, 2, 1. One removed after
        // this copy can still be called for this press.
        for (auto it = state.handlers.rbegin(); it != state.handlers.rend(); ++it) handlers.push_back(it->second);
    }
    return std::any_of(handlers.begin(), handlers.end(), [button](const Handler& handler) {
        // An empty handler counts as not taking the press. The search stops at the first true, so
        // older handlers don't see a press that was taken.
        return handler && handler(button);
    });
}

std::vector<HardwareButton> HardwareButtons::presses() {
    auto& state = hardware_buttons::registry();
    std::lock_guard lock(state.mutex);
    return state.presses;
}

void HardwareButtons::reset() {
    auto& state = hardware_buttons::registry();
    std::lock_guard lock(state.mutex);
    // nextID is left alone, so an id handed out before the reset can't remove a handler added
    // after it.
    state.handlers.clear();
    state.presses.clear();
}

}  // namespace device
