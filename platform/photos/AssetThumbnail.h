#pragma once
// The small picture kept with each photo for the grid: a JPEG, upright, whose shorter side covers
// the largest grid cell of any device, so that a cell is filled without decoding the original
// (a 12-megapixel HEIF takes about half a second of a core to decode; this takes a millisecond or
// two). It lives in the library's cache folder ("thumbnails"), apart from the originals, named
// after the asset; the library writes it after the save that brings it and removes it with the
// asset. Being a cache, a missing one is simply made again.
//
// It is made once: at save from the pixels the caller has at hand, at import, or, for a photo
// saved without it (an older library), the first time a picture of the grid's size is asked for.
// A photo no larger than the kept picture keeps none: its original is as quick to read.

#include "platform/foundation/Bytes.h"
#include "platform/gfx/Geometry.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelBuffer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace imaging {
class ImageSource;
}

namespace photos {

class AssetThumbnail {
public:
    // The kept picture's shorter side, in pixels: the widest grid cell of the devices (the notched
    // phone turned, five cells across 844 points at 3 pixels a point) and a little more.
    static constexpr int kShorterSide = 512;

    // The kept picture's size for a photo of `width` × `height` as shown; nothing when the photo
    // is no larger (or its size is unknown), and then none is kept.
    static std::optional<gfx::Size> keptSize(int width, int height);

    // The kept picture made from the stored pixels of a photo with that orientation: reduced once,
    // straight to its size, then turned upright and encoded (other formats are made BGRA8 first;
    // Bayer data through its quick look). Nothing for a picture no larger than the kept one or
    // that is no picture (depth).
    static std::optional<foundation::Bytes> make(std::shared_ptr<const imaging::PixelBuffer> stored,
                                                 imaging::Orientation orientation);
    // The same from an upright picture.
    static std::optional<foundation::Bytes> make(const imaging::Image& upright);
    // Made from a file, decoded at the smallest size each codec allows (a JPEG at a reduced
    // scale, a HEIF's thumbnail item when it is large enough, a DNG's preview); nothing for a
    // picture no larger than the kept one or that does not decode.
    static std::optional<foundation::Bytes> make(const imaging::ImageSource& source);

    // Where the library in `libraryFolder` keeps the picture of the asset; empty for an identifier
    // that does not start with a UUID.
    static std::filesystem::path fileFor(const std::filesystem::path& libraryFolder, const std::string& localIdentifier);
    // The kept picture in `file`, decoded (upright), reduced to at most `maxPixelSize` a side;
    // nothing when there is none or it does not decode.
    static std::shared_ptr<imaging::Image> read(const std::filesystem::path& file, int maxPixelSize);
    // Keeps the picture in `file` (owner-only, as the library's files are), replacing it whole or
    // not at all; false when it cannot be written (the disk is full).
    static bool keep(const std::filesystem::path& file, const foundation::Bytes& jpeg);
};

}  // namespace photos
