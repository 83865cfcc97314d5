// Sharing the newest photo from the camera-roll button's menu: a photo as its image data, a photo
// with a RAW companion after the chooser (its main format or the RAW file), a video as a copy of
// its movie. Files go to a temporary folder of their own and are removed with it when the sheet
// closes; a file that could not be written is not shared and the error is shown. From the entry
// until a sheet or an alert is up the camera screen refuses touches; every way out gives them back.
#include "capture/MainViewController.h"

#include "camera_roll/AssetSharing.h"
#include "camera_screen/CameraRollButton.h"
#include "platform/photos/Asset.h"
#include "platform/photos/MediaType.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertController.h"

namespace main_view_controller_sharing {

void acceptTouches(const std::weak_ptr<MainViewController>& weak) {
    if (const auto self = weak.lock()) self->view()->setUserInteractionEnabled(true);
}

bool darkInterface(MainViewController& controller) {
    return controller.traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
}

// The share sheet for one item; touches come back once it is up. When something else is on
// screen the share ends there: its file is removed and the touches come back.
void presentShareSheet(MainViewController& controller, ui::ActivityItem item, std::optional<TemporaryShareFile> staged) {
    const auto weak = controller.weakSelf();
    if (controller.presentedViewController()) {
        if (staged) staged->remove();
        acceptTouches(weak);
        return;
    }
    const auto sheet = AssetSharing::makeShareSheet(std::move(item), std::move(staged), controller.cameraRollButton);
    controller.present(sheet, true, [weak] { acceptTouches(weak); });
}

// Where a staged file lands: shared, or the error shown and the touches given back.
AssetSharing::Staged shareStagedFile(const std::weak_ptr<MainViewController>& weak) {
    return [weak](std::optional<TemporaryShareFile> file, std::string error) {
        const auto self = weak.lock();
        if (!self) {
            if (file) file->remove();
            return;
        }
        if (!file) {
            if (!self->presentedViewController()) self->present(AssetSharing::makeErrorAlert(error, darkInterface(*self)), true);
            acceptTouches(weak);
            return;
        }
        const auto path = file->path();
        presentShareSheet(*self, ui::ActivityItem::withFile(path), std::move(file));
    };
}

}  // namespace main_view_controller_sharing

void MainViewController::shareAsset(const photos::Asset& asset) {
    view()->setUserInteractionEnabled(false);
    if (asset.mediaType() != photos::MediaType::image) {
        shareVideo(asset);
        return;
    }
    const auto raw = AssetSharing::rawCompanion(asset);
    if (!raw) {
        shareImageData(asset);
        return;
    }
    const auto weak = weakSelf();
    const auto chooser = AssetSharing::makeRawChooser(
        AssetSharing::mainFormatName(asset), main_view_controller_sharing::darkInterface(*this), cameraRollButton, [weak] { main_view_controller_sharing::acceptTouches(weak); },
        [weak, asset] {
            if (const auto self = weak.lock()) self->shareImageData(asset);
        },
        [weak, resource = *raw] {
            if (const auto self = weak.lock()) self->shareRawResource(resource);
        });
    if (presentedViewController()) {
        main_view_controller_sharing::acceptTouches(weak);
        return;
    }
    present(chooser, true);
}

void MainViewController::shareImageData(const photos::Asset& asset) {
    auto data = AssetSharing::imageData(asset);
    if (!data) {
        main_view_controller_sharing::acceptTouches(weakSelf());
        return;
    }
    if (const auto refusal = AssetSharing::refusalOf(*data)) {
        main_view_controller_sharing::shareStagedFile(weakSelf())(std::nullopt, *refusal);
        return;
    }
    main_view_controller_sharing::presentShareSheet(*this,
                                                    ui::ActivityItem::withData(std::move(*data)),
                                                    std::nullopt);
}

void MainViewController::shareRawResource(const photos::AssetResource& resource) {
    AssetSharing::stageRawResource(resource,
                                   main_view_controller_sharing::shareStagedFile(weakSelf()));
}

void MainViewController::shareVideo(const photos::Asset& asset) {
    AssetSharing::stageVideo(asset, main_view_controller_sharing::shareStagedFile(weakSelf()));
}
