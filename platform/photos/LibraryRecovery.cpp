/*
 * Rebuilds asset rows from the photo folders on disk. A damaged index can be renamed out of the
 * way, and a scan of `originals` lists the folders whose paths are not among the known ones. Such
 * a folder is adopted by recognising its files by content, ordering them by the save's numbering
 * and turning them into one row with its resources. The primary file is put first, and it alone
 * supplies the row's size, depth flag, date and place. Nothing here writes to an index: the rows
 * are handed back to the caller.
 */
#include "platform/photos/LibraryRecovery.h"

#include "platform/foundation/UUID.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/photos/FileStaging.h"
#include "platform/photos/MediaSubtype.h"
#include "platform/photos/MediaType.h"
#include "platform/photos/ResourceInspector.h"
#include "platform/photos/ResourceType.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace photos {

namespace fs = std::filesystem;

namespace library_recovery {

enum class Kind { still, raw, movie, other };

// A type the imaging tables do not know becomes `other`, which `adopt` leaves out of the row.
Kind kindOf(const std::string& typeIdentifier) {
    const auto type = imaging::type::fileType(typeIdentifier);
    if (!type) return Kind::other;
    switch (imaging::type::facts(*type).kind) {
        case imaging::FileKind::still: return Kind::still;
        case imaging::FileKind::raw: return Kind::raw;
        case imaging::FileKind::movie: return Kind::movie;
    }
    return Kind::other;
}

// One recognised file of a folder while it is being adopted; `adopt` sorts these and then copies
// what it needs into resources.
struct Found {
    fs::path file;
    std::string typeIdentifier;
    int width = 0;
    int height = 0;
    bool hasDepth = false;
    std::int64_t size = 0;
    Kind kind = Kind::other;
};

// The save names a folder's files by their position ("0.jpg", "1.dng"); others follow by name.
bool savedBefore(const Found& a, const Found& b) {
    // Numbers are compared as numbers, so "2.jpg" comes before "10.jpg". At most nine digits are
    // converted, so the largest position is 999999999 and 1000000000 puts every other name behind
    // it.
    const auto position = [](const Found& f) {
        const std::string stem = f.file.stem().string();
        if (stem.empty() || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            stem.size() > 9) {
            return 1'000'000'000L;
        }
        return std::stol(stem);
    };
    const long pa = position(a);
    const long pb = position(b);
    if (pa != pb) return pa < pb;
    // Breaks ties, as between "0.dng" and "0.jpg", so that the order does not depend on how the
    // folder was listed.
    return a.file.filename() < b.file.filename();
}

// Null both when the key is missing and when its value is not a dictionary, so callers need one
// test.
const foundation::ValueDictionary* dictionary(const foundation::ValueDictionary& properties, const char* key) {
    const auto* value = properties.find(key);
    return value ? value->ifDictionary() : nullptr;
}

// "yyyy:MM:dd HH:mm:ss" with an optional "+hh:mm" offset; without one, the device's local time.
std::optional<double> exifDate(const std::string& text, const std::string& offset) {
    std::tm parts{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // All six numbers must be read; an empty text, as given for a missing date, fails here.
    if (std::sscanf(text.c_str(), "%4d:%2d:%2d %2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second) != 6) {
        return std::nullopt;
    }
    // Turns down a blank date such as "0000:00:00 00:00:00". The year is bounded because `tm_year`
    // counts from 1900, and second 60 is let through for leap seconds.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 ||
        hour < 0 || minute < 0 || second < 0) {
        return std::nullopt;
    }
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    int sign = 0, offsetHours = 0, offsetMinutes = 0;
    char signChar = 0;
    if (std::sscanf(offset.c_str(), "%c%2d:%2d", &signChar, &offsetHours, &offsetMinutes) == 3 &&
        (signChar == '+' || signChar == '-')) {
        sign = signChar == '+' ? 1 : -1;
        // The clock time is read as UTC, then the offset is taken off: 12:00:00 at "+02:00" loses
        // 7200 seconds and gives 10:00:00 UTC.
        return static_cast<double>(::timegm(&parts)) - sign * (offsetHours * 3600.0 + offsetMinutes * 60.0);
    }
    // Lets `mktime` work out whether daylight saving applied on that date; the 0 left by the
    // initialiser would claim it did not.
    parts.tm_isdst = -1;
    return static_cast<double>(std::mktime(&parts));
}

// Seconds since 1970, the same scale as `exifDate`; 0 when the file's time cannot be read.
double modificationTime(const fs::path& file) {
    std::error_code ignored;
    const auto time = fs::last_write_time(file, ignored);
    if (ignored) return 0;
    // The file clock and the system clock differ by a constant: measure it now.
    const auto sinceNow = time - fs::file_time_type::clock::now();
    const auto system = std::chrono::system_clock::now() +
                        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceNow);
    return std::chrono::duration<double>(system.time_since_epoch()).count();
}

// The date and place the photo's metadata records.
void readMetadata(const fs::path& file, LibraryStore::NewAsset& row) {
    // Set first as the fallback: it stays when the image cannot be opened, has no properties or
    // records no usable date.
    row.creationDate = modificationTime(file);
    const auto source = imaging::ImageSource::createWithFile(file).valueOr(nullptr);
    if (!source || source->count() == 0) return;
    const auto properties = source->properties(0);
    if (!properties) return;
    if (const auto* exif = dictionary(*properties, imaging::property::exif::dictionary)) {
        const auto text = [&](const char* key) {
            const auto* value = exif->find(key);
            return value ? value->stringValue().value_or("") : std::string();
        };
        if (const auto date = exifDate(text(imaging::property::exif::dateTimeOriginal), text(imaging::property::exif::offsetTimeOriginal))) {
            row.creationDate = *date;
        }
    }
    if (const auto* gps = dictionary(*properties, imaging::property::gps::dictionary)) {
        const auto number = [&](const char* key) -> std::optional<double> {
            const auto* value = gps->find(key);
            return value ? value->doubleValue() : std::nullopt;
        };
        const auto text = [&](const char* key) {
            const auto* value = gps->find(key);
            return value ? value->stringValue().value_or("") : std::string();
        };
        // Both coordinates are needed; with either one missing the row gets no location.
        const auto latitude = number(imaging::property::gps::latitude);
        const auto longitude = number(imaging::property::gps::longitude);
        if (latitude && longitude && *latitude <= 90 && *longitude <= 180) {
            // EXIF keeps coordinates as magnitudes with the hemisphere beside them, so 33.5 with
            // "S" becomes -33.5.
            const double lat = text(imaging::property::gps::latitudeRef) == "S" ? -*latitude : *latitude;
            const double lon = text(imaging::property::gps::longitudeRef) == "W" ? -*longitude : *longitude;
            double altitude = number(imaging::property::gps::altitude).value_or(0);
            // A reference of 1 means below sea level; a missing one counts as 0, above it.
            if (number(imaging::property::gps::altitudeRef).value_or(0) == 1) altitude = -altitude;
            // Stamped with the row's creation date, which is why the date has to be settled before
            // the place.
            row.location = location::Location({lat, lon}, altitude, 0, -1, -1, -1, foundation::Date(row.creationDate));
        }
    }
}

}  // namespace library_recovery

