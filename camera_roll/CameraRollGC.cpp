/*
 * Shows an album, or the whole library, as a grid of square thumbnails and keeps it in step with
 * library changes. The fetch result is the shared state: counts, cells, prefetching and the pager
 * work from it on the main queue, and a library change swaps it together with the matching
 * collection view update. Layout sets the item size, and the pixel size of the thumbnail requests
 * follows from it. The selected index ties the grid to the pager: it marks the cell kept hidden
 * while the pager's page stands in for it.
 */
#include "camera_roll/CameraRollGC.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "camera_roll/CameraRollGBadge.h"
#include "camera_roll/CameraRollGCell.h"
#include "camera_roll/CameraRollPhotoPC.h"
#include "camera_roll/CentreItem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/gfx/Color.h"
#include "platform/layers/Transition.h"
#include "platform/photos/Library.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"

#include <algorithm>
#include <map>

namespace camera_roll_gc {

// To be called just before the badge's contents are set: the transition covers the layer change
// that follows it, so the old picture fades into the new one over 0.3 seconds.
void fadeBadge(const std::shared_ptr<layers::Layer>& badge) {
    const auto fade = layers::Transition::make(layers::TransitionType::fade);
    fade->duration = 0.3;
    badge->add(fade, "");
}

// Whole number with the locale's grouping, for example 12345 as "12,345" where the comma groups
// thousands.
std::string formatted(int number) {
    foundation::NumberFormatter formatter;
    formatter.setUsesGroupingSeparator(true);
    formatter.setMaximumFractionDigits(0);
    return formatter.string(static_cast<std::int64_t>(number));
}

}  // namespace camera_roll_gc

CameraRollGC::CameraRollGC()
    : queue_(dispatch::Queue::serial("com.photo.prewarm")),
      imageManager_(std::make_shared<photos::CachingImageManager>(photos::Library::shared())) {
    setTitle(resources::localizedString("All Photos", "Camera Roll title label."));
}

CameraRollGC::~CameraRollGC() = default;

// Meant to come before the view loads: clearing the flag stops loadView from replacing this album
// with the whole library. It does not reload a grid already on screen.
void CameraRollGC::showAlbum(std::shared_ptr<const photos::AssetCollection> album, photos::FetchResult assets) {
    isInitiatedFromCamera_ = false;
    assetsFetchResults_ = std::move(assets);
    assetCollection_ = std::move(album);
}

void CameraRollGC::loadView() {
    ui::CollectionViewController::loadView();
    const auto view = collectionView();
    view->setBackgroundColor(gfx::Color::named("Background"));
    view->registerCell<CameraRollGCell>("Cell");
    view->registerSupplementaryView<CameraRollGFooter>(ui::collectionElementKindSectionFooter, "Footer");
    view->setPrefetchDataSource(std::static_pointer_cast<CameraRollGC>(sharedThis()));
    if (isInitiatedFromCamera_) {
        photos::FetchOptions options;
        // Ascending by creation date, so the newest photo is the last item and the grid has to be
        // scrolled to its end to show it.
        options.sortDescriptors = {{"creationDate", true}};
        assetsFetchResults_ = photos::Library::shared()->fetchAssets(options);
        // A collection made over the same fetch, so that the counts and the pager have one to work
        // with just as they do for an album.
        assetCollection_ = photos::AssetCollection::transientAssetCollection(*assetsFetchResults_, "All Photos");
        setTitle(resources::localizedString("All Photos", "Camera Roll title label."));
    }
}

void CameraRollGC::viewDidLoad() {
    navigationItem()->largeTitleDisplayMode = ui::LargeTitleDisplayMode::never;
    // From here on library changes reach photoLibraryDidChange, by which time loadView has made
    // its fetch.
    photos::Library::shared()->registerChangeObserver(std::static_pointer_cast<CameraRollGC>(sharedThis()));
}

void CameraRollGC::viewWillAppear(bool) {
    const auto size = collectionViewLayout()->itemSize;
    // Thumbnails are requested in pixels while the layout counts in points: an item 129 points
    // wide at scale 3 asks for 387.
    AssetGridThumbnailSize_ = gfx::Size{size.width * app::screenScale(), size.height * app::screenScale()};
    if (const auto navigation = navigationController()) {
        navigation->setToolbarHidden(true, false);
        navigation->setNavigationBarHidden(false, false);
        navigation->interactivePopGestureRecognizer()->setEnabled(true);
    }
}

