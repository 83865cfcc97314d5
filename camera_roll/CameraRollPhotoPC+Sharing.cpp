// The photo pager's actions on the page on screen: sharing (the depth view as a picture, a photo's
// image data, the RAW file directly or after the RAW choice, a video's copy), deleting with the
// page after it moving up, and handing the photo to the outside editor. Staged files go to a
// folder of their own and are removed with it once the sheet closes.
#include "camera_roll/CameraRollPhotoPC.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "camera_roll/AssetSharing.h"
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/CameraRollVC.h"
#include "camera_roll/RawSharePopup.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/FetchOptions.h"
#include "platform/photos/Library.h"
#include "platform/photos/MediaType.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>

namespace camera_roll_photo_pc_sharing {

// Gives the callbacks below a pointer that does not keep the pager alive. The pager must already
// be owned by a shared_ptr, because shared_from_this throws otherwise.
std::weak_ptr<CameraRollPhotoPC> weakPager(CameraRollPhotoPC& pager) {
    return std::dynamic_pointer_cast<CameraRollPhotoPC>(pager.shared_from_this());
}

bool darkInterface(CameraRollPhotoPC& pager) { return pager.traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark; }

// A share sheet for one item, presented by the pager; touches come back once it is up. With
// something else on screen the share ends there.
void presentShareSheet(CameraRollPhotoPC& pager, ui::ActivityItem item, std::optional<TemporaryShareFile> staged) {
    // This test has to come before the general one below: a controller on its way out still counts
    // as presented, and the share would end there. The later call goes through all the checks
    // again, so it waits once more if the dismissal is still running.
    if (const auto leaving = pager.presentedViewController(); leaving && leaving->isBeingDismissed()) {
        // The RAW choice is still on its way out: the sheet follows once it has gone.
        const auto weak = weakPager(pager);
        // The item and the staged file move into the delayed block, which then owns them. Either
        // the next call takes the file over, or it is removed here because the pager has gone.
        dispatch::Queue::main()->after(ui::ViewController::standardTransitionDuration, [weak, item = std::move(item), staged = std::move(staged)]() mutable {
            if (const auto self = weak.lock()) {
                presentShareSheet(*self, std::move(item), std::move(staged));
            } else if (staged) {
                staged->remove();
            }
        });
        return;
    }
    if (pager.presentedViewController()) {
        if (staged) staged->remove();
        pager.endShareWithoutSheet();
        return;
    }
    const auto weak = weakPager(pager);
    // On a tablet the sheet stands beside the share button it came from.
    const auto navigation = pager.navigationController();
    // From here the sheet's maker owns the staged file, so nothing after this line may use it.
    const auto sheet = AssetSharing::makeShareSheet(std::move(item), std::move(staged),
                                                    navigation ? navigation->viewForBarButtonItem(pager.navigationItem()->rightBarButtonItem) : nullptr);
    pager.present(sheet, true, [weak] {
        if (const auto self = weak.lock()) self->enableNavigationTouches();
    });
}

// Makes the callback that receives a staged file or an error text. With the pager gone the file is
// removed, with no file the error is shown and the touches come back, and otherwise the file goes
// on to the share sheet.
AssetSharing::Staged shareStagedFile(const std::weak_ptr<CameraRollPhotoPC>& weak) {
    return [weak](std::optional<TemporaryShareFile> file, std::string error) {
        const auto self = weak.lock();
        if (!self) {
            if (file) file->remove();
            return;
        }
        if (!file) {
            // The alert is left out when something else is already presented, but the touches are
            // given back in either case.
            if (!self->presentedViewController()) self->present(AssetSharing::makeErrorAlert(error, darkInterface(*self)), true);
            self->endShareWithoutSheet();
            return;
        }
        // The path is taken before the file is moved. Within one call the order in which arguments
        // are evaluated is not fixed, so reading it there could meet a file already moved from.
        const auto path = file->path();
        presentShareSheet(*self, ui::ActivityItem::withFile(path), std::move(file));
    };
}

}  // namespace camera_roll_photo_pc_sharing

void CameraRollPhotoPC::enableNavigationTouches() {
    if (const auto navigation = navigationController()) navigation->view()->setUserInteractionEnabled(true);
}

// The way out for a share that ends before its sheet is up. shareButtonPressed turns the
// navigation's touches off, so an exit that skipped this would leave the screen dead to the
// finger.
void CameraRollPhotoPC::endShareWithoutSheet() { enableNavigationTouches(); }

