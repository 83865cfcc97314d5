#include "platform/imaging/PixelBuffer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <mutex>

namespace imaging {

namespace pixel_buffer {

// Storage of released frames, kept for the next frames of the same size: at most kMostKept bytes
// of frames up to kLargestKept bytes (the live preview's), and up to kLargeKept larger buffers (a
// still and what a capture derives from it at full size, for the next shot of a burst), each for
// kLifetime after its release, so that memory returns to its idle level soon after a capture.
// Frames are taken again latest released first: those a running camera keeps in use come back
// within a frame, and the ones released after frames piled up (behind a busy main thread, or
// cores all encoding a burst) go unused and expire, rather than holding the pile's size for good.
class StoragePool {
public:
    static constexpr std::size_t kLargestKept = std::size_t{16} << 20;
    static constexpr std::size_t kMostKept = std::size_t{48} << 20;
    static constexpr std::size_t kLargeKept = 3;
    static constexpr std::chrono::milliseconds kLifetime{2000};

    static StoragePool& shared() {
        // Never destroyed: buffers may be released during static destruction.
        static StoragePool* const pool = new StoragePool();  // NOLINT
        return *pool;
    }

    PixelBuffer::Storage take(std::size_t size) {
        std::vector<PixelBuffer::Storage> expired;  // freed outside the lock
        std::lock_guard lock(mutex_);
        expire(expired);
        if (size > kLargestKept) {
            for (auto it = large_.begin(); it != large_.end(); ++it)
                if (it->storage.size() == size) {
                    PixelBuffer::Storage storage = std::move(it->storage);
                    large_.erase(it);
                    return storage;
                }
            return {};
        }
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
            if (it->storage.size() == size) {
                PixelBuffer::Storage storage = std::move(it->storage);
                kept_.erase(std::next(it).base());
                keptBytes_ -= size;
                return storage;
            }
        return {};
    }

    void give(PixelBuffer::Storage storage) {
        const std::size_t size = storage.size();
        if (size == 0) return;
        std::vector<PixelBuffer::Storage> replaced;  // freed outside the lock
        std::lock_guard lock(mutex_);
        expire(replaced);
        if (size > kLargestKept) {
            // The oldest makes room: the latest capture's sizes are the likeliest next.
            if (large_.size() == kLargeKept) {
                replaced.push_back(std::move(large_.front().storage));
                large_.erase(large_.begin());
            }
            large_.push_back({std::move(storage), std::chrono::steady_clock::now()});
            return;
        }
        // The oldest make room for the newest: the camera's current frame size is what comes next.
        while (!kept_.empty() && keptBytes_ + size > kMostKept) {
            keptBytes_ -= kept_.front().storage.size();
            replaced.push_back(std::move(kept_.front().storage));
            kept_.erase(kept_.begin());
        }
        keptBytes_ += size;
        kept_.push_back({std::move(storage), std::chrono::steady_clock::now()});
    }

    void releaseLarge() {
        std::vector<Kept> released;  // freed outside the lock
        {
            std::lock_guard lock(mutex_);
            released.swap(large_);
        }
    }

    void releaseAll() {
        std::vector<Kept> released;  // freed outside the lock
        {
            std::lock_guard lock(mutex_);
            released.swap(large_);
            released.insert(released.end(), std::make_move_iterator(kept_.begin()), std::make_move_iterator(kept_.end()));
            kept_.clear();
            keptBytes_ = 0;
        }
    }

private:
    struct Kept {
        PixelBuffer::Storage storage;
        std::chrono::steady_clock::time_point released;
    };

    // Moves the buffers kept too long into `out`, for the caller to free after the lock. Both
    // lists are in the order released.
    void expire(std::vector<PixelBuffer::Storage>& out) {
        const auto now = std::chrono::steady_clock::now();
        const auto expired = [&](const Kept& kept) { return now - kept.released > kLifetime; };
        for (auto* list : {&kept_, &large_}) {
            const auto end = std::find_if_not(list->begin(), list->end(), expired);
            for (auto it = list->begin(); it != end; ++it) {
                if (list == &kept_) keptBytes_ -= it->storage.size();
                out.push_back(std::move(it->storage));
            }
            list->erase(list->begin(), end);
        }
    }

    std::mutex mutex_;
    std::vector<Kept> kept_;
    std::size_t keptBytes_ = 0;
    std::vector<Kept> large_;
};

}  // namespace pixel_buffer

void PixelBuffer::releaseKeptStillStorage() { pixel_buffer::StoragePool::shared().releaseLarge(); }

void PixelBuffer::releaseKeptStorage() { pixel_buffer::StoragePool::shared().releaseAll(); }

foundation::Result<void> PixelBuffer::checkSize(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || std::int64_t{width} * height > kMaxPixels)
        return foundation::fail("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                " pixels is not supported");
    return {};
}

std::shared_ptr<PixelBuffer> PixelBuffer::make(int width, int height, PixelFormat format) {
    if (!checkSize(width, height)) return nullptr;
    return std::make_shared<PixelBuffer>(width, height, format);
}

std::shared_ptr<PixelBuffer> PixelBuffer::makeForOverwrite(int width, int height, PixelFormat format) {
    if (!checkSize(width, height)) return nullptr;
    const std::size_t size = static_cast<std::size_t>(width) * bytesPerPixel(format) * static_cast<std::size_t>(height);
    auto* buffer = new PixelBuffer(width, height, format, pixel_buffer::StoragePool::shared().take(size));
    return std::shared_ptr<PixelBuffer>(buffer, &PixelBuffer::recycle);
}

std::shared_ptr<PixelBuffer> PixelBuffer::makeUninitialised(int width, int height, PixelFormat format) {
    if (!checkSize(width, height)) return nullptr;
    return std::shared_ptr<PixelBuffer>(new PixelBuffer(width, height, format, Storage()));
}

void PixelBuffer::recycle(PixelBuffer* buffer) {
    pixel_buffer::StoragePool::shared().give(std::move(buffer->bytes_));
    delete buffer;
}

PixelBuffer::PixelBuffer(int width, int height, PixelFormat format)
    : width_(width), height_(height), format_(format),
      bytesPerRow_(static_cast<std::size_t>(width) * bytesPerPixel(format)),
      bytes_(bytesPerRow_ * static_cast<std::size_t>(height), std::uint8_t{0}) {}

PixelBuffer::PixelBuffer(int width, int height, PixelFormat format, Storage storage)
    : width_(width), height_(height), format_(format),
      bytesPerRow_(static_cast<std::size_t>(width) * bytesPerPixel(format)), bytes_(std::move(storage)) {
    // Uninitialised when new: the caller overwrites every byte.
    bytes_.resize(bytesPerRow_ * static_cast<std::size_t>(height));
}

PixelBuffer::~PixelBuffer() = default;

std::optional<BayerLayout> PixelBuffer::bayerLayout() const {
    if (format_ != PixelFormat::bayer16) return std::nullopt;
    return bayerLayout_;
}

void PixelBuffer::setBayerLayout(const BayerLayout& layout) { bayerLayout_ = layout; }

std::shared_ptr<PixelBuffer> PixelBuffer::copy() const { return std::make_shared<PixelBuffer>(*this); }

}  // namespace imaging

template class std::vector<std::uint8_t, imaging::PixelBuffer::UninitialisedAllocator<std::uint8_t>>;
template class std::vector<float, imaging::PixelBuffer::UninitialisedAllocator<float>>;
