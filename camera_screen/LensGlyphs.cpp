#include "camera_screen/LensGlyphs.h"

#include "artwork/ControlCenterButtonIcons.h"
#include "common/TelephotoPower.h"
#include "platform/foundation/CFormat.h"
#include "platform/gfx/Context.h"

#include <algorithm>

std::string lensGlyphLabel(ControlCenterButtonType type) {
    using T = ControlCenterButtonType;
    switch (type) {
        case T::cameraChangeButtonWide:
        case T::cameraChangeButtonWideSmall: return "1\u00D7";
        case T::cameraChangeButtonTele:
        case T::cameraChangeButtonTeleSmall: return foundation::CFormat::format("%g\u00D7", telephotoPower());
        case T::cameraChangeButtonSecondTele:
        case T::cameraChangeButtonSecondTeleSmall: return "2\u00D7";
        case T::cameraChangeButtonUltraWide:
        case T::cameraChangeButtonUltraWideSmall: return ".5";
        case T::cameraChangeButtonFront: return "F";
        case T::cameraChangeButton:
        case T::cameraChangeButtonDual:
        case T::cameraChangeButtonDualWide:
        case T::cameraChangeButtonTriple:
        case T::cameraChangeButtonDualSmall:
        case T::cameraChangeButtonDualWideSmall: return "\u2194";
        default: return "";
    }
}

void drawLensGlyph(const gfx::Rect& frame, ControlCenterButtonType type, bool /*highlighted*/) {
    const auto ctx = gfx::currentContext();
    if (!ctx) return;
    const double side = std::min(frame.size.width, frame.size.height);
    if (side <= 0) return;
    // Each row draws as a row view of its own would: in the square's own space, since the icons
    // place their text from the origin of the space they are drawn in.
    ctx->saveGState();
    ctx->translateCTM(frame.origin.x + (frame.size.width - side) / 2, frame.origin.y + (frame.size.height - side) / 2);
    drawCameraPickerViewIcon(type, {0, 0, side, side});
    ctx->restoreGState();
}
