/*
 * Builds a grid of photo albums and folders and reads each album's contents away from the main
 * queue. collection() maps a flat item number onto the fetched groups, and cell creation,
 * selection, caching and segues rest on that mapping. Answers come back to the main queue, where a
 * token and an asset identifier decide whether the cell still wants them. posterSide() drives the
 * item size, the landscape phone insets and the poster pixel size. Opening a folder fills another
 * list of this same class, which then shows a single group.
 */
#include "camera_roll/CameraRollAlbumListCG.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "camera_roll/CameraRollGC.h"
#include "camera_roll/CameraRollVC.h"
#include "camera_roll/CentreItem.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/gfx/Color.h"
#include "platform/photos/Library.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Device.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenStep.h"
#include "platform/ui/TransitionCoordinator.h"

#include <algorithm>

namespace camera_roll_album_list_cg {

gfx::Font labelFont() {
    // A missing named font falls back to the system font at the same 17 points, so the label
    // always has a font to scale.
    return gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 17).value_or(gfx::Font::systemFont(17));
}

// Clipping is what makes the rounded corners cut the picture, since an aspect-fill image may spill
// past the square. The faint background shows for as long as no image is set.
std::shared_ptr<ui::ImageView> posterView(bool bordered) {
    const auto view = ui::ImageView::make();
    view->setContentMode(ui::ContentMode::scaleAspectFill);
    view->setClipsToBounds(true);
    view->layer()->setCornerCurve(layers::CornerCurve::continuous);
    view->layer()->setCornerRadius(12);
    if (bordered) {
        view->layer()->setBorderColor(gfx::Color::label().withAlphaComponent(0.1));
        view->layer()->setBorderWidth(1);
    }
    view->setBackgroundColor(gfx::Color::secondaryLabel().withAlphaComponent(0.12));
    return view;
}

std::shared_ptr<ui::Label> cellLabel(bool secondary) {
    const auto label = ui::Label::make();
    // Scaled for the text size in force, and again whenever it changes.
    label->setFont(labelFont(), ui::TextStyle::subheadline);
    label->setAdjustsFontForContentSizeCategory(true);
    label->setTextColor(secondary ? gfx::Color::secondaryLabel() : gfx::Color::label());
    return label;
}

}  // namespace camera_roll_album_list_cg

// ---- Cells ----------------------------------------------------------------------------------------

CameraRollAlbumListCCell::CameraRollAlbumListCCell()
    : albumPosterImageView_(camera_roll_album_list_cg::posterView(true)), albumNameLabel_(camera_roll_album_list_cg::cellLabel(false)), albumItemCountLabel_(camera_roll_album_list_cg::cellLabel(true)) {
    contentView()->addSubview(albumPosterImageView_);
    contentView()->addSubview(albumNameLabel_);
    contentView()->addSubview(albumItemCountLabel_);
}

void CameraRollAlbumListCCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    albumPosterImageView_->setImage(nullptr);
    albumNameLabel_->setText("");
    albumItemCountLabel_->setText("");
    // With the identifier gone, a showPoster() whose setRepresentedAsset() has already run fails
    // its check and cannot fill the recycled cell. posterToken_ keeps its old value until the next
    // startPosterRequest().
    representedAssetIdentifier_.reset();
}

void CameraRollAlbumListCCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto b = bounds();
    // The poster is a square as wide as the cell, and the two labels need 56 points below it. A
    // cell 165 wide puts the name at 173 and the count at 197, which ends at 221, inside the 229
    // that sizeForItem() gives.
    const double side = b.size.width;
    albumPosterImageView_->setFrame({0, 0, side, side});
    albumNameLabel_->setFrame({0, side + 8, side, 24});
    albumItemCountLabel_->setFrame({0, side + 32, side, 24});
}

