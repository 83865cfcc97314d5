/*
 * A see-through view that hands its icon kind and the draw pass's rectangle to drawSettingsIcon.
 */
#include "artwork/SettingsIconView.h"

#include "artwork/SettingsIcons.h"
#include "platform/gfx/Context.h"

SettingsIconView::SettingsIconView() : SettingsIconView(gfx::Rect{}) {}

SettingsIconView::SettingsIconView(const gfx::Rect& frame) : ui::View(frame) {
    setOpaque(false);
    setBackgroundColor(gfx::Color::clear());
    setDrawsContent(true);
}

void SettingsIconView::draw(const gfx::Rect& rect) {
    const auto ctx = gfx::currentContext();
    if (!ctx) return;
    // The icon routines leave their fill and stroke colours set; this pair keeps them from later
    // drawing.
    ctx->saveGState();
    drawSettingsIcon(iconType, rect);
    ctx->restoreGState();
}
