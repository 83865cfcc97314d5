// DNG through libtiff: the Bayer RAW picture (Bayer16 with its BayerLayout) uncompressed in the
// first directory, with the DNG tags a raw converter needs. The sensor is taken to record linear
// sRGB primaries under D65, so the colour matrix is the standard XYZ to linear sRGB one and the
// as-shot white is neutral. Metadata as for TIFF.
#pragma once

#include "platform/imaging/Codec.h"

namespace imaging {

class DngCodec : public Codec {
public:
    const char* typeIdentifier() const override;
    foundation::Result<void> canEncode(PixelFormat format) const override;
    foundation::Result<foundation::Bytes> encode(const Item& item) const override;
    // Written as it is encoded: no copy of the file in memory.
    foundation::Result<void> encodeToFile(const Item& item, FileOutput& file) const override;
    foundation::Result<foundation::ValueDictionary> properties(std::span<const std::uint8_t> data,
                                                               std::size_t index) const override;
    // The Bayer picture (uncompressed 16-bit DNGs; the raw picture may sit in a sub-directory).
    foundation::Result<std::shared_ptr<PixelBuffer>> decode(const foundation::Bytes& data,
                                                            std::size_t index) const override;
    // The embedded preview when it is large enough; else the Bayer picture's quick look made
    // straight at the size asked for (see MosaicBinner).
    foundation::Result<std::shared_ptr<const PixelBuffer>> thumbnail(const foundation::Bytes& data, std::size_t index,
                                                                     int maxPixelSize) const override;
};

}  // namespace imaging
