#pragma once
// Outline rows of the shapes that many icons repeat, built into a table (see
// artwork/OutlineTable.h) in the table's own units: fractions of a rectangle or design units.
//
// - Continuous corner: a corner rounded by three cubic curves whose curvature grows smoothly
//   from the straight edges: the one shape of gfx::Path::continuousCorner, which the layers'
//   continuous corners draw too.
// - Out-and-back line: a closed polyline that runs out through its points and back through the
//   same points to its start; stroked with round joins its turning points show as round ends.
// - Arcs of circles and ellipses as cubic curves of at most a quarter turn each.
// - Bracket band: one half of a rounded picture frame, a band shaped like an opening square
//   bracket with continuous corners.

#include "artwork/OutlineTable.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"

#include <initializer_list>
#include <vector>

namespace artwork {

using OutlineRows = std::vector<OutlineRow>;

// Adds the three curves of a continuous corner from a, where the straight edge before it ends,
// to b, where the next straight edge starts. firstAlongX: the edge that arrives at a runs along
// x (so the one that leaves b runs along y); otherwise the other way round.
void addContinuousCorner(OutlineRows& rows, gfx::Point a, gfx::Point b, bool firstAlongX);

// A move to the first point and lines through the others.
void addPolyline(OutlineRows& rows, std::initializer_list<gfx::Point> points);
// The same, closed.
void addClosedPolyline(OutlineRows& rows, std::initializer_list<gfx::Point> points);
// Out through the points and back to the first, closed.
void addOutAndBack(OutlineRows& rows, std::initializer_list<gfx::Point> points);

// The closed polyline and the out-and-back line through the points as paths, drawn against r.
gfx::Path closedPolylinePath(const gfx::Rect& r, std::initializer_list<gfx::Point> points);
gfx::Path outAndBackPath(const gfx::Rect& r, std::initializer_list<gfx::Point> points);

// An arc of the ellipse about c with radii rx and ry, from startDegrees to endDegrees. Angles are
// measured from the positive x axis towards the positive y axis (clockwise on screen); the arc
// runs clockwise when end > start. With moveFirst it starts with a move to its start point,
// otherwise it goes on from the current point.
void addArc(OutlineRows& rows, gfx::Point c, double rx, double ry, double startDegrees,
            double endDegrees, bool moveFirst);

// A closed loop through four on-curve points, each quarter a cubic curve whose tangents at its
// ends are level or upright (handles 0.5523 of the quarter's extent): a circle or ellipse given
// by its bottom, side, top and other side, for example.
void addQuarterLoop(OutlineRows& rows, gfx::Point p0, gfx::Point p1, gfx::Point p2, gfx::Point p3);

// One half of a picture frame, open to the right: the band between its outer edges (the
// upright at outerX, the arms at outerTop and outerBottom) and its inner edges, both arms cut
// square at armEnd. The straight parts of both edges end at cornerX along the arms and at
// cornerTop and cornerBottom along the upright, with continuous corners between them.
struct BracketBand {
    double outerX, outerTop, outerBottom;
    double innerX, innerTop, innerBottom;
    double armEnd;
    double cornerX, cornerTop, cornerBottom;
};
void addBracketBand(OutlineRows& rows, const BracketBand& band);

// The rows turned half a turn about (cx, cy): every point (x, y) becomes (2cx − x, 2cy − y).
OutlineRows turnedHalf(const OutlineRows& rows, double cx, double cy);

}  // namespace artwork
