#include "camera_roll/CameraRollPhotoVC.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Path.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/ImageSource.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transaction.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Device.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

CameraRollPhotoVC::CameraRollPhotoVC(photos::Asset asset_, int assetIndexNumber_, bool isPeeking_)
    : asset(std::move(asset_)), assetIndexNumber(assetIndexNumber_), isPeeking(isPeeking_) {}

bool CameraRollPhotoVC::isOnScreen() const {
    const auto view = viewIfLoaded();
    return view && view->window() != nullptr;
}

void CameraRollPhotoVC::loadView() {
    foundation::logDebug("loadView ", assetIndexNumber);
    const auto bounds = ui::Screen::main() ? ui::Screen::main()->bounds() : gfx::Rect{};
    const auto view = ui::View::make({{0, 0}, bounds.size});
    photoScrollView = std::make_shared<ui::ScrollView>(gfx::Rect{{0, 0}, bounds.size});
    photoScrollView->contentInsetAdjustmentBehavior = ui::ContentInsetAdjustmentBehavior::never;
    photoScrollView->setClipsToBounds(true);
    photoScrollView->bouncesZoom = true;
    photoScrollView->decelerationRate = 0.99;
    photoScrollView->minimumZoomScale = kMinimumZoomScale;
    photoScrollView->maximumZoomScale = kMaximumZoomScale;
    photoScrollView->setMultipleTouchEnabled(true);
    imageView = ui::ImageView::make();
    imageView->setContentMode(ui::ContentMode::scaleAspectFit);
    imageView->setClipsToBounds(true);
    imageView->setBounds({{0, 0}, bounds.size});
    imageView->setCenter({bounds.size.width / 2, bounds.size.height / 2});
    photoScrollView->addSubview(imageView);
    view->addSubview(photoScrollView);
    // The scroll view fills the page, and so does its content at zoom 1 (the picture is placed by
    // hand, as zooming scales it).
    photoScrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
    const auto content = photoScrollView->contentLayoutGuide();
    ui::LayoutConstraint::activate({
        photoScrollView->leadingAnchor().constraintEqualTo(view->leadingAnchor()),
        photoScrollView->trailingAnchor().constraintEqualTo(view->trailingAnchor()),
        photoScrollView->topAnchor().constraintEqualTo(view->topAnchor()),
        photoScrollView->bottomAnchor().constraintEqualTo(view->bottomAnchor()),
        content->leadingAnchor().constraintEqualTo(view->leadingAnchor()),
        content->trailingAnchor().constraintEqualTo(view->trailingAnchor()),
        content->topAnchor().constraintEqualTo(view->topAnchor()),
        content->bottomAnchor().constraintEqualTo(view->bottomAnchor()),
    });
    setView(view);
    photoScrollView->setScrollDelegate(std::dynamic_pointer_cast<ui::ScrollViewDelegate>(sharedThis()));
}

void CameraRollPhotoVC::viewDidLoad() {
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    std::weak_ptr<CameraRollPhotoVC> weak = self;
    tapGestureRecognizer = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (const auto page = weak.lock()) page->tapDetected();
    });
    doubleTapGestureRecognizer = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& recognizer) {
        if (const auto page = weak.lock()) page->doubleTapDetected(recognizer.location(page->photoScrollView.get()));
    });
    doubleTapGestureRecognizer->setNumberOfTapsRequired(2);
    for (const auto& recognizer : {tapGestureRecognizer, doubleTapGestureRecognizer}) {
        recognizer->setDelegate(self);
        recognizer->setNumberOfTouchesRequired(1);
        recognizer->setCancelsTouchesInView(true);
        recognizer->setDelaysTouchesEnded(true);
    }
    view()->addGestureRecognizer(tapGestureRecognizer);
    photoScrollView->addGestureRecognizer(doubleTapGestureRecognizer);
}

void CameraRollPhotoVC::viewWillAppear(bool) {
    if (isLivePhoto()) {
        makeLivePhotoView();
        loadLivePhoto();
    } else {
        updateStaticImage();
    }
    // A video does not zoom.
    if (isVideo()) {
        makeVideoPlayButton();
        photoScrollView->setUserInteractionEnabled(false);
        if (isPeeking) videoPlayButton->setHidden(true);
    }
}

void CameraRollPhotoVC::viewDidAppear(bool) {
    // The Live Photo's hint, without sound, on every appearance.
    if (livePhotoView) {
        livePhotoView->setMuted(true);
        livePhotoView->startPlayback(ui::LivePhotoViewPlaybackStyle::hint);
    }
    depthMapMode = 0;
    foundation::logDebug("viewDidAppear ", assetIndexNumber);
    foundation::logDebug("Is Peaking ", isPeeking ? "true" : "false");
}

void CameraRollPhotoVC::viewWillDisappear(bool) {
    foundation::logDebug("viewWillDisappear ", assetIndexNumber);
    if (livePhotoView && livePhotoView->livePhoto()) livePhotoView->stopPlayback();
    tearDownVideoPlayer();
}

