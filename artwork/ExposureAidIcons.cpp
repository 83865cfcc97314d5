#include "artwork/ExposureAidIcons.h"

#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"

#include <optional>

namespace exposure_aid_icons {

using artwork::OutlineRow;
using Step = artwork::OutlineStep;

constexpr double kScale = 0.86;

// Histogram, blue-green band (fractions of the frame): its upper edge rises over a left hump
// (top 0.357, 0.25), falls to the valley (0.5, 0.575) and rises over a lower right hump (top
// 0.643, 0.3), each half of a hump a bell flank of two curves with level tangents at its ends;
// a round cap leads down to the lower edge, the upper edge 0.05 lower and traced back, and a
// second cap closes it. Its tight box spans x 0.175 to 0.825 and y 0.25 to 0.625.
constexpr OutlineRow kHistogramBand[] = {
    {Step::move, 0.201, 0.575},
    {Step::curve, 0.2946, 0.39625, 0.2478, 0.575, 0.27588, 0.48205},
    {Step::curve, 0.357, 0.25, 0.3102, 0.32475, 0.3258, 0.25},
    {Step::curve, 0.4142, 0.39625, 0.3856, 0.25, 0.3999, 0.32475},
    {Step::curve, 0.5, 0.575, 0.43136, 0.48205, 0.4571, 0.575},
    {Step::curve, 0.5858, 0.42375, 0.5429, 0.575, 0.56864, 0.49635},
    {Step::curve, 0.643, 0.3, 0.6001, 0.36325, 0.6144, 0.3},
    {Step::curve, 0.7054, 0.42375, 0.6742, 0.3, 0.6898, 0.36325},
    {Step::curve, 0.799, 0.575, 0.72412, 0.49635, 0.7522, 0.575},
    {Step::curve, 0.799, 0.625, 0.83367, 0.575, 0.83367, 0.625},
    {Step::curve, 0.7054, 0.47375, 0.7522, 0.625, 0.72412, 0.54635},
    {Step::curve, 0.643, 0.35, 0.6898, 0.41325, 0.6742, 0.35},
    {Step::curve, 0.5858, 0.47375, 0.6144, 0.35, 0.6001, 0.41325},
    {Step::curve, 0.5, 0.625, 0.56864, 0.54635, 0.5429, 0.625},
    {Step::curve, 0.4142, 0.44625, 0.4571, 0.625, 0.43136, 0.53205},
    {Step::curve, 0.357, 0.3, 0.3999, 0.37475, 0.3856, 0.3},
    {Step::curve, 0.2946, 0.44625, 0.3258, 0.3, 0.3102, 0.37475},
    {Step::curve, 0.201, 0.625, 0.27588, 0.53205, 0.2478, 0.625},
    {Step::curve, 0.201, 0.575, 0.16633, 0.625, 0.16633, 0.575},
    {Step::close},
};

// Histogram, red peak: a narrow bell band symmetric about x = 0.5, traced from its apex
// (0.5, 0.2) down the right outer flank through (0.60253, 0.405) to the foot, round caps down to
// the inner edge (0.05 lower, inner apex (0.5, 0.25)), and back up the left outer flank. The
// caps meet the flanks at joints of no length.
constexpr OutlineRow kHistogramPeak[] = {
    {Step::move, 0.5, 0.2},
    {Step::curve, 0.56318, 0.27578, 0.52471, 0.2, 0.54593, 0.23344},
    {Step::curve, 0.60253, 0.405, 0.58043, 0.31813, 0.59371, 0.36938},
    {Step::curve, 0.62091, 0.48074, 0.60841, 0.42875, 0.61427, 0.45556},
    {Step::curve, 0.64397, 0.54676, 0.62756, 0.50593, 0.63497, 0.52949},
    {Step::curve, 0.67647, 0.575, 0.65296, 0.56403, 0.66353, 0.575},
    {Step::line, 0.67647, 0.575},
    {Step::curve, 0.67647, 0.625, 0.70784, 0.575, 0.70784, 0.625},
    {Step::line, 0.67647, 0.625},
    {Step::curve, 0.63156, 0.56672, 0.65706, 0.625, 0.64298, 0.60031},
    {Step::curve, 0.60253, 0.455, 0.62013, 0.53313, 0.61135, 0.49063},
    {Step::curve, 0.56318, 0.32578, 0.59371, 0.41938, 0.58043, 0.36813},
    {Step::curve, 0.5, 0.25, 0.54593, 0.28344, 0.52471, 0.25},
    {Step::curve, 0.43682, 0.32578, 0.47529, 0.25, 0.45407, 0.28344},
    {Step::curve, 0.39747, 0.455, 0.41957, 0.36813, 0.40629, 0.41938},
    {Step::curve, 0.36844, 0.56672, 0.38865, 0.49063, 0.37987, 0.53313},
    {Step::curve, 0.32353, 0.625, 0.35702, 0.60031, 0.34294, 0.625},
    {Step::line, 0.32353, 0.625},
    {Step::curve, 0.32353, 0.575, 0.29216, 0.625, 0.29216, 0.575},
    {Step::line, 0.32353, 0.575},
    {Step::curve, 0.35603, 0.54676, 0.33647, 0.575, 0.34704, 0.56403},
    {Step::curve, 0.37909, 0.48074, 0.36503, 0.52949, 0.37244, 0.50593},
    {Step::curve, 0.39747, 0.405, 0.38573, 0.45556, 0.39159, 0.42875},
    {Step::curve, 0.43682, 0.27578, 0.40629, 0.36938, 0.41957, 0.31813},
    {Step::curve, 0.5, 0.2, 0.45407, 0.23344, 0.47529, 0.2},
    {Step::close},
};

// Clipping tiles (fractions of the group rectangle): a rhombus with one curve at each corner,
// its left and right corners on the group's sides. The lower tile's bottom corner touches the
// group's bottom edge; the upper tile is the lower one moved up, its top corner on the top edge.
constexpr OutlineRow kLowerTile[] = {
    {Step::move, 0.94884, 0.76034},
    {Step::line, 0.6225, 0.96781},
    {Step::curve, 0.3775, 0.96781, 0.54838, 1.01073, 0.45162, 1.01073},
    {Step::line, 0.05116, 0.76034},
    {Step::curve, 0.05116, 0.60333, -0.01705, 0.71704, -0.01705, 0.64738},
    {Step::line, 0.3775, 0.39585},
    {Step::curve, 0.6225, 0.39585, 0.45162, 0.35293, 0.54838, 0.35293},
    {Step::line, 0.94884, 0.60333},
    {Step::curve, 0.94884, 0.76034, 1.01705, 0.64663, 1.01705, 0.71704},
    {Step::close},
};
constexpr OutlineRow kUpperTile[] = {
    {Step::move, 0.94884, 0.39667},
    {Step::line, 0.6225, 0.60415},
    {Step::curve, 0.3775, 0.60415, 0.54838, 0.64707, 0.45162, 0.64707},
    {Step::line, 0.05116, 0.39667},
    {Step::curve, 0.05116, 0.23966, -0.01705, 0.35337, -0.01705, 0.28372},
    {Step::line, 0.3775, 0.03219},
    {Step::curve, 0.6225, 0.03219, 0.45162, -0.01073, 0.54838, -0.01073},
    {Step::line, 0.94884, 0.23966},
    {Step::curve, 0.94884, 0.39667, 1.01705, 0.28296, 1.01705, 0.35337},
    {Step::close},
};

void paintHistogram(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& line,
                    const gfx::Color& red, const gfx::Color& green, const gfx::Color& blue,
                    double ty) {
    artwork::translateThenScale(ctx, 0.07 * frame.width(), ty, kScale);
    const gfx::Gradient gradient({blue, green}, {0.25, 1.0});

    artwork::fillIn(ctx, gfx::Path::roundedRect(artwork::snappedBox(frame, 0.2, 0.7, 0.8, 0.75), 1),
                    line);

    // The band's gradient runs across the middle twelve twenty-sixths of its box, and goes on
    // in its end colours past both ends.
    const gfx::Path band = artwork::outlinePath(frame, kHistogramBand);
    const gfx::Rect box = band.bounds();
    const double reach = box.width() * 12 / 26;
    ctx.saveGState();
    ctx.clipToPath(band);
    ctx.drawLinearGradient(gradient, {box.midX() - reach, box.midY()},
                           {box.midX() + reach, box.midY()},
                           gfx::drawsBeforeStartLocation | gfx::drawsAfterEndLocation);
    ctx.restoreGState();

    artwork::fillIn(ctx, artwork::outlinePath(frame, kHistogramPeak), red);
}

// The strip paints the baseline in "GreyBright", the preview set in white.
void drawHistogram(const gfx::Rect& frame, bool strip) {
    const auto canvas = artwork::IconCanvas::forIconSet(strip);
    if (!canvas) return;
    const auto red = artwork::assetColor("Red");
    const auto green = artwork::assetColor("Green");
    const auto blue = artwork::assetColor("Blue");
    if (!red || !green || !blue) return;
    const double ty = 0.07 * (strip ? frame.height() : frame.width());
    paintHistogram(*canvas->ctx, frame, canvas->color, *red, *green, *blue, ty);
}

void drawHighlightShadow(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::withAssetColor("Red");
    if (!canvas) return;
    const auto blue = artwork::assetColor("Blue");
    if (!blue) return;
    gfx::Context& ctx = *canvas->ctx;
    const gfx::Color& red = canvas->color;
    const gfx::Color redShadow = artwork::shadowTone(red, 0.6);
    const gfx::Color blueShadow = artwork::shadowTone(*blue, 0.6);

    const gfx::Rect group = artwork::snappedBox(frame, 0.225, 0.225, 0.775, 0.77496);
    artwork::translateThenScale(ctx, 0.07 * frame.width(), 0.07 * frame.width(), kScale);

    artwork::fillThenStroke(ctx, artwork::outlinePath(group, kLowerTile), blueShadow, 2, *blue);
    artwork::fillThenStroke(ctx, artwork::outlinePath(group, kUpperTile), redShadow, 2, red);
}

}  // namespace exposure_aid_icons

void drawControlStripHistogramIcon(const gfx::Rect& frame) { exposure_aid_icons::drawHistogram(frame, true); }

void drawPreviewButtonHistogramIcon(const gfx::Rect& frame) { exposure_aid_icons::drawHistogram(frame, false); }

void drawControlStripHighlightShadowIcon(const gfx::Rect& frame) { exposure_aid_icons::drawHighlightShadow(frame); }

void drawPreviewButtonHighlightShadowIcon(const gfx::Rect& frame) { exposure_aid_icons::drawHighlightShadow(frame); }

namespace artwork {

std::vector<IconEntry> exposureAidIcons() {
    const gfx::Size box{40, 40};
    return {
        {"drawControlStripHistogramIcon", box, drawControlStripHistogramIcon},
        {"drawPreviewButtonHistogramIcon", box, drawPreviewButtonHistogramIcon},
        {"drawControlStripHighlightShadowIcon", box, drawControlStripHighlightShadowIcon},
        {"drawPreviewButtonHighlightShadowIcon", box, drawPreviewButtonHighlightShadowIcon},
    };
}

}  // namespace artwork
