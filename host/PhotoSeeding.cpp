#include "host/PhotoSeeding.h"

#include "platform/foundation/URL.h"
#include "platform/photos/AssetCollectionChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace host {

namespace {

bool isVideoFile(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".mov" || extension == ".mp4" || extension == ".m4v";
}

}  // namespace

std::optional<PhotoImport> PhotoImport::parse(const std::string& text) {
    PhotoImport import;
    const auto marker = text.rfind(":album=");
    if (marker == std::string::npos) {
        import.file = text;
    } else {
        import.file = text.substr(0, marker);
        import.album = text.substr(marker + 7);
        if (import.album.empty()) return std::nullopt;
    }
    if (import.file.empty()) return std::nullopt;
    return import;
}

std::string importIntoLibrary(const PhotoImport& import) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(import.file, error)) {
        return "cannot import " + import.file.string() + ": no such file";
    }
    const auto library = photos::Library::shared();
    const auto before = library->authorizationStatus();
    const bool granted = before == photos::AuthorizationStatus::authorized || before == photos::AuthorizationStatus::limited;
    if (!granted) library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    std::string album;
    if (!import.album.empty()) {
        for (const auto& collection : library->fetchTopLevelUserCollections()) {
            if (!collection->canContainCollections() && collection->localizedTitle() == import.album) {
                album = collection->localIdentifier();
                break;
            }
        }
    }
    const auto url = foundation::URL::fileURL(std::filesystem::absolute(import.file).string());
    const auto failure = library->performChangesAndWait([&] {
        const auto request = photos::AssetCreationRequest::creationRequestForAsset();
        request->addResource(isVideoFile(import.file) ? photos::ResourceType::video : photos::ResourceType::photo, url);
        if (import.album.empty()) return;
        const std::string target =
            album.empty() ? photos::AssetCollectionChangeRequest::creationRequestForAssetCollection(import.album) : album;
        photos::AssetCollectionChangeRequest::addAssets(target, {request->placeholderLocalIdentifier()});
    });
    if (!granted) library->setAuthorizationStatus(before);
    if (failure) return "cannot import " + import.file.string() + ": " + failure->what();
    return {};
}

}  // namespace host