void CameraRollPhotoVC::viewDidDisappear(bool) {
    foundation::logDebug("viewDidDisappear ", assetIndexNumber);
    view()->setTransform(gfx::AffineTransform::identity());
    if (photoScrollView->zoomScale() != 1) photoScrollView->setZoomScale(1, false);
    // The next appearance loads the picture again; answers still coming are dropped.
    ++imageGeneration_;
    hasFinalImage_ = false;
    imageView->setImage(nullptr);
    imageView->setAccessibilityLabel({});
    if (unavailableLabel) {
        unavailableLabel->removeFromSuperview();
        unavailableLabel.reset();
    }
    if (livePhotoView) {
        livePhotoView->setLivePhoto(std::nullopt);
        livePhotoView->setAccessibilityLabel({});
    }
    depthMapMode = 0;
    depthPreviewPicture_.reset();
    depthPreviewMap_.reset();
    ++depthPreviewGeneration_;
}

void CameraRollPhotoVC::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    // At zoom 1 the content is exactly the page (its size comes from the content guide); a zoomed
    // picture keeps its scale.
    if (photoScrollView->zoomScale() == 1) {
        for (const auto& content : {std::static_pointer_cast<ui::View>(imageView), std::static_pointer_cast<ui::View>(livePhotoView)}) {
            if (!content) continue;
            content->setTransform(gfx::AffineTransform::identity());
            content->setBounds({{0, 0}, bounds.size});
            content->setCenter({bounds.size.width / 2, bounds.size.height / 2});
        }
    }
    if (videoPlayButton) videoPlayButton->setCenter({bounds.size.width / 2, bounds.size.height / 2});
    placeOverlays();
}

void CameraRollPhotoVC::viewSafeAreaInsetsDidChange() { placeOverlays(); }

void CameraRollPhotoVC::placeOverlays() {
    const auto view = viewIfLoaded();
    if (!view) return;
    const auto bounds = view->bounds();
    const auto insets = view->safeAreaInsets();
    if (depthMapLabel) depthMapLabel->setPosition({bounds.size.width * 0.5, insets.top + 24});
    if (unavailableLabel) {
        unavailableLabel->setFrame({{24, bounds.size.height / 2 - 40}, {std::max(0.0, bounds.size.width - 48), 80}});
    }
    if (progressViewShape)
        progressViewShape->setPosition({bounds.origin.x + bounds.size.width - (insets.right + 34), insets.top + 42});
}

// ---- The still ------------------------------------------------------------------------------------

void CameraRollPhotoVC::updateStaticImage() {
    if (!viewIfLoaded()) return;
    foundation::logDebug("updateStaticImage");
    const double scale = ui::Screen::main() ? ui::Screen::main()->scale() : 2.0;
    const auto size = imageView->bounds().size;
    // The best picture at hand shows at once (the grid's thumbnail, the file's own), the full
    // one when its decode is done, so the page is never blank while a large photo decodes.
    photos::ImageRequestOptions options;
    options.deliveryMode = photos::ImageRequestDeliveryMode::opportunistic;
    options.isNetworkAccessAllowed = true;
    options.allowSecondaryDegradedImage = true;
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    const unsigned generation = imageGeneration_;
    // Reports come on the library's queue; each is handled on the main queue before the next.
    options.progressHandler = [self](double progress) {
        dispatch::Queue::main()->sync([self, progress] {
            if (progress < 1) {
                if (self->asset.mediaType() == photos::MediaType::video && self->videoPlayButton) {
                    self->videoPlayButton->setHidden(true);
                }
                self->showDownloadProgress(progress);
            } else {
                self->removeDownloadProgress();
            }
        });
    };
    photos::ImageManager(photos::Library::shared())
        .requestImage(asset, {size.width * scale, size.height * scale}, photos::ContentMode::aspectFit, options,
                      [self, generation](std::optional<gfx::Bitmap> image, const photos::ImageRequestInfo& info) {
                          if (info.isCancelled) return;
                          if (!image) {
                              // The final answer came without a picture: the file is there but
                              // does not decode.
                              dispatch::Queue::main()->async([self, generation] {
                                  if (generation != self->imageGeneration_ || self->hasFinalImage_) return;
                                  self->showUnavailable();
                              });
                              return;
                          }
                          dispatch::Queue::main()->async(
                              [self, generation, image = std::move(*image), degraded = info.isDegraded] {
                                  // A degraded picture after the final one, or an answer for an
                                  // earlier appearance, is dropped.
                                  if (generation != self->imageGeneration_ || (degraded && self->hasFinalImage_)) return;
                                  if (!self->isOnScreen() && !self->isPeeking && self->parent() == nullptr) return;
                                  self->hasFinalImage_ = self->hasFinalImage_ || !degraded;
                                  self->imageView->setHidden(false);
                                  if (self->livePhotoView) self->livePhotoView->setHidden(true);
                                  self->imageView->setImage(ui::Image::withBitmap(image));
                                  self->hdrImageShown = false;
                                  // Named for the screen reader once the photo itself shows.
                                  if (!degraded) {
                                      self->imageView->setAccessibilityLabel(resources::localizedString("Photo", "Photo page accessibility label."));
                                      self->getExifData();
                                      dispatch::Queue::main()->after(1.0, [self] {
                                          if (self->isOnScreen()) self->loadHDRImageIfPossible();
                                      });
                                  }
                                  foundation::logDebug("Static Image Loaded");
                              });
                      });
    removeDepthMapLabel();
}

