#pragma once
// An offscreen bitmap context of a size in points at a scale (pixels per point), as the
// platform's image renderer makes: transparent unless opaque, y down, origin top-left.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace gfx {

class ImageContext {
public:
    ImageContext(Size pointSize, double scale = 1.0, bool opaque = false);
    // A context that draws into pixels the caller owns and keeps in place while it lives (rows of
    // `stride` bytes of 32-bit premultiplied ARGB, as a bitmap's): a window's own picture. Its
    // pixels() are then empty (makeImage() copies them). A context of no size for pixels that
    // cannot be drawn in so.
    ImageContext(std::uint32_t* pixels, int pixelWidth, int pixelHeight, int stride, double scale);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    std::shared_ptr<Context> context() const;
    // A copy of the pixels drawn so far.
    Bitmap makeImage() const;
    // The pixels drawn, handed over without a copy. The context draws nowhere afterwards, and
    // the image can be made or taken only once more as an empty one.
    Bitmap takeImage();
    // The pixels drawn so far, read in place (valid while the context lives and draws nothing
    // more); empty for a context of no size, one drawing into its caller's pixels, or once the
    // image is taken.
    const Bitmap& pixels() const;
    // For a picture kept and drawn again in parts: unchanging bitmaps (camera frames, layers'
    // contents) drawn scaled into it are kept scaled, and copied where they are drawn again (pixel
    // for pixel the same).
    void keepScaledImages();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Opens an image context, makes it current, calls draw inside one save/restore pair, and
// returns the image.
Bitmap renderImage(Size pointSize, double scale, bool opaque, const std::function<void()>& draw);

}  // namespace gfx
