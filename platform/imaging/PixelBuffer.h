// A block of pixels in one PixelFormat, rows stored top to bottom without padding.
//
// A buffer is shared (std::shared_ptr) and mutable; Image wraps one that no longer changes.
// Bayer buffers carry their BayerLayout.
#pragma once

#include "platform/imaging/BayerLayout.h"
#include "platform/imaging/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace imaging {

class PixelBuffer {
public:
    // The largest side and the most pixels a buffer may have; decoders refuse larger pictures.
    static constexpr int kMaxSide = 65535;
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 27;

    // A buffer of zeros; nothing (with a message) for a side outside 1 to kMaxSide or more than
    // kMaxPixels pixels.
    static std::shared_ptr<PixelBuffer> make(int width, int height, PixelFormat format,
                                             std::string* error = nullptr);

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

    std::shared_ptr<PixelBuffer> copy() const;

    PixelBuffer(int width, int height, PixelFormat format);

private:
    int width_;
    int height_;
    PixelFormat format_;
    std::size_t bytesPerRow_;
    std::vector<std::uint8_t> bytes_;
    BayerLayout bayerLayout_;
};

}  // namespace imaging