void CameraRollPhotoVC::showUnavailable() {
    const auto view = viewIfLoaded();
    if (!view) return;
    if (!unavailableLabel) {
        unavailableLabel = ui::Label::make();
        unavailableLabel->setText(resources::localizedString("This photo cannot be shown.",
                                                             "Page of a photo whose file no longer decodes."));
        unavailableLabel->setFont(gfx::Font::systemFont(17));
        unavailableLabel->setTextColor(gfx::Color::secondaryLabel());
        unavailableLabel->setTextAlignment(gfx::TextAlignment::center);
        unavailableLabel->setNumberOfLines(0);
        view->addSubview(unavailableLabel);
    }
    imageView->setImage(nullptr);
    placeOverlays();
}

void CameraRollPhotoVC::loadHDRImageIfPossible() {
    const auto screen = ui::Screen::main();
    const auto device = ui::Device::current();
    if (!device || !device->isSystemVersionAtLeast(17) || hdrImageShown || isPeeking) return;
    if (imageView->isHidden() || !imageView->image() || !screen || screen->potentialEDRHeadroom() < 3) return;
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    const double scale = screen->scale();
    const auto size = imageView->bounds().size;
    const int maxPixelSize = static_cast<int>(std::lround(std::max(size.width, size.height) * scale));
    dispatch::Queue::global()->async([self, maxPixelSize, asset = asset] {
        std::optional<foundation::Bytes> data;
        photos::ImageManager(photos::Library::shared()).requestImageData(asset, [&data](auto bytes) { data = std::move(bytes); });
        const auto source = data ? imaging::ImageSource::create(*data) : nullptr;
        // Upright, for display; the files keep no range beyond standard white, so this is the
        // still as the display shows it.
        const auto picture = source ? source->thumbnail(0, maxPixelSize) : nullptr;
        auto bitmap = picture ? imaging::bitmapFromImage(*picture) : std::nullopt;
        if (!bitmap) return;
        dispatch::Queue::main()->async([self, bitmap = std::move(*bitmap)] {
            if (!self->isOnScreen()) return;
            foundation::logDebug("HDR image Loaded");
            ui::View::transition(self->imageView, 0.5, ui::ViewAnimationOptions::transitionCrossDissolve,
                                 [self, bitmap] { self->imageView->setImage(ui::Image::withBitmap(bitmap)); });
            self->hdrImageShown = true;
        });
    });
}

// ---- The download ring ------------------------------------------------------------------------------

void CameraRollPhotoVC::showDownloadProgress(double progress) {
    const auto view = viewIfLoaded();
    if (!view) return;
    if (!progressViewShape) {
        progressViewShape = std::make_shared<layers::ShapeLayer>();
        progressViewShape->setContentsScale(ui::Screen::main() ? ui::Screen::main()->scale() : 2.0);
        progressViewShape->setFrame({0, 0, 36, 36});
        progressViewShape->setCornerRadius(18);
        progressViewShape->setBackgroundColor(gfx::Color::fromWhite(0.2, 0.5));
        progressViewShape->setPath(gfx::Path::arc({18, 18}, 8, -std::numbers::pi / 2, 3 * std::numbers::pi / 2, true));
        progressViewShape->setFillColor(gfx::Color::clear());
        progressViewShape->setStrokeColor(gfx::Color::named("Grey").value_or(gfx::Color::fromWhite(0.56)).withAlphaComponent(0.8));
        progressViewShape->setLineWidth(16);
        progressViewShape->setStrokeStart(0);
        progressViewShape->setStrokeEnd(0);
        view->layer()->addSublayer(progressViewShape);
        placeOverlays();
    }
    // Even the first report shows an eighth of the pie.
    const double end = std::max(progress, 0.125);
    const auto ring = progressViewShape;
    layers::Transaction::begin();
    layers::Transaction::setAnimationDuration(0.2);
    layers::Transaction::setCompletionBlock([weak = std::weak_ptr<CameraRollPhotoVC>(
                                                 std::static_pointer_cast<CameraRollPhotoVC>(sharedThis())),
                                             ring] {
        const auto self = weak.lock();
        if (!self || self->progressViewShape != ring || ring->strokeEnd() <= 0.99) return;
        layers::Transaction::begin();
        layers::Transaction::setAnimationDuration(0.3);
        layers::Transaction::setCompletionBlock([weak] {
            if (const auto page = weak.lock()) page->removeDownloadProgress();
        });
        ring->setOpacity(0);
        layers::Transaction::commit();
    });
    ring->setStrokeEnd(end);
    layers::Transaction::commit();
}

void CameraRollPhotoVC::removeDownloadProgress() {
    if (progressViewShape) {
        progressViewShape->removeAllAnimations();
        progressViewShape->removeFromSuperlayer();
        progressViewShape.reset();
    }
    if (asset.mediaType() == photos::MediaType::video && videoPlayButton && !isPeeking) videoPlayButton->setHidden(false);
}
