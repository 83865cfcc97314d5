// Conversions between pixel layouts, as the codecs, thumbnails and bitmaps need them.
#pragma once

#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelBuffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace imaging {

// The picture as premultiplied BGRA8 at the same size: 16-bit colour is rounded to 8 bits.
// Nothing for Bayer and depth buffers, which are no picture as they stand.
std::shared_ptr<PixelBuffer> convertedToBGRA8(const PixelBuffer& buffer);

// Each 16-bit sensor value as an sRGB 8-bit value, between the layout's black and white levels
// (every value from the white level up is white): the curve a RAW picture's quick renderings go
// through. Made once for the last levels asked for, then shared.
std::shared_ptr<const std::vector<std::uint8_t>> sensorToSRGBCurve(const BayerLayout& layout);

// A quick look at a Bayer buffer: each 2 x 2 cell becomes one sRGB pixel (half the width and
// height, at least 1 x 1), levels from the buffer's BayerLayout.
std::shared_ptr<PixelBuffer> bayerPreview(const PixelBuffer& bayer);

// The buffer reduced (averaging whole areas) so that its longer side is at most maxPixelSize;
// unchanged (shared) when it already fits. BGRA8 only; other formats are returned as they are.
std::shared_ptr<const PixelBuffer> scaledToFit(std::shared_ptr<const PixelBuffer> buffer, int maxPixelSize);

// The same reduction of pixels of four bytes each in any order (each byte averaged on its own),
// read from rows `bytesPerRow` apart that another owner keeps; the result is marked BGRA8 and its
// longer side is at most maxPixelSize, or the pixels' own size when they already fit. Nothing for
// an empty picture.
std::shared_ptr<PixelBuffer> scaledToFit(const std::uint8_t* pixels, std::ptrdiff_t bytesPerRow, int width, int height,
                                         int maxPixelSize);

// The red, green and blue 8-bit planes of a picture, which another owner keeps.
struct PlanarPicture {
    struct Plane {
        const std::uint8_t* data = nullptr;
        std::ptrdiff_t bytesPerRow = 0;
    };
    std::array<Plane, 3> planes;
    int width = 0;
    int height = 0;
};

// The same reduction of a planar picture (each plane averaged over the area an output pixel
// covers), the reduced pixels made opaque BGRA8. Nothing for an empty picture.
std::shared_ptr<PixelBuffer> scaledToFit(const PlanarPicture& picture, int maxPixelSize);

// A BGRA8 frame at half its size in both directions (at least 1 x 1), each pixel the rounded mean
// of the 2 x 2 it covers; the last row and column stand in for a missing neighbour.
std::shared_ptr<PixelBuffer> halfSized(const PixelBuffer& frame);

// The buffer turned and mirrored so that it shows upright: the stored picture with that
// orientation, as it should appear. Any format.
std::shared_ptr<const PixelBuffer> orientedUpright(std::shared_ptr<const PixelBuffer> buffer,
                                                   Orientation orientation);

// The reverse: an upright picture turned back to how a picture of that orientation is stored.
std::shared_ptr<const PixelBuffer> orientedStored(std::shared_ptr<const PixelBuffer> buffer, Orientation orientation);

// Row helpers for the codecs. Straight (unpremultiplied) 8-bit RGB(A) from premultiplied BGRA8;
// `alpha` chooses four components or three.
void bgra8RowToRGB(const std::uint8_t* bgra, std::uint8_t* out, int width, bool alpha);
// Premultiplied BGRA8 from straight RGBA8 (or RGB8 when `alpha` is false).
void rgbRowToBGRA8(const std::uint8_t* rgb, std::uint8_t* bgra, int width, bool alpha);
// Straight 16-bit RGB(A) from a premultiplied RGBA16 or an RGB48 row.
void rgb16RowToStraight(const std::uint16_t* in, bool inAlpha, std::uint16_t* out, bool outAlpha,
                        int width);
// Premultiplies RGBA16 in place.
void premultiplyRGBA16Row(std::uint16_t* rgba, int width);
// Whether any pixel is less than opaque (never for a buffer marked opaque).
bool hasTransparency(const PixelBuffer& buffer);

}  // namespace imaging
