/*
 * Animates groups of views out of sight and back, and opens a guide on a screen's first visit.
 * Leaving ends with views hidden, so coming back unhides them first and then animates to full size
 * and opacity. Null entries in the lists are skipped, and the closures hold their own copies of
 * the lists.
 */
#include "manual_screens/OnboardingButtonsAnimation.h"

#include "manual_screens/QuickGuideHost.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <utility>

void OnboardingButtonsAnimation::hide(const std::vector<std::shared_ptr<ui::View>>& buttons,
                                      const std::vector<std::shared_ptr<ui::View>>& faded) {
    hide(buttons, faded, buttons);
}

void OnboardingButtonsAnimation::hide(const std::vector<std::shared_ptr<ui::View>>& buttons,
                                      const std::vector<std::shared_ptr<ui::View>>& faded,
                                      const std::vector<std::shared_ptr<ui::View>>& hiddenAtEnd, bool plainCurve) {
    // Starting from the current state lets a hide that interrupts a show carry on from the size
    // and opacity on screen.
    const auto options = ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseIn;
    const auto animate = [plainCurve](const std::function<void()>& animations,
                                               std::function<void(bool)> completion) {
        // Both branches take 0.2 s after a 0.3 s delay; a damping of 1 makes the spring settle
        // without overshoot.
        if (plainCurve) ui::View::animate(0.2, 0.3, options, animations, std::move(completion));
        else ui::View::animate(0.2, 0.3, 1.0, 0, options, animations, std::move(completion));
    };
    animate(
        [buttons, faded] {
            for (const auto& button : buttons) {
                if (!button) continue;
                // A scale of 0.01 looks like nothing yet keeps the transform invertible, which a
                // scale of 0 would not.
                button->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
                button->setAlpha(0);
            }
            for (const auto& view : faded)
                if (view) view->setAlpha(0);
        },
        [hiddenAtEnd](bool) {
            for (const auto& view : hiddenAtEnd)
                if (view && view->window()) view->setHidden(true);
        });
}

void OnboardingButtonsAnimation::show(const std::vector<std::shared_ptr<ui::View>>& buttons,
                                      const std::vector<std::shared_ptr<ui::View>>& faded) {
    show(buttons, faded, buttons);
}

void OnboardingButtonsAnimation::show(const std::vector<std::shared_ptr<ui::View>>& buttons,
                                      const std::vector<std::shared_ptr<ui::View>>& faded,
                                      const std::vector<std::shared_ptr<ui::View>>& hiddenAtEnd) {
    // Unhiding comes before the animation because a hidden view would grow unseen. The buttons are
    // unhidden too, since hiddenAtEnd may name only their container.
    for (const auto& view : hiddenAtEnd)
        if (view) view->setHidden(false);
    for (const auto& button : buttons)
        if (button) button->setHidden(false);
    // A damping of 0.7 lets the buttons overshoot their full size a little before they settle.
    ui::View::animate(0.5, 0.2, 0.7, 0.5,
                      ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseOut,
                      [buttons, faded] {
                          for (const auto& button : buttons) {
                              if (!button) continue;
                              button->setTransform(gfx::AffineTransform::identity());
                              button->setAlpha(1);
                          }
                          for (const auto& view : faded)
                              if (view) view->setAlpha(1);
                      });
}

void OnboardingButtonsAnimation::offerOnFirstVisit(const ui::ViewController& screen, defaults::UserDefaults& settings,
                                                   const SettingsKey<bool>& visitedKey, int screenNumber) {
    if (visitedKey.isSet(settings)) return;
    const auto host = std::dynamic_pointer_cast<QuickGuideHost>(screen.parent());
    // Without a suitable parent, or when the host refuses, the key stays unset and the next visit
    // tries again.
    if (!host || !host->canShowQuickGuide(screenNumber)) return;
    host->showQuickGuide(screenNumber);
    visitedKey.write(settings, true);
}
