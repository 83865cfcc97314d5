#include "platform/maps/ShoreAreas.h"

#include <algorithm>
#include <cmath>

namespace maps {

namespace shore_areas {

enum Side : int { south = 0, east = 1, north = 2, west = 3, inside = 4 };

// A point's place on the bin's edge, counter-clockwise from the south-west corner: 0 to 1 along
// the south side, 1 to 2 up the east side, 2 to 3 back along the north, 3 to 4 down the west.
double edgePosition(const ShoreBin& bin, const location::Coordinate2D& p, int side) {
    const double u = std::clamp((p.longitude - bin.west) / bin.size, 0.0, 1.0);
    const double v = std::clamp((p.latitude - bin.south) / bin.size, 0.0, 1.0);
    switch (side) {
        case south: return u;
        case east: return 1 + v;
        case north: return 2 + (1 - u);
        default: return 3 + (1 - v);
    }
}

// The corner at edge position 1 (south-east), 2 (north-east), 3 (north-west) or 0 and 4
// (south-west).
location::Coordinate2D corner(const ShoreBin& bin, int k) {
    switch (k % 4) {
        case 1: return {bin.south, bin.west + bin.size};
        case 2: return {bin.south + bin.size, bin.west + bin.size};
        case 3: return {bin.south + bin.size, bin.west};
        default: return {bin.south, bin.west};
    }
}

struct Piece {
    std::vector<location::Coordinate2D> points;
    double start = 0, end = 0;  // edge positions
};

// Whether the level (or a higher one) covers a corner; levels above 4 mark the Antarctic's
// ice and grounding lines, which are land here.
int cornerLevel(int level) { return level > ShoreAreas::maxLevel ? 1 : level; }

}  // namespace shore_areas

std::vector<ShoreArea> ShoreAreas::assemble(const ShoreBin& bin) {
    std::vector<ShoreArea> areas;
    if (!(bin.size > 0)) return areas;
    for (int level = 1; level <= maxLevel; ++level) {
        std::vector<shore_areas::Piece> crossing;
        for (const Feature& shore : bin.shores) {
            if (shore.kind != FeatureKind::shoreline || shore.level != level || shore.points.size() < 2) continue;
            // Every area is walked with its own level on the left.
            std::vector<location::Coordinate2D> points = shore.points;
            int first = shore.firstSide, last = shore.lastSide;
            if (level % 2 == 0) {
                std::reverse(points.begin(), points.end());
                std::swap(first, last);
            }
            if (first == shore_areas::inside && last == shore_areas::inside) {
                if (points.size() >= 3) areas.push_back({level, std::move(points)});
                continue;
            }
            if (first == shore_areas::inside || last == shore_areas::inside) continue;  // half a ring: damaged
            shore_areas::Piece piece;
            piece.start = shore_areas::edgePosition(bin, points.front(), first);
            piece.end = shore_areas::edgePosition(bin, points.back(), last);
            piece.points = std::move(points);
            crossing.push_back(std::move(piece));
        }
        if (crossing.empty()) {
            int covered = 0;
            for (int c : bin.cornerLevels) covered += shore_areas::cornerLevel(c) >= level ? 1 : 0;
            if (covered >= 2) {
                areas.push_back({level, {shore_areas::corner(bin, 0), shore_areas::corner(bin, 1),
                                         shore_areas::corner(bin, 2), shore_areas::corner(bin, 3)}});
            }
            continue;
        }
        std::vector<bool> used(crossing.size(), false);
        for (std::size_t first = 0; first < crossing.size(); ++first) {
            if (used[first]) continue;
            ShoreArea area{level, {}};
            std::size_t current = first;
            bool closed = false;
            for (std::size_t step = 0; step <= crossing.size(); ++step) {
                used[current] = true;
                const shore_areas::Piece& piece = crossing[current];
                area.ring.insert(area.ring.end(), piece.points.begin(), piece.points.end());
                // The next piece to enter, counter-clockwise along the edge from where this one left.
                std::size_t next = crossing.size();
                double nearest = 5;
                for (std::size_t j = 0; j < crossing.size(); ++j) {
                    double distance = std::fmod(crossing[j].start - piece.end + 8, 4);
                    if (j == current && distance == 0) distance = 4;  // a piece does not join itself at once
                    if (distance < nearest) {
                        nearest = distance;
                        next = j;
                    }
                }
                if (next == crossing.size()) break;
                // The corners passed on the way.
                const double from = piece.end, to = piece.end + nearest;
                for (int k = static_cast<int>(std::floor(from)) + 1; k < to; ++k) area.ring.push_back(shore_areas::corner(bin, k));
                if (next == first) {
                    closed = true;
                    break;
                }
                if (used[next]) break;  // joins a ring already made: damaged
                current = next;
            }
            if (closed && area.ring.size() >= 3) areas.push_back(std::move(area));
        }
    }
    return areas;
}

}  // namespace maps
