// The grid's long-press menu on a photo (Share, the outside editor, Favorite or Unfavorite,
// Delete), with the photo as its preview, which opens the pager when tapped; and the grid's share
// of a photo: its image data, the RAW chooser and the RAW file, or a video's copy. Staged files go
// to a folder of their own and are removed with it when the sheet closes.
#include "camera_roll/CameraRollGC.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "artwork/ButtonGlyphs.h"
#include "camera_roll/AssetSharing.h"
#include "camera_roll/CameraRollGCell.h"
#include "camera_roll/CameraRollPhotoPC.h"
#include "camera_roll/ExifViewVC.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/URL.h"
#include "platform/gfx/ImageContext.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/Library.h"
#include "platform/photos/MediaType.h"
#include "platform/resources/Localization.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ContextMenuInteraction.h"
#include "platform/ui/ContextMenuInteractionAnimator.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SelectionFeedbackGenerator.h"

#include <charconv>

namespace camera_roll_gc_context_menu {

// The grid must already be owned by a shared_ptr, or shared_from_this has nothing to share. Menu
// actions and share callbacks hold this weak handle, so a staging job or an open sheet does not
// keep a closed grid alive through them.
std::weak_ptr<CameraRollGC> weakGrid(CameraRollGC& grid) { return std::dynamic_pointer_cast<CameraRollGC>(grid.shared_from_this()); }

bool darkInterface(CameraRollGC& grid) { return grid.traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark; }

// The share sheet for one item, anchored at the item's cell; touches come back once it is up.
void presentShareSheet(CameraRollGC& grid, ui::ActivityItem item, std::optional<TemporaryShareFile> staged, const ui::IndexPath& indexPath) {
    // Another controller is already up, so this sheet is not shown. The staged file would then
    // have no sheet to remove it on closing, so it is removed here, and touches come back at once
    // because no presentation will finish.
    if (grid.presentedViewController()) {
        if (staged) staged->remove();
        grid.enableInteraction();
        return;
    }
    const auto weak = weakGrid(grid);
    const auto sheet = AssetSharing::makeShareSheet(std::move(item), std::move(staged), grid.collectionView()->cellForItem(indexPath));
    grid.present(sheet, true, [weak] {
        if (const auto self = weak.lock()) self->enableInteraction();
    });
}

// Builds the callback that ends a staging job. It has three outcomes: the grid is gone and the
// file is dropped, staging failed and the error is shown, or the file goes to the share sheet. The
// last two both give touches back to the grid.
AssetSharing::Staged shareStagedFile(const std::weak_ptr<CameraRollGC>& weak, ui::IndexPath indexPath) {
    return [weak, indexPath](std::optional<TemporaryShareFile> file, std::string error) {
        const auto self = weak.lock();
        if (!self) {
            // With no grid left there is no sheet to own the file, so it has to be removed here.
            if (file) file->remove();
            return;
        }
        if (!file) {
            // The alert is skipped when something else is presented, but touches are restored
            // either way, or the grid would stay dead.
            if (!self->presentedViewController()) self->present(AssetSharing::makeErrorAlert(error, darkInterface(*self)), true);
            self->enableInteraction();
            return;
        }
        // The path is copied out first: the order in which call arguments are evaluated is not
        // fixed, so reading it inside the call could see a file already moved from.
        const auto path = file->path();
        presentShareSheet(*self, ui::ActivityItem::withFile(path), std::move(file), indexPath);
    };
}

}  // namespace camera_roll_gc_context_menu

void CameraRollGC::attachContextMenu(const std::shared_ptr<CameraRollGCell>& cell) {
    // Cells are recycled and cellForItem comes here for each one it fills, so the flag keeps a
    // reused cell from collecting a second interaction.
    if (!cell || cell->hasContextMenu()) return;
    cell->setHasContextMenu(true);
    ui::ContextMenuInteraction::make(camera_roll_gc_context_menu::weakGrid(*this).lock())->addTo(cell);
}