void CameraRollGC::viewDidAppear(bool) {
    // Ends the opening scroll. Until now each layout pass moved the grid to its end; from here the
    // user's position is kept through later layouts.
    shouldScrollToBottom_ = false;
    countPhotosAndVideos();
    // cellForItem does not set badges, so the visible cells get theirs here.
    updateVisibleBadges();
}

void CameraRollGC::viewWillLayoutSubviews() {
    // Before the collection view makes its cells: at the newest assets already, so that the first
    // cells made, read and asked for thumbnails are the ones shown, not the oldest.
    followViewSize();
    scrollToBottomIfNeeded();
}

// Sets both the layout's item size and the thumbnail size in pixels, so the two stay matched after
// a turn or resize. Without a loaded view there is no size and both keep their values.
void CameraRollGC::followViewSize() {
    // The item size follows the view: the thumbnails are asked for at the size shown.
    if (const auto size = sizeForItem(*collectionView(), *collectionViewLayout(), {0, 0})) {
        collectionViewLayout()->itemSize = *size;
        AssetGridThumbnailSize_ = gfx::Size{size->width * app::screenScale(), size->height * app::screenScale()};
    }
}

void CameraRollGC::viewDidLayoutSubviews() {
    followViewSize();
    scrollToBottomIfNeeded();
    // A layout pass can bring in a new or reused cell for the photo open in the pager, so the cell
    // is hidden again each time. A negative index means that no photo is selected.
    if (selectedIndex_ >= 0) {
        if (const auto cell = collectionView()->cellForItem({0, selectedIndex_})) cell->setAlpha(0);
    }
}

void CameraRollGC::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    const auto view = collectionView();
    // Noted before the layout is invalidated, while the old arrangement can still tell which item
    // is in the middle. targetContentOffset then uses it to find where the turned grid should
    // rest.
    centerCellIndex_ = centre_item::itemAtCentre(*view, centerCellIndex_);
    collectionViewLayout()->invalidateLayout();
    view->setNeedsLayout();
    ui::CollectionViewController::viewWillTransition(size, coordinator);
}

std::optional<gfx::Point> CameraRollGC::targetContentOffset(ui::CollectionView& view, gfx::Point proposed) {
    return centre_item::restingOffset(view, centerCellIndex_, proposed);
}

// ---- Data and layout ------------------------------------------------------------------------------

void CameraRollGC::countPhotosAndVideos() {
    // Without a collection there is nothing to count, and the footer keeps what it shows.
    if (!assetCollection_) return;
    if (assetsFetchResults_) {
        // The grid's own assets are the collection's: counted as they are, not fetched twice more
        // (nor read: the fetch knows each one's media type).
        photoCount_ = static_cast<int>(assetsFetchResults_->countOfAssets(photos::MediaType::image));
        videoCount_ = static_cast<int>(assetsFetchResults_->countOfAssets(photos::MediaType::video));
    } else {
        // With no fetch held, the collection is queried once for each media type.
        const auto library = photos::Library::shared();
        photos::FetchOptions options;
        options.mediaType = photos::MediaType::image;
        photoCount_ = static_cast<int>(library->fetchAssets(*assetCollection_, options).count());
        options.mediaType = photos::MediaType::video;
        videoCount_ = static_cast<int>(library->fetchAssets(*assetCollection_, options).count());
    }
    // The footer shows the counts.
    collectionViewLayout()->invalidateLayout();
    // A footer already on screen is updated in place. The text and line follow the same rules as
    // in viewForSupplementaryElement, so a change to one belongs in the other.
    if (const auto footer = std::dynamic_pointer_cast<CameraRollGFooter>(
            collectionView()->supplementaryView(ui::collectionElementKindSectionFooter, {0, 0}))) {
        const int items = numberOfItems(*collectionView(), 0);
        footer->label()->setText(items == 0 ? resources::localizedString("No Photos or Videos",
                                                                          "Label displayed when current album is empty.")
                                            : footerText(items, photoCount_, videoCount_, app::isPhone()));
        footer->line()->setOpacity(items > (app::isPhone() ? phoneFooterThreshold : otherFooterThreshold) ? 1 : 0);
    }
}

