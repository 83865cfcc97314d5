/*
 * Turns a seeded stream of random numbers into one simulated user command per call. Each step with
 * a window walks the view tree afresh for points worth touching, then a single roll from 0 to 100
 * picks the kind of command and further draws fill in its details. All draws come from one
 * generator, so the order and number of calls decide the sequence as much as the seed does. The
 * one other state carried between steps is the background flag, which makes the following step
 * bring the application back.
 */
#include "host/Monkey.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <array>
#include <string>

namespace host {

namespace monkey {

// A view that can be seen: shown, not transparent.
bool visible(const ui::View& view) { return !view.isHidden() && view.alpha() > 0.01; }

// What a finger aims at: controls, cells and views that say what they are.
bool isTarget(const ui::View& view) {
    return dynamic_cast<const ui::Control*>(&view) != nullptr || dynamic_cast<const ui::TableViewCell*>(&view) != nullptr ||
           dynamic_cast<const ui::CollectionViewCell*>(&view) != nullptr || !view.accessibilityLabel().empty();
}

constexpr std::array kKeys = {"space", "escape", "return", "cmd+1", "cmd+2", "cmd+3", "cmd+4", "cmd+r", "up", "down",
                              "left",  "right"};
// Picked by index: adding, removing or reordering entries changes what a given seed replays.
constexpr std::array kURLs = {"orvela://capturePhoto", "orvela://burst",       "orvela://livePhoto",
                              "orvela://depth",        "orvela://showLastPhoto", "orvela://selfieCamera",
                              "orvela://switchToBackCamera", "orvela://selectNextBackCamera",
                              "orvela://showCameraProfiles"};

}  // namespace monkey

Monkey::Monkey(std::uint32_t seed) : random_(seed) {}

double Monkey::uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

std::size_t Monkey::below(std::size_t count) {
    // The zero case is answered first because `count - 1` would wrap round. The 0 it gives is no
    // valid index into an empty list, so callers check for that themselves.
    return count == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
}

// Draws from the same generator as next(), so calling it more or less often shifts every later
// command.
double Monkey::pause() { return uniform(0.05, 0.6); }

void Monkey::collectTargets(const ui::View& view, const ui::Window& window, std::vector<gfx::Point>& out) {
    // Returning here drops the whole subtree: children of a hidden or disabled view are not
    // visited either.
    if (!monkey::visible(view) || !view.isUserInteractionEnabled()) return;
    if (monkey::isTarget(view)) {
        const gfx::Rect frame = view.convertRectTo(view.bounds(), nullptr);
        const gfx::Point centre = frame.center();
        if (window.bounds().contains(centre)) out.push_back(centre);
    }
    // Runs for targets too, so a button inside a cell adds its own point beside the cell's.
    for (const auto& subview : view.subviews()) collectTargets(*subview, window, out);
}

gfx::Point Monkey::anywhere(const ui::Window& window) {
    const gfx::Rect bounds = window.bounds();
    // Needs a window over 2 points on each side, or the lower limit passes the upper.
    return {uniform(bounds.minX() + 1, bounds.maxX() - 1), uniform(bounds.minY() + 1, bounds.maxY() - 1)};
}

Command Monkey::next(const ui::Window* window) {
    Command command;
    command.kind = Command::Kind::wait;
    command.seconds = 0.1;
    // Leaves the background flag as it is, so the return waits for a step with a window.
    if (!window) return command;
    // A trip to the background comes back at the next step.
    if (inBackground_) {
        inBackground_ = false;
        command.kind = Command::Kind::state;
        command.state = Command::ApplicationState::active;
        return command;
    }
    const double roll = uniform(0, 100);
    std::vector<gfx::Point> targets;
    collectTargets(*window, *window, targets);
    // With no targets these rolls fall to the next branch, making a tap anywhere 66 in 100 instead
    // of 8.
    if (roll < 58 && !targets.empty()) {
        command.kind = Command::Kind::tap;
        command.point = targets[below(targets.size())];
    } else if (roll < 66) {
        command.kind = Command::Kind::tap;
        command.point = anywhere(*window);
    } else if (roll < 76) {
        command.kind = Command::Kind::drag;
        command.point = anywhere(*window);
        const gfx::Rect bounds = window->bounds();
        // On a window 390 wide starting at 0, a drag from 380 shifted by 250 ends at 389, not 630.
        command.endPoint = {std::clamp(command.point.x + uniform(-250, 250), bounds.minX() + 1, bounds.maxX() - 1),
                            std::clamp(command.point.y + uniform(-400, 400), bounds.minY() + 1, bounds.maxY() - 1)};
        command.seconds = uniform(0.1, 0.6);
    } else if (roll < 80) {
        command.kind = Command::Kind::hold;
        command.point = targets.empty() ? anywhere(*window) : targets[below(targets.size())];
        command.seconds = uniform(0.3, 1.2);
    } else if (roll < 83) {
        command.kind = Command::Kind::pinch;
        command.point = anywhere(*window);
        command.scale = uniform(0.5, 2.0);
        command.seconds = uniform(0.2, 0.5);
    } else if (roll < 87) {
        command.kind = Command::Kind::orient;
        constexpr std::array orientations = {Command::Orientation::portrait, Command::Orientation::landscapeLeft,
                                             Command::Orientation::landscapeRight, Command::Orientation::upsideDown};
        command.orientation = orientations[below(orientations.size())];
    } else if (roll < 91) {
        // A key that does not parse leaves the 0.1 second wait set at the top.
        if (auto key = Command::parse(std::string("key ") + monkey::kKeys[below(monkey::kKeys.size())], 0); key && *key) command = **key;
    } else if (roll < 94) {
        command.kind = Command::Kind::button;
        constexpr std::array buttons = {device::HardwareButton::volumeUp, device::HardwareButton::volumeDown,
                                        device::HardwareButton::capturePrimary, device::HardwareButton::captureSecondary};
        command.button = buttons[below(buttons.size())];
    } else if (roll < 97) {
        command.kind = Command::Kind::state;
        command.state = Command::ApplicationState::background;
        inBackground_ = true;
    } else {
        command.kind = Command::Kind::open;
        command.text = monkey::kURLs[below(monkey::kURLs.size())];
    }
    return command;
}

}  // namespace host
