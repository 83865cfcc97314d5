#include "platform/ui/ActivityItem.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace ui {

namespace activity_item {

// Whether TIFF bytes are a DNG: the first picture's directory holds the DNG version tag. Every
// read stays inside the bytes.
bool isDng(const foundation::Bytes& bytes) {
    if (bytes.size() < 8) return false;
    const bool little = bytes[0] == 'I';
    const auto read = [&](std::size_t at, int size) -> std::optional<std::uint32_t> {
        if (at > bytes.size() || bytes.size() - at < static_cast<std::size_t>(size)) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint32_t byte = bytes[at + static_cast<std::size_t>(little ? size - 1 - i : i)];
            value = (value << 8) | byte;
        }
        return value;
    };
    const auto directory = read(4, 4);
    const auto entries = directory ? read(*directory, 2) : std::nullopt;
    if (!entries) return false;
    constexpr std::uint32_t kDngVersion = 50706;
    for (std::uint32_t i = 0; i < *entries; ++i) {
        const auto tag = read(*directory + 2 + std::size_t{i} * 12, 2);
        if (!tag) return false;
        if (*tag == kDngVersion) return true;
    }
    return false;
}

}  // namespace activity_item

std::string ActivityItem::displayName() const {
    if (file) return file->filename().string();
    const auto& bytes = data ? *data : foundation::Bytes{};
    const auto startsWith = [&](std::size_t at, const char* magic) {
        const std::size_t n = std::strlen(magic);
        return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
    };
    std::string extension;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) extension = ".jpg";
    else if (startsWith(0, "\x89PNG")) extension = ".png";
    else if (startsWith(4, "ftypheic") || startsWith(4, "ftypheix") || startsWith(4, "ftypmif1")) extension = ".heic";
    else if (startsWith(0, "II*") || startsWith(0, "MM")) extension = activity_item::isDng(bytes) ? ".dng" : ".tiff";
    return "Shared Item" + extension;
}

}  // namespace ui
