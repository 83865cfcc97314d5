#pragma once
// Probes of what an icon routine records: the recording itself, its painting operations, and
// expectations on rectangles, points, colours and whole drawings.

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/RecordingContext.h"

#include <functional>
#include <memory>
#include <vector>

namespace icon_test {

using Op = gfx::RecordingContext::Op;
using Operation = gfx::RecordingContext::Operation;
using FrameRoutine = std::function<void(const gfx::Rect& frame)>;

// Runs draw, or routine(frame), with a fresh recording context as the thread's current context.
std::shared_ptr<gfx::RecordingContext> record(const std::function<void()>& draw);
std::shared_ptr<gfx::RecordingContext> record(const FrameRoutine& routine, const gfx::Rect& frame);

// The painting operations of a recording in order: fills, strokes and gradients.
std::vector<Operation> paints(const gfx::RecordingContext& rec);

// The kinds of a recording's operations in order.
std::vector<Op> kinds(const gfx::RecordingContext& rec);

// Expects a rectangle within tolerance on every one of its numbers: by origin and size, or by
// its four edges.
void expectRectNear(const gfx::Rect& actual, const gfx::Rect& expected, double tolerance = 1e-9);
void expectEdgesNear(const gfx::Rect& actual, const gfx::Rect& expected, double tolerance = 1e-9);
void expectPointNear(gfx::Point actual, gfx::Point expected, double tolerance = 1e-9);
void expectColor(const gfx::Color& actual, double r, double g, double b, double a);

// The two recordings paint the same: operation for operation the same kinds, device paths,
// transforms, colours, line widths and depths.
void expectSameDrawing(const gfx::RecordingContext& actual, const gfx::RecordingContext& expected);

// The corner radius of a rounded rectangle's path: its first point lies that far right of its
// left edge.
double cornerRadius(const gfx::Path& path);

// The subpaths of a path, each as a path of its own.
std::vector<gfx::Path> subpaths(const gfx::Path& path);

// Every point a path names, in order: end points and control points alike.
std::vector<gfx::Point> pathPoints(const gfx::Path& path);

// Expects the points, within tolerance, among the path's points in the order given (others may
// lie between them).
void expectPointsInOrder(const gfx::Path& path, const std::vector<gfx::Point>& points, double tolerance = 1e-3);

// Expects the curve from `from` to be a quarter of an axis-aligned ellipse: each control point lies
// on the tangent at its end point, `k` of the half-axis along it from that end point.
void expectQuarterArc(gfx::Point from, const gfx::PathElement& curve, double k = 0.5523, double tolerance = 1e-3);

}  // namespace icon_test
