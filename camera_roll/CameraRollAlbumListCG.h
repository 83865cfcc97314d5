#pragma once
// The album list of the camera roll: the smart albums, then the user's albums and folders, then
// albums synced from a computer, each album with its poster (its last asset) and count.

#include "camera_roll/CameraRollStoryboard.h"
#include "platform/dispatch/Queue.h"
#include "platform/photos/AssetCollection.h"
#include "platform/photos/ImageManager.h"
#include "platform/ui/CollectionViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An album: its poster, name and count.
class CameraRollAlbumListCCell : public ui::CollectionViewCell {
public:
    CameraRollAlbumListCCell();

    // A poster request starts for the cell (on the main queue); answers carry its token, and an
    // answer for another token is late and changes nothing.
    void startPosterRequest(std::uint64_t token) { posterToken_ = token; }
    // The album's last asset, whose poster the cell now waits for.
    void setRepresentedAsset(std::uint64_t token, const std::string& identifier);
    // An empty album: no poster, a count of "0".
    void showEmptyAlbum(std::uint64_t token, const std::string& title);
    // The album's count and name, with the poster of the asset the cell waits for when one came
    // (without one, no poster and no border, as for an empty album).
    void showPoster(std::uint64_t token, const std::string& identifier, const std::optional<gfx::Bitmap>& poster,
                    const std::string& count,
                    const std::string& title);
    void setPosterAlpha(double alpha) { albumPosterImageView_->setAlpha(alpha); }
    std::string albumName() const { return albumNameLabel_->text(); }
    std::string albumItemCount() const { return albumItemCountLabel_->text(); }
    bool hasPoster() const { return albumPosterImageView_->image() != nullptr; }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> albumPosterImageView_;
    std::shared_ptr<ui::Label> albumNameLabel_;
    std::shared_ptr<ui::Label> albumItemCountLabel_;
    // The asset whose poster the cell waits for.
    std::optional<std::string> representedAssetIdentifier_;
    // Set on the main queue for each poster request; an answer for another token is late.
    std::uint64_t posterToken_ = 0;
};

// A folder: its name only.
class CameraRollFolderCCell : public ui::CollectionViewCell {
public:
    CameraRollFolderCCell();

    // A folder shows its name, and no count.
    void showFolder(const std::string& title);
    void setPosterAlpha(double alpha);
    std::string albumName() const { return albumNameLabel_->text(); }
    std::string albumItemCount() const { return albumItemCountLabel_->text(); }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> albumPosterImageView1_, albumPosterImageView2_, albumPosterImageView3_,
        albumPosterImageView4_, quadImageView_;
    std::shared_ptr<ui::Label> albumNameLabel_;
    std::shared_ptr<ui::Label> albumItemCountLabel_;
};

class CameraRollAlbumListCG : public ui::CollectionViewController,
                              public ui::CollectionViewDataSourcePrefetching,
                              public SeguePreparing {
public:
    CameraRollAlbumListCG();

    // The pixel size of the posters asked for, as the list's layout last set it.
    const std::optional<gfx::Size>& thumbnailSize() const { return thumbnailSize_; }

    // The album or folder at the item.
    std::shared_ptr<const photos::Collection> collection(int item) const;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Keeps the item in the middle of the list in view across a turn.
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;
    std::optional<gfx::Point> targetContentOffset(ui::CollectionView& view, gfx::Point proposed) override;

    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<gfx::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&, const ui::IndexPath&) override;
    std::optional<ui::EdgeInsets> insetForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
    std::optional<double> minimumLineSpacing(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override { return 8; }
    std::optional<double> minimumInteritemSpacing(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override { return 20; }
    void didHighlightItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    void didUnhighlightItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    void didSelectItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    void prefetchItems(ui::CollectionView&, const std::vector<ui::IndexPath>& indexPaths) override;
    void cancelPrefetchingForItems(ui::CollectionView&, const std::vector<ui::IndexPath>& indexPaths) override;
    void prepareForSegue(const StoryboardSegue& segue, const std::shared_ptr<ui::View>& sender) override;

private:
    std::optional<std::vector<photos::CollectionFetchResult>> sectionFetchResults_;
    std::shared_ptr<photos::CachingImageManager> imageManager_;
    std::shared_ptr<dispatch::Queue> imageFetchQueue_;    // "com.photo.fetch"
    std::shared_ptr<dispatch::Queue> imageDisplayQueue_;  // "com.photo.display"
    std::optional<gfx::Size> thumbnailSize_;
    std::optional<gfx::Size> itemSize_;
    std::optional<ui::IndexPath> centerCellIndex_;
    bool isInMainAlbumList_ = true;

    // The side of a poster square for the list's bounds and the device: two columns on a phone in
    // portrait, three in landscape; three on a tablet in portrait, four in landscape.
    double posterSide() const;
    void setPosterHighlighted(ui::CollectionView& view, const ui::IndexPath& indexPath, bool highlighted);
    void cachePosters(const std::vector<ui::IndexPath>& indexPaths, bool start);
    std::uint64_t nextToken_ = 0;
};
