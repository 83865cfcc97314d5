#include "manual_screens/ControlStripButton.h"

#include "platform/gfx/Color.h"
#include "platform/layers/Layer.h"

void ControlStripButton::setHighlightedBackground() {
    layer()->setBackgroundColor(
        gfx::Color::named("PSBHighlight").value_or(gfx::Color::white()).withAlphaComponent(0.3));
    if (divider) divider->setBackgroundColor(gfx::Color::fromWhite(0, 0.4));
}

void ControlStripButton::setNormalBackground() {
    layer()->setBackgroundColor(gfx::Color::clear());
    if (divider) divider->setBackgroundColor(gfx::Color::fromWhite(1, 0.2));
}
