#include "platform/ui/ActivityItem.h"

#include "platform/imaging/TypeIdentifier.h"

#include <string_view>

namespace ui {

namespace activity_item {

// The extension bytes are saved with, by the type their signature announces ("" for none): a bare
// TIFF header is a TIFF, and a TIFF a DNG when its first directory says so. The pictures shared as
// bytes are ones the decoder reads, and it reads an ISO base media file as HEIC, whatever its
// major brand: both HEIF types are named ".heic". Movies are shared as their files, by their own
// names; bytes that announce one get no extension.
std::string_view extension(const foundation::Bytes& bytes) {
    using imaging::FileType;
    const auto type = imaging::type::signatureFileType(bytes);
    if (!type) return "";
    switch (*type) {
        case FileType::tiff:
            return imaging::type::facts(imaging::type::isDng(bytes) ? FileType::dng : FileType::tiff).extension;
        case FileType::jpeg:
        case FileType::png:
        case FileType::dng: return imaging::type::facts(*type).extension;
        case FileType::heic:
        case FileType::heif: return imaging::type::facts(FileType::heic).extension;
        case FileType::quickTimeMovie:
        case FileType::mpeg4: return "";
    }
    return "";
}

}  // namespace activity_item

std::string ActivityItem::displayName() const {
    if (file) return file->filename().string();
    const auto extension = activity_item::extension(data ? *data : foundation::Bytes{});
    return extension.empty() ? "Shared Item" : "Shared Item." + std::string(extension);
}

}  // namespace ui
