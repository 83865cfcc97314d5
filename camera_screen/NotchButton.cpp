#include "camera_screen/NotchButton.h"

#include "platform/ui/Touch.h"

#include "artwork/NotchShootingModeIcons.h"
#include "platform/gfx/Context.h"

NotchButton::NotchButton() : ui::View(gfx::Rect{}) { setOpaque(false); }

void NotchButton::draw(const gfx::Rect& /*rect*/) {
    // -1 is the badge before its owner has chosen what it shows.
    if (iconNumber == -1) return;
    // A badge not laid out yet has no room for its icon.
    const auto ctx = gfx::currentContext();
    if (!ctx || bounds().isEmpty()) return;
    // The routines leave their transform and colours behind: the save and restore contain them.
    ctx->saveGState();
    drawNotchButtonIcon(iconNumber, bounds());
    ctx->restoreGState();
}

void NotchButton::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    if (touches.empty() || !didPressButton) return;
    if (pointInside(touches.front()->locationInView(this), &event)) didPressButton();
}