// For 1200 photos and 3 videos this gives "1,200 Photos, 3 Videos" with comma grouping. A kind
// with no items is left out along with the comma, and a grid at or below the device's threshold
// gets an empty text.
std::string CameraRollGC::footerText(int items, int photos, int videos, bool phone) {
    if (items <= (phone ? phoneFooterThreshold : otherFooterThreshold)) return {};
    std::string text;
    if (photos >= 1) text += camera_roll_gc::formatted(photos) + " Photos";
    if (photos >= 1 && videos >= 1) text += ", ";
    if (videos >= 1) text += camera_roll_gc::formatted(videos) + " Videos";
    return text;
}

// The section is ignored, as the grid has a single one. Zero before a fetch is held, which the
// callers treat as an empty grid.
int CameraRollGC::numberOfItems(ui::CollectionView&, int) {
    return assetsFetchResults_ ? static_cast<int>(assetsFetchResults_->count()) : 0;
}

// The side of the square cells, from the view's width and shape. Nullopt before the view is
// loaded, so that asking for a size does not load it.
std::optional<gfx::Size> CameraRollGC::sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&, const ui::IndexPath&) {
    const auto view = viewIfLoaded();
    if (!view) return std::nullopt;
    const auto b = view->bounds();
    const double W = view->frame().size.width;
    double side = 0;
    // Three columns on an upright phone, seven on an iPad on its side, otherwise five. The part
    // taken off leaves room for the gaps: five columns give up 5 × 0.8 = 4 points for four gaps,
    // seven give up 6 for six. A phone 390 wide gets 390 / 3 - 1 = 129. A view as wide as it is
    // high counts as lying on its side.
    if (b.size.width < b.size.height) {
        side = app::isPhone() ? W / 3 - 1 : W / 5 - 0.8;
    } else {
        side = app::isPad() ? W / 7 - 6.0 / 7 : W / 5 - 0.8;
    }
    return gfx::Size{side, side};
}

std::optional<ui::EdgeInsets> CameraRollGC::insetForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) {
    const auto view = viewIfLoaded();
    // At least 36 points under the last row: a safe area of 34 still gives 36, one of 50 gives 50.
    const double bottom = std::max(view ? view->safeAreaInsets().bottom : 0.0, 36.0);
    return ui::EdgeInsets{1, 0, bottom, 0};
}

double CameraRollGC::navigationBarHeight() const {
    const auto navigation = navigationController();
    return navigation ? navigation->navigationBarHeight() : 0;
}

// With items the footer is a strip of fixed height. An empty grid gives it nearly the whole view
// for its message and stops scrolling: 800 points high with a bar of 44 leaves 800 - 88 = 712.
std::optional<gfx::Size> CameraRollGC::referenceSizeForFooter(ui::CollectionView& view, ui::CollectionViewFlowLayout&,
                                                              int section) {
    const auto b = view.bounds();
    if (numberOfItems(view, section) > 0) {
        // Scrolling was turned off if the grid was empty before, so it has to be turned on again
        // once items arrive.
        view.setScrollEnabled(true);
        return gfx::Size{b.size.width, footerHeight};
    }
    view.setScrollEnabled(false);
    if (navigationController()) return gfx::Size{b.size.width, b.size.height - 2 * navigationBarHeight()};
    return b.size;
}

// Runs on layout passes until the first appearance clears the flag, since sizes and insets can
// still change before then and would leave the grid short of its end. An empty grid has no last
// item to scroll to.
void CameraRollGC::scrollToBottomIfNeeded() {
    const auto view = collectionView();
    const int items = numberOfItems(*view, 0);
    if (!shouldScrollToBottom_ || items < 1) return;
    view->scrollToItem({0, items - 1}, ui::CollectionViewScrollPosition::bottom, false);
}

// ---- Cells, thumbnails, badges and the footer -----------------------------------------------------

