#include "platform/imaging/TypeIdentifier.h"

#include "platform/imaging/Codec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace imaging::type {

namespace type_identifier {

bool startsWith(std::span<const std::uint8_t> data, std::string_view magic) {
    return data.size() >= magic.size() && std::memcmp(data.data(), magic.data(), magic.size()) == 0;
}

// A TIFF whose first directory holds the DNGVersion tag.
bool hasDngVersion(std::span<const std::uint8_t> data) {
    const bool little = data[0] == 'I';
    auto read16 = [&](std::size_t at) -> std::uint32_t {
        return little ? data[at] | (data[at + 1] << 8) : (data[at] << 8) | data[at + 1];
    };
    auto read32 = [&](std::size_t at) -> std::uint32_t {
        return little ? read16(at) | (read16(at + 2) << 16) : (read16(at) << 16) | read16(at + 2);
    };
    const std::size_t ifd = read32(4);
    if (ifd + 2 > data.size()) return false;
    const std::size_t count = read16(ifd);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + i * 12;
        if (entry + 12 > data.size()) return false;
        if (read16(entry) == 0xC612) return true;  // DNGVersion
    }
    return false;
}

// An ISO base media file whose brands name HEIF pictures coded with HEVC.
bool isHeif(std::span<const std::uint8_t> data) {
    if (data.size() < 16 || std::memcmp(data.data() + 4, "ftyp", 4) != 0) return false;
    const std::size_t boxSize =
        std::min<std::size_t>(data.size(), (std::size_t{data[0]} << 24) | (data[1] << 16) | (data[2] << 8) | data[3]);
    auto isHevcBrand = [](const std::uint8_t* brand) {
        static constexpr const char* kBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx"};
        return std::any_of(std::begin(kBrands), std::end(kBrands),
                           [&](const char* b) { return std::memcmp(brand, b, 4) == 0; });
    };
    if (isHevcBrand(data.data() + 8)) return true;
    // A generic major brand ("mif1", "msf1"): look at the compatible brands.
    for (std::size_t at = 16; at + 4 <= boxSize; at += 4)
        if (isHevcBrand(data.data() + at)) return true;
    return false;
}

}  // namespace type_identifier

const std::vector<std::string>& supportedTypes() {
    static const std::vector<std::string> types = {jpeg, heic, png, tiff, dng};
    return types;
}

bool isSupported(std::string_view typeIdentifier) {
    const auto& types = supportedTypes();
    return std::find(types.begin(), types.end(), typeIdentifier) != types.end();
}

std::optional<std::string> sniff(std::span<const std::uint8_t> data) {
    if (type_identifier::startsWith(data, "\xFF\xD8\xFF")) return std::string(jpeg);
    if (type_identifier::startsWith(data, "\x89PNG\r\n\x1A\n")) return std::string(png);
    if (data.size() >= 8 && (type_identifier::startsWith(data, std::string_view("II*\0", 4)) ||
                             type_identifier::startsWith(data, std::string_view("MM\0*", 4))))
        return std::string(type_identifier::hasDngVersion(data) ? dng : tiff);
    if (type_identifier::isHeif(data)) return std::string(heic);
    return std::nullopt;
}

bool holdsDepthData(std::string_view typeIdentifier) {
    const Codec* codec = Codec::forType(typeIdentifier);
    return codec && codec->supportsDepthData();
}

}  // namespace imaging::type
