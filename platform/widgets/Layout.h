#pragma once
// The small value types of the declarative views' layout: proposed sizes, alignments, unit points,
// edges and content modes.
//
// Layout runs as a conversation: a parent proposes a size to a child (either dimension may be
// left open, meaning "your ideal size", or be infinite), the child chooses its own size, and the
// parent places the child in its own frame. Coordinates are in points, origin at the top left,
// y growing downwards.
#include "platform/gfx/Geometry.h"

#include <limits>
#include <optional>

namespace widgets {

inline constexpr double infinity = std::numeric_limits<double>::infinity();

// A size proposed to a child. An empty dimension asks for the child's ideal size in it.
struct ProposedSize {
    std::optional<double> width;
    std::optional<double> height;

    ProposedSize() = default;
    ProposedSize(std::optional<double> w, std::optional<double> h) : width(w), height(h) {}
    ProposedSize(gfx::Size size) : width(size.width), height(size.height) {}  // NOLINT: implicit
    static ProposedSize unspecified() { return {}; }
    // The proposal with empty dimensions replaced by `fallback`'s.
    gfx::Size replacingUnspecified(gfx::Size fallback) const {
        return {width.value_or(fallback.width), height.value_or(fallback.height)};
    }
    friend bool operator==(const ProposedSize&, const ProposedSize&) = default;
};

enum class HorizontalAlignment { leading, center, trailing };
enum class VerticalAlignment { top, center, bottom, firstTextBaseline, lastTextBaseline };

struct Alignment {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;

    static const Alignment center, leading, trailing, top, bottom, topLeading, topTrailing,
        bottomLeading, bottomTrailing;
    friend bool operator==(const Alignment&, const Alignment&) = default;
};
inline const Alignment Alignment::center{HorizontalAlignment::center, VerticalAlignment::center};
inline const Alignment Alignment::leading{HorizontalAlignment::leading, VerticalAlignment::center};
inline const Alignment Alignment::trailing{HorizontalAlignment::trailing, VerticalAlignment::center};
inline const Alignment Alignment::top{HorizontalAlignment::center, VerticalAlignment::top};
inline const Alignment Alignment::bottom{HorizontalAlignment::center, VerticalAlignment::bottom};
inline const Alignment Alignment::topLeading{HorizontalAlignment::leading, VerticalAlignment::top};
inline const Alignment Alignment::topTrailing{HorizontalAlignment::trailing, VerticalAlignment::top};
inline const Alignment Alignment::bottomLeading{HorizontalAlignment::leading, VerticalAlignment::bottom};
inline const Alignment Alignment::bottomTrailing{HorizontalAlignment::trailing, VerticalAlignment::bottom};

// A point relative to a rectangle: (0, 0) its top-left corner, (1, 1) its bottom-right corner.
struct UnitPoint {
    double x = 0;
    double y = 0;

    static const UnitPoint zero, center, leading, trailing, top, bottom, topLeading, topTrailing,
        bottomLeading, bottomTrailing;
    gfx::Point in(const gfx::Rect& r) const { return {r.minX() + x * r.width(), r.minY() + y * r.height()}; }
    friend bool operator==(const UnitPoint&, const UnitPoint&) = default;
};
inline const UnitPoint UnitPoint::zero{0, 0};
inline const UnitPoint UnitPoint::center{0.5, 0.5};
inline const UnitPoint UnitPoint::leading{0, 0.5};
inline const UnitPoint UnitPoint::trailing{1, 0.5};
inline const UnitPoint UnitPoint::top{0.5, 0};
inline const UnitPoint UnitPoint::bottom{0.5, 1};
inline const UnitPoint UnitPoint::topLeading{0, 0};
inline const UnitPoint UnitPoint::topTrailing{1, 0};
inline const UnitPoint UnitPoint::bottomLeading{0, 1};
inline const UnitPoint UnitPoint::bottomTrailing{1, 1};

// Edges as bits, for padding.
enum Edge : unsigned {
    edgeTop = 1u << 0,
    edgeLeading = 1u << 1,
    edgeBottom = 1u << 2,
    edgeTrailing = 1u << 3,
    edgesHorizontal = edgeLeading | edgeTrailing,
    edgesVertical = edgeTop | edgeBottom,
    edgesAll = 0xFu,
};

// Insets by edge, leading and trailing (left and right in this left-to-right system).
struct EdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

enum class ContentMode { fit, fill };
enum class TextAlignment { leading, center, trailing };
enum class TruncationMode { head, middle, tail };

// Where an object of `size` goes inside `container` under `alignment`.
gfx::Point alignedOrigin(gfx::Size size, const gfx::Rect& container, Alignment alignment);

}  // namespace widgets
