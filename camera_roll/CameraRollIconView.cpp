/*
 * Draws a single metadata glyph, picked by iconType_, across the rectangle passed to draw.
 */
#include "camera_roll/CameraRollIconView.h"

#include "artwork/MetadataGlyphs.h"

// Accepts 0 to 6 and 40, so 7 gives nullopt. Checking before the cast keeps out values that no
// case in draw handles.
std::optional<CameraRollIconView::IconType> CameraRollIconView::iconTypeFromRaw(int raw) {
    if ((raw >= 0 && raw <= 6) || raw == 40) return static_cast<IconType>(raw);
    return std::nullopt;
}

CameraRollIconView::CameraRollIconView() { setDrawsContent(true); }

// Delegates to the default constructor so that the drawing flag is set here too.
CameraRollIconView::CameraRollIconView(const gfx::Rect& frame) : CameraRollIconView() { setFrame(frame); }

void CameraRollIconView::draw(const gfx::Rect& rect) {
    ui::View::draw(rect);
    switch (iconType_) {
        case IconType::none: break;
        case IconType::apertureIcon: drawApertureIcon(rect, 1.5); break;
        case IconType::durationIcon: drawDurationIcon(rect, 1.5, 1); break;
        case IconType::isoIcon: drawIsoIcon(rect, 1.5); break;
        case IconType::focalLengthIcon: drawFocalLengthIcon(rect, 1.5); break;
        case IconType::whiteBalanceIcon: drawWhiteBalanceIcon(rect, 1.5); break;
        case IconType::FlashIcon: drawFlashIcon(rect, 1); break;
        case IconType::videoPlayButton: drawVideoPlayButton(rect); break;
    }
}
