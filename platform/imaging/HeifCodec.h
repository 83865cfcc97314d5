// HEIF through libheif and its HEVC (x265) encoder: 8-bit colour, 4:2:0, without alpha. The
// metadata goes into the file's Exif and XMP items; the orientation also into its rotation and
// mirror properties, so viewers show the picture upright.
//
// Depth data is stored as an auxiliary depth image of the picture (lossless 10-bit monochrome),
// with its value range and type in an XMP item of its own; the values come back within 1/1023 of
// that range. Values that are not finite come back as the smallest value.
#pragma once

#include "platform/imaging/Codec.h"

namespace imaging {

class HeifCodec : public Codec {
public:
    const char* typeIdentifier() const override;
    bool supportsDepthData() const override { return true; }
    foundation::Result<void> canEncode(PixelFormat format) const override;
    foundation::Result<foundation::Bytes> encode(const Item& item) const override;
    std::shared_ptr<const PixelBuffer> storedThumbnail(const foundation::Bytes& data, std::size_t index) const override;
    // The smallest embedded thumbnail at least as large as asked for, else the picture reduced.
    foundation::Result<std::shared_ptr<const PixelBuffer>> thumbnail(const foundation::Bytes& data, std::size_t index,
                                                                     int maxPixelSize) const override;
    foundation::Result<std::size_t> imageCount(std::span<const std::uint8_t> data) const override;
    foundation::Result<foundation::ValueDictionary> properties(std::span<const std::uint8_t> data,
                                                               std::size_t index) const override;
    // BGRA8 as stored, before the rotation and mirroring that display applies.
    foundation::Result<std::shared_ptr<PixelBuffer>> decode(const foundation::Bytes& data,
                                                            std::size_t index) const override;
    foundation::Result<std::shared_ptr<DepthData>> depthData(const foundation::Bytes& data,
                                                             std::size_t index) const override;
    foundation::Result<std::shared_ptr<PixelBuffer>> matte(const foundation::Bytes& data, std::size_t index,
                                                           MatteType type) const override;
};

}  // namespace imaging
