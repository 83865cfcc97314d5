#pragma once
// One file of an asset as the library keeps it: its role, its name and its type. Read its bytes
// with Library::resourceData().

#include "platform/photos/ResourceType.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace photos {

class AssetResource {
public:
    ResourceType type() const { return type_; }
    const std::string& originalFilename() const { return originalFilename_; }
    const std::string& uniformTypeIdentifier() const { return uniformTypeIdentifier_; }
    const std::string& assetLocalIdentifier() const { return assetLocalIdentifier_; }
    // The size of the file in bytes, as saved.
    std::int64_t fileSize() const { return fileSize_; }

    bool operator==(const AssetResource&) const = default;

private:
    friend class LibraryStore;
    friend class Library;
    AssetResource() = default;

    ResourceType type_ = ResourceType::photo;
    std::string originalFilename_;
    std::string uniformTypeIdentifier_;
    std::string assetLocalIdentifier_;
    std::int64_t fileSize_ = 0;
    // Where the library keeps the bytes.
    std::filesystem::path file_;
};

}  // namespace photos
