#pragma once
// What the metadata panel asks of the controller that hosts it (the photo pager).

#include <memory>
#include <optional>
#include <string>
#include <utility>

class CameraRollPhotoVC;

class ExifViewVCDelegate {
public:
    virtual ~ExifViewVCDelegate() = default;
    // The page on screen, for the asset and its metadata.
    virtual std::shared_ptr<CameraRollPhotoVC> currentPage() const = 0;
    // The file-type badges of the basic-information card (nothing: no badges).
    virtual std::optional<std::pair<std::optional<std::string>, std::optional<std::string>>> fileTypeBadges() const = 0;
    virtual void deleteCurrentAsset() = 0;
    virtual void openInRederezo() = 0;
    // The depth editor's save ended.
    virtual void depthEditSaveFinished(bool success, const std::string& savedAssetIdentifier) = 0;
};
