#include "camera_screen/ControlCenterButton.h"

#include "app/FeedbackGenerator+Haptics.h"
#include "artwork/ControlCenterButtonIcons.h"
#include "platform/gfx/Context.h"
#include "platform/layers/Layer.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

ControlCenterButton::ControlCenterButton(const gfx::Rect& /*frame*/) : ui::View(gfx::Rect{}) { setUp(); }

std::shared_ptr<ControlCenterButton> ControlCenterButton::make() { return std::make_shared<ControlCenterButton>(); }

void ControlCenterButton::setUp() {
    setBackgroundColor(containerColor);
    layer()->setCornerCurve(layers::CornerCurve::continuous);
    layer()->setCornerRadius(12);
    setClipsToBounds(true);
    layer()->setBorderWidth(1);
    layer()->setBorderColor(gfx::Color::fromWhite(1, 0));
    setExclusiveTouch(true);
    setMultipleTouchEnabled(false);

    // The recognisers belong to this view, so their actions never outlive it.
    tapGesture = std::make_shared<ui::TapGestureRecognizer>();
    tapGesture->addTarget([this](ui::GestureRecognizer&) { buttonPressed(); });
    longPressGesture = std::make_shared<ui::LongPressGestureRecognizer>();
    longPressGesture->setMinimumPressDuration(0.5);
    longPressGesture->addTarget([this](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() == ui::GestureRecognizer::State::began) buttonLongPressed();
    });
    for (const std::shared_ptr<ui::GestureRecognizer>& recognizer :
         {std::shared_ptr<ui::GestureRecognizer>(tapGesture), std::shared_ptr<ui::GestureRecognizer>(longPressGesture)}) {
        recognizer->setCancelsTouchesInView(false);
        recognizer->setDelaysTouchesBegan(false);
        recognizer->setDelaysTouchesEnded(false);
    }
}

void ControlCenterButton::didMoveToSuperview() {
    // The recognisers are attached once the view is owned, when it can be shared with them.
    if (!superview() || !gestureRecognizers().empty()) return;
    addGestureRecognizer(tapGesture);
    addGestureRecognizer(longPressGesture);
}

void ControlCenterButton::setUpColors() {
    containerColor = gfx::Color::named("PSBBackground").value_or(gfx::Color::black()).withAlphaComponent(0.8);
    selectedColor = gfx::Color::fromWhite(0.4, 0.8);
    highlightedColor = gfx::Color::fromWhite(0.4, 0.8);
    layer()->setBackgroundColor(containerColor);
}

void ControlCenterButton::select(bool /*animated*/) {
    isSelected = true;
    layer()->setBackgroundColor(selectedColor);
    layer()->setBorderColor(gfx::Color::fromWhite(1, 0.05));
}

void ControlCenterButton::deselect(bool /*animated*/) {
    isSelected = false;
    layer()->setBackgroundColor(containerColor);
    layer()->setBorderColor(gfx::Color::fromWhite(1, 0));
}

void ControlCenterButton::updateIcon(const std::string& /*transitionType*/) { setNeedsDisplay(); }

void ControlCenterButton::buttonPressed() {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
    app::hapticImpact(generator);
    if (const auto owner = delegate.lock())
        owner->controlCenterButtonPressed(std::static_pointer_cast<ControlCenterButton>(sharedView()));
}

void ControlCenterButton::buttonLongPressed() {
    if (const auto owner = delegate.lock())
        owner->controlCenterButtonLongPressed(std::static_pointer_cast<ControlCenterButton>(sharedView()));
}

void ControlCenterButton::draw(const gfx::Rect& rect) {
    // A button not laid out yet has no room for its icon.
    const auto ctx = gfx::currentContext();
    if (!ctx || rect.isEmpty()) return;
    // The routines leave their transform and colours behind: the save and restore contain them.
    ctx->saveGState();
    drawControlCenterButtonIcon(buttonType, rect, isHighlighted);
    ctx->restoreGState();
}
