#include "tests/e2e/support/LibraryCheck.h"

#include "platform/device/DeviceStorage.h"
#include "platform/imaging/ImageSource.h"
#include "platform/photos/Library.h"

#include <exception>

namespace fs = std::filesystem;

namespace e2e {

LibraryCheck checkLibrary(const fs::path& data) {
    LibraryCheck check;
    device::DeviceStorage::setDataFolder(data);
    photos::Library::resetShared();
    const auto library = photos::Library::shared();
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    for (const auto& asset : library->fetchAssets()) {
        ++check.assets;
        // The folder takes the identifier's first part (before "/L0/001").
        const std::string& identifier = asset.localIdentifier();
        check.assetIdentifiers.insert(identifier.substr(0, identifier.find('/')));
        for (const auto& resource : asset.resources()) {
            foundation::Bytes bytes;
            std::string error;
            if (auto read = library->resourceData(resource)) bytes = std::move(read).value();
            else error = read.error();
            std::shared_ptr<imaging::ImageSource> source;
            if (!bytes.empty()) {
                auto made = imaging::ImageSource::create(bytes);
                if (made) source = std::move(*made);
                else error = made.error();
            }
            const bool isPicture = resource.type() == photos::ResourceType::photo ||
                                   resource.type() == photos::ResourceType::alternatePhoto;
            if (bytes.empty() || (isPicture && (!source || source->count() == 0)))
                check.unreadable.push_back(asset.localIdentifier() + " " + resource.originalFilename() + ": " + error);
        }
    }
    photos::Library::resetShared();
    device::DeviceStorage::setDataFolder({});
    // Each asset's files live in a folder named after it, under a folder of its first two letters.
    // What the library set aside there (a link or a file in a shard's place) is not its own.
    std::error_code ignored;
    for (const auto& bucket : fs::directory_iterator(data / "photos" / "originals", ignored))
        if (bucket.symlink_status(ignored).type() == fs::file_type::directory)
            for (const auto& folder : fs::directory_iterator(bucket.path(), ignored))
                check.folders.insert(folder.path().filename().string());
    return check;
}

}  // namespace e2e