std::shared_ptr<ui::CollectionViewCell> CameraRollGC::cellForItem(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    // The static cast rests on loadView having registered CameraRollGCell under this same
    // identifier.
    const auto cell = std::static_pointer_cast<CameraRollGCell>(view.dequeueReusableCell("Cell", indexPath));
    const auto size = collectionViewLayout()->itemSize;
    foundation::logMessage(foundation::LogLevel::Debug,
                           "Item Size " + std::to_string(size.width) + " x " + std::to_string(size.height));
    // An index past the fetch gets a bare cell instead of an out-of-range read.
    if (!assetsFetchResults_ || indexPath.item >= static_cast<int>(assetsFetchResults_->count())) return cell;
    const auto& asset = assetsFetchResults_->at(static_cast<std::size_t>(indexPath.item));
    // Marks the cell with its asset before the request starts, as the answer is compared with this
    // mark to tell whether the cell has since been reused.
    cell->setRepresentedAssetIdentifier(asset.localIdentifier());
    attachContextMenu(cell);
    std::weak_ptr<CameraRollGCell> weakCell = cell;
    const std::string identifier = asset.localIdentifier();
    // One answer per thumbnail: a degraded picture first would cost a second decode per cell.
    photos::ImageRequestOptions options;
    options.deliveryMode = photos::ImageRequestDeliveryMode::highQualityFormat;
    options.isNetworkAccessAllowed = true;
    options.allowSecondaryDegradedImage = true;
    // The item size stands in until layout or appearance has set the thumbnail size.
    const auto thumbnailSize = AssetGridThumbnailSize_.value_or(gfx::Size{size.width * app::screenScale(), size.height * app::screenScale()});
    cell->setRequestID(imageManager_->requestImage(
        asset, thumbnailSize, photos::ContentMode::aspectFill, options,
        [weakCell, identifier](std::optional<gfx::Bitmap> image, const photos::ImageRequestInfo& info) {
            // A cancelled request says nothing about the photo, so it must not reach the branch
            // that marks it unavailable.
            if (info.isCancelled) return;
            // Views are changed on the main queue only, whichever queue the answer came on. The
            // lambda is mutable so that the bitmap can be moved into the cell instead of copied.
            dispatch::Queue::main()->async([weakCell, identifier, image = std::move(image)]() mutable {
                const auto c = weakCell.lock();
                // A cell reused for another asset is left alone.
                if (!c || !c->representedAssetIdentifier() || *c->representedAssetIdentifier() != identifier) return;
                if (image) {
                    c->setThumbnail(std::move(image));
                } else {
                    c->showUnavailable();
                }
            });
        }));
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> CameraRollGC::viewForSupplementaryElement(ui::CollectionView& view,
                                                                                       const std::string& kind,
                                                                                       const ui::IndexPath& indexPath) {
    // The footer may be a reused one, so both its text and its line are set in either branch.
    const auto footer = std::static_pointer_cast<CameraRollGFooter>(view.dequeueReusableSupplementaryView(kind, "Footer", indexPath));
    const int items = numberOfItems(view, indexPath.section);
    const bool phone = app::isPhone();
    if (items > (phone ? phoneFooterThreshold : otherFooterThreshold)) {
        footer->label()->setText(footerText(items, photoCount_, videoCount_, phone));
        footer->line()->setOpacity(1);
    } else {
        footer->line()->setOpacity(0);
        footer->label()->setText(items == 0 ? resources::localizedString("No Photos or Videos",
                                                                          "Label displayed when current album is empty.")
                                            : std::string());
    }
    return footer;
}

// Sets the badge of the cells now on screen from their assets, fading from what they showed
// before. Cells that are not visible are left as they are.
void CameraRollGC::updateVisibleBadges() {
    if (!assetsFetchResults_ || !isViewLoaded()) return;
    const double scale = app::screenScale();
    // The common pictures once per refresh, shared by the cells.
    std::map<CameraRollGBadge, std::shared_ptr<const gfx::Bitmap>> shared;
    // Badges outside this list are drawn for the cell that needs them, so adding one here trades a
    // drawing per refresh for fewer per cell.
    for (const auto badge : {CameraRollGBadge::heic, CameraRollGBadge::jpeg, CameraRollGBadge::raw,
                             CameraRollGBadge::depthEffect, CameraRollGBadge::video}) {
        shared[badge] = std::make_shared<const gfx::Bitmap>(camera_roll_badge::picture(badge, scale));
    }
    const auto view = collectionView();
    for (const auto& path : view->indexPathsForVisibleItems()) {
        const auto cell = std::dynamic_pointer_cast<CameraRollGCell>(view->cellForItem(path));
        // The collection view may still show items from a longer list than the fetch now holds;
        // those are passed over.
        if (!cell || path.item >= static_cast<int>(assetsFetchResults_->count())) continue;
        camera_roll_gc::fadeBadge(cell->badge());
        const auto badge = camera_roll_badge::forAsset(assetsFetchResults_->at(static_cast<std::size_t>(path.item)));
        if (badge == CameraRollGBadge::none) {
            // A reused cell can still carry another photo's badge, so having none means clearing
            // it.
            cell->badge()->setContents(layers::Contents{});
        } else if (const auto found = shared.find(badge); found != shared.end()) {
            cell->badge()->setContents(found->second);
        } else {
            cell->badge()->setContents(camera_roll_badge::picture(badge, scale));
        }
    }
}

void CameraRollGC::hideVisibleBadges() {
    for (const auto& each : collectionView()->visibleCells()) {
        if (const auto cell = std::dynamic_pointer_cast<CameraRollGCell>(each)) {
            camera_roll_gc::fadeBadge(cell->badge());
            cell->badge()->setContents(layers::Contents{});
        }
    }
}

void CameraRollGC::prefetchItems(ui::CollectionView&, const std::vector<ui::IndexPath>& indexPaths) { cacheCall(indexPaths, true); }

void CameraRollGC::cancelPrefetchingForItems(ui::CollectionView&, const std::vector<ui::IndexPath>& indexPaths) {
    cacheCall(indexPaths, false);
}

// Shared by prefetching and its cancellation: asks the image manager to start or stop caching
// thumbnails for these items. Nothing is done before a fetch and a thumbnail size exist, and
// indexes outside the fetch are skipped.
void CameraRollGC::cacheCall(const std::vector<ui::IndexPath>& indexPaths, bool start) {
    if (!assetsFetchResults_ || !AssetGridThumbnailSize_) return;
    // Each batch works on its own copy of the assets and the size, taken here on the main queue.
    std::vector<photos::Asset> assets;
    for (const auto& path : indexPaths) {
        if (path.item >= 0 && path.item < static_cast<int>(assetsFetchResults_->count())) {
            assets.push_back(assetsFetchResults_->at(static_cast<std::size_t>(path.item)));
        }
    }
    const auto size = *AssetGridThumbnailSize_;
    // The block holds the image manager and not the grid, so a batch still waiting in the queue
    // can run after the grid has gone.
    queue_->async([manager = imageManager_, assets = std::move(assets), size, start] {
        if (start) {
            manager->startCachingImages(assets, size, photos::ContentMode::aspectFill);
        } else {
            manager->stopCachingImages(assets, size, photos::ContentMode::aspectFill);
        }
    });
}

// ---- Selection ------------------------------------------------------------------------------------

void CameraRollGC::didHighlightItem(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    // The item may have no cell on screen, in which case there is nothing to dim.
    if (const auto cell = view.cellForItem(indexPath)) {
        ui::View::animate(0.2, 0, ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
                          [cell] { cell->setAlpha(0.5); });
    }
}

void CameraRollGC::didUnhighlightItem(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    if (const auto cell = view.cellForItem(indexPath)) {
        // Starts from the opacity the cell has now, so a quick tap that ends halfway through the
        // dimming turns back without a jump.
        ui::View::animate(0.2, 0, ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
                          [cell] { cell->setAlpha(1); });
    }
}

// Readies a pager to grow out of the tapped cell. It has to run before the push, because the pager
// becomes the navigation delegate here and a navigation controller asks its delegate for the
// transition as the push begins.
void CameraRollGC::preparePager(const std::shared_ptr<CameraRollPhotoPC>& pager, int item) {
    const auto view = collectionView();
    const auto cell = view->cellForItem({0, item});
    const auto navigation = navigationController();
    if (!cell || !navigation) return;
    pager->setSafeAreaEdgeInsets(this->view()->safeAreaInsets());
    // Hidden while the pager's page takes its place; thumbnailCenter shows it again if the user
    // pages on to another photo.
    cell->setAlpha(0);
    if (const auto geometry = cellGeometryInNavigation(*cell)) pager->startFromThumbnail(geometry->first, geometry->second);
    // The pager gets the grid's own fetch, so an item number means the same photo in both.
    pager->setAssets(assetCollection_, assetsFetchResults_);
    navigation->setDelegate(pager);
    selectedIndex_ = item;
    pager->setHideTrashButton(title() == "Recently Deleted");
}

// The cell's frame and centre in the navigation controller's view, the space in which the pager's
// opening starts. Nullopt without a navigation controller or when the cell is in no view.
std::optional<std::pair<gfx::Rect, gfx::Point>> CameraRollGC::cellGeometryInNavigation(const ui::View& cell) {
    const auto navigation = navigationController();
    if (!navigation || !cell.superview()) return std::nullopt;
    const auto navigationView = navigation->view();
    return std::make_pair(cell.superview()->convertRectTo(cell.frame(), navigationView.get()),
                          collectionView()->convertPointTo(cell.center(), navigationView.get()));
}

void CameraRollGC::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
    const auto pager = std::make_shared<CameraRollPhotoPC>(indexPath.item, false, false);
    preparePager(pager, indexPath.item);
    if (const auto navigation = navigationController()) navigation->pushViewController(pager, true);
}