// Blocks touches first, so that a second tap cannot start another share, and then picks one route:
// the depth view as PNG, a video's copy, the choice between photo and RAW, a lone RAW file, or the
// plain image data. Each route has to give the touches back, through the sheet, the popup's
// dismissal or endShareWithoutSheet.
void CameraRollPhotoPC::shareButtonPressed() {
    if (const auto navigation = navigationController()) navigation->view()->setUserInteractionEnabled(false);
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
    const auto page = currentViewController_;
    if (!page) {
        endShareWithoutSheet();
        return;
    }
    if (page->depthMapMode() > 0) {
        // The depth or matte view on screen, as PNG data.
        const auto image = page->imageView() ? page->imageView()->image() : nullptr;
        // A missing image makes the picture null and that makes the destination null, so the
        // single test below covers all of these failures. Its order matters too: the data is read
        // only after the picture has been added and the destination finalized.
        const auto picture = image ? imaging::imageFromBitmap(image->bitmap()) : nullptr;
        auto png = picture ? imaging::ImageDestination::createWithData(imaging::type::png).valueOr(nullptr) : nullptr;
        if (!png || !png->addImage(picture, {}) || !png->finalize() || png->data().empty()) {
            endShareWithoutSheet();
            return;
        }
        camera_roll_photo_pc_sharing::presentShareSheet(*this, ui::ActivityItem::withData(png->data()), std::nullopt);
        return;
    }
    const auto& asset = page->asset();
    // Whatever is not an image takes the video route, so the code below can rely on having a
    // photo.
    if (asset.mediaType() != photos::MediaType::image) {
        shareVideo(asset);
        return;
    }
    if (const auto raw = AssetSharing::rawCompanion(asset)) {
        const auto popup = std::make_shared<RawSharePopup>(AssetSharing::mainFormatName(asset), "DNG");
        popup->setTransitioningDelegate(popup);
        popup->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
        const auto weak = camera_roll_photo_pc_sharing::weakPager(*this);
        // The asset is captured by value, because the local name is only a reference into the
        // page, and the page may be gone by the time a button is pressed.
        popup->setDidPressButton1([weak, asset] {
            if (const auto self = weak.lock()) self->shareImageData(asset);
        });
        popup->setDidPressButton2([weak, resource = *raw] {
            if (const auto self = weak.lock()) self->shareRawResource(resource);
        });
        popup->setDidDismiss([weak] {
            if (const auto self = weak.lock()) self->enableNavigationTouches();
        });
        if (presentedViewController()) {
            endShareWithoutSheet();
            return;
        }
        present(popup, true);
        return;
    }
    // A photo whose only resource is a RAW file is shared as that file. Fewer than two and not
    // empty together mean exactly one, which is what makes front() valid.
    if (asset.resources().size() < 2 && page->assetFileType() == std::optional<std::string>("raw-image") && !asset.resources().empty()) {
        shareRawResource(asset.resources().front());
        return;
    }
    shareImageData(asset);
}

// Shares the photo's bytes without staging a file. Missing data ends the share silently, while a
// refusal takes the same path as a failed staging, called with no file, so that its text appears
// in an alert.
void CameraRollPhotoPC::shareImageData(const photos::Asset& asset) {
    auto data = AssetSharing::imageData(asset);
    if (!data) {
        endShareWithoutSheet();
        return;
    }
    if (const auto refusal = AssetSharing::refusalOf(*data)) {
        camera_roll_photo_pc_sharing::shareStagedFile(camera_roll_photo_pc_sharing::weakPager(*this))(std::nullopt, *refusal);
        return;
    }
    camera_roll_photo_pc_sharing::presentShareSheet(*this,
                                                    ui::ActivityItem::withData(std::move(*data)),
                                                    std::nullopt);
}

// Returns before the share is finished: the staged file or the error arrives later in the
// shareStagedFile callback, which finds the pager through a weak pointer.
void CameraRollPhotoPC::shareRawResource(const photos::AssetResource& resource) {
    AssetSharing::stageRawResource(resource,
                                   camera_roll_photo_pc_sharing::shareStagedFile(camera_roll_photo_pc_sharing::weakPager(*this)));
}

void CameraRollPhotoPC::shareVideo(const photos::Asset& asset) { AssetSharing::stageVideo(asset,
    camera_roll_photo_pc_sharing::shareStagedFile(camera_roll_photo_pc_sharing::weakPager(*this))); }