std::shared_ptr<ui::ContextMenuConfiguration> CameraRollGC::contextMenuConfiguration(ui::ContextMenuInteraction& interaction, gfx::Point) {
    const auto cell = std::dynamic_pointer_cast<ui::CollectionViewCell>(interaction.view());
    if (!cell || !assetsFetchResults_ || !isViewLoaded()) return nullptr;
    const auto indexPath = collectionView()->indexPathForCell(*cell);
    // The index is checked against the fetch, since that may be shorter than what the cell was
    // laid out for.
    if (!indexPath || indexPath->item < 0 || indexPath->item >= static_cast<int>(assetsFetchResults_->count())) return nullptr;
    const int item = indexPath->item;
    peakingIndex_ = item;
    // The peeking pager starts where a tap's pager would: from the cell, over the same album.
    const auto pager = std::make_shared<CameraRollPhotoPC>(item, false, true);
    if (const auto geometry = cellGeometryInNavigation(*cell)) pager->startFromThumbnail(geometry->first, geometry->second);
    pager->setAssets(assetCollection_, assetsFetchResults_);
    // A cell whose thumbnail has not arrived yet offers no menu: there is nothing to lift yet.
    const auto gridCell = std::dynamic_pointer_cast<CameraRollGCell>(cell);
    if (!gridCell || gridCell->imageSize().width <= 0 || gridCell->imageSize().height <= 0) return nullptr;
    // The preview at the grid's width, in the thumbnail's proportions.
    const double width = view()->bounds().size.width;
    const auto thumbnail = gridCell->imageSize();
    // The height follows the thumbnail: one of 300 × 200 in a grid 390 wide gives 200 / 300 × 390
    // = 260. The size test above also keeps this from dividing by zero.
    pager->setPreferredContentSize({width, thumbnail.height / thumbnail.width * width});
    // A copy, not a reference into the fetch, so the menu's actions keep to this photo even if a
    // library change shifts the items meanwhile.
    const auto asset = assetsFetchResults_->at(static_cast<std::size_t>(item));
    const auto weak = camera_roll_gc_context_menu::weakGrid(*this);
    // The item number as text is the menu's identifier. cellPreview and openPreviewedPhoto parse
    // it back to find the cell, so its format has to suit both.
    return ui::ContextMenuConfiguration::make(
        std::to_string(item), [pager]() -> std::shared_ptr<ui::ViewController> { return pager; },
        [weak, asset, path = *indexPath](const std::vector<std::shared_ptr<ui::MenuElement>>&) -> std::shared_ptr<ui::Menu> {
            const auto self = weak.lock();
            return self ? self->contextMenu(asset, path) : nullptr;
        });
}

// Finds the cell that the menu lifts from and settles back into. Gives nullopt when the identifier
// is missing or not a whole number, or when the item has no cell at the moment, as after scrolling
// away.
std::optional<ui::TargetedPreview> CameraRollGC::cellPreview(const ui::ContextMenuConfiguration& configuration) {
    const auto& identifier = configuration.identifier();
    if (!identifier || !isViewLoaded()) return std::nullopt;
    // A decimal item number, with a sign allowed.
    std::string_view digits = *identifier;
    // std::from_chars accepts a minus sign but not a plus, so the plus is taken off first.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int item = 0;
    const auto* end = digits.data() + digits.size();
    // Parsing stops at the first character that is no digit, so "12a" ends short of the end and is
    // refused.
    if (digits.empty() || std::from_chars(digits.data(), end, item).ptr != end) return std::nullopt;
    const auto cell = collectionView()->cellForItem({0, item});
    if (!cell) return std::nullopt;
    ui::PreviewParameters parameters;
    parameters.backgroundColor = gfx::Color::clear();
    return ui::TargetedPreview{cell, parameters, std::nullopt};
}

std::optional<ui::TargetedPreview> CameraRollGC::previewForHighlightingMenu(ui::ContextMenuInteraction&,
                                                                            const ui::ContextMenuConfiguration& configuration) {
    return cellPreview(configuration);
}

std::optional<ui::TargetedPreview> CameraRollGC::previewForDismissingMenu(ui::ContextMenuInteraction&,
                                                                          const ui::ContextMenuConfiguration& configuration) {
    return cellPreview(configuration);
}

// The push is added to the menu's own animations, so the pager opens as the preview goes. The
// configuration is captured by value because the reference may not outlive this call.
void CameraRollGC::willPerformPreviewAction(ui::ContextMenuInteraction&, const ui::ContextMenuConfiguration& configuration,
                                            ui::ContextMenuInteractionAnimator& animator) {
    const auto weak = camera_roll_gc_context_menu::weakGrid(*this);
    animator.addAnimations([weak, configuration] {
        if (const auto self = weak.lock()) self->openPreviewedPhoto(configuration);
    });
}

