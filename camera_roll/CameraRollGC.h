#pragma once
// The photo grid of the camera roll: the assets of one album as square thumbnails, newest last,
// that open the photo pager when tapped, kept up to date with the photo library.

#include "platform/ui/ContextMenuInteractionDelegate.h"
#include "platform/ui/ContextMenuConfiguration.h"
#include "platform/ui/TargetedPreview.h"
#include "camera_roll/CameraRollStoryboard.h"
#include "platform/dispatch/Queue.h"
#include "platform/photos/AssetCollection.h"
#include "platform/photos/FetchResult.h"
#include "platform/photos/FetchResultChangeDetails.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/LibraryChangeObserver.h"
#include "platform/ui/CollectionViewController.h"

#include <memory>
#include <optional>
#include <string>

class CameraRollGC : public ui::CollectionViewController,
                     public ui::CollectionViewDataSourcePrefetching,
                     public photos::LibraryChangeObserver,
                     public SeguePreparing,
                     // The photos' long-press menu (CameraRollGC+ContextMenu.cpp).
                     public ui::ContextMenuInteractionDelegate {
public:
    // The footer's item threshold, and the footer's height with items.
    static constexpr int phoneFooterThreshold = 13;
    static constexpr int otherFooterThreshold = 36;
    static constexpr double footerHeight = 56;

    CameraRollGC();
    ~CameraRollGC() override;

    // Opened on an album of the list, not from the camera: the album and its assets.
    void showAlbum(std::shared_ptr<const photos::AssetCollection> album, photos::FetchResult assets);
    const std::optional<photos::FetchResult>& assetsFetchResults() const { return assetsFetchResults_; }
    const std::shared_ptr<const photos::AssetCollection>& assetCollection() const { return assetCollection_; }
    int photoCount() const { return photoCount_; }
    // Cleared by the pager's pop, which leaves the grid where it was.
    void setShouldScrollToBottom(bool scroll) { shouldScrollToBottom_ = scroll; }
    // The item whose thumbnail the pager grew out of (hidden meanwhile); -1 for none.
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int item) { selectedIndex_ = item; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;

    void countPhotosAndVideos();
    void scrollToBottomIfNeeded();
    void updateVisibleBadges();
    void hideVisibleBadges();
    // Applies a change of the library to the grid (main queue): incrementally when its details
    // were worked out against the fetch the grid holds, otherwise by showing the query anew.
    void applyLibraryChanges(const photos::FetchResultChangeDetails& details);
    // Scrolls the item into view when needed, hides its cell and answers its centre in the
    // grid's view (the pager's pop ends there).
    gfx::Point thumbnailCenter(int index);
    // The selected cell's frame in the navigation controller's view; zero when unknown.
    gfx::Rect selectedThumbnailFrame();
    // The footer's text for the counts (empty when the footer stays blank).
    static std::string footerText(int items, int photos, int videos, bool phone);

    // Data source and layout.
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView& view, const std::string& kind,
                                                                            const ui::IndexPath& indexPath) override;
    std::optional<gfx::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&, const ui::IndexPath&) override;
    std::optional<double> minimumLineSpacing(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override { return 1; }
    std::optional<double> minimumInteritemSpacing(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override { return 1; }
    std::optional<ui::EdgeInsets> insetForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
    std::optional<gfx::Size> referenceSizeForFooter(ui::CollectionView& view, ui::CollectionViewFlowLayout&, int section) override;
    std::optional<gfx::Point> targetContentOffset(ui::CollectionView& view, gfx::Point proposed) override;

    // Selection and highlight.
    void didHighlightItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    void didUnhighlightItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    void didSelectItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    void prepareForSegue(const StoryboardSegue& segue, const std::shared_ptr<ui::View>& sender) override;

    // Badges come and go with scrolling.
    void scrollViewWillBeginDragging(ui::ScrollView&) override { hideVisibleBadges(); }
    void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override {
        if (!willDecelerate) updateVisibleBadges();
    }
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { updateVisibleBadges(); }
    void scrollViewDidScrollToTop(ui::ScrollView&) override { updateVisibleBadges(); }

    // Prefetching.
    void prefetchItems(ui::CollectionView&, const std::vector<ui::IndexPath>& indexPaths) override;
    void cancelPrefetchingForItems(ui::CollectionView&, const std::vector<ui::IndexPath>& indexPaths) override;

    void photoLibraryDidChange(const photos::LibraryChange& change) override;

    // ---- The long-press menu of a photo and sharing from it (CameraRollGC+ContextMenu.cpp) ----
    std::shared_ptr<ui::ContextMenuConfiguration> contextMenuConfiguration(ui::ContextMenuInteraction& interaction,
                                                                           gfx::Point location) override;
    void willPerformPreviewAction(ui::ContextMenuInteraction& interaction, const ui::ContextMenuConfiguration& configuration,
                                  ui::ContextMenuInteractionAnimator& animator) override;
    // The pressed cell lifted on a clear background, as the menu opens and as it closes; none (the
    // default lift) when the configuration's item has no cell loaded.
    std::optional<ui::TargetedPreview> previewForHighlightingMenu(ui::ContextMenuInteraction& interaction,
                                                                  const ui::ContextMenuConfiguration& configuration) override;
    std::optional<ui::TargetedPreview> previewForDismissingMenu(ui::ContextMenuInteraction& interaction,
                                                                const ui::ContextMenuConfiguration& configuration) override;
    int peakingIndex() const { return peakingIndex_; }
    std::shared_ptr<ui::Menu> contextMenu(const photos::Asset& asset, const ui::IndexPath& indexPath);
    void openPreviewedPhoto(const ui::ContextMenuConfiguration& configuration);
    void openInRederezo(const photos::Asset& asset);
    void performLibraryChange(std::function<void()> change);
    void setFavorite(bool favorite, const photos::Asset& asset);
    void deleteAsset(const photos::Asset& asset);
    // Sharing: the grid refuses touches from the entry until a sheet or an alert is up.
    void shareAsset(const photos::Asset& asset, const ui::IndexPath& indexPath);
    void shareImageData(const photos::Asset& asset, const ui::IndexPath& indexPath);
    void shareRawResource(const photos::AssetResource& resource, const ui::IndexPath& indexPath);
    void shareVideo(const photos::Asset& asset, const ui::IndexPath& indexPath);
    void enableInteraction();
    // Attaches the menu to a cell that has none yet.
    void attachContextMenu(const std::shared_ptr<class CameraRollGCell>& cell);

private:
    std::optional<photos::FetchResult> assetsFetchResults_;
    std::shared_ptr<const photos::AssetCollection> assetCollection_;
    // Pixels of every thumbnail request and cache call.
    std::optional<gfx::Size> AssetGridThumbnailSize_;
    std::shared_ptr<dispatch::Queue> queue_;  // "com.photo.prewarm"
    std::shared_ptr<photos::CachingImageManager> imageManager_;
    bool shouldScrollToBottom_ = true;
    int photoCount_ = 0;
    int videoCount_ = 0;
    int selectedIndex_ = -1;
    std::optional<ui::IndexPath> centerCellIndex_;
    bool isInitiatedFromCamera_ = true;
    int peakingIndex_ = -1;

    // The layout's item size and the thumbnails' pixel size from the view's size.
    void followViewSize();
    void preparePager(const std::shared_ptr<class CameraRollPhotoPC>& pager, int item);
    // Where a cell shows in the navigation controller's view: its frame, and its centre.
    std::optional<std::pair<gfx::Rect, gfx::Point>> cellGeometryInNavigation(const ui::View& cell);
    std::optional<ui::TargetedPreview> cellPreview(const ui::ContextMenuConfiguration& configuration);
    void cacheCall(const std::vector<ui::IndexPath>& indexPaths, bool start);
    double navigationBarHeight() const;
};
