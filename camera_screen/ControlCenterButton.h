#pragma once
// A square camera-screen button with continuous rounded corners that draws the icon of its kind
// (focus, exposure, white balance, flash, quick settings, lenses) and shows a selected state.
// Owners lay it out with constraints and set its kind after creating it.

#include "camera_screen/ControlCenterButtonDelegate.h"
#include "common/ControlCenterButtonType.h"
#include "platform/gfx/Color.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class LongPressGestureRecognizer;
class TapGestureRecognizer;
}  // namespace ui

class ControlCenterButton : public ui::View {
public:
    // The frame is not used: owners lay the button out with constraints.
    explicit ControlCenterButton(const gfx::Rect& frame = gfx::Rect());
    static std::shared_ptr<ControlCenterButton> make();

    // The camera controller (or the lens switcher), told of taps and long presses.
    void setDelegate(std::weak_ptr<ControlCenterButtonDelegate> delegate) { delegate_ = std::move(delegate); }
    // The kind the icon and the taps stand for; after a change, updateIcon shows it.
    ControlCenterButtonType buttonType() const { return buttonType_; }
    void setButtonType(ControlCenterButtonType type) { buttonType_ = type; }
    bool isSelected() const { return isSelected_; }
    // Records the selection without changing the look: the end of the touch shows it.
    void markSelected(bool selected) { isSelected_ = selected; }
    // The icon in its highlighted colours (the default) or its plain ones.
    void setIconHighlighted(bool highlighted) { isHighlighted_ = highlighted; }

    // Continuous corners of radius 12, clipping, a fully transparent white border of width 1,
    // exclusive touch, the tap and long-press recognisers. Run by the initialiser.
    void setUp();
    // The camera screen's colours: container "PSBBackground" at alpha 0.8; the layer's background
    // takes the container colour.
    void setUpColors();
    void select(bool animated);
    void deselect(bool animated);
    // Redraws the icon for the current kind (every caller passes "fade").
    void updateIcon(const std::string& transitionType);

    // A soft impact, then the delegate hears of the tap.
    void buttonPressed();
    // The delegate hears of a long press when it begins.
    void buttonLongPressed();

    void draw(const gfx::Rect& rect) override;
    void didMoveToSuperview() override;
    // A press shrinks the button to 0.95 in the highlighted colour (keeping the turn its owner
    // gave it); the end of the touch restores the look of its selection.
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void animatePress(double scale, double duration, ui::ViewAnimationOptions options);
    static void writeWithoutAction(const std::function<void()>& change);

    std::weak_ptr<ControlCenterButtonDelegate> delegate_;
    // Selects the icon. A plain value: changing it does not redraw.
    ControlCenterButtonType buttonType_ = ControlCenterButtonType::none;
    // Tap: buttonPressed; long press (0.5 s): buttonLongPressed.
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressGesture_;
    // The selected look (the manual screen of this button is open).
    bool isSelected_ = false;
    // Passed to the lens icons.
    bool isHighlighted_ = true;
    gfx::Color containerColor_ = gfx::Color::fromWhite(1.0, 0.0);
    gfx::Color selectedColor_ = gfx::Color::fromWhite(1.0, 0.1);
    gfx::Color highlightedColor_ = gfx::Color::fromWhite(1.0, 0.1);
};
