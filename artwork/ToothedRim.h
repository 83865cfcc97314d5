#pragma once
// The toothed rim of the gear wheels: 20 teeth at 18° steps, the first pointing straight up, as
// the outline of a rectangle's fractions (a circle of radius 0.5 in a square). Each tooth has two
// tip corners at radius 0.493, 1.79° either side of its axis, joined by a rounded tip that bulges
// out to the rectangle's edge; two flanks run in to root corners at radius 0.396, 5.37° either
// side of the axis; a shallow arc joins the root corners of neighbouring teeth, dipping to about
// 0.386. Four cubic curves a tooth (tip, flank, root arc, flank), 80 in all, counter-clockwise on
// screen from the right-hand tip corner of the upright tooth.

#include "artwork/OutlineTable.h"

#include <vector>

namespace artwork {

// The rim's outline: a move, 80 curves and a close.
const std::vector<OutlineRow>& toothedRimOutline();

// A circle of that radius about the centre, clockwise on screen from its top: a move, four
// quarter arcs and a close.
std::vector<OutlineRow> centredCircleOutline(double radius);

}  // namespace artwork