// The storyboard's way into the pager. The segue brings the pager and shows it, so it is prepared
// here but not pushed, unlike in didSelectItem. Segues to other controllers, or from something
// that is not a grid cell, are let through untouched.
void CameraRollGC::prepareForSegue(const StoryboardSegue& segue, const std::shared_ptr<ui::View>& sender) {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
    const auto pager = std::dynamic_pointer_cast<CameraRollPhotoPC>(segue.destination);
    const auto cell = std::dynamic_pointer_cast<CameraRollGCell>(sender);
    if (!pager || !cell) return;
    const auto path = collectionView()->indexPathForCell(*cell);
    if (!path) return;
    preparePager(pager, path->item);
    pager->openFromGrid(path->item);
}

// ---- Library changes ------------------------------------------------------------------------------

void CameraRollGC::photoLibraryDidChange(const photos::LibraryChange& change) {
    // This must run off the main queue: the synchronous calls below would otherwise wait for the
    // very queue they block.
    std::optional<photos::FetchResult> current;
    // The fetch result is read and replaced on the main queue only; this queue waits for it.
    dispatch::Queue::main()->sync([&] { current = assetsFetchResults_; });
    if (!current) return;
    const auto details = change.changeDetails(*current);
    // No details means that the change does not affect this fetch.
    if (!details) return;
    std::weak_ptr<CameraRollGC> weak = std::static_pointer_cast<CameraRollGC>(sharedThis());
    // Waiting here keeps the details, captured by reference, alive until they are applied. The
    // main queue is free between the two calls, so the grid's fetch may have been replaced in the
    // meantime; applyLibraryChanges tests for that.
    dispatch::Queue::main()->sync([weak, &details] {
        if (const auto self = weak.lock()) self->applyLibraryChanges(*details);
    });
}

