/*
 * Paints the bracket frames, the timer dial and the Live Photo rings for several icons, each of
 * which supplies its own boxes and colours. The three routines do not call each other and share
 * only the caller's context. The timer turns font smoothing on and does not turn it back, so a
 * caller that minds must save the state around it.
 */
#include "artwork/ShootingModeMarks.h"

#include "artwork/IconGeometry.h"
#include "artwork/IconText.h"
#include "platform/gfx/AttributedString.h"

#include <cmath>
#include <numbers>

namespace artwork {

void paintBracketFrames(gfx::Context& ctx, const gfx::Rect& group, const BracketColours& colours) {
    ctx.saveGState();
    // The layer confines the cut below to the two side frames; without it the cut would also erase
    // what the caller had painted beneath.
    ctx.beginTransparencyLayer();
    strokeStyled(ctx, snappedRoundedRect(group, 0.06818, 0.29545, 0.47727, 0.70455, 4), colours.left, 2);
    strokeStyled(ctx, snappedRoundedRect(group, 0.52273, 0.29545, 0.93182, 0.70455, 4), colours.right, 2);
    ctx.saveGState();
    // Destination-out scales what is already there by 1 minus the fill's alpha, so only the alpha
    // of colours.right counts here, not its hue.
    ctx.setBlendMode(gfx::BlendMode::destinationOut);
    fillIn(ctx, snappedRoundedRect(group, 0.15909, 0.15909, 0.84091, 0.84091, 15), colours.right);
    ctx.restoreGState();
    ctx.endTransparencyLayer();
    ctx.restoreGState();
    strokeStyled(ctx, snappedRoundedRect(group, 0.29545, 0.29545, 0.70455, 0.70455, 4), colours.middle, 2);
    fillIn(ctx, snappedRoundedRect(group, 0.36364, 0.36364, 0.63636, 0.63636, 1.5), colours.centre);
}

void paintTimerMark(gfx::Context& ctx, const gfx::Path& dial, const gfx::Color& dialColour,
                    const TimerSeconds& seconds) {
    strokeStyled(ctx, dial, dialColour, 2, gfx::LineJoin::round, gfx::LineCap::round);
    ctx.setShouldSmoothFonts(true);
    gfx::AttributedString(seconds.text, centredTextAttributes(seconds.font, seconds.color, seconds.kern))
        .drawInRect(seconds.rect);
}

void paintLivePhotoRings(gfx::Context& ctx, const gfx::Rect& square, const LivePhotoRings& rings) {
    gfx::Path inner = gfx::Path::oval(rings.inner);
    inner.lineWidth = rings.innerLineWidth;
    strokeIn(ctx, inner, rings.ringColour);
    gfx::Path middle = gfx::Path::oval(rings.middle);
    middle.lineWidth = 2;
    strokeIn(ctx, middle, rings.ringColour);

    const double d = rings.dotDiameter, r = rings.dotRadius;
    gfx::Path dots;
    for (int i = 0; i < 36; ++i) {
        const double a = i * 10 * std::numbers::pi / 180;
        // At i = 9 the angle is 90°: the first form gives (0.5 + r, 0.5), the right, and the
        // second (0.5, 0.5 + r), the bottom.
        const double cx = rings.firstDotAtTop ? 0.5 + r * std::sin(a) : 0.5 + r * std::cos(a);
        const double cy = rings.firstDotAtTop ? 0.5 - r * std::cos(a) : 0.5 + r * std::sin(a);
        dots.append(gfx::Path::oval(freeBox(square, cx - d / 2, cy - d / 2, cx + d / 2, cy + d / 2)));
    }
    dots.usesEvenOddFillRule = rings.dotsEvenOdd;
    fillIn(ctx, dots, rings.dotColour);
}

}  // namespace artwork