// Builds the menu for one photo. The actions hold a copy of the asset and a weak grid, so choosing
// one after the grid has gone changes nothing in the library.
std::shared_ptr<ui::Menu> CameraRollGC::contextMenu(const photos::Asset& asset, const ui::IndexPath& indexPath) {
    const auto weak = camera_roll_gc_context_menu::weakGrid(*this);
    std::vector<std::shared_ptr<ui::MenuElement>> children;
    children.push_back(ui::Action::make(resources::localizedString("Share", "Share image."), ui::Image::systemImage("square.and.arrow.up"),
                                        [weak, asset, indexPath](ui::Action&) {
                                            ui::SelectionFeedbackGenerator generator;
                                            app::hapticSelection(generator);
                                            if (const auto self = weak.lock()) self->shareAsset(asset, indexPath);
                                        }));
    if (ExifViewVC::editorPresent()) {
        // In template mode just the icon's shape counts and the menu colours it, as it does the
        // system symbols beside it.
        auto image = ui::Image::withBitmap(gfx::renderImage({32, 32}, ui::Screen::main()->scale(), false, [] { drawRederezoIcon({0, 0, 32, 32}); }))
                         ->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
        children.push_back(ui::Action::make(resources::localizedString("Open in Rederezo", "Rederezo"), image, [weak, asset](ui::Action&) {
            if (const auto self = weak.lock()) self->openInRederezo(asset);
        }));
    }
    // Read once for the title, the symbol and the change, so the action does what its label says
    // even if the photo's state changes while the menu is open.
    const bool favourite = asset.isFavorite();
    children.push_back(ui::Action::make(
        favourite ? resources::localizedString("Unfavorite", "Set image as unfavorite.") : resources::localizedString("Favorite", "Set image as favorite."),
        ui::Image::systemImage(favourite ? "heart.slash" : "heart"), [weak, asset, favourite](ui::Action&) {
            if (const auto self = weak.lock()) self->performLibraryChange([asset, favourite] {
                // The change block runs on the library's queue, so the haptic is sent to the main
                // queue, as in deleteAsset.
                dispatch::Queue::main()->async([] {
                    ui::SelectionFeedbackGenerator generator;
                    app::hapticSelection(generator);
                });
                photos::AssetChangeRequest::setFavorite(asset, !favourite);
            });
        }));
    auto remove = ui::Action::make(resources::localizedString("Delete", "Delete image."), ui::Image::systemImage("trash"), [weak, asset](ui::Action&) {
        if (const auto self = weak.lock()) self->deleteAsset(asset);
    });
    remove->setAttributes({true, false});
    children.push_back(remove);
    return ui::Menu::make("", std::move(children));
}

// Nothing in the grid is touched here: it observes the library, and the result of the change comes
// back through photoLibraryDidChange. Asset change requests have to be made inside such a block.
void CameraRollGC::performLibraryChange(std::function<void()> change) { photos::Library::shared()->performChanges(std::move(change), {}); }

// The plain change without a haptic; the menu's Favorite action makes its own request so that it
// can add one.
void CameraRollGC::setFavorite(bool favorite, const photos::Asset& asset) {
    performLibraryChange([asset, favorite] { photos::AssetChangeRequest::setFavorite(asset, favorite); });
}

void CameraRollGC::deleteAsset(const photos::Asset& asset) {
    performLibraryChange([asset] {
        // The haptic is played on the main queue, not the library's.
        dispatch::Queue::main()->async([] {
            ui::NotificationFeedbackGenerator generator;
            app::hapticWarning(generator);
        });
        photos::AssetChangeRequest::deleteAssets({asset});
    });
}

void CameraRollGC::openInRederezo(const photos::Asset& asset) {
    // The menu tests this too, but here it also keeps the haptic from playing when no editor would
    // open.
    if (!ExifViewVC::editorPresent()) return;
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
    if (const auto url = ExifViewVC::editorURL(asset.localIdentifier())) ui::Application::shared()->open(*url);
}

