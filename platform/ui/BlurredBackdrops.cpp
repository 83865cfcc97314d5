/*
 * Draws a backdrop into a reusable picture, then compares its pixels and sigma with those of
 * recent blurs and runs the costly blur only when none matches. Each entry holds the unblurred
 * backdrop as its key beside the blurred result, and a use counter picks the entry to drop when
 * the store is full.
 */
#include "platform/ui/BlurredBackdrops.h"

#include <algorithm>
#include <cstring>

namespace ui {

namespace blurred_backdrops {
namespace {

// Blurs kept at most: more than the frames a camera hands out in turn.
constexpr std::size_t kMostKept = 10;

// The dimensions are compared first, so the byte comparison is not reached for bitmaps of
// different sizes.
bool samePixels(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    return a.pixelWidth() == b.pixelWidth() && a.pixelHeight() == b.pixelHeight() && a.scale() == b.scale() &&
           std::memcmp(a.data(), b.data(), std::size_t(a.stride()) * std::size_t(a.pixelHeight())) == 0;
}

}  // namespace
}  // namespace blurred_backdrops

const gfx::Bitmap& BlurredBackdrops::blurred(const gfx::Rect& area, double scale, double sigma,
                                             const std::function<void(gfx::Context&)>& draw,
                                             const std::function<void(gfx::Bitmap&, double)>& blur) {
    // Only size and scale matter here: an area that merely moves keeps the picture and the stored
    // blurs.
    if (!picture_ || pictureSize_ != area.size || pictureScale_ != scale) {
        picture_ = std::make_unique<gfx::ImageContext>(area.size, scale);
        picture_->keepScaledImages();
        pictureSize_ = area.size;
        pictureScale_ = scale;
        kept_.clear();
    }
    {
        auto ctx = picture_->context();
        gfx::ContextScope scope(ctx);
        ctx->saveGState();
        // The picture still holds the previous backdrop, which would show through wherever the new
        // one is not opaque.
        ctx->clearRect({{0, 0}, area.size});
        // Brings the area's corner to the picture's: for an area starting at (40, 100), that point
        // is drawn at (0, 0).
        ctx->translateCTM(-area.minX(), -area.minY());
        draw(*ctx);
        ctx->restoreGState();
    }
    const gfx::Bitmap& backdrop = picture_->pixels();
    ++uses_;
    for (auto& kept : kept_) {
        if (kept.sigma != sigma || !blurred_backdrops::samePixels(kept.backdrop, backdrop)) continue;
        kept.lastUse = uses_;
        return kept.blurred;
    }
    // Makes room before the new entry is added, so the entry whose blur is returned cannot be the
    // one dropped.
    if (kept_.size() >= blurred_backdrops::kMostKept)
        kept_.erase(std::min_element(kept_.begin(), kept_.end(),
                                     [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; }));
    Kept kept;
    kept.backdrop = backdrop;
    kept.blurred = backdrop;
    kept.sigma = sigma;
    kept.lastUse = uses_;
    // Blurs the copy in place; the backdrop beside it stays as drawn for later comparisons.
    blur(kept.blurred, sigma);
    kept_.push_back(std::move(kept));
    return kept_.back().blurred;
}

}  // namespace ui