// Returns the index's new path. If the index itself cannot be renamed, it fails before touching
// the companions, so index and log stay together.
foundation::Result<fs::path> LibraryRecovery::moveIndexAside(const fs::path& databaseFile) {
    fs::path target = databaseFile.string() + ".corrupt";
    std::error_code status;
    // Looks for a free name, since a rename would replace an earlier damaged index: ".corrupt",
    // then ".corrupt.2", ".corrupt.3". The entry itself is examined, so a link leading nowhere
    // also counts as taken.
    for (int n = 2; fs::exists(fs::symlink_status(target, status)); ++n) {
        target = databaseFile.string() + ".corrupt." + std::to_string(n);
    }
    fs::rename(databaseFile, target, status);
    if (status) return foundation::fail("cannot move " + databaseFile.string() + " aside: " + status.message());
    // The log and shared memory of a damaged index belong with it, never with the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = databaseFile.string() + suffix;
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(companion, ignored))) {
            // The suffix goes after the new name, as in "library.sqlite.corrupt-wal", so the files
            // still match the index they were written for.
            fs::rename(companion, target.string() + suffix, ignored);
        }
    }
    return target;
}

namespace library_recovery {
// Counts scans, not folders: each call of `unindexedFolders` adds one. Atomic so that calls on
// several threads are all counted.
std::atomic<std::size_t> looks{0};
}  // namespace library_recovery

std::size_t LibraryRecovery::folderLooks() { return library_recovery::looks.load(); }

// `known` must hold paths relative to the library's folder, in the form "originals/shard/asset"
// built below. Links at either level go to `links`, if given, whether known or not, and are not
// entered. A folder that cannot be opened counts as empty.
std::vector<std::string> LibraryRecovery::unindexedFolders(const fs::path& root, const std::set<std::string>& known,
                                                           std::vector<std::string>* links) {
    ++library_recovery::looks;
    std::vector<std::string> found;
    std::error_code ignored;
    const auto link = [&](const fs::path& path) {
        if (links) links->push_back(path.lexically_relative(root).string());
    };
    for (const auto& shard : fs::directory_iterator(root / "originals", ignored)) {
        // Tested before `is_directory`, which follows links and would take a link to a folder for
        // a folder.
        if (shard.is_symlink(ignored)) {
            link(shard.path());
            continue;
        }
        if (!shard.is_directory(ignored)) continue;
        for (const auto& asset : fs::directory_iterator(shard.path(), ignored)) {
            if (asset.is_symlink(ignored)) {
                link(asset.path());
                continue;
            }
            if (!asset.is_directory(ignored)) continue;
            const std::string relative =
                "originals/" + shard.path().filename().string() + "/" + asset.path().filename().string();
            if (known.count(relative) == 0) found.push_back(relative);
        }
    }
    // Directory listings come in no particular order; sorting makes the result the same from run
    // to run.
    std::sort(found.begin(), found.end());
    if (links) std::sort(links->begin(), links->end());
    return found;
}