void CameraRollGC::applyLibraryChanges(const photos::FetchResultChangeDetails& details) {
    if (!assetsFetchResults_) return;
    if (!details.fetchResultBeforeChanges().isSameFetch(*assetsFetchResults_)) {
        // Worked out against a fetch the grid no longer holds: another change reached the main
        // queue first, or the grid took a new fetch since. Its indexes count in that older list
        // and its result may be older than the one held, so the grid shows its query as it is now.
        foundation::logMessage(foundation::LogLevel::Debug, "grid: a library change against an older fetch reloads the grid");
        // If the query cannot be run again, the fetch already held stays.
        if (auto now = assetsFetchResults_->refetched()) assetsFetchResults_ = std::move(*now);
        if (!isViewLoaded()) return;
        collectionView()->reloadData();
        countPhotosAndVideos();
        return;
    }
    // With no view there are no cells to update, so the new fetch is simply taken, and asking for
    // the collection view here would load it.
    if (!isViewLoaded()) {
        assetsFetchResults_ = details.fetchResultAfterChanges();
        return;
    }
    // The new fetch is taken only with the update (below): until then the collection view counts
    // the items it had from the fetch the change was worked out against, also when a reload it
    // was asked for (the grid just opened or turned) lays it out first.
    const auto view = collectionView();
    if (view->visibleCells().empty()) {
        // With no cell on screen the grid has nothing to move: it shows the new fetch whole.
        foundation::logMessage(foundation::LogLevel::Debug, "grid: a library change reloads the grid (no cell shown)");
        assetsFetchResults_ = details.fetchResultAfterChanges();
        view->reloadData();
        countPhotosAndVideos();
        return;
    }
    if (details.hasIncrementalChanges()) {
        const auto paths = [](const std::vector<std::size_t>& indexes) {
            std::vector<ui::IndexPath> list;
            for (const auto i : indexes) list.push_back({0, static_cast<int>(i)});
            return list;
        };
        foundation::logMessage(foundation::LogLevel::Debug,
                               "grid: a library change in one batch update: " + std::to_string(details.removedIndexes().size()) +
                                   " removed, " + std::to_string(details.insertedIndexes().size()) + " inserted, " +
                                   std::to_string(details.changedIndexes().size()) + " changed, " +
                                   std::to_string(details.moves().size()) + " moved");
        // The fetch is swapped inside the block because the view compares its item counts before
        // and after: from 100 items with 2 removed and 1 inserted it expects 99. Swapped earlier,
        // the starting count would already be the new one and the sums would fail.
        const auto updated = view->performBatchUpdates([&] {
            assetsFetchResults_ = details.fetchResultAfterChanges();
            if (!details.removedIndexes().empty()) view->deleteItems(paths(details.removedIndexes()));
            if (!details.insertedIndexes().empty()) view->insertItems(paths(details.insertedIndexes()));
            if (!details.changedIndexes().empty()) view->reloadItems(paths(details.changedIndexes()));
            for (const auto& [from, to] : details.moves()) {
                view->moveItem({0, static_cast<int>(from)}, {0, static_cast<int>(to)});
            }
        });
        if (!updated) {
            // The update did not add up (a change the details missed): show the fetch whole.
            foundation::logMessage(foundation::LogLevel::Warning, "grid: " + updated.error());
            assetsFetchResults_ = details.fetchResultAfterChanges();
            view->reloadData();
        }
    } else {
        foundation::logMessage(foundation::LogLevel::Debug, "grid: a library change reloads the grid (not incremental)");
        // Without incremental details there are no indexes to animate, so the list is replaced
        // whole.
        assetsFetchResults_ = details.fetchResultAfterChanges();
        view->reloadData();
    }
    // Both the batch update and the reload end here, so the footer's counts follow the new fetch.
    countPhotosAndVideos();
}