CameraRollFolderCCell::CameraRollFolderCCell()
    : albumPosterImageView1_(camera_roll_album_list_cg::posterView(false)), albumPosterImageView2_(camera_roll_album_list_cg::posterView(false)),
      albumPosterImageView3_(camera_roll_album_list_cg::posterView(false)), albumPosterImageView4_(camera_roll_album_list_cg::posterView(false)), quadImageView_(camera_roll_album_list_cg::posterView(false)),
      albumNameLabel_(camera_roll_album_list_cg::cellLabel(false)), albumItemCountLabel_(camera_roll_album_list_cg::cellLabel(true)) {
    // Added first so that it lies behind the four small squares, which are laid out on top of it.
    contentView()->addSubview(quadImageView_);
    for (const auto& view : {albumPosterImageView1_, albumPosterImageView2_, albumPosterImageView3_, albumPosterImageView4_}) {
        contentView()->addSubview(view);
    }
    contentView()->addSubview(albumNameLabel_);
    contentView()->addSubview(albumItemCountLabel_);
}

void CameraRollFolderCCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    for (const auto& view : {albumPosterImageView1_, albumPosterImageView2_, albumPosterImageView3_, albumPosterImageView4_}) {
        view->setImage(nullptr);
    }
    albumNameLabel_->setText("");
    albumItemCountLabel_->setText("");
}

void CameraRollAlbumListCCell::setRepresentedAsset(std::uint64_t token, const std::string& identifier) {
    // An answer for an older request must not change the identifier, or the poster of the current
    // request would fail its check in showPoster().
    if (posterToken_ == token) representedAssetIdentifier_ = identifier;
}

void CameraRollAlbumListCCell::showEmptyAlbum(std::uint64_t token, const std::string& title) {
    // The token alone is checked here, because an empty album has no asset and so no identifier
    // was ever announced for this request.
    if (posterToken_ != token) return;
    albumPosterImageView_->setImage(nullptr);
    albumItemCountLabel_->setText("0");
    albumNameLabel_->setText(title);
    // The border drawn by default would frame an empty square. showPoster() sets the width again
    // each time, so a recycled cell gets its border back with its next picture.
    albumPosterImageView_->layer()->setBorderWidth(0);
}

void CameraRollAlbumListCCell::showPoster(std::uint64_t token, const std::string& identifier,
                                          const std::optional<gfx::Bitmap>& poster, const std::string& count,
                                          const std::string& title) {
    // Both must match, so setRepresentedAsset() has to run first for the same token. Neither is
    // used up by a match, so a second answer to the same request simply replaces the first
    // picture.
    if (posterToken_ != token || representedAssetIdentifier_ != identifier) return;
    albumPosterImageView_->setImage(poster ? ui::Image::withBitmap(*poster) : nullptr);
    albumItemCountLabel_->setText(count);
    albumNameLabel_->setText(title);
    albumPosterImageView_->layer()->setBorderWidth(poster ? 1 : 0);
}

void CameraRollFolderCCell::showFolder(const std::string& title) {
    albumNameLabel_->setText(title);
    albumItemCountLabel_->setText(" ");
}

// Just the four small squares fade; the backing square and the labels keep their strength.
void CameraRollFolderCCell::setPosterAlpha(double alpha) {
    for (const auto& v : {albumPosterImageView1_, albumPosterImageView2_, albumPosterImageView3_, albumPosterImageView4_}) {
        v->setAlpha(alpha);
    }
}

void CameraRollFolderCCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double side = bounds().size.width;
    // The 12 points are a margin of 4 on either side and a gap of 4 between the squares. With a
    // side of 172 each square is 80 wide, the second column starts at 88 and ends at 168.
    const double half = (side - 12) / 2;
    quadImageView_->setFrame({0, 0, side, side});
    albumPosterImageView1_->setFrame({4, 4, half, half});
    albumPosterImageView2_->setFrame({8 + half, 4, half, half});
    albumPosterImageView3_->setFrame({4, 8 + half, half, half});
    albumPosterImageView4_->setFrame({8 + half, 8 + half, half, half});
    albumNameLabel_->setFrame({0, side + 8, side, 24});
    albumItemCountLabel_->setFrame({0, side + 32, side, 24});
}

// ---- The list -------------------------------------------------------------------------------------

CameraRollAlbumListCG::CameraRollAlbumListCG()
    : imageManager_(std::make_shared<photos::CachingImageManager>(photos::Library::shared())),
      imageFetchQueue_(dispatch::Queue::serial("com.photo.fetch")),
      imageDisplayQueue_(dispatch::Queue::serial("com.photo.display")) {
    setTitle(resources::localizedString("Albums", "Camera Roll title label."));
}

