// The one-time correction of the pixel sizes of stills whose rows hold the picture's size before
// it was turned (HEIF and PNG files of earlier versions).
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/photos/FetchOptions.h"
#include "platform/photos/StoredPath.h"
#include "platform/photos/Library.h"
#include "platform/photos/LibraryStore.h"
#include "platform/photos/ResourceInspector.h"
#include "platform/imaging/TypeIdentifier.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace photos {

namespace library_shown_sizes {

// Set once the rows have been corrected; an index made since needs no correction either.
constexpr const char* kShownSizesSetting = "shownPixelSizes";

// The stills whose size was not the shown one: HEIF, whose items gave the size turned, and PNG,
// whose pixels were stored turned behind an orientation.
bool mayNeedCorrection(const std::string& type) {
    return type == imaging::type::heic || type == imaging::type::heif || type == imaging::type::png;
}

}  // namespace library_shown_sizes

LibraryStore::Result<void> Library::correctShownSizes() {
    const auto done = store_->setting(library_shown_sizes::kShownSizesSetting);
    if (!done) return done.failure();
    if (*done) return {};
    FetchOptions images;
    images.mediaType = MediaType::image;
    int corrected = 0;
    // The rows corrected in one transaction.
    const auto correct = [&]() -> LibraryStore::Result<void> {
        const auto entries = store_->fetchEntries(images);
        if (!entries) return entries.failure();
        std::vector<std::int64_t> rows;
        for (const auto& entry : *entries) rows.push_back(entry.row);
        const auto assets = store_->assetsOfRows(rows);
        if (!assets) return assets.failure();
        if (auto begun = store_->begin(); !begun) return begun;
        for (const auto& [row, asset] : *assets) {
            // The asset's size is its first still's.
            const auto& resources = asset.resources();
            const auto still = std::find_if(resources.begin(), resources.end(), [](const AssetResource& resource) {
                return resource.type() == ResourceType::photo || resource.type() == ResourceType::photoProxy;
            });
            if (still == resources.end() || !library_shown_sizes::mayNeedCorrection(still->uniformTypeIdentifier()))
                continue;
            // A file that cannot be read (or is not the library's) keeps its row as it is.
            if (!StoredPath::isRealFile(folder_, still->file_)) continue;
            const auto bytes = foundation::FileSystem::readBytes(still->file_);
            if (!bytes) continue;
            const auto found = ResourceInspector::inspect(*bytes, still->file_.filename().string());
            if (found.pixelWidth <= 0 || found.pixelHeight <= 0) continue;
            if (found.pixelWidth == asset.pixelWidth() && found.pixelHeight == asset.pixelHeight()) continue;
            if (auto set = store_->setPixelSize(asset.localIdentifier(), found.pixelWidth, found.pixelHeight); !set)
                return set;
            ++corrected;
        }
        if (auto noted = store_->setSetting(library_shown_sizes::kShownSizesSetting, "1"); !noted) return noted;
        return store_->commit();
    };
    // Tried again at the next open; the library opens either way.
    const auto later = [&](const std::string& why) {
        store_->rollback();
        foundation::logMessage(foundation::LogLevel::Warning, "photos: cannot correct the photos' sizes now: " + why);
    };
    try {
        if (const auto outcome = correct(); !outcome) {
            later(outcome.error());
            return {};
        }
    } catch (const std::exception& e) {
        // The picture readers' own failures.
        later(e.what());
        return {};
    }
    if (corrected > 0)
        foundation::logMessage(foundation::LogLevel::Info,
                               "photos: " + std::to_string(corrected) + " photos given their size as shown");
    return {};
}

}  // namespace photos
