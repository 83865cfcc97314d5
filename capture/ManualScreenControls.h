#pragma once
// Showing or hiding a manual screen's controls by what the camera can do: on a notched phone the
// buttons are the control strip's subviews, found by their place; elsewhere the screen shows or
// hides its own buttons when asked. A drag on rulers the camera cannot serve warns and explains
// why.

#include "common/FeedbackGenerator+Haptics.h"
#include "capture/MainViewController.h"
#include "manual_screens/ControlStripView.h"
#include "platform/layers/ShapeLayer.h"
#include "preview/LevelOverlay.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace manual_controls {

// The icon of the alert that the current camera cannot do what a screen asks: its side, and the
// margin above it.
inline constexpr double kAlertIconSide = 64;
inline constexpr double kAlertIconTopMargin = 16;

// The strip's subview at `index` shown or hidden; a strip with fewer subviews is left alone.
inline void setStripButtonAvailable(MainViewController& camera, std::size_t index, bool available) {
    const auto strip = camera.controlStripView;
    if (!strip) return;
    const auto& buttons = strip->view()->subviews();
    if (index < buttons.size()) buttons[index]->setHidden(!available);
}

// What a drag on a screen's blocked rulers does: a warning haptic, then the screen's
// unsupported-camera alert with its message. Holds the controller weakly.
inline std::function<void(const std::string&)> restrictionAlert(
    MainViewController& camera, void (MainViewController::*showAlert)(const std::string&)) {
    const std::weak_ptr<MainViewController> weak =
        camera.weakSelf();
    return [weak, showAlert](const std::string& message) {
        const auto self = weak.lock();
        if (!self) return;
        ui::NotificationFeedbackGenerator generator;
        app::hapticWarning(generator);
        ((*self).*showAlert)(message);
    };
}

}  // namespace manual_controls