// Walks the groups in order, taking each group's count off the item number until it falls inside
// one. With groups of 10 and 5, item 12 skips the first and becomes entry 2 of the second. A
// folder's list looks at its first group only. A negative item, one past the end, or a list with
// nothing fetched gives null, which callers must handle.
std::shared_ptr<const photos::Collection> CameraRollAlbumListCG::collection(int item) const {
    if (!sectionFetchResults_ || item < 0) return nullptr;
    std::size_t at = static_cast<std::size_t>(item);
    const std::size_t groups = isInMainAlbumList_ ? sectionFetchResults_->size() : std::min<std::size_t>(1, sectionFetchResults_->size());
    for (std::size_t g = 0; g < groups; ++g) {
        const auto& group = (*sectionFetchResults_)[g];
        if (at < group.count()) return group.at(at);
        at -= group.count();
    }
    return nullptr;
}

void CameraRollAlbumListCG::loadView() {
    ui::CollectionViewController::loadView();
    const auto view = collectionView();
    view->setBackgroundColor(gfx::Color::named("Background"));
    view->setContentInset({0, 0, 48, 0});
    // These identifiers must match the ones cellForItem() dequeues with, and the class behind each
    // must match the cast made there.
    view->registerCell<CameraRollAlbumListCCell>("CollectionCell");
    view->registerCell<CameraRollFolderCCell>("FolderCell");
    view->setPrefetchDataSource(std::static_pointer_cast<CameraRollAlbumListCG>(sharedThis()));
    navigationItem()->largeTitleDisplayMode = ui::LargeTitleDisplayMode::always;
    // In a folder's list this is skipped, because prepareForSegue() supplies the results; fetching
    // here would replace the folder's contents with the top-level albums.
    if (isInMainAlbumList_) {
        const auto library = photos::Library::shared();
        sectionFetchResults_ = std::vector<photos::CollectionFetchResult>{
            library->fetchAssetCollections(photos::AssetCollectionType::smartAlbum, photos::AssetCollectionSubtype::any),
            library->fetchTopLevelUserCollections(),
            library->fetchAssetCollections(photos::AssetCollectionType::album,
                                           photos::AssetCollectionSubtype::albumSyncedAlbum),
        };
    }
}

void CameraRollAlbumListCG::viewWillAppear(bool) {
    // The item the layout is given for these bounds: the layout's own size is still its default
    // when the list first appears sideways, which would ask for posters a third of the size shown.
    const double side = posterSide();
    // posterSide() is negative when there are no bounds yet, and then the layout's own size is
    // used. On a phone 390 wide at scale 3, the side is 165 and the posters are first asked for at
    // 495 by 687 pixels, until sizeForItem() makes that a square in portrait.
    const auto size = side > 0 ? gfx::Size{side, side + 64} : collectionViewLayout()->itemSize;
    thumbnailSize_ = gfx::Size{size.width * app::screenScale(), size.height * app::screenScale()};
    // The bars are set at each appearance, so changes made to them by a screen shown in between do
    // not last. The close button is brought back only where the navigation controller is a
    // CameraRollVC; with another kind the cast gives null and the step is skipped.
    if (const auto navigation = navigationController()) {
        navigation->prefersLargeTitles = true;
        navigation->setToolbarHidden(true, false);
        navigation->setNavigationBarHidden(false, false);
        if (const auto roll = std::dynamic_pointer_cast<CameraRollVC>(navigation)) roll->closeButton()->setHidden(false);
    }
}

void CameraRollAlbumListCG::viewDidDisappear(bool) {}

int CameraRollAlbumListCG::numberOfItems(ui::CollectionView&, int) {
    if (!sectionFetchResults_) return 0;
    std::size_t total = 0;
    // The same choice of groups as in collection(). The two must change together, or the list
    // would announce items that have no entry, or hide some that do.
    const std::size_t groups = isInMainAlbumList_ ? sectionFetchResults_->size() : std::min<std::size_t>(1, sectionFetchResults_->size());
    for (std::size_t g = 0; g < groups; ++g) total += (*sectionFetchResults_)[g].count();
    return static_cast<int>(total);
}

