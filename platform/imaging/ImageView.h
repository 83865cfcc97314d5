// Views of premultiplied BGRA8 pixels for the filters: a PixelBuffer's or a gfx::Bitmap's (the
// bitmap's native-order ARGB words are the same bytes on this little-endian machine). A view owns
// nothing; the pixels must outlive it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx {
class Bitmap;
}

namespace imaging {

class PixelBuffer;

struct ImageView {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::size_t bytesPerRow = 0;

    bool isEmpty() const { return data == nullptr || width < 1 || height < 1; }
    const std::uint8_t* row(int y) const { return data + static_cast<std::size_t>(y) * bytesPerRow; }
};

struct MutableImageView {
    std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::size_t bytesPerRow = 0;

    bool isEmpty() const { return data == nullptr || width < 1 || height < 1; }
    std::uint8_t* row(int y) const { return data + static_cast<std::size_t>(y) * bytesPerRow; }
    operator ImageView() const { return {data, width, height, bytesPerRow}; }
};

// An empty view for a buffer that is not BGRA8.
ImageView viewOf(const PixelBuffer& buffer);
MutableImageView mutableViewOf(PixelBuffer& buffer);
ImageView viewOf(const gfx::Bitmap& bitmap);
MutableImageView mutableViewOf(gfx::Bitmap& bitmap);

}  // namespace imaging
