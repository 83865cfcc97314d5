#pragma once
// One photo of the camera roll, shown whole on the screen (a page of the pager): the still at
// screen resolution in a zooming scroll view (pinch and double tap, 1 to 5 times), a single tap
// that shows or hides the pager's chrome, the mask that crops the page into a square while it
// flies into a thumbnail or the camera-roll button, and the geometry those transitions use.

#include "camera_roll/ExifAssetLayer.h"
#include "camera_roll/PeekingEXIFSummary.h"
#include "platform/foundation/Bytes.h"
#include "platform/gfx/Bitmap.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/imaging/Image.h"
#include "platform/layers/Animation.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/photos/Asset.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LivePhotoView.h"
#include "platform/ui/PlayerViewController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CameraRollPhotoVC : public ui::ViewController,
                          public ui::ScrollViewDelegate,
                          public ui::LivePhotoViewDelegate,
                          public ui::GestureRecognizerDelegate {
public:
    static constexpr double kMinimumZoomScale = 1.0;
    static constexpr double kMaximumZoomScale = 5.0;
    // Marks the download pie's fills.
    static constexpr const char* kProgressViewAnimation = "progressViewAnimation";

    CameraRollPhotoVC(photos::Asset asset, int assetIndexNumber, bool isPeeking = false);

    const photos::Asset& asset() const { return asset_; }
    int assetIndexNumber() const { return assetIndexNumber_; }
    // The zooming container of the picture, and the picture.
    const std::shared_ptr<ui::ScrollView>& photoScrollView() const { return photoScrollView_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    // A video's play button; none for photos.
    const std::shared_ptr<ui::View>& videoPlayButton() const { return videoPlayButton_; }
    // Crops the page while it flies; none otherwise.
    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }
    // Says so when the stored still no longer decodes; none otherwise.
    const std::shared_ptr<ui::Label>& unavailableLabel() const { return unavailableLabel_; }
    // Which picture the image view shows: 0 the photo itself (see DepthView).
    int depthMapMode() const { return depthMapMode_; }
    // The asset's file type ("heic", "jpeg", "heic+RAW"...), once its metadata was read.
    const std::optional<std::string>& assetFileType() const { return assetFileType_; }
    // The rest of the metadata read once the final picture shows: the property dictionary (a
    // video's own of the same shape), its picture for the histogram, the total size of the
    // asset's files, and whether it carries a depth map or a portrait matte.
    const std::optional<foundation::ValueDictionary>& exifDictionary() const { return exifDictionary_; }
    const std::shared_ptr<imaging::Image>& exifImage() const { return exifImage_; }
    std::int64_t assetFileSize() const { return assetFileSize_; }
    bool hasDepthMaps() const { return hasDepthMaps_; }
    bool hasHeatMap() const { return hasHeatMap_; }

    // The photo's zoom scale (1 before the view loads); setting it zooms at once, within the limits.
    double zoomScale() const;
    void setZoomScale(double scale);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewSafeAreaInsetsDidChange() override;
    // Turned: the picture goes back to zoom 1 and the overlays to their places.
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;

    // (Re)loads the still at screen resolution: a degraded picture may come first, then the final one.
    void updateStaticImage();
    // Replaces the still with its high-dynamic-range rendition, once, on a display that can show
    // it (3 times standard white or more).
    void loadHDRImageIfPossible();
    // The download ring at a progress (at least an eighth shows); full, it fades away.
    void showDownloadProgress(double progress);
    void removeDownloadProgress();
    // The end of a fill of the pie: a full pie fades and goes.
    void progressAnimationDidStop(const layers::Animation& animation);

    // ---- Live Photo and video -----------------------------------------------------------------------
    bool isLivePhoto() const;
    bool isVideo() const;
    void loadLivePhoto();
    void livePhotoViewWillBeginPlayback(ui::LivePhotoView&, ui::LivePhotoViewPlaybackStyle style) override;
    void videoPlayButtonPressed();
    void presentVideoPlayer(const foundation::URL& movie);
    // Plays a video inside the page, muted and without controls, while the pager is a preview.
    void playForPeaking();

    // ---- Metadata ----------------------------------------------------------------------------------
    // `shown`: the still the page shows, whose decode the histogram's picture shares.
    void getExifData(const std::optional<gfx::Bitmap>& shown);
    void readPhotoMetadata(foundation::ValueDictionary properties, std::shared_ptr<imaging::Image> image, bool hasDepth,
                           bool hasPortraitMatte);
    void readVideoMetadata(const foundation::URL& movie);
    // While peeking: the strip of the shot's short values along the page's bottom edge, for 3 s.
    void showPeekingSummary(bool isPhoto);

    // ---- Depth map, mattes and the depth effect ----------------------------------------------------
    // What the image view can show besides the photo, in the order the depth-maps button steps
    // through them (the raw value is the step).
    enum class DepthView : int { photo = 0, depthMap = 1, portraitMatte = 2, hairMatte = 3, skinMatte = 4,
                                 teethMatte = 5, glassesMatte = 6, skyMatte = 7 };
    // Shows the next view of the table from the photo's data (a RAW file's when it has one),
    // asynchronously.
    void loadImageDataForDepthEditing();
    // One step from the current view; `orientation` is the data's Exif orientation (0 unknown).
    void showNextDepthMap(const foundation::Bytes& data, std::uint32_t orientation);
    // Shows one auxiliary picture of the data with its caption; false when the data has none.
    bool showAuxiliaryImage(DepthView which, const std::string& label, const foundation::Bytes& data,
                            std::uint32_t orientation);
    // The photo blurred by its depth as a lens of `aperture` (an f-number) would blur it.
    void renderDepthEffectPreview(float aperture);
    // Saves the photo with the depth effect at `aperture` as a new photo of the same date and
    // place; the completion hears once whether it was saved (and the new asset's identifier), on
    // the library's queue.
    using DepthSaveCompletion = std::function<void(bool success, const std::string& savedAssetIdentifier)>;
    void saveDepthEffect(float aperture, DepthSaveCompletion completion);
    void removeDepthMapLabel();

    // ---- Zoom and taps ----------------------------------------------------------------------------
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;
    void tapDetected();
    // At zoom 1 zooms to twice round `point` (in the scroll view); otherwise back to 1.
    void doubleTapDetected(gfx::Point point);
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    // Only the single and the double tap go together (the double tap's second tap also shows or
    // hides the chrome once more); nothing else of the page recognises with another.
    bool shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) override;

    // ---- Transition geometry ----------------------------------------------------------------------
    // Where the aspect-fitted picture is drawn inside the image view; zero before a picture.
    gfx::Rect imageRectInView() const;
    // The photo's rectangle in the page's view (aspect fit of the asset's size).
    gfx::Rect imageFrame() const;
    // A mask the size of the photo, with the corner radius.
    void prepareMaskView(double cornerRadius);
    // The ratio of `rect` to the mask along the mask's shorter side.
    double maskScale(const gfx::Rect& rect) const;
    // The centred square of the mask.
    gfx::Rect squareCropRect() const;
    void removeMaskView();