// Opens the photo from the menu's preview with a new pager instead of the one previewed. It
// mirrors preparePager, starting from the cell's place on screen, and does nothing if the cell or
// the navigation controller is missing.
void CameraRollGC::openPreviewedPhoto(const ui::ContextMenuConfiguration& configuration) {
    const auto& identifier = configuration.identifier();
    if (!identifier) return;
    // Starting at -1 refuses an empty identifier: the parse then ends at the end but leaves the
    // number unchanged.
    int item = -1;
    const auto* end = identifier->data() + identifier->size();
    if (std::from_chars(identifier->data(), end, item).ptr != end || item < 0) return;
    const auto cell = collectionView()->cellForItem({0, item});
    const auto navigation = navigationController();
    if (!cell || !navigation) return;
    const auto pager = std::make_shared<CameraRollPhotoPC>(item, false, false);
    // From here viewDidLayoutSubviews keeps this item's cell hidden while the pager shows the
    // photo.
    selectedIndex_ = item;
    pager->setSafeAreaEdgeInsets(view()->safeAreaInsets());
    const auto navigationView = navigation->view();
    const gfx::Rect frame = cell->superview()->convertRectTo(cell->frame(), navigationView.get());
    const gfx::Point centre = collectionView()->convertPointTo(cell->center(), navigationView.get());
    pager->startFromThumbnail(frame, centre);
    pager->setAssets(assetCollection_, assetsFetchResults_);
    // Set before the push, because a navigation controller asks its delegate for the transition as
    // the push begins.
    navigation->setDelegate(pager);
    navigation->pushViewController(pager, true);
}

void CameraRollGC::enableInteraction() {
    // Asking an unloaded controller for its view would load it, so that is checked first.
    if (isViewLoaded()) view()->setUserInteractionEnabled(true);
}

// Turns the grid's touches off until the share has something on screen or has failed. Whatever
// path is added here must end in enableInteraction, as the present ones do, or the grid stops
// responding.
void CameraRollGC::shareAsset(const photos::Asset& asset, const ui::IndexPath& indexPath) {
    view()->setUserInteractionEnabled(false);
    if (asset.mediaType() != photos::MediaType::image) {
        shareVideo(asset, indexPath);
        return;
    }
    const auto raw = AssetSharing::rawCompanion(asset);
    if (!raw) {
        shareImageData(asset, indexPath);
        return;
    }
    const auto weak = camera_roll_gc_context_menu::weakGrid(*this);
    // The three callbacks are, in order, cancelling, sharing the main format and sharing the RAW
    // file. Touches stay off while the chooser is up; cancelling restores them directly, and the
    // other two leave that to the share they start.
    const auto chooser = AssetSharing::makeRawChooser(
        AssetSharing::mainFormatName(asset), camera_roll_gc_context_menu::darkInterface(*this), collectionView()->cellForItem(indexPath),
        [weak] {
            if (const auto self = weak.lock()) self->enableInteraction();
        },
        [weak, asset, indexPath] {
            if (const auto self = weak.lock()) self->shareImageData(asset, indexPath);
        },
        [weak, resource = *raw, indexPath] {
            if (const auto self = weak.lock()) self->shareRawResource(resource, indexPath);
        });
    if (presentedViewController()) {
        enableInteraction();
        return;
    }
    present(chooser, true);
}

// Shares the image straight from memory, so no staged file goes with the sheet. Missing data ends
// quietly with touches restored.
void CameraRollGC::shareImageData(const photos::Asset& asset, const ui::IndexPath& indexPath) {
    auto data = AssetSharing::imageData(asset);
    if (!data) {
        enableInteraction();
        return;
    }
    if (const auto refusal = AssetSharing::refusalOf(*data)) {
        // The staging callback is built and called on the spot with no file, which reuses its
        // failure path: the refusal text in an alert, then touches restored.
        camera_roll_gc_context_menu::shareStagedFile(camera_roll_gc_context_menu::weakGrid(*this), indexPath)(std::nullopt, *refusal);
        return;
    }
    camera_roll_gc_context_menu::presentShareSheet(*this,
                                                   ui::ActivityItem::withData(std::move(*data)),
                                                   std::nullopt, indexPath);
}

// Returns before the file is ready; the callback presents the sheet or the error and restores
// touches.
void CameraRollGC::shareRawResource(const photos::AssetResource& resource, const ui::IndexPath& indexPath) {
    AssetSharing::stageRawResource(resource,
                                   camera_roll_gc_context_menu::shareStagedFile(camera_roll_gc_context_menu::weakGrid(*this), indexPath));
}

void CameraRollGC::shareVideo(const photos::Asset& asset, const ui::IndexPath& indexPath) {
    AssetSharing::stageVideo(asset,
                             camera_roll_gc_context_menu::shareStagedFile(camera_roll_gc_context_menu::weakGrid(*this), indexPath));
}
