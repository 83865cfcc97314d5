/*
 * Paints a map in layers, each over the last: water and land areas, borders, rivers, shorelines,
 * then towns. One MapProjection, built from the region and size, gives both the box to query and
 * the place of each point, so the data read and the picture agree. Lines are gathered by kind and
 * level into a single path and then stroked, solid or dashed. The order of the calls in draw()
 * decides what covers what.
 */
#include "platform/maps/MapRenderer.h"

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Path.h"
#include "platform/location/Geocoder.h"
#include "platform/maps/MapProjection.h"
#include "platform/maps/MapStyle.h"
#include "platform/maps/ShoreAreas.h"

#include <algorithm>

namespace maps {

namespace map_renderer {

// The lines of one kind and level range, as one path.
gfx::Path linesOf(const std::vector<Feature>& features, const MapProjection& projection, FeatureKind kind, int minLevel,
                  int maxLevel) {
    gfx::Path path;
    for (const Feature& feature : features) {
        if (feature.kind != kind || feature.level < minLevel || feature.level > maxLevel) continue;
        // Each feature starts its own subpath, so no line joins two separate pieces. front()
        // requires that a feature has at least one point.
        path.moveTo(projection.point(feature.points.front()));
        for (std::size_t i = 1; i < feature.points.size(); ++i) path.lineTo(projection.point(feature.points[i]));
    }
    return path;
}

// The path is taken by value because width, caps and joins are set on the path itself.
void stroke(gfx::Context& context, gfx::Path path, const gfx::Color& color, double width) {
    if (path.isEmpty()) return;
    path.lineWidth = width;
    path.lineCapStyle = gfx::LineCap::round;
    path.lineJoinStyle = gfx::LineJoin::round;
    context.setStrokeColor(color);
    context.strokePath(path);
}

void strokeDashed(gfx::Context& context, const gfx::Path& path, const gfx::Color& color, double width, double on,
                  double off) {
    // Dashes drawn as short pieces along each polyline: the context has no dash pattern of its own.
    gfx::Path dashes;
    gfx::Point previous{};
    // The distance covered since the start of the polyline. It carries over from segment to
    // segment so that the pattern runs on around corners, and only a moveTo resets it.
    double phase = 0;
    for (const auto& element : path.elements()) {
        // Only the end point of an element counts, so a curve would be dashed along its chord;
        // linesOf() produces straight lines only.
        const gfx::Point p = element.endPoint();
        if (element.type == gfx::PathElementType::moveTo) {
            previous = p;
            phase = 0;
            continue;
        }
        const double dx = p.x - previous.x, dy = p.y - previous.y;
        const double length = std::hypot(dx, dy);
        double at = 0;
        // A segment of no length never enters the loop, which keeps the divisions by length below
        // away from zero.
        while (at < length) {
            const double period = on + off;
            const double inPeriod = std::fmod(phase, period);
            // Advances to the end of the current dash or gap, or of the segment if that is nearer.
            // With 4 on and 3 off, a 10-point segment gives a dash from 0 to 4, a gap to 7 and a
            // dash to 10; the phase is then 10, or 3 within the period, so the next segment opens
            // with the last 1 point of that dash.
            const double step = std::min(length - at, inPeriod < on ? on - inPeriod : period - inPeriod);
            if (inPeriod < on && length > 0) {
                dashes.moveTo({previous.x + dx * at / length, previous.y + dy * at / length});
                dashes.lineTo({previous.x + dx * (at + step) / length, previous.y + dy * (at + step) / length});
            }
            at += step;
            phase += step;
        }
        previous = p;
    }
    if (dashes.isEmpty()) return;
    dashes.lineWidth = width;
    // Butt caps keep the gaps at their length: round ones would add half the width at each end,
    // turning a 1.2-point wide dash of 4 into 5.2 and its gap of 3 into 1.8.
    dashes.lineCapStyle = gfx::LineCap::butt;
    context.setStrokeColor(color);
    context.strokePath(dashes);
}

// Seas, lakes and the land between them. The sea is what no land covers, so the picture starts
// as water and the areas of each level are painted over it in turn: land, lakes, islands in
// lakes, ponds. Each level is one path, so that bins meet without seams. Without data (or for a
// region too large to read) the picture is land.
void fillLandAndWater(gfx::Context& context, const GeographyData& data, const MapProjection& projection, gfx::Size size,
                      const MapStyle& style) {
    const gfx::Rect all{0, 0, size.width, size.height};
    const auto bins = data.shoreBins(projection.south(), projection.west(), projection.north(), projection.east());
    if (bins.empty()) {
        context.setFillColor(style.land);
        context.fillRect(all);
        return;
    }
    context.setFillColor(style.waterFill);
    context.fillRect(all);
    // Indexed directly by level, hence the extra slot: 0 is the sea, which the background already
    // shows and the painting loop skips. An area's level must lie between 0 and maxLevel.
    std::vector<gfx::Path> levels(ShoreAreas::maxLevel + 1);
    for (const ShoreBin& bin : bins) {
        for (const ShoreArea& area : ShoreAreas::assemble(bin)) {
            gfx::Path& path = levels[static_cast<std::size_t>(area.level)];
            path.moveTo(projection.point(area.ring.front()));
            for (std::size_t i = 1; i < area.ring.size(); ++i) path.lineTo(projection.point(area.ring[i]));
            path.closePath();
        }
    }
    // The order must rise, or the land of level 1 could cover the lakes of level 2. Odd levels are
    // land and even ones water, so an island in a lake (3) gets the land colour again.
    for (int level = 1; level <= ShoreAreas::maxLevel; ++level) {
        const gfx::Path& path = levels[static_cast<std::size_t>(level)];
        if (path.isEmpty()) continue;
        context.setFillColor(level % 2 == 1 ? style.land : style.waterFill);
        context.fillPath(path);
    }
}

}  // namespace map_renderer

void MapRenderer::draw(const GeographyData& data, const CoordinateRegion& region, gfx::Size size, MapAppearance appearance) {
    auto context = gfx::currentContext();
    // Without a current context nothing is drawn, and the caller is not told.
    if (!context) return;
    const MapStyle style = MapStyle::forAppearance(appearance);
    const MapProjection projection(region, size);

    context->saveGState();
    // Bins are read whole, so their lines and areas can reach beyond the picture, as can a town's
    // name near the edge. The clip cuts them off and lasts until restoreGState() at the end.
    context->clipToRect({0, 0, size.width, size.height});
    map_renderer::fillLandAndWater(*context, data, projection, size, style);

    const auto features = data.features(projection.south(), projection.west(), projection.north(), projection.east());
    // Internal borders go first so that national ones lie over them where they coincide. Maritime
    // borders (level 3) are not asked for and stay off the map.
    map_renderer::strokeDashed(*context, map_renderer::linesOf(features, projection, FeatureKind::border, 2, 2),
                               style.border,
                 style.regionalBorderWidth, 2, 2);
    map_renderer::strokeDashed(*context, map_renderer::linesOf(features, projection, FeatureKind::border, 1, 1),
                               style.border,
                 style.nationalBorderWidth, 4, 3);
    // The thin rivers, levels 5 and up, come before the wide ones of levels 1 to 4, which
    // therefore stay on top where they meet.
    map_renderer::stroke(*context, map_renderer::linesOf(features, projection, FeatureKind::river, 5, 99), style.water,
                         style.riverWidth);
    map_renderer::stroke(*context, map_renderer::linesOf(features, projection, FeatureKind::river, 1, 4), style.water,
                         style.majorRiverWidth);
    map_renderer::stroke(*context, map_renderer::linesOf(features, projection, FeatureKind::shoreline, 2, 99),
                         style.water, style.lakeShoreWidth);
    map_renderer::stroke(*context, map_renderer::linesOf(features, projection, FeatureKind::shoreline, 1, 1),
                         style.water, style.seaShoreWidth);

    // Towns, each with a halo so the lines beneath do not cross its name.
    const auto towns = location::Geocoder::placesWithin({projection.south(), std::max(-180.0, projection.west())},
                                                       {projection.north(), std::min(180.0, projection.east())});
    for (const auto& town : towns) {
        // Both are optional and dereferenced below, so a place lacking either is skipped.
        if (!town.location || !town.locality) continue;
        const gfx::Point at = projection.point(town.location->coordinate());
        const double d = style.townDotDiameter;
        context->setFillColor(style.townDot);
        context->fillPath(gfx::Path::oval({at.x - d / 2, at.y - d / 2, d, d}));
        gfx::TextAttributes attributes;
        attributes.font = gfx::Font::systemFont(style.townFontSize, gfx::FontWeight::semibold);
        attributes.foregroundColor = style.land;
        attributes.strokeWidth = 30;
        attributes.strokeColor = style.land;
        // The name starts one dot diameter right of the dot's centre. At 11 points its box reaches
        // from 7.7 above that centre to 9.9 below.
        const gfx::Rect box{at.x + d, at.y - style.townFontSize * 0.7, 200, style.townFontSize * 1.6};
        context->drawText(gfx::AttributedString(*town.locality, attributes), box);
        // The halo is already down; the second pass drops the stroke and draws the letters in the
        // same box, so they land exactly over it.
        attributes.strokeWidth.reset();
        attributes.strokeColor.reset();
        attributes.foregroundColor = style.townText;
        context->drawText(gfx::AttributedString(*town.locality, attributes), box);
    }
    context->restoreGState();
}

}  // namespace maps
