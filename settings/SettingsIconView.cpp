/*
 * Draws the chosen settings icon over the view's full bounds; setting the kind already shown asks
 * for no redraw, and without a current context nothing is drawn.
 */
#include "settings/SettingsIconView.h"

#include "artwork/SettingsIcons.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"

SettingsIconView::SettingsIconView() {
    setOpaque(false);
    setBackgroundColor(gfx::Color::clear());
}

void SettingsIconView::setIconType(SettingsIconViewIconType type) {
    if (type == iconType_) return;
    iconType_ = type;
    setNeedsDisplay();
}

void SettingsIconView::draw(const gfx::Rect&) {
    const auto ctx = gfx::currentContext();
    if (!ctx) return;
    // The routines leave their transform and colours set.
    ctx->saveGState();
    drawSettingsIcon(iconType_, bounds());
    ctx->restoreGState();
}
