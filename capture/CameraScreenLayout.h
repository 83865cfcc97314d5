#pragma once
// The camera screen's own layout constraints, which only the view tree lays and only the rotation
// moves (the panel's centre and width, shared with the start-up, stay on the controller). The
// controller owns one. Main queue.

#include <memory>

namespace ui {
class LayoutConstraint;
class PointerInteraction;
}

class CameraScreenLayout {
public:
    CameraScreenLayout();
    ~CameraScreenLayout();
    CameraScreenLayout(const CameraScreenLayout&) = delete;
    CameraScreenLayout& operator=(const CameraScreenLayout&) = delete;

    std::shared_ptr<ui::LayoutConstraint> previewContainerTopConstraint;
    std::shared_ptr<ui::LayoutConstraint> previewViewTopConstraint;
    // Phones: the gap between the preview and the control centre.
    std::shared_ptr<ui::LayoutConstraint> previewViewBottomConstraint;
    // Tablets: the panel's height, and how far its centre sits off the view's.
    std::shared_ptr<ui::LayoutConstraint> controlCenterHeightConstraint;
    double controlCenterMidOffsetIpad = 0;
    // Phones: the top of the button row and the bottom of the shutter row.
    std::shared_ptr<ui::LayoutConstraint> centerStackYConstraint;
    std::shared_ptr<ui::LayoutConstraint> shutterButtonBottomConstraint;
    // The device has a second telephoto camera (settled by the view tree, given to the lens picker).
    bool isSecondTelephotoAvailable = false;
    // Tablets: the pointer interaction on the shutter, whose delegate is the shutter.
    std::shared_ptr<ui::PointerInteraction> shutterPointerInteraction;
};
