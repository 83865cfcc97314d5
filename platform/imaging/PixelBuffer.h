// A block of pixels in one PixelFormat, rows stored top to bottom without padding.
//
// A buffer is shared (std::shared_ptr) and mutable; Image wraps one that no longer changes.
// Bayer buffers carry their BayerLayout.
#pragma once

#include "platform/imaging/BayerLayout.h"
#include "platform/imaging/PixelFormat.h"
#include "platform/foundation/LargePages.h"
#include "platform/foundation/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace imaging {

class PixelBuffer {
public:
    // The largest side and the most pixels a buffer may have; decoders refuse larger pictures.
    static constexpr int kMaxSide = 65535;
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 27;

    // Whether a buffer may have the size: a failure saying why for a side outside 1 to kMaxSide
    // or more than kMaxPixels pixels.
    static foundation::Result<void> checkSize(int width, int height);
    // A buffer of zeros; nothing for a size checkSize() refuses.
    static std::shared_ptr<PixelBuffer> make(int width, int height, PixelFormat format);
    // A buffer the caller overwrites whole (camera frames): its bytes start undefined, and its
    // storage comes from, and on release goes back to, a small pool of buffers of frame size, so
    // a running camera neither zero-fills nor faults in fresh pages for every frame. Storage
    // not taken again within a couple of seconds goes (a still-sized buffer is kept for the next
    // shot of a burst only). The same limits as make().
    static std::shared_ptr<PixelBuffer> makeForOverwrite(int width, int height, PixelFormat format);
    // A buffer the caller overwrites whole at once (a decoded or turned picture): its bytes start
    // undefined, rather than zeroed only to be overwritten. Its storage is its own, as make()'s
    // is. The same limits as make().
    static std::shared_ptr<PixelBuffer> makeUninitialised(int width, int height, PixelFormat format);

    // Frees the still-sized storage the pool keeps for a next shot (before a picture whose
    // encoder needs the room); the frame-sized storage stays.
    static void releaseKeptStillStorage();
    // Frees all the storage the pool keeps, frame-sized too (at the end of a burst, once its
    // photos are saved, when the frames that piled up behind its encoders are back in the pool).
    static void releaseKeptStorage();

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    std::size_t bytesPerRow() const { return bytesPerRow_; }

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    std::uint8_t* row(int y) { return bytes_.data() + static_cast<std::size_t>(y) * bytesPerRow_; }
    const std::uint8_t* row(int y) const {
        return bytes_.data() + static_cast<std::size_t>(y) * bytesPerRow_;
    }

    // The layout of a Bayer buffer (the default layout until set); nothing for other formats.
    std::optional<BayerLayout> bayerLayout() const;
    void setBayerLayout(const BayerLayout& layout);

    // Whether every pixel is known to be opaque (its alpha at the most), as the buffer's maker
    // says: a camera's frames are. A buffer not marked may or may not be; its readers look.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

    std::shared_ptr<PixelBuffer> copy() const;

    PixelBuffer(int width, int height, PixelFormat format);
    // Out of line: the bytes are released by the imaging library's own (optimised) code, not
    // byte by byte wherever a buffer's last owner happens to be compiled.
    ~PixelBuffer();

    // Storage that leaves new bytes uninitialised; make() fills its buffers with zeros itself.
    template <typename T>
    struct UninitialisedAllocator : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = UninitialisedAllocator<U>;
        };
        UninitialisedAllocator() = default;
        template <typename U>
        UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
        T* allocate(std::size_t n) {
            T* p = std::allocator<T>::allocate(n);
            foundation::adviseLargePages(p, n * sizeof(T));
            return p;
        }
        template <typename U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <typename U, typename... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using Storage = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

private:
    PixelBuffer(int width, int height, PixelFormat format, Storage storage);
    static void recycle(PixelBuffer* buffer);

    int width_;
    int height_;
    PixelFormat format_;
    std::size_t bytesPerRow_;
    Storage bytes_;
    BayerLayout bayerLayout_;
    bool opaque_ = false;
};

}  // namespace imaging

// The storage vectors' code is compiled once, in the imaging library, which is optimised in every
// build. Left to each file that uses it, every file would carry its own copy of their loops over
// the elements (a call a byte when unoptimised), and the linker could keep an unoptimised one for
// the whole program: a frame's buffer then took a quarter of a second to make and to free.
extern template class std::vector<std::uint8_t, imaging::PixelBuffer::UninitialisedAllocator<std::uint8_t>>;
extern template class std::vector<float, imaging::PixelBuffer::UninitialisedAllocator<float>>;