private:
    const photos::Asset asset_;
    const int assetIndexNumber_;
    std::shared_ptr<ui::ScrollView> photoScrollView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGestureRecognizer_;
    std::shared_ptr<ui::TapGestureRecognizer> doubleTapGestureRecognizer_;
    // A Live Photo's view (the view that zooms then); none for other assets.
    std::shared_ptr<ui::LivePhotoView> livePhotoView_;
    std::shared_ptr<ui::View> videoPlayButton_;
    // The video player, presented over the pager (or embedded while peeking); none otherwise.
    std::shared_ptr<ui::PlayerViewController> playerViewController_;
    std::shared_ptr<ui::View> maskView_;
    std::shared_ptr<ui::Label> unavailableLabel_;
    // The download ring while a picture comes from elsewhere; none otherwise.
    std::shared_ptr<layers::ShapeLayer> progressViewShape_;
    bool isPeeking_ = false;
    int depthMapMode_ = 0;
    std::optional<foundation::ValueDictionary> exifDictionary_;
    std::shared_ptr<imaging::Image> exifImage_;
    std::shared_ptr<PeekingEXIFSummary> peekingEXIFSummary_;
    std::int64_t assetFileSize_ = 0;
    std::optional<std::string> assetFileType_;
    bool hasDepthMaps_ = false;
    bool hasHeatMap_ = false;
    bool hdrImageShown_ = false;
    // The caption over a depth map or matte; none while the photo shows.
    std::shared_ptr<ExifAssetLayer> depthMapLabel_;

    void makeLivePhotoView();
    void makeVideoPlayButton();
    void tearDownVideoPlayer();
    void placeOverlays();
    void showUnavailable();
    // Whether this page's view is still in a window (late answers do nothing otherwise).
    bool isOnScreen() const;
    // The depth effect's inputs, decoded once per appearance at the image view's pixel size: the
    // upright picture and its upright depth map; `depthPreviewGeneration_` drops late previews.
    std::shared_ptr<const imaging::PixelBuffer> depthPreviewPicture_;
    std::shared_ptr<const imaging::PixelBuffer> depthPreviewMap_;
    unsigned depthPreviewGeneration_ = 0;
    bool hasFinalImage_ = false;
    unsigned imageGeneration_ = 0;  // a disappearance drops answers still coming
};
