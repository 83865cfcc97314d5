#pragma once
// Pictures that several settings icon families draw alike, each in a box the routine computes
// from its frame, with every point a fraction of that box and every stroke 1 point wide:
//  - the lens aperture: a ring round a disc with a six-sided pinwheel opening, whose sides run on
//    past its corners as narrow slits that all turn the same way round the centre;
//  - the thermometer: a tube with a round top over a round bulb, a column rising from a filled
//    ball, and one scale mark at the right of the tube;
//  - the focus square: a rounded square with a small rounded square filled in its middle.

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"

namespace artwork {

// The ring (the box's oval) stroked in ring, then the disc with its opening filled in fill under
// the even-odd rule, so the opening stays unpainted whichever way it runs.
void paintAperture(gfx::Context& ctx, const gfx::Rect& box, const gfx::Color& ring,
                   const gfx::Color& fill);

// The outline stroked in outline with round joins, then the column stroked, the ball and the
// scale mark filled, in grey.
void paintThermometer(gfx::Context& ctx, const gfx::Rect& box, const gfx::Color& outline,
                      const gfx::Color& grey);

// The square (corner radius 4) stroked in line, then the centre (corner radius 1) filled in
// centre and, when outlineCentre, stroked in it too.
void paintFocusSquare(gfx::Context& ctx, const gfx::Rect& box, const gfx::Color& line,
                      const gfx::Color& centre, bool outlineCentre);

}  // namespace artwork
