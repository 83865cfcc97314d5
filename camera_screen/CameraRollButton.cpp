#include "camera_screen/CameraRollButton.h"

CameraRollButton::CameraRollButton() : ui::View(gfx::Rect{}) {
    // Until a thumbnail arrives the square shows an even dark grey.
    setBackgroundColor(gfx::Color::fromWhite(0.2, 1.0));
    layer()->setBorderWidth(1);
    layer()->setBorderColor(gfx::Color::fromWhite(1, 0.15));
}

void CameraRollButton::loadLastPhotoThumbnail() {}
