#pragma once
// A raster image: premultiplied 32-bit ARGB pixels in native byte order (Cairo's ARGB32), with
// the scale that relates its pixels to points.

#include "platform/foundation/Result.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gfx {

struct RGBA8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;  // straight (un-premultiplied) components
    friend bool operator==(const RGBA8&, const RGBA8&) = default;
};

class Bitmap {
public:
    // What the owner of shared pixels says of their alpha.
    enum class Opacity { mixed = 0, opaque = 1 };

    Bitmap() = default;
    Bitmap(int pixelWidth, int pixelHeight, double scale = 1.0);  // transparent black
    // A copy of a bitmap's own pixels is made in storage of large pages, as a new bitmap's is: a
    // photo's tens of megabytes fault in a few dozen pages rather than thousands. Shared pixels
    // stay shared.
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;
    ~Bitmap() = default;
    // A bitmap read in place from pixels that another object owns (rows of pixelWidth words one
    // after another, as a camera frame's BGRA bytes are), kept alive by `owner` for as long as a
    // copy of the bitmap shares them: a frame is shown without copying it. The pixels are copied
    // before the bitmap's first write (the non-const data() or setPixel), so the owner's never
    // change through it. The owner does not write them either while it lives (a finished camera
    // frame): pictures drawn from them may be kept. Empty for a size outside the bitmap's limits
    // or without pixels. `opacity` opaque: every pixel's alpha is full (a camera frame's are).
    static Bitmap sharing(std::shared_ptr<const void> owner, const std::uint32_t* pixels, int pixelWidth,
                          int pixelHeight, double scale = 1.0, Opacity opacity = Opacity::mixed);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }
    Size size() const { return {width_ / scale_, height_ / scale_}; }  // in points
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    // Whether every pixel is known to be opaque: shared pixels said to be so and not yet written.
    bool isOpaque() const { return opaque_; }

    // Pixel access by pixel coordinates; out of range reads transparent black.
    RGBA8 pixel(int x, int y) const;
    // The pixel under a point (in points, scaled by the bitmap's scale).
    RGBA8 pixelAtPoint(Point p) const;
    void setPixel(int x, int y, RGBA8 value);

    std::uint32_t* data() {
        if (shared_) ownPixels();
        opaque_ = false;
        return pixels_.data();
    }
    const std::uint32_t* data() const { return shared_ ? shared_.get() : pixels_.data(); }
    // Whether the pixels are read in place from another owner's (see sharing()).
    bool sharesPixels() const { return shared_ != nullptr; }
    // The shared pixels, watched without keeping their owner (empty for a bitmap's own): while it
    // lives, the pixels at data() are the same ones, never written, so what was made from them
    // holds.
    std::weak_ptr<const std::uint32_t> sharedPixels() const { return shared_; }
    int stride() const { return width_ * 4; }  // bytes per row

    // PNG out and in. Writing goes to a temporary file renamed into place, so a failed write
    // leaves no half-written file. A failure says what went wrong.
    foundation::Result<void> writePNG(const std::filesystem::path& path) const;
    static foundation::Result<Bitmap> readPNG(const std::filesystem::path& path, double scale = 1.0);

private:
    // Copies shared pixels into the bitmap's own, before a write.
    void ownPixels();
    // Makes the bitmap's own pixels a copy of `count` pixels at `from`, in storage of large pages.
    void assignPixels(const std::uint32_t* from, std::size_t count);

    int width_ = 0, height_ = 0;
    double scale_ = 1.0;
    bool opaque_ = false;
    std::vector<std::uint32_t> pixels_;
    // Pixels read in place, holding their owner (null when the bitmap has its own).
    std::shared_ptr<const std::uint32_t> shared_;
};

}  // namespace gfx
