#include "host/PhotoSeeding.h"

#include "platform/foundation/IcuText.h"

#include "host/ImportCheck.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/photos/AssetCollectionChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"
#include "platform/photos/ResourceCreationOptions.h"

#include <fstream>

#include <optional>
#include <string_view>
#include <system_error>

namespace host {

std::optional<PhotoImport> PhotoImport::parse(const std::string& text) {
    constexpr std::string_view kMarker = ":album=";
    PhotoImport import;
    const auto marker = text.rfind(kMarker);
    std::error_code ignored;
    if (marker == std::string::npos) {
        import.file = text;
    } else if (!std::filesystem::exists(text.substr(0, marker), ignored) && std::filesystem::exists(text, ignored)) {
        // A file whose own name holds the marker, and no file of the shorter name.
        import.file = text;
    } else {
        // Only the last marker starts the album; an empty album's name stands for none, so that
        // "x:album=.jpg:album=" names the file "x:album=.jpg".
        import.file = text.substr(0, marker);
        import.album = foundation::icutext::sanitisedName(text.substr(marker + kMarker.size()));
    }
    if (import.file.empty()) return std::nullopt;
    return import;
}

std::string importIntoLibrary(const PhotoImport& import) {
    const auto verdict = ImportCheck::check(import.file);
    if (verdict.refusal) return "cannot import " + import.file.string() + ": " + *verdict.refusal;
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
    // A file with bytes after its format's end goes in cut there, under its own name.
    std::optional<foundation::Bytes> kept;
    std::error_code sizeError;
    if (verdict.length > 0 && verdict.length < std::filesystem::file_size(import.file, sizeError) && !sizeError) {
        foundation::Bytes bytes(static_cast<std::size_t>(verdict.length));
        std::ifstream in(import.file, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            return "cannot import " + import.file.string() + ": it cannot be read";
        kept = std::move(bytes);
    }
    // The grid's picture, made by the check from the bytes kept, so that the grid never decodes the
    // imported original.
    const auto& thumbnail = verdict.thumbnail;
    const auto outcome = library->performChangesAndWait([&] {
        const auto request = photos::AssetCreationRequest::creationRequestForAsset();
        const auto type = verdict.video ? photos::ResourceType::video : photos::ResourceType::photo;
        if (kept) {
            photos::ResourceCreationOptions options;
            options.originalFilename = import.file.filename().string();
            request->addResource(type, *kept, options);
        } else {
            request->addResource(type, url);
        }
        if (thumbnail) request->setThumbnail(*thumbnail);
        if (import.album.empty()) return;
        const std::string target =
            album.empty() ? photos::AssetCollectionChangeRequest::creationRequestForAssetCollection(import.album) : album;
        photos::AssetCollectionChangeRequest::addAssets(target, {request->placeholderLocalIdentifier()});
    });
    if (!granted) library->setAuthorizationStatus(before);
    // Kept, not refused: it goes in once another program lets go of the library.
    if (!outcome && outcome.code() == photos::ErrorCode::waitingForIndex) {
        foundation::logMessage(foundation::LogLevel::Warning, import.file.string() + ": " + outcome.error());
        return {};
    }
    if (!outcome) return "cannot import " + import.file.string() + ": " + outcome.error();
    return {};
}

}  // namespace host