// On a phone the 60 points are two insets of 20 and one gap of 20: a width of 390 gives (390 - 60)
// / 2 = 165. Turned to 844 by 390 the height is used, so the side stays 165. On a tablet 1180 wide
// in landscape it is (1180 - 260) / 4 = 230. Square bounds count as landscape. Without a loaded
// view the bounds are zero and the result is negative, which viewWillAppear() tests for.
double CameraRollAlbumListCG::posterSide() const {
    const auto b = viewIfLoaded() ? viewIfLoaded()->bounds() : gfx::Rect{};
    const double W = b.size.width, H = b.size.height;
    if (W < H) return app::isPad() ? (W - 208) / 3 : (W - 60) * 0.5;
    return app::isPad() ? (W - 260) * 0.25 : (H - 60) * 0.5;
}

std::optional<gfx::Size> CameraRollAlbumListCG::sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout& layout,
                                                           const ui::IndexPath&) {
    const auto view = viewIfLoaded();
    if (!view) return std::nullopt;
    const double s = posterSide();
    // Only portrait bounds change the poster size here; in landscape the size set earlier stays in
    // force.
    if (view->bounds().size.width < view->bounds().size.height) thumbnailSize_ = gfx::Size{s * app::screenScale(), s * app::screenScale()};
    itemSize_ = gfx::Size{s, s + 64};
    // Kept on the layout as well, since viewWillAppear() falls back to that value when it has no
    // bounds to work from.
    layout.itemSize = *itemSize_;
    return itemSize_;
}

// In a landscape phone list the width left by three posters is split into four equal parts, two
// insets and two gaps. For 844 by 390 that is (844 - 3 * 165) / 4 = 87.25 on each side.
std::optional<ui::EdgeInsets> CameraRollAlbumListCG::insetForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) {
    const auto view = viewIfLoaded();
    if (!view) return std::nullopt;
    const auto b = view->bounds();
    double side = 20;
    if (app::isPad()) {
        side = 52;
    } else if (b.size.width >= b.size.height) {
        // Three columns spread evenly. The layout asks for the insets before the item sizes, so
        // the side is worked out here for these bounds rather than read from the last item size.
        side = (b.size.width - 3 * posterSide()) * 0.25;
    }
    return ui::EdgeInsets{20, side, 20, side};
}

void CameraRollAlbumListCG::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::CollectionViewController::viewWillTransition(size, coordinator);
    const auto view = collectionView();
    // The centre item is noted before the layout is invalidated, while the cells still stand where
    // the user sees them. targetContentOffset() later uses it to choose the resting offset for the
    // new layout.
    centerCellIndex_ = centre_item::itemAtCentre(*view, centerCellIndex_);
    collectionViewLayout()->invalidateLayout();
    if (!coordinator) return;
    // The animation block holds the list weakly, so a turn under way does not keep a closed list
    // alive.
    std::weak_ptr<ui::CollectionView> weak = view;
    coordinator->animate([weak](ui::TransitionCoordinator&) {
        if (const auto list = weak.lock()) list->setNeedsLayout();
    });
}

std::optional<gfx::Point> CameraRollAlbumListCG::targetContentOffset(ui::CollectionView& view, gfx::Point proposed) {
    return centre_item::restingOffset(view, centerCellIndex_, proposed);
}

