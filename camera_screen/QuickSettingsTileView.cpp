#include "camera_screen/QuickSettingsTileView.h"

#include "artwork/QuickSettingsTileIcons.h"
#include "platform/gfx/Context.h"

QuickSettingsTileView::QuickSettingsTileView(const gfx::Rect& frame) : ui::View(frame) { setOpaque(false); }

bool QuickSettingsTileView::showLabel() {
    if (!showLabel_) showLabel_ = false;
    return *showLabel_;
}

void QuickSettingsTileView::draw(const gfx::Rect& rect) {
    const auto ctx = gfx::currentContext();
    if (!ctx || rect.isEmpty()) return;
    // The routines leave their transform and colours behind: the save and restore contain them.
    ctx->saveGState();
    drawQuickSettingsTileIcon(viewType_, showLabel(), rect, 8);
    ctx->restoreGState();
}
