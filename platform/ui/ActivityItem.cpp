#include "platform/ui/ActivityItem.h"

#include <cstring>

namespace ui {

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
    else if (startsWith(0, "II*") || startsWith(0, "MM")) extension = ".tiff";
    return "Shared Item" + extension;
}

}  // namespace ui