std::shared_ptr<ui::CollectionViewCell> CameraRollAlbumListCG::cellForItem(ui::CollectionView& view,
                                                                          const ui::IndexPath& indexPath) {
    const auto entry = collection(indexPath.item);
    // A folder's name is at hand, so its cell is finished here, with no token and no background
    // work.
    if (entry && entry->canContainCollections()) {
        const auto cell = view.dequeueReusableCell("FolderCell", indexPath);
        if (const auto folder = std::dynamic_pointer_cast<CameraRollFolderCCell>(cell)) {
            folder->showFolder(entry->localizedTitle());
        }
        return cell;
    }
    const auto cell = view.dequeueReusableCell("CollectionCell", indexPath);
    const auto albumCell = std::dynamic_pointer_cast<CameraRollAlbumListCCell>(cell);
    const auto album = std::dynamic_pointer_cast<const photos::AssetCollection>(entry);
    // An item without an entry, or one of another kind, still returns the dequeued cell, left
    // blank, because the collection view must be given one.
    if (!albumCell || !album) return cell;
    // The token is set here, on the main queue; an answer for an older token is dropped.
    const std::uint64_t token = ++nextToken_;
    // The counter is raised before use, so the first token is 1 and never equals the 0 a new cell
    // starts with. One counter serves the whole list, so a recycled cell cannot meet the same
    // number twice.
    albumCell->startPosterRequest(token);
    std::weak_ptr<CameraRollAlbumListCCell> weakCell = albumCell;
    const auto size = thumbnailSize_.value_or(gfx::Size{330, 330});
    // The cell's name, count and poster come once they are read: the screen is not at rest till
    // then.
    auto step = ui::ScreenStep::begin();
    // The block takes copies of what it needs and never touches the controller, whose members
    // belong to the main queue. The cell is held weakly, so a slow read does not keep it alive.
    imageDisplayQueue_->async([album, weakCell, token, size, manager = imageManager_, step] {
        const auto library = photos::Library::shared();
        const auto assets = library->fetchAssets(*album);
        const auto last = assets.lastObject();
        const std::string title = album->localizedTitle();
        if (!last) {
            dispatch::Queue::main()->async([weakCell, token, title, step] {
                if (const auto c = weakCell.lock()) c->showEmptyAlbum(token, title);
            });
            return;
        }
        const std::string identifier = last->localIdentifier();
        const auto count = static_cast<std::int64_t>(assets.count());
        // Sent before the image is requested. The main queue runs its blocks in order, so the cell
        // knows the identifier by the time showPoster() compares it.
        dispatch::Queue::main()->async([weakCell, token, identifier] {
            if (const auto c = weakCell.lock()) c->setRepresentedAsset(token, identifier);
        });
        photos::ImageRequestOptions options;
        options.deliveryMode = photos::ImageRequestDeliveryMode::opportunistic;
        // The serial queue waits for each request, so posters are read one after another in the
        // order their cells were made, and a picture fetched over the network holds up those
        // behind it.
        options.isSynchronous = true;
        options.isNetworkAccessAllowed = true;
        options.allowSecondaryDegradedImage = true;
        manager->requestImage(*last, size, photos::ContentMode::aspectFill, options,
                              [weakCell, token, identifier, count, title, step](std::optional<gfx::Bitmap> image,
                                                                                const photos::ImageRequestInfo&) {
                                  // Without a picture the album still shows its name and count.
                                  dispatch::Queue::main()->async([weakCell, token, identifier, count, title, step,
                                                                  image = std::move(image)] {
                                      const auto c = weakCell.lock();
                                      if (!c) return;
                                      foundation::NumberFormatter formatter;
                                      formatter.setUsesGroupingSeparator(true);
                                      c->showPoster(token, identifier, image, formatter.string(count), title);
                                  });
                              });
    });
    return cell;
}

void CameraRollAlbumListCG::setPosterHighlighted(ui::CollectionView& view, const ui::IndexPath& indexPath, bool highlighted) {
    // An item with no cell on screen gives null here; both casts then fail and nothing is dimmed
    // or restored.
    const auto cell = view.cellForItem(indexPath);
    const double alpha = highlighted ? 0.5 : 1;
    if (const auto album = std::dynamic_pointer_cast<CameraRollAlbumListCCell>(cell)) album->setPosterAlpha(alpha);
    if (const auto folder = std::dynamic_pointer_cast<CameraRollFolderCCell>(cell)) folder->setPosterAlpha(alpha);
}

void CameraRollAlbumListCG::didHighlightItem(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    setPosterHighlighted(view, indexPath, true);
}

void CameraRollAlbumListCG::didUnhighlightItem(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    setPosterHighlighted(view, indexPath, false);
}

void CameraRollAlbumListCG::didSelectItem(ui::CollectionView& view, const ui::IndexPath& indexPath) {
    const auto cell = view.cellForItem(indexPath);
    const auto entry = collection(indexPath.item);
    // The cell is needed as well as the entry: it travels as the sender, and prepareForSegue()
    // finds the item again from it.
    if (!cell || !entry) return;
    CameraRollStoryboard::performSegue(entry->canContainCollections() ? CameraRollStoryboard::showList
                                                                      : CameraRollStoryboard::showCollection,
                                       sharedThis(), cell);
}