// Asks the library to delete the photo on screen. Rotation is off from here until the outcome is
// known: a failure turns it on again at once, a success leaves that to the end of
// showPageAfterDeletion. The index is noted now, because the current page may have changed by the
// time the answer comes.
void CameraRollPhotoPC::deleteCurrentAsset() {
    const auto page = currentViewController_;
    if (!page) return;
    const auto roll = std::dynamic_pointer_cast<CameraRollVC>(navigationController());
    if (roll) roll->setShouldRotate(false);
    ui::NotificationFeedbackGenerator generator;
    app::hapticWarning(generator);
    const int index = page->assetIndexNumber();
    const auto asset = page->asset();
    const auto weak = camera_roll_photo_pc_sharing::weakPager(*this);
    photos::Library::shared()->performChanges([asset] { photos::AssetChangeRequest::deleteAssets({asset}); },
                                              [weak, index](photos::Outcome outcome) {
                                                  const bool success = outcome.ok();
                                                  if (!success) {
                                                      foundation::logMessage(foundation::LogLevel::Info,
                                                                             "can't remove asset: " + outcome.error());
                                                  }
                                                  // The outcome goes to the main queue, since both
                                                  // branches change views or their controllers.
                                                  dispatch::Queue::main()->async([weak, index, success] {
                                                      const auto self = weak.lock();
                                                      if (!self) return;
                                                      if (success) {
                                                          self->showPageAfterDeletion(index);
                                                      } else if (const auto container =
                                                                     std::dynamic_pointer_cast<CameraRollVC>(self->navigationController())) {
                                                          container->setShouldRotate(true);
                                                      }
                                                  });
                                              });
}

// Moves the pager on after the photo at index has gone. The assets are fetched again first,
// because the stored results still count the deleted photo and makePage would build from them.
void CameraRollPhotoPC::showPageAfterDeletion(int index) {
    // The pages as the library now holds them; the count comes from there, not from before.
    photos::FetchOptions options;
    // Oldest first, the same order loadView uses, so that an index means the same place in both
    // fetches.
    options.sortDescriptors = {{"creationDate", true}};
    const auto library = photos::Library::shared();
    if (assetCollection_ && !isInitiatedFromCamera_) {
        assetsFetchResults_ = library->fetchAssets(*assetCollection_);
    } else {
        assetsFetchResults_ = library->fetchAssets(options);
    }
    const int count = static_cast<int>(assetsFetchResults_->count());
    // The current page is still the deleted photo at this point. It shrinks and fades while the
    // next page is prepared.
    if (const auto page = currentViewController_; page && page->photoScrollView()) {
        const auto scroll = page->photoScrollView();
        ui::View::animate(0.15, [scroll] {
            scroll->setTransform(gfx::AffineTransform::scaling(0.4, 0.4));
            scroll->setAlpha(0);
        });
    }
    const auto roll = std::dynamic_pointer_cast<CameraRollVC>(navigationController());
    assetCollectionCount_ = static_cast<std::size_t>(count);
    // The empty case is split off before the clamp below, whose upper bound would be -1 and lie
    // under its lower bound, which std::clamp does not allow.
    if (count == 0) {
        // The album's last photo is gone: the pager closes at once.
        if (roll) roll->setDismissPanGestureActive(false);
        const auto navigation = navigationController();
        const auto& stack = navigation ? navigation->viewControllers() : std::vector<std::shared_ptr<ui::ViewController>>{};
        // Two or more controllers mean there is one under the pager to return to, and the size
        // test keeps the index in range. With the pager alone on the stack the whole roll closes.
        if (navigation && stack.size() >= 2) {
            navigation->popToViewController(stack[stack.size() - 2], false);
        } else {
            dismissCameraRoll();
        }
    } else {
        // The photo after the deleted one has moved into its index. With five photos and index 2
        // deleted, four remain and index 2 shows the former number 3, sliding forward. With index
        // 4 deleted, the clamp gives 3 and the slide goes in reverse.
        const int shown = std::clamp(index, 0, count - 1);
        const auto direction = index < count ? ui::PageViewControllerNavigationDirection::forward : ui::PageViewControllerNavigationDirection::reverse;
        currentViewController_ = makePage(shown);
        if (currentViewController_) {
            const auto weak = camera_roll_photo_pc_sharing::weakPager(*this);
            setViewControllers({currentViewController_}, direction, true, [weak](bool) {
                const auto self = weak.lock();
                if (!self) return;
                // The panel's cards now speak of the page shown, not of the photo deleted.
                self->exifView_->collectionView()->reloadData();
                self->exifView_->updateBasicInfoCell();
            });
        }
    }
    // Rotation comes back a second later, also when the pager has closed. The weak pointer keeps
    // the timer from holding on to a roll that was dismissed meanwhile.
    const std::weak_ptr<CameraRollVC> weakRoll = roll;
    dispatch::Queue::main()->after(1.0, [weakRoll] {
        if (const auto container = weakRoll.lock()) container->setShouldRotate(true);
    });
}

// Does nothing without the editor installed or without a page. The editor receives only the
// photo's local identifier, inside the URL; if no URL can be made, nothing is opened.
void CameraRollPhotoPC::openInRederezo() {
    if (!ExifViewVC::editorPresent()) return;
    const auto page = currentViewController_;
    if (!page) return;
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
    if (const auto url = ExifViewVC::editorURL(page->asset().localIdentifier())) ui::Application::shared()->open(*url);
}
