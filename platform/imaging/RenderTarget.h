// Where a renderer's pictures go: drawables to render into, each handed to a presenter when it is
// done (a view shows it). Drawables are bitmaps reused once nothing else holds them, so a running
// preview allocates nothing per frame. One thread at a time renders; present may be called on it
// while the presenter's earlier pictures are still shown elsewhere.
#pragma once

#include "platform/gfx/Bitmap.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace imaging {

class RenderTarget {
public:
    using Presenter = std::function<void(std::shared_ptr<const gfx::Bitmap> picture)>;

    explicit RenderTarget(Presenter presenter);
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // A bitmap of that size and scale that nobody else holds (its pixels are left from an earlier
    // frame), or nothing for a size below 1 × 1.
    std::shared_ptr<gfx::Bitmap> nextDrawable(int width, int height, double scale = 1.0);

    // Hands the finished drawable to the presenter; nothing for none.
    void present(std::shared_ptr<gfx::Bitmap> drawable);

    // How many drawables have been made so far (reuse keeps this small).
    int drawablesMade() const;

private:
    static constexpr std::size_t kKept = 4;
    Presenter presenter_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<gfx::Bitmap>> pool_;
    int made_ = 0;
};

}  // namespace imaging