void CameraRollAlbumListCG::prefetchItems(ui::CollectionView&, const std::vector<ui::IndexPath>& indexPaths) {
    cachePosters(indexPaths, true);
}

void CameraRollAlbumListCG::cancelPrefetchingForItems(ui::CollectionView&, const std::vector<ui::IndexPath>& indexPaths) {
    cachePosters(indexPaths, false);
}

void CameraRollAlbumListCG::cachePosters(const std::vector<ui::IndexPath>& indexPaths, bool start) {
    // Until viewWillAppear() or a layout pass has set a size, there is nothing useful to cache, so
    // the batch is dropped.
    if (!thumbnailSize_) return;
    // Each batch collects its own list of posters on the fetch queue.
    std::vector<std::shared_ptr<const photos::AssetCollection>> albums;
    // Entries are looked up before leaving the calling queue, because the fetch results are
    // replaced on the main queue. Folders fail the cast and are left out, as they have no single
    // poster.
    for (const auto& path : indexPaths) {
        if (auto album = std::dynamic_pointer_cast<const photos::AssetCollection>(collection(path.item))) {
            albums.push_back(std::move(album));
        }
    }
    // Starts and stops share one serial queue, so a cancel runs after the start that was issued
    // before it. Empty albums have no last asset and add nothing to the batch.
    imageFetchQueue_->async([albums = std::move(albums), size = *thumbnailSize_, manager = imageManager_, start] {
        std::vector<photos::Asset> posters;
        const auto library = photos::Library::shared();
        for (const auto& album : albums) {
            if (auto last = library->fetchAssets(*album).lastObject()) posters.push_back(std::move(*last));
        }
        if (start) {
            manager->startCachingImages(posters, size, photos::ContentMode::aspectFill);
        } else {
            manager->stopCachingImages(posters, size, photos::ContentMode::aspectFill);
        }
    });
}

void CameraRollAlbumListCG::prepareForSegue(const StoryboardSegue& segue, const std::shared_ptr<ui::View>& sender) {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    // Played for each segue, before the checks below can return early.
    app::hapticImpact(generator);
    if (segue.identifier == CameraRollStoryboard::showCollection) {
        const auto grid = std::dynamic_pointer_cast<CameraRollGC>(segue.destination);
        const auto cell = std::dynamic_pointer_cast<CameraRollAlbumListCCell>(sender);
        if (!grid || !cell) return;
        // The title is the name the cell shows at this moment, and it is set even if the item can
        // no longer be found below.
        grid->setTitle(cell->albumName());
        const auto path = collectionView()->indexPathForCell(*cell);
        if (!path) return;
        const auto album = std::dynamic_pointer_cast<const photos::AssetCollection>(collection(path->item));
        if (!album) return;
        grid->showAlbum(album, photos::Library::shared()->fetchAssets(*album));
    } else if (segue.identifier == CameraRollStoryboard::showList) {
        const auto list = std::dynamic_pointer_cast<CameraRollAlbumListCG>(segue.destination);
        const auto cell = std::dynamic_pointer_cast<CameraRollFolderCCell>(sender);
        if (!list || !cell) return;
        list->setTitle(cell->albumName());
        const auto path = collectionView()->indexPathForCell(*cell);
        if (!path) return;
        const auto folder = std::dynamic_pointer_cast<const photos::CollectionList>(collection(path->item));
        if (!folder) return;
        // Cleared before the new list's collection view is asked for. If its view loads after this
        // point, loadView() sees the flag and leaves the folder's results alone; collection() and
        // numberOfItems() then count just the one group set here.
        list->isInMainAlbumList_ = false;
        list->sectionFetchResults_ = std::vector<photos::CollectionFetchResult>{
            photos::Library::shared()->fetchCollections(*folder)};
        // The results were swapped from outside the list, so it has to be told to ask for its
        // counts and cells again.
        list->collectionView()->reloadData();
    }
}
