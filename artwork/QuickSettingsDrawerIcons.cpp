/*
 * Draws the cog wheel, cross and question mark of the drawer buttons, each in white. A public
 * routine forwards to one of three painters, which first gets the context with the drawer
 * transform applied and then passes a box worked out from the frame to a shared shape helper. The
 * boxes are computed in the frame's own coordinates, before the transform acts on them. Nothing is
 * restored afterwards, so two icons drawn in a row on one context need a save and restore between
 * them, or the second is scaled by 0.9 · 0.9 = 0.81.
 */
#include "artwork/QuickSettingsDrawerIcons.h"

#include "artwork/EdgeBox.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "artwork/PanelButtonShapes.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <array>
#include <memory>

namespace quick_settings_drawer_icons {

using gfx::Color;
using gfx::Context;
using gfx::Rect;

using artwork::OutlineRow;
using Step = artwork::OutlineStep;

// Every drawer icon draws in white after scaling by 0.9 and then moving by 0.05 of the frame's
// width on both axes. The context, or null when there is none (and nothing is drawn).
std::shared_ptr<Context> beginDrawerIcon(const Rect& frame) {
    // The transform is applied only to a context that exists, and the same pointer goes back to
    // the painter, whose null test then covers the whole drawing. For a 40-wide frame the shift is
    // 2 on both axes.
    auto ctx = artwork::iconContext();
    if (ctx) artwork::scaleThenTranslate(*ctx, 0.9, 0.05 * frame.width(), 0.05 * frame.width());
    return ctx;
}

// --- Cog wheel --------------------------------------------------------------------------------

// The hole inside the rim: a circle of radius 0.34615, clockwise from its top.
constexpr auto kRimHole = std::to_array<OutlineRow>({
    {Step::move, 0.5, 0.15385},
    {Step::curve, 0.84615, 0.5, 0.69105, 0.15385, 0.84615, 0.30895},
    {Step::curve, 0.5, 0.84615, 0.84615, 0.69105, 0.69105, 0.84615},
    {Step::curve, 0.15385, 0.5, 0.30895, 0.84615, 0.15385, 0.69105},
    {Step::curve, 0.5, 0.15385, 0.15385, 0.30895, 0.30895, 0.15385},
    {Step::close},
});

// In a 40 x 40 frame at the origin the box runs from 7 to 33, so it is 26 wide. Against that box
// the hole's radius is 0.34615 · 26 = 9, which leaves a margin of 4 to the box's edge. Each curve
// row gives its end point first and then the two control points.
void drawCogWheel(const Rect& frame, double lineWidth) {
    if (const auto ctx = beginDrawerIcon(frame))
        artwork::paintCogWheel(*ctx, artwork::snappedBox(frame, 0.175, 0.175, 0.825, 0.825), kRimHole, lineWidth,
                               Color::white());
}

// --- Cross ------------------------------------------------------------------------------------

void drawDrawerCross(const Rect& frame, double lineWidth) {
    // Uses the shared strokeCross, so that a change to the cross's shape reaches the other users
    // of that function too.
    if (const auto ctx = beginDrawerIcon(frame))
        artwork::strokeCross(*ctx, frame, lineWidth, Color::white());
}

// --- Question mark ----------------------------------------------------------------------------

// The group: half-point left, right and top edges, a snapped bottom edge.
constexpr artwork::EdgeBox kQuestionMarkGroup{0.4125,
                                              0.2875,
                                              0.6125,
                                              0.725,
                                              artwork::EdgeKind::halfPoint,
                                              artwork::EdgeKind::halfPoint,
                                              artwork::EdgeKind::halfPoint,
                                              artwork::EdgeKind::snapped};

// In a 40 x 40 frame at the origin the fractions give left 16.5, top 11.5, right 24.5 and bottom
// 29. These already lie on the half and whole points that the edge kinds ask for.
void drawQuestionMark(const Rect& frame, double lineWidth) {
    if (const auto ctx = beginDrawerIcon(frame))
        artwork::paintQuestionMark(*ctx, kQuestionMarkGroup.in(frame), lineWidth, Color::white());
}

}  // namespace quick_settings_drawer_icons

namespace artwork {

// Takes the context from its caller and adds no transform of its own; the drawer's scaling must
// stay in beginDrawerIcon, or other callers would get it as well. In a 40 x 40 frame at the origin
// the bars join the corners of the square from 14 to 26.
void strokeCross(gfx::Context& ctx, const gfx::Rect& frame, double lineWidth,
                 const gfx::Color& color) {
    strokeCrossIn(ctx, snappedBox(frame, 0.35, 0.35, 0.65, 0.65), lineWidth, color);
}

// withLineWidth fixes the second argument at 2, so that routines taking a frame and a width fit
// entries that are called with a frame alone.
std::vector<IconEntry> quickSettingsDrawerIcons() {
    const gfx::Size box{40, 40};
    return {
        {"drawControlStripSettingsIcon", box, withLineWidth(drawControlStripSettingsIcon, 2)},
        {"drawPreviewButtonSettingsIcon", box, withLineWidth(drawPreviewButtonSettingsIcon, 2)},
        {"drawControlStripCloseIcon", box, withLineWidth(drawControlStripCloseIcon, 2)},
        {"drawPreviewButtonCloseIcon", box, withLineWidth(drawPreviewButtonCloseIcon, 2)},
        {"drawControlStripQuestionMarkIcon", box,
         withLineWidth(drawControlStripQuestionMarkIcon, 2)},
        {"drawPreviewButtonQuestionMarkIcon", box,
         withLineWidth(drawPreviewButtonQuestionMarkIcon, 2)},
    };
}

}  // namespace artwork

// Strip and preview twins draw the same picture in the same white.
void drawControlStripSettingsIcon(const gfx::Rect& frame,
                                  double lineWidth) { quick_settings_drawer_icons::drawCogWheel(frame, lineWidth); }
void drawPreviewButtonSettingsIcon(const gfx::Rect& frame,
                                   double lineWidth) { quick_settings_drawer_icons::drawCogWheel(frame, lineWidth); }
void drawControlStripCloseIcon(const gfx::Rect& frame,
                               double lineWidth) { quick_settings_drawer_icons::drawDrawerCross(frame, lineWidth); }
void drawPreviewButtonCloseIcon(const gfx::Rect& frame,
                                double lineWidth) { quick_settings_drawer_icons::drawDrawerCross(frame, lineWidth); }
void drawControlStripQuestionMarkIcon(const gfx::Rect& frame,
                                      double lineWidth) { quick_settings_drawer_icons::drawQuestionMark(frame, lineWidth); }
void drawPreviewButtonQuestionMarkIcon(const gfx::Rect& frame,
                                       double lineWidth) { quick_settings_drawer_icons::drawQuestionMark(frame, lineWidth); }
