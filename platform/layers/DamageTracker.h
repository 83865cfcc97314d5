#pragma once
// Follows a layer tree from one render to the next, for a renderer that keeps its last picture
// of the tree (a window on the desktop): which areas changed since then, and the tree drawn
// within one of them alone. A still tree draws nothing; a changing part draws that part.
//
// A layer has changed when its change stamp moved, when it is new to the tree, or while an
// animation on it is in progress. Where its place, size, order, opacity, clipping and shadow are
// as they were, only its own drawing changed: where it drew before and draws now. Otherwise the
// area it changed is where its tree was drawn at the last render and where it is drawn now: its
// drawing bounds (with its shadow) and its sublayers', clipped to its bounds where it masks to
// them, in the root's coordinates. A layer that reads its backdrop changes, with all it reads,
// when anything there changes; a layer drawn whole (a backdrop reader, a shadowed layer whose tree
// changed) is drawn in one area with all it reads wherever an area meets its picture, while an
// area that only reaches what it reads leaves it alone. A shadowed layer whose tree is as it was
// changes only where what lies under it changed: there alone it is drawn again, from its tree as
// far around as its shadow reaches, so that its shadow there is the one a whole render makes. A
// layer whose animations all name a range of frames a second is drawn at the rate they prefer,
// or with no preference at the least they accept. The tree is drawn again whole for a new root,
// size, scale or interface style, and after invalidate().
//
// Main thread only, as the layers are.

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/ImageContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace layers {

class Layer;

class DamageTracker {
public:
    // The areas of the root (its coordinates, in points, each on whole pixels at `scale` and
    // inside the root's bounds) to draw again since the last call; none when nothing changed.
    // Contents waiting to be drawn are drawn first. The caller lays the tree out before.
    std::vector<gfx::Rect> collect(Layer& root, double scale);
    // The tree as it looks now within `area` (an area collect() gave), as a bitmap of the area at
    // `scale`, transparent where nothing is drawn; layers whose trees lie outside it are left out.
    gfx::Bitmap render(Layer& root, const gfx::Rect& area, double scale);
    // The same drawn in place, without a copy: a picture of the whole root at `scale`, kept from
    // one call to the next, whose pixels within `area` are the tree as it looks now (outside it,
    // anything). Valid until the next call. Empty when drawn into the caller's picture (drawIn()).
    const gfx::Bitmap& draw(Layer& root, const gfx::Rect& area, double scale);
    // Has draw() draw into `picture` (a window's own, which it sends to the display part by part)
    // while the root is of `pointSize` and drawn at `scale`, in place of a picture of its own
    // (taken again for another size or scale); null: a picture of its own. The caller keeps the
    // pixels in place while the tracker holds the context. The next collect() gives the whole root.
    void drawIn(std::unique_ptr<gfx::ImageContext> picture, gfx::Size pointSize, double scale);
    // The next collect() gives the whole root.
    void invalidate();

private:
    // What a layer was at the last collect: its stamp and the area its tree covered (empty when
    // it drew nothing).
    // What decides where a layer's tree is drawn, beside its own drawing.
    struct Placing {
        gfx::AffineTransform toRoot;
        gfx::AffineTransform sublayerTransform;
        gfx::Rect bounds;
        double opacity = 1, zPosition = 0, cornerRadius = 0;
        bool masksToBounds = false, shadowed = false;
        const Layer* mask = nullptr;
        const Layer* superlayer = nullptr;
        std::size_t index = 0;
        friend bool operator==(const Placing&, const Placing&) = default;
    };
    struct Seen {
        std::uint64_t stamp = 0;
        gfx::Rect area = gfx::Rect::null();  // its tree's
        gfx::Rect own = gfx::Rect::null();   // its own drawing's
        Placing placing;
        std::size_t treeSize = 1;  // itself and the layers under it
    };
    // A shadowed layer whose tree did not change: its picture and how far its shadow reaches.
    struct Shadowed {
        gfx::Rect draws;
        double reach = 0;
    };
    struct Walk;
    gfx::Rect walk(Layer& layer, const gfx::AffineTransform& toRoot, const Layer* superlayer, std::size_t index,
                   Walk& state);

    const Layer* root_ = nullptr;
    std::weak_ptr<Layer> rootAlive_;
    gfx::Size rootSize_;
    double scale_ = 0;
    gfx::InterfaceStyle style_ = gfx::InterfaceStyle::light;
    std::uint64_t lastStamp_ = 0;
    // Whether the last walk met a layer that changes at every render (an animation in progress).
    bool moving_ = false;
    std::unordered_map<const Layer*, Seen> seen_;
    // The masks' stamps (a mask is drawn whenever its layer is).
    std::unordered_map<const Layer*, std::uint64_t> maskStamps_;
    // When each layer moved by animations at a pace of their own was last drawn (clock seconds).
    std::unordered_map<const Layer*, double> pacedDraws_;
    // The shadowed layers of the last collect() that are drawn only within the areas that meet
    // them (with their trees around those areas, as far as their shadows reach).
    std::vector<Shadowed> shadowed_;
    // Layers that paint every pixel of a rectangle of the root (its coordinates) opaquely with
    // their background, as the last collect() met them, in the order met: an area within one is
    // drawn from it up. Such a layer is not rounded, turned or see-through, and nothing above it
    // makes its tree a transparency layer or clips it off that rectangle.
    struct Cover {
        std::weak_ptr<const Layer> layer;
        gfx::Rect rect;
    };
    std::vector<Cover> covers_;
    // The picture draw() draws in, and the root's size and scale it was made for.
    std::unique_ptr<gfx::ImageContext> picture_;
    gfx::Size pictureSize_;
    double pictureScale_ = 0;
    // The picture is the caller's (drawIn()).
    bool pictureInPlace_ = false;
};

}  // namespace layers
