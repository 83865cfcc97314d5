#include "platform/imaging/RenderTarget.h"

#include <algorithm>
#include <atomic>

namespace imaging {

RenderTarget::RenderTarget(Presenter presenter) : presenter_(std::move(presenter)) {}

std::shared_ptr<gfx::Bitmap> RenderTarget::nextDrawable(int width, int height, double scale) {
    if (width < 1 || height < 1) return nullptr;
    std::lock_guard lock(mutex_);
    // A bitmap only the pool holds can be drawn over: no view shows it any more.
    for (const auto& drawable : pool_)
        if (drawable.use_count() == 1 && drawable->pixelWidth() == width && drawable->pixelHeight() == height &&
            drawable->scale() == scale) {
            // Whoever let go of it last is done reading it before it is drawn over.
#if defined(__SANITIZE_THREAD__)
            // The thread sanitizer models no fences; the copy returned takes the count with a
            // read-modify-write, which orders the same for it.
            return drawable;
#else
            std::atomic_thread_fence(std::memory_order_acquire);
            return drawable;
#endif
        }
    auto drawable = std::make_shared<gfx::Bitmap>(width, height, scale);
    ++made_;
    // Free bitmaps of another size go first; the pool keeps a few.
    std::erase_if(pool_, [](const auto& d) { return d.use_count() == 1; });
    if (pool_.size() < kKept) pool_.push_back(drawable);
    return drawable;
}

void RenderTarget::present(std::shared_ptr<gfx::Bitmap> drawable) {
    if (!drawable || !presenter_) return;
    presenter_(std::move(drawable));
}

int RenderTarget::drawablesMade() const {
    std::lock_guard lock(mutex_);
    return made_;
}

}  // namespace imaging
