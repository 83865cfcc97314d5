#pragma once
// How a manual screen's buttons leave and come back while a quick guide explains the screen:
// they shrink and fade after 0.3 s (on a critically damped spring, or on a plain ease-in curve
// where a screen asks for one) and are hidden at the end; coming back they are shown and spring
// to their size after 0.2 s.

#include "common/SettingsKey.h"

#include <memory>
#include <vector>

namespace defaults {
class UserDefaults;
}
namespace ui {
class View;
class ViewController;
}  // namespace ui

class OnboardingButtonsAnimation {
public:
    // `faded` views (an open picker over its button) only fade with the buttons, keeping their
    // shape, and stay unhidden.
    static void hide(const std::vector<std::shared_ptr<ui::View>>& buttons,
                     const std::vector<std::shared_ptr<ui::View>>& faded = {});
    static void show(const std::vector<std::shared_ptr<ui::View>>& buttons,
                     const std::vector<std::shared_ptr<ui::View>>& faded = {});
    // As above, but at the end of the hiding it is `hiddenAtEnd` that is hidden (a container in
    // place of the buttons it holds, say), and showing unhides those as well.
    static void hide(const std::vector<std::shared_ptr<ui::View>>& buttons, const std::vector<std::shared_ptr<ui::View>>& faded,
                     const std::vector<std::shared_ptr<ui::View>>& hiddenAtEnd, bool plainCurve = false);
    static void show(const std::vector<std::shared_ptr<ui::View>>& buttons, const std::vector<std::shared_ptr<ui::View>>& faded,
                     const std::vector<std::shared_ptr<ui::View>>& hiddenAtEnd);
    // The screen's first visit: when the settings hold nothing under the key and the host can show
    // the screen's guide, the guide opens and the key is stored.
    // The host is the screen's parent controller.
    static void offerOnFirstVisit(const ui::ViewController& screen, defaults::UserDefaults& settings,
                                  const SettingsKey<bool>& visitedKey, int screenNumber);
};
