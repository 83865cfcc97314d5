#pragma once
// A seeded random user: from the screen as it is now, the next thing a restless person might do
// to the device. Most often a tap on a control, cell or labelled view that can be seen and
// touched (so that every screen, settings included, is reached), else a tap anywhere, a drag, a
// held press, a pinch, a turn of the device, a key command, a hardware button, a trip to the
// background and back, or a request of the application's URL scheme. The same seed on the same
// screens gives the same commands.

#include "host/Command.h"

#include <cstdint>
#include <random>
#include <vector>

namespace ui {
class View;
class Window;
}  // namespace ui

namespace host {

class Monkey {
public:
    explicit Monkey(std::uint32_t seed);

    // The next command on `window` (its views as they are now), or a short wait without one.
    Command next(const ui::Window* window);
    // How long the host lets the application run after a command, in seconds.
    double pause();

private:
    // The centres (window coordinates) of the views a finger would aim at.
    static void collectTargets(const ui::View& view, const ui::Window& window, std::vector<gfx::Point>& out);
    gfx::Point anywhere(const ui::Window& window);
    double uniform(double low, double high);
    std::size_t below(std::size_t count);

    std::mt19937 random_;
    bool inBackground_ = false;
};

}  // namespace host