// Reuses the folder's name only when it is spelled exactly as the UUID type writes it. Any other
// name gets a random identifier, a new one at each call, so the caller has to keep the one it was
// given.
std::string LibraryRecovery::identifierFor(const std::string& folder) {
    const std::string name = fs::path(folder).filename().string();
    if (const auto uuid = foundation::UUID::parse(name); uuid && uuid->string() == name) return name + "/L0/001";
    return foundation::UUID::random().string() + "/L0/001";
}

// Gives nothing when the folder holds no still, raw or movie file. The files are only read, not
// moved or renamed.
std::optional<LibraryRecovery::Adoption> LibraryRecovery::adopt(const fs::path& root, const std::string& folder,
                                                                const std::string& identifier) {
    std::vector<library_recovery::Found> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(root / folder, ignored)) {
        // The entry's own status is asked for, so a link is skipped even when it leads to a
        // regular file.
        if (entry.symlink_status(ignored).type() != fs::file_type::regular) continue;
        library_recovery::Found found;
        found.file = entry.path();
        const auto mapped = FileStaging::MappedFile::map(entry.path());
        if (!mapped) continue;
        // By content alone: a damaged "0.jpg" is not a photo.
        const auto result = ResourceInspector::inspect(mapped->bytes());
        found.typeIdentifier = result.typeIdentifier;
        found.width = result.pixelWidth;
        found.height = result.pixelHeight;
        found.hasDepth = result.depthEffect;
        found.size = static_cast<std::int64_t>(mapped->bytes().size());
        found.kind = library_recovery::kindOf(found.typeIdentifier);
        if (found.kind != library_recovery::Kind::other) files.push_back(std::move(found));
    }
    std::sort(files.begin(), files.end(), library_recovery::savedBefore);
    if (files.empty()) return std::nullopt;

    const bool hasStill = std::any_of(files.begin(), files.end(), [](const library_recovery::Found& f) {
        return f.kind == library_recovery::Kind::still;
    });
    const bool hasRaw = std::any_of(files.begin(), files.end(), [](const library_recovery::Found& f) {
        return f.kind == library_recovery::Kind::raw;
    });
    const bool isImage = hasStill || hasRaw;

    Adoption adoption;
    auto& row = adoption.row;
    row.localIdentifier = identifier;
    row.folder = folder;
    // The primary resource first, as the save orders it.
    const auto primary = std::find_if(files.begin(), files.end(), [&](const library_recovery::Found& f) {
        return hasStill ? f.kind == library_recovery::Kind::still
                        : (hasRaw ? f.kind == library_recovery::Kind::raw : f.kind == library_recovery::Kind::movie);
    });
    // Moves the primary to the front and keeps the rest in order: "0.dng", "1.jpg", "2.mov"
    // becomes "1.jpg", "0.dng", "2.mov".
    std::rotate(files.begin(), primary, primary + 1);
    bool live = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const library_recovery::Found& file = files[i];
        ResourceType type = ResourceType::alternatePhoto;
        if (i == 0) {
            type = isImage ? ResourceType::photo : ResourceType::video;
        } else if (file.kind == library_recovery::Kind::movie) {
            // An image takes one movie as its paired video, the first in order; further movies,
            // and those after the first in a video asset, get no resource.
            if (!isImage || live) continue;
            type = ResourceType::pairedVideo;
            live = true;
        }
        LibraryStore::NewAsset::Resource resource;
        resource.type = static_cast<int>(type);
        resource.typeIdentifier = file.typeIdentifier;
        resource.fileName = file.file.filename().string();
        resource.fileSize = file.size;
        // Taken before the push, so it is the index this resource is about to get. It can differ
        // from `i`, since skipped movies leave no entry.
        adoption.unnamed.push_back(row.resources.size());
        row.resources.push_back(std::move(resource));
    }
    row.mediaType = static_cast<int>(isImage ? MediaType::image : MediaType::video);
    row.mediaSubtypes = static_cast<std::uint32_t>((live ? MediaSubtype::photoLive : MediaSubtype::none) |
                                                   (files.front().hasDepth ? MediaSubtype::photoDepthEffect : MediaSubtype::none));
    row.pixelWidth = files.front().width;
    row.pixelHeight = files.front().height;
    // An image's date comes from its metadata where there is one; a movie's is its modification
    // time, and its dimensions are replaced by those read from the movie itself.
    if (isImage) {
        library_recovery::readMetadata(files.front().file, row);
    } else {
        const auto movie = ResourceInspector::inspectMovie(files.front().file);
        row.pixelWidth = movie.pixelWidth;
        row.pixelHeight = movie.pixelHeight;
        row.duration = movie.duration;
        row.creationDate = library_recovery::modificationTime(files.front().file);
    }
    return adoption;
}

}  // namespace photos
