#pragma once
// Pictures of unchanging bitmaps (pixels shared with an owner that no longer writes them: camera
// frames, a layer's contents) as a context drew them, scaled, into its target, kept from their
// second draw at the same place on: a bitmap drawn again, in another part of the target or at a
// later frame (the camera hands out a few finished frames in turn; the controls over the preview
// are drawn again at each of its frames), is copied rather than scaled again.
//
// A picture is the bitmap drawn alone over a clear surface on the target's pixel grid, covering
// the device pixels the bitmap's rectangle may touch within the target, so every pixel is worked
// out exactly as the target's would be; it is then laid over the target with the clip in force.
// That is the same pixel for pixel as drawing the bitmap itself where nothing else changes the
// result: the caller draws with full alpha, the normal blend and no shadow, and the cache takes
// only clips made of whole device pixels (a part of the picture drawn again) and targets whose
// device offset is whole, leaving any other to the caller.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class TargetGrid;

class ScaledImageCache {
public:
    // Draws the bitmap into a cairo_t whose matrix is set, clipping it to its rectangle; false
    // when there is nothing to draw.
    using Painter = std::function<bool(cairo_t*)>;

    ScaledImageCache();
    ~ScaledImageCache();
    ScaledImageCache(const ScaledImageCache&) = delete;
    ScaledImageCache& operator=(const ScaledImageCache&) = delete;

    // Lays the kept picture of `image`, as `paint` draws it within `rect` (user space) with cr's
    // matrix, over cr's target (making and keeping it first when there is none). False, with
    // nothing drawn, for the caller to draw it: where the picture would not be exact (a bitmap
    // with pixels of its own, a target that is no image or off the pixel grid, a clip not on whole
    // pixels), where it would be the bitmap itself (laid at its own size on whole device pixels,
    // which the caller's drawing copies), and at its first drawing here when `alikeInParts` says that the caller's own
    // drawing of it is a picture on the target's pixels laid through the clip, the same pixel for
    // pixel whatever the clip (a bitmap drawn once, as most camera frames are, is then not worth a
    // picture; its second drawing makes one). Such a picture is laid through any clip. Otherwise
    // the bitmap's drawing may differ with the clip (as Cairo's sampling does), its first drawing
    // makes the picture, and the clip must be on whole pixels.
    bool draw(cairo_t* cr, const Bitmap& image, const Rect& rect, const Painter& paint, bool alikeInParts);

private:
    // What a picture was drawn from, and for which target: equal keys give equal pictures.
    struct Key {
        const std::uint32_t* pixels = nullptr;
        int width = 0, height = 0;
        double matrix[6] = {};  // cr's, user space to device space
        int targetWidth = 0, targetHeight = 0;
        double offsetX = 0, offsetY = 0;  // the target's device offset
        double rect[4] = {};              // where the bitmap goes, in user space
        bool operator==(const Key&) const;
    };
    struct Picture {
        Key key;
        std::weak_ptr<const std::uint32_t> pixels;
        // The device pixels the bitmap's rectangle may touch within the target (x0, y0, x1, y1),
        // and their picture (none when it touches none), on the target's pixel grid by its device
        // offset: of the extent's size, or of the target's for a rectangle turned off the axes.
        int extent[4] = {};
        cairo_surface_t* surface = nullptr;
        std::uint64_t lastUse = 0;
        // False while the bitmap has been drawn here only once, by the caller: no picture yet.
        bool made = false;
    };
    // The picture for `key`, made when there is none; null when it cannot be made, or is not yet
    // for a first drawing left to the caller.
    Picture* pictureFor(const Key& key, const TargetGrid& grid, const Bitmap& image, const Painter& paint,
                        bool firstByCaller);

    std::vector<Picture> pictures_;
    // The surface of a picture whose bitmap has gone, for the next picture of its size (none: null).
    Picture spare_;
    std::uint64_t uses_ = 0;
};

}  // namespace gfx
