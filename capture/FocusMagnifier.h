#pragma once
// The focus magnifier's own state: the rounded view over the preview, its shadow and gestures, where
// it stands and whether it shows its peaking. The controller owns one and only its magnifier part
// (and the tap that moves it) reach it. Main queue.

#include "platform/gfx/Geometry.h"

#include <memory>

namespace layers {
class Layer;
}
namespace ui {
class AttachmentBehavior;
class DynamicAnimator;
class DynamicItemBehavior;
class LongPressGestureRecognizer;
class PanGestureRecognizer;
class TapGestureRecognizer;
class View;
}  // namespace ui

class FocusMagnifier {
public:
    FocusMagnifier();
    ~FocusMagnifier();
    FocusMagnifier(const FocusMagnifier&) = delete;
    FocusMagnifier& operator=(const FocusMagnifier&) = delete;

    std::shared_ptr<ui::View> magnifierView;
    std::shared_ptr<void> magnifierViewObservation;
    std::shared_ptr<ui::PanGestureRecognizer> magnifierViewPanGesture;
    std::shared_ptr<ui::LongPressGestureRecognizer> magnifierViewPressGesture;
    std::shared_ptr<ui::TapGestureRecognizer> magnifierViewTapGesture;
    std::shared_ptr<layers::Layer> magnifierShadow;
    std::shared_ptr<ui::DynamicAnimator> dynamicAnimatorMaginifier;
    std::shared_ptr<ui::AttachmentBehavior> dynamicAttachmentMagnifier;
    std::shared_ptr<ui::DynamicItemBehavior> dynamicBehaviorMagnifier;
    // Plays the soft haptic when the magnifier meets the container's edge.
    std::shared_ptr<void> magnifierCollisionDelegate;
    gfx::Point magnifierCenterLocation{0, 0};
    gfx::Point magnifierPanStartLocation{0, 0};
    bool magnifierShowFilter = true;
    // Whether the magnifier comes back with the focus screen.
    bool magnifierShouldShow = false;
    bool panBeganInsideMagnifier = false;
    bool pressBeganInsideMagnifier = false;
    // Keeps the magnifier's recognisers' delegate (they recognise together with any other gesture).
    std::shared_ptr<void> magnifierGestureDelegate;
};
