#pragma once
// The name of a picture's colour profile as the file says it, for the top-level "ProfileName"
// of its properties: the description of an embedded ICC profile (JPEG APP2 segments, the TIFF
// and DNG profile field, a PNG iCCP chunk, a HEIF profile box), the standard name of the colour
// space a PNG sRGB chunk or a HEIF nclx box names, or nothing when the file names none.
//
// The data comes from outside: every length is checked against it, a profile larger than
// `maxProfileBytes` is left alone, and damage gives nothing, never a crash.

#include "platform/foundation/Bytes.h"

#include <span>
#include <cstddef>
#include <optional>
#include <string>

namespace imaging {

class ProfileNameReader {
public:
    static constexpr std::size_t maxProfileBytes = std::size_t{4} << 20;

    // The name, for data of the sniffed type (TypeIdentifier.h); nothing when the file has none.
    static std::optional<std::string> read(std::span<const std::uint8_t> data, const std::string& type);

    // The description held by an ICC profile; nothing for data that is not a readable profile.
    static std::optional<std::string> iccDescription(const unsigned char* profile, std::size_t size);
    // The name of the colour space of an nclx box's primaries and transfer function: "sRGB
    // IEC61966-2.1", "Display P3", "ITU-R BT.709", "ITU-R BT.2100 PQ", "ITU-R BT.2100 HLG",
    // "ITU-R BT.2020"; nothing for other pairs.
    static std::optional<std::string> nclxName(int colorPrimaries, int transferCharacteristics);
};

}  // namespace imaging
