#include "host/ImportCheck.h"

#include "host/FormatEnd.h"

#include "platform/foundation/URL.h"
#include "platform/imaging/DecodeCounter.h"
#include "platform/imaging/HeifBoxEditor.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/JpegCodec.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/media/MovieFrameReader.h"
#include "platform/photos/AssetThumbnail.h"
#include "platform/photos/FileStaging.h"
#include "platform/photos/ResourceInspector.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>

namespace host {

namespace import_check {

using Verdict = ImportCheck::Verdict;

Verdict refuse(std::string reason) { return Verdict{std::move(reason), false}; }

// Where the file is not a plain file: what it is instead.
std::optional<std::string> notAFile(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "no such file";
        return std::string("it cannot be read: ") + std::strerror(errno);
    }
    if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
    if (S_ISFIFO(info.st_mode)) return "it is a pipe, not a file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a file";
    if (S_ISSOCK(info.st_mode)) return "it is a socket, not a file";
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    if (info.st_size == 0) return "the file is empty";
    // Readable by this process (a plain stat does not say).
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string("it cannot be read: ") + std::strerror(errno);
    ::close(fd);
    return std::nullopt;
}

bool isStill(const std::string& type) {
    const auto fileType = imaging::type::fileType(type);
    return fileType && imaging::type::facts(*fileType).kind != imaging::FileKind::movie;
}

bool isMovie(const std::string& type) {
    const auto fileType = imaging::type::fileType(type);
    return fileType && imaging::type::facts(*fileType).kind == imaging::FileKind::movie;
}

// A GPS block whose coordinates are not a place: not numbers, or beyond the poles and the date line.
std::optional<std::string> badPlace(const foundation::ValueDictionary& properties) {
    const auto* gps = properties.find(imaging::property::gps::dictionary);
    const auto* block = gps ? gps->ifDictionary() : nullptr;
    if (!block) return std::nullopt;
    const std::pair<const char*, double> coordinates[] = {{imaging::property::gps::latitude, 90},
                                                          {imaging::property::gps::longitude, 180}};
    for (const auto& [key, limit] : coordinates) {
        const auto* value = block->find(key);
        if (!value) continue;
        const auto degrees = value->doubleValue();
        if (!degrees || !std::isfinite(*degrees) || std::fabs(*degrees) > limit) {
            return std::string("its GPS position is not a place (") + key + " " +
                   (degrees ? std::to_string(*degrees) : std::string("not a number")) + ")";
        }
    }
    return std::nullopt;
}

namespace import_check {

Verdict tooLarge(std::int64_t width, std::int64_t height) {
    return refuse("its picture is too large (" + std::to_string(width) + " × " + std::to_string(height) +
                  " pixels; at most " + std::to_string(ImportCheck::kPixelBudget / 1'000'000) + " megapixels)");
}

}  // namespace import_check

Verdict checkStill(std::span<const std::uint8_t> file, const std::string& type) {
    // Only the file's own data is read and kept: bytes after the end of its format are nobody's.
    const std::size_t length = FormatEnd::of(type, file).value_or(file.size());
    const foundation::Bytes bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
    // A HEIF grid or overlay is decoded on the canvas it declares, whatever size its properties
    // give: that canvas is held to the budget as well.
    if (type == imaging::type::heic || type == imaging::type::heif) {
        if (const auto canvas = imaging::HeifBoxEditor::largestCanvas(bytes);
            canvas && std::uint64_t{canvas->first} * canvas->second > std::uint64_t{ImportCheck::kPixelBudget})
            return import_check::tooLarge(canvas->first, canvas->second);
    }
    const auto created = imaging::ImageSource::create(bytes);
    if (!created || (*created)->count() == 0) {
        const std::string why = created ? std::string() : created.error();
        return refuse("its picture is damaged (" + (why.empty() ? "no picture" : why) + ")");
    }
    const auto& source = *created;
    const auto properties = source->properties(0);
    if (!properties) return refuse("its picture is damaged (" + properties.error() + ")");
    const auto side = [&](const char* key) {
        const auto* value = properties->find(key);
        return value ? value->intValue().value_or(0) : 0;
    };
    const std::int64_t width = side(imaging::property::pixelWidth);
    const std::int64_t height = side(imaging::property::pixelHeight);
    if (width <= 0 || height <= 0) return refuse("its picture has no size");
    if (width * height > ImportCheck::kPixelBudget) return import_check::tooLarge(width, height);
    if (auto place = badPlace(*properties)) return refuse(*place);
    // The grid's picture first: a HEIF whose stored thumbnails are all smaller than it is decoded
    // whole to make it, by the same decoder call as a check of its own would make, and that decode
    // is the check (a 12-megapixel picture takes about half a second of a core to decode).
    bool decoded = false;
    std::optional<foundation::Bytes> thumbnail;
    if (type == imaging::type::heic || type == imaging::type::heif) {
        const auto before = imaging::DecodeCounter::largeDecodesOnThisThread();
        thumbnail = photos::AssetThumbnail::make(*source);
        decoded = thumbnail && imaging::DecodeCounter::largeDecodesOnThisThread() > before;
    }
    // Otherwise every byte of the picture decoded at full size; a JPEG row by row, its decoder's
    // warnings of corrupt data counted as damage.
    std::string error;
    if (!decoded && type == imaging::type::jpeg) {
        const auto verified = imaging::JpegCodec::verify(bytes);
        decoded = verified.ok();
        if (!decoded) error = verified.error();
    } else if (!decoded) {
        const auto image = source->image(0);
        decoded = image.ok();
        if (!decoded) error = image.error();
    }
    if (!decoded) return refuse("its picture cannot be decoded (" + error + ")");
    if (!thumbnail) thumbnail = photos::AssetThumbnail::make(*source);
    return Verdict{std::nullopt, false, length, std::move(thumbnail)};
}

Verdict checkMovie(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    if (const auto verified = media::MovieFrameReader::verify(foundation::URL::fileURL(file.string())); !verified)
        return refuse("its movie cannot be read (" + verified.error() + ")");
    return Verdict{std::nullopt, true, FormatEnd::boxes(bytes).value_or(bytes.size())};
}

}  // namespace import_check

ImportCheck::Verdict ImportCheck::check(const std::filesystem::path& file) {
    if (auto reason = import_check::notAFile(file)) return import_check::refuse(*reason);
    const auto mapped = photos::FileStaging::MappedFile::map(file);
    if (!mapped) return import_check::refuse("it cannot be read: " + mapped.error());
    // By content alone: the name's extension says nothing of what the file holds.
    const std::string type = photos::ResourceInspector::typeOf(mapped->bytes());
    if (import_check::isStill(type)) return import_check::checkStill(mapped->bytes(), type);
    if (import_check::isMovie(type)) return import_check::checkMovie(std::filesystem::absolute(file), mapped->bytes());
    return import_check::refuse("it is not a photo or video (its contents are of no kind the library keeps)");
}

}  // namespace host
