#pragma once
// Pictures of unchanging bitmaps (pixels shared with an owner that no longer writes them: camera
// frames) as a context drew them, scaled, into its target, kept for their next draw at the same
// place: a frame drawn again, in another part of the target or at a later frame (the camera hands
// out a few finished frames in turn), is copied rather than scaled again.
//
// A picture is the bitmap drawn alone over a clear surface of the target's size and device
// offset, so every pixel is worked out exactly as the target's would be; it is then laid over the
// target with the clip in force. That is the same pixel for pixel as drawing the bitmap itself
// where nothing else changes the result: the caller draws with full alpha, the normal blend and no
// shadow, and the cache takes only clips made of whole device pixels (a part of the picture drawn
// again), leaving any other to the caller.

#include "platform/gfx/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class ScaledImageCache {
public:
    // Draws the bitmap into a cairo_t whose matrix is set, clipping it to where it goes; false
    // when there is nothing to draw.
    using Painter = std::function<bool(cairo_t*)>;

    ScaledImageCache();
    ~ScaledImageCache();
    ScaledImageCache(const ScaledImageCache&) = delete;
    ScaledImageCache& operator=(const ScaledImageCache&) = delete;

    // Lays the kept picture of `image`, as `paint` draws it with cr's matrix, over cr's target
    // (making and keeping it first when there is none). False, with nothing drawn, where the
    // picture would not be exact: a bitmap with pixels of its own, a target that is no image, a
    // clip not on whole pixels.
    bool draw(cairo_t* cr, const Bitmap& image, const Painter& paint);

private:
    // What a picture was drawn from, and for which target: equal keys give equal pictures.
    struct Key {
        const std::uint32_t* pixels = nullptr;
        int width = 0, height = 0;
        double matrix[6] = {};  // cr's, user space to device space
        int targetWidth = 0, targetHeight = 0;
        double offsetX = 0, offsetY = 0;  // the target's device offset
        bool operator==(const Key&) const;
    };
    struct Picture {
        Key key;
        std::weak_ptr<const std::uint32_t> pixels;
        cairo_surface_t* surface = nullptr;
        // The device pixels the bitmap may have touched (x0, y0, x1, y1), within the target.
        int extent[4] = {};
        std::uint64_t lastUse = 0;
    };
    // The picture for `key`, made when there is none; null when it cannot be made.
    Picture* pictureFor(const Key& key, const Bitmap& image, cairo_t* cr, const Painter& paint);

    std::vector<Picture> pictures_;
    // The surface of a picture whose bitmap has gone, for the next picture (none: null).
    Picture spare_;
    std::uint64_t uses_ = 0;
};

}  // namespace gfx
