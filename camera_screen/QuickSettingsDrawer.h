#pragma once
// The quick-settings drawer's own state: the drag recogniser of the current state (the opening
// one on the quick-settings button while the drawer is closed, the closing one on the drawer's
// close button while it is open), the one transition in progress, and the stack views that hold
// the drawer's three buttons. The controller owns one. Main queue.

#include "platform/gfx/Geometry.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/TraitCollection.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {
class GestureRecognizer;
class PanGestureRecognizer;
class PropertyAnimator;
class StackView;
}  // namespace ui

class PreviewScreenButton;

class QuickSettingsDrawer {
public:
    QuickSettingsDrawer();
    ~QuickSettingsDrawer();
    QuickSettingsDrawer(const QuickSettingsDrawer&) = delete;
    QuickSettingsDrawer& operator=(const QuickSettingsDrawer&) = delete;

    // How a drag that was let go ends: finish the transition it drove or go back, and the
    // spring's initial vertical velocity relative to the distance left (0 where none is left).
    struct DragOutcome {
        bool finishes = false;
        double dy = 0;
    };
    // The fraction a vertical translation drives: upwards for the opening, downwards for the
    // closing, over 0.6 of the control centre's height, within 0 ... 1.
    static double dragFraction(bool opening, double translationY, double controlCenterHeight);
    static DragOutcome dragOutcome(bool opening, double fraction, gfx::Point velocity, double controlCenterHeight);

    // Where a tablet's drawer stands its close, settings and caption buttons, in that order: the
    // origins of their 40-point squares in the camera view of `bounds`, beside the panel on the
    // side the interface turns to, and the turn that keeps them upright. None for an orientation
    // without a place. The drawer places them so when it is built and again at every rotation.
    struct TabletButtonPlaces {
        std::array<gfx::Point, 3> origins;
        double rotation = 0;
    };
    static std::optional<TabletButtonPlaces> tabletButtonPlaces(ui::InterfaceOrientation orientation, const gfx::Rect& bounds);

    // The opening recogniser asks this whether to begin; both recognisers recognise alongside others.
    class PanDelegate : public ui::GestureRecognizerDelegate {
    public:
        std::function<bool(ui::GestureRecognizer&)> shouldBegin;
        bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override {
            return !shouldBegin || shouldBegin(recognizer);
        }
        bool shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer&, ui::GestureRecognizer&) override { return true; }
    };

    std::shared_ptr<ui::PanGestureRecognizer> quickSettingsPanGesture;
    std::shared_ptr<PanDelegate> panDelegate = std::make_shared<PanDelegate>();
    std::shared_ptr<ui::PropertyAnimator> quickSettingsAnimator;
    // Whether the transition in progress opens the drawer, and whether a drag drives it.
    bool animatorOpens = false;
    bool animatorDragged = false;
    // The close, settings and caption buttons' stack views, in that order.
    std::vector<std::shared_ptr<ui::StackView>> buttonStacks;
    // The drawer's three buttons, made with it and gone with it.
    std::shared_ptr<PreviewScreenButton> closeButton;
    std::shared_ptr<PreviewScreenButton> settingsButton;
    std::shared_ptr<PreviewScreenButton> showLabelButton;
    std::array<std::shared_ptr<PreviewScreenButton>, 3> buttons() const { return {closeButton, settingsButton, showLabelButton}; }
};
