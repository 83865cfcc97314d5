#include "camera_screen/LensGlyphs.h"

#include "capture/TelephotoPower.h"
#include "platform/foundation/CFormat.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Path.h"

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

void drawLensGlyph(const gfx::Rect& frame, ControlCenterButtonType type, bool highlighted) {
    const auto ctx = gfx::currentContext();
    if (!ctx) return;
    const auto label = lensGlyphLabel(type);
    if (label.empty()) return;
    const double side = std::min(frame.size.width, frame.size.height);
    const gfx::Rect box{{frame.origin.x + (frame.size.width - side) / 2, frame.origin.y + (frame.size.height - side) / 2},
                        {side, side}};
    const auto color = highlighted ? gfx::Color::named("Orange").value_or(gfx::Color::white()) : gfx::Color::white();

    const double ringWidth = std::max(1.0, side * 0.06);
    auto ring = gfx::Path::oval({{box.origin.x + ringWidth / 2, box.origin.y + ringWidth / 2},
                                 {side - ringWidth, side - ringWidth}});
    ring.lineWidth = ringWidth;
    ctx->setStrokeColor(color);
    ctx->strokePath(ring);

    gfx::TextAttributes attributes;
    attributes.font = gfx::Font::systemFont(side * 0.34, gfx::FontWeight::semibold);
    attributes.foregroundColor = color;
    const gfx::AttributedString text(label, attributes);
    const auto size = text.size();
    ctx->drawText(text, {{box.origin.x + (side - size.width) / 2, box.origin.y + (side - size.height) / 2}, size});
}