// ---- The pager's way back ---------------------------------------------------------------------------

gfx::Point CameraRollGC::thumbnailCenter(int index) {
    const auto view = collectionView();
    // Layout attributes exist for items off screen too, where there is no cell to ask. Without
    // them the middle of the view is the fallback.
    const auto a = view->layoutAttributesForItem({0, index});
    if (!a) return this->view()->center();
    // In content coordinates, as the grid's view is the collection view itself.
    const double top = a->frame.origin.y - view->contentOffset().y;
    // An item under the navigation bar or running past the lower edge is scrolled into view first,
    // so that the page has a visible place to land. In a view 800 high with items of 129, a top
    // beyond 671 counts as past the edge.
    if (top < navigationBarHeight()) {
        view->scrollToItem({0, index}, ui::CollectionViewScrollPosition::top, false);
    } else if (top > view->bounds().size.height - a->frame.size.height) {
        view->scrollToItem({0, index}, ui::CollectionViewScrollPosition::bottom, false);
    }
    // The pager may have paged away from the photo it opened on: that photo's cell, hidden for the
    // push (and again by the layout as the grid came back under the pager), shows again, as only
    // the cell the page flies into stays hidden.
    if (selectedIndex_ >= 0 && selectedIndex_ != index) {
        if (const auto previous = view->cellForItem({0, selectedIndex_})) previous->setAlpha(1);
    }
    // Set before the layout below, which hides the cell of the selected item through
    // viewDidLayoutSubviews.
    selectedIndex_ = index;
    // After an unanimated scroll the item's cell exists once layout has run; without this the
    // lookup below could find none to hide.
    view->layoutIfNeeded();
    if (const auto cell = view->cellForItem({0, index})) cell->setAlpha(0);
    // The centre where the navigation controller's view shows it.
    const auto navigation = navigationController();
    // Converted after the scroll, so the point reflects the grid's final offset.
    return navigation ? view->convertPointTo(a->center(), navigation->view().get()) : a->center();
}

// The frame for the item last selected, so the pager should ask thumbnailCenter first: that
// selects the photo now shown and scrolls it into view. Empty when the item has no layout or there
// is no navigation controller.
gfx::Rect CameraRollGC::selectedThumbnailFrame() {
    const auto view = collectionView();
    const auto a = view->layoutAttributesForItem({0, selectedIndex_});
    const auto navigation = navigationController();
    if (!a || !navigation) return {};
    return view->convertRectTo(a->frame, navigation->view().get());
}
