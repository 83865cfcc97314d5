/*
 * Shows one asset of the photo library on a zoomable page: a Live Photo, or a still that a video
 * covers with a play button. loadView and viewDidLoad build the views and taps once,
 * viewWillAppear requests the picture, and viewDidDisappear empties the page again, so each
 * appearance starts afresh. A still arrives in steps, from degraded picture to final one, and may
 * then be replaced by a second decode made from the file's data. Answers are applied on the main
 * queue, where imageGeneration_ and hasFinalImage_ decide whether a still's answer is current. A
 * download ring and a label for undecodable photos are made on demand and positioned by
 * placeOverlays.
 */
#include "camera_roll/CameraRollPhotoVC.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Path.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/ImageSource.h"
#include "platform/layers/BasicAnimation.h"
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

CameraRollPhotoVC::CameraRollPhotoVC(photos::Asset asset, int assetIndexNumber, bool isPeeking)
    : asset_(std::move(asset)), assetIndexNumber_(assetIndexNumber), isPeeking_(isPeeking) {}

// Asks viewIfLoaded, so the question itself does not cause the view to load.
bool CameraRollPhotoVC::isOnScreen() const {
    const auto view = viewIfLoaded();
    return view && view->window() != nullptr;
}

void CameraRollPhotoVC::loadView() {
    foundation::logDebug("loadView ", assetIndexNumber_);
    // Without a main screen the views start at zero size; the constraints and
    // viewDidLayoutSubviews give them their real size later.
    const auto bounds = ui::Screen::main() ? ui::Screen::main()->bounds() : gfx::Rect{};
    const auto view = ui::View::make({{0, 0}, bounds.size});
    photoScrollView_ = std::make_shared<ui::ScrollView>(gfx::Rect{{0, 0}, bounds.size});
    // The system adds no safe-area insets of its own, so those set in scrollViewDidZoom are the
    // ones that apply.
    photoScrollView_->contentInsetAdjustmentBehavior = ui::ContentInsetAdjustmentBehavior::never;
    photoScrollView_->setClipsToBounds(true);
    photoScrollView_->bouncesZoom = true;
    photoScrollView_->decelerationRate = 0.99;
    photoScrollView_->minimumZoomScale = kMinimumZoomScale;
    photoScrollView_->maximumZoomScale = kMaximumZoomScale;
    photoScrollView_->setMultipleTouchEnabled(true);
    imageView_ = ui::ImageView::make();
    imageView_->setContentMode(ui::ContentMode::scaleAspectFit);
    imageView_->setClipsToBounds(true);
    // Placed by bounds and centre, not by frame, since zooming puts a transform on the view and a
    // frame then no longer describes its unscaled size.
    imageView_->setBounds({{0, 0}, bounds.size});
    imageView_->setCenter({bounds.size.width / 2, bounds.size.height / 2});
    photoScrollView_->addSubview(imageView_);
    view->addSubview(photoScrollView_);
    // The scroll view fills the page, and so does its content at zoom 1 (the picture is placed by
    // hand, as zooming scales it). The content is sized by the page, not placed on it: its edges
    // move with the scroll, so pinned to the page's edges they could not hold once scrolled.
    photoScrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    const auto content = photoScrollView_->contentLayoutGuide();
    ui::LayoutConstraint::activate({
        photoScrollView_->leadingAnchor().constraintEqualTo(view->leadingAnchor()),
        photoScrollView_->trailingAnchor().constraintEqualTo(view->trailingAnchor()),
        photoScrollView_->topAnchor().constraintEqualTo(view->topAnchor()),
        photoScrollView_->bottomAnchor().constraintEqualTo(view->bottomAnchor()),
        content->widthAnchor().constraintEqualTo(view->widthAnchor()),
        content->heightAnchor().constraintEqualTo(view->heightAnchor()),
    });
    setView(view);
    // Set last, when imageView_ exists: scrollViewDidZoom uses it without a null check.
    photoScrollView_->setScrollDelegate(std::dynamic_pointer_cast<ui::ScrollViewDelegate>(sharedThis()));
}

void CameraRollPhotoVC::viewDidLoad() {
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    // The page owns the recognizers, so handlers holding it strongly would form a cycle and it
    // would never be freed.
    std::weak_ptr<CameraRollPhotoVC> weak = self;
    tapGestureRecognizer_ = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (const auto page = weak.lock()) page->tapDetected();
    });
    doubleTapGestureRecognizer_ = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& recognizer) {
        // Measured in the scroll view, whose coordinates move with its content; doubleTapDetected
        // counts on that when it subtracts the offset.
        if (const auto page = weak.lock()) page->doubleTapDetected(recognizer.location(page->photoScrollView_.get()));
    });
    doubleTapGestureRecognizer_->setNumberOfTapsRequired(2);
    for (const auto& recognizer : {tapGestureRecognizer_, doubleTapGestureRecognizer_}) {
        // As their delegate, the page lets the two taps recognize together and refuses them while
        // the metadata panel is dragged.
        recognizer->setDelegate(self);
        recognizer->setNumberOfTouchesRequired(1);
        recognizer->setCancelsTouchesInView(true);
        recognizer->setDelaysTouchesEnded(true);
    }
    // The single tap sits on the whole page, the double tap on the scroll view alone. When
    // viewWillAppear turns off the scroll view's interaction for a video, the double tap goes with
    // it while the single tap still toggles the chrome.
    view()->addGestureRecognizer(tapGestureRecognizer_);
    photoScrollView_->addGestureRecognizer(doubleTapGestureRecognizer_);
}

void CameraRollPhotoVC::viewWillAppear(bool) {
    // The two kinds of picture exclude each other here: a Live Photo does not request a still on
    // appearing.
    if (isLivePhoto()) {
        makeLivePhotoView();
        loadLivePhoto();
    } else {
        updateStaticImage();
    }
    // A video does not zoom.
    if (isVideo()) {
        makeVideoPlayButton();
        photoScrollView_->setUserInteractionEnabled(false);
        // A peek shows the picture without the button; removeDownloadProgress makes the same
        // exception, so the end of a download does not bring it back.
        if (isPeeking_) videoPlayButton_->setHidden(true);
    }
}

void CameraRollPhotoVC::viewDidAppear(bool) {
    // The Live Photo's hint, without sound, on every appearance.
    if (livePhotoView_) {
        livePhotoView_->setMuted(true);
        livePhotoView_->startPlayback(ui::LivePhotoViewPlaybackStyle::hint);
    }
    depthMapMode_ = 0;
    foundation::logDebug("viewDidAppear ", assetIndexNumber_);
    foundation::logDebug("Is Peaking ", isPeeking_ ? "true" : "false");
}

void CameraRollPhotoVC::viewWillDisappear(bool) {
    foundation::logDebug("viewWillDisappear ", assetIndexNumber_);
    // Only playback ends here. The pictures stay until viewDidDisappear, so the page is not blank
    // while it moves off the screen.
    if (livePhotoView_ && livePhotoView_->livePhoto()) livePhotoView_->stopPlayback();
    tearDownVideoPlayer();
}

void CameraRollPhotoVC::viewDidDisappear(bool) {
    foundation::logDebug("viewDidDisappear ", assetIndexNumber_);
    view()->setTransform(gfx::AffineTransform::identity());
    // Left zoomed, the page would come back at the old scale, and viewDidLayoutSubviews would not
    // refit its content.
    if (photoScrollView_->zoomScale() != 1) photoScrollView_->setZoomScale(1, false);
    // The next appearance loads the picture again; answers still coming are dropped.
    ++imageGeneration_;
    // Still set at the next appearance, this would make updateStaticImage drop every degraded
    // picture and leave the page blank until the full one arrived.
    hasFinalImage_ = false;
    // Gives up the page's hold on the decoded picture while it is out of sight.
    imageView_->setImage(nullptr);
    imageView_->setAccessibilityLabel({});
    if (unavailableLabel_) {
        unavailableLabel_->removeFromSuperview();
        unavailableLabel_.reset();
    }
    if (livePhotoView_) {
        // The view itself stays and is only emptied; viewWillAppear loads into it again.
        livePhotoView_->setLivePhoto(std::nullopt);
        livePhotoView_->setAccessibilityLabel({});
    }
    depthMapMode_ = 0;
    depthPreviewPicture_.reset();
    depthPreviewMap_.reset();
    // Bumped here as in updateStaticImage, to mark a preview still in the making as out of date.
    ++depthPreviewGeneration_;
}

void CameraRollPhotoVC::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    // At zoom 1 the content is exactly the page (its size comes from the content guide); a zoomed
    // picture keeps its scale.
    if (photoScrollView_->zoomScale() == 1) {
        for (const auto& content : {std::static_pointer_cast<ui::View>(imageView_), std::static_pointer_cast<ui::View>(livePhotoView_)}) {
            // Pages without a Live Photo have a null entry in the list.
            if (!content) continue;
            // The transform carries the zoom, so it is cleared before the size and centre are set.
            content->setTransform(gfx::AffineTransform::identity());
            content->setBounds({{0, 0}, bounds.size});
            content->setCenter({bounds.size.width / 2, bounds.size.height / 2});
        }
    }
    if (videoPlayButton_) videoPlayButton_->setCenter({bounds.size.width / 2, bounds.size.height / 2});
    placeOverlays();
}

void CameraRollPhotoVC::viewSafeAreaInsetsDidChange() { placeOverlays(); }

// Can be called at any time: it does nothing before the view is loaded and skips overlays that do
// not exist. Whoever creates an overlay calls it once, and layout, safe-area changes and rotation
// call it again.
void CameraRollPhotoVC::placeOverlays() {
    const auto view = viewIfLoaded();
    if (!view) return;
    const auto bounds = view->bounds();
    const auto insets = view->safeAreaInsets();
    if (depthMapLabel_) depthMapLabel_->setPosition({bounds.size.width * 0.5, insets.top + 24});
    if (unavailableLabel_) {
        // 24 points of margin on each side and 80 points of height about the middle; max keeps the
        // width from going negative on a page narrower than 48.
        unavailableLabel_->setFrame({{24, bounds.size.height / 2 - 40}, {std::max(0.0, bounds.size.width - 48), 80}});
    }
    // The position is the middle of the 36-point ring, so its edge lies 34 - 18 = 16 points inside
    // the right safe edge and 42 - 18 = 24 below the top one. On a page 400 wide with a top inset
    // of 50 and none at the right, the middle is at (366, 92).
    if (progressViewShape_)
        progressViewShape_->setPosition({bounds.origin.x + bounds.size.width - (insets.right + 34), insets.top + 42});
}

// ---- The still ------------------------------------------------------------------------------------

void CameraRollPhotoVC::updateStaticImage() {
    // The image view exists only once loadView has run, so there is nothing to fill before that.
    if (!viewIfLoaded()) return;
    foundation::logDebug("updateStaticImage");
    // The photo comes back: a depth-effect preview still being rendered is not shown over it.
    ++depthPreviewGeneration_;
    const double scale = ui::Screen::main() ? ui::Screen::main()->scale() : 2.0;
    const auto size = imageView_->bounds().size;
    // The best picture at hand shows at once (the grid's thumbnail, the file's own), the full
    // one when its decode is done, so the page is never blank while a large photo decodes.
    photos::ImageRequestOptions options;
    options.deliveryMode = photos::ImageRequestDeliveryMode::opportunistic;
    // Lets the library fetch a photo that is not on the device; progressHandler then reports the
    // download.
    options.isNetworkAccessAllowed = true;
    options.allowSecondaryDegradedImage = true;
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    // Taken when the request is made and compared when an answer arrives: viewDidDisappear raises
    // the counter, so answers to an earlier appearance no longer match.
    const unsigned generation = imageGeneration_;
    // Reports come on the library's queue; each is handled on the main queue before the next.
    options.progressHandler = [self](double progress) {
        // Waiting here keeps the reports in order. It also means the handler must not be called on
        // the main queue, which would deadlock.
        dispatch::Queue::main()->sync([self, progress] {
            if (progress < 1) {
                // The play button gives way to the ring while a video downloads;
                // removeDownloadProgress shows it again.
                if (self->asset_.mediaType() == photos::MediaType::video && self->videoPlayButton_) {
                    self->videoPlayButton_->setHidden(true);
                }
                self->showDownloadProgress(progress);
            } else {
                self->removeDownloadProgress();
            }
        });
    };
    // The size is asked for in pixels: an image view of 400 by 800 points at scale 3 requests 1200
    // by 2400.
    photos::ImageManager(photos::Library::shared())
        .requestImage(asset_, {size.width * scale, size.height * scale}, photos::ContentMode::aspectFit, options,
                      [self, generation](std::optional<gfx::Bitmap> image, const photos::ImageRequestInfo& info) {
                          // A cancelled request is no failure, so it must not lead to the
                          // unavailable label.
                          if (info.isCancelled) return;
                          if (!image) {
                              // The final answer came without a picture: the file is there but
                              // does not decode.
                              dispatch::Queue::main()->async([self, generation] {
                                  // A final picture already on the page is not replaced by the
                                  // label.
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
                                  // A page outside any window still takes its picture if it is
                                  // peeking or has a parent; only one with none of the three drops
                                  // it.
                                  if (!self->isOnScreen() && !self->isPeeking_ && self->parent() == nullptr) return;
                                  // Once true it stays true for this appearance, so a degraded
                                  // picture arriving late cannot replace the full one.
                                  self->hasFinalImage_ = self->hasFinalImage_ || !degraded;
                                  self->imageView_->setHidden(false);
                                  // The still and the Live Photo view share the same place, so
                                  // showing one hides the other.
                                  if (self->livePhotoView_) self->livePhotoView_->setHidden(true);
                                  self->imageView_->setImage(ui::Image::withBitmap(image));
                                  // The new picture has replaced whatever loadHDRImageIfPossible
                                  // put there, so that method may run again.
                                  self->hdrImageShown_ = false;
                                  // Named for the screen reader once the photo itself shows.
                                  if (!degraded) {
                                      self->imageView_->setAccessibilityLabel(resources::localizedString("Photo", "Photo page accessibility label."));
                                      self->getExifData(image);
                                      // The second decode waits a second and is then skipped if
                                      // the page has left the screen, so quick paging does not
                                      // start one for every photo passed.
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
    // Made once per appearance; viewDidDisappear removes it. A repeated call only clears the
    // picture and places the label again.
    if (!unavailableLabel_) {
        unavailableLabel_ = ui::Label::make();
        unavailableLabel_->setText(resources::localizedString("This photo cannot be shown.",
                                                             "Page of a photo whose file no longer decodes."));
        unavailableLabel_->setFont(gfx::Font::systemFont(17));
        unavailableLabel_->setTextColor(gfx::Color::secondaryLabel());
        unavailableLabel_->setTextAlignment(gfx::TextAlignment::center);
        unavailableLabel_->setNumberOfLines(0);
        view->addSubview(unavailableLabel_);
    }
    // Also takes away a degraded picture that came before the failure, so the label does not lie
    // on top of it.
    imageView_->setImage(nullptr);
    placeOverlays();
}

void CameraRollPhotoVC::loadHDRImageIfPossible() {
    const auto screen = ui::Screen::main();
    const auto device = ui::Device::current();
    if (!device || !device->isSystemVersionAtLeast(17) || hdrImageShown_ || isPeeking_) return;
    // Needs a still that is showing and a display able to go to at least three times standard
    // white.
    if (imageView_->isHidden() || !imageView_->image() || !screen || screen->potentialEDRHeadroom() < 3) return;
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    const double scale = screen->scale();
    const auto size = imageView_->bounds().size;
    // The longer side in pixels: 400 by 800 points at scale 3 gives 2400.
    const int maxPixelSize = static_cast<int>(std::lround(std::max(size.width, size.height) * scale));
    // Reading and decoding the file would hold up the main queue, so both happen in the
    // background; the asset is copied so that the page's own member is not read there.
    dispatch::Queue::global()->async([self, maxPixelSize, asset = asset_] {
        std::optional<foundation::Bytes> data;
        // The callback writes to a local variable that is read on the next line, so it has to run
        // before requestImageData returns.
        photos::ImageManager(photos::Library::shared()).requestImageData(asset, [&data](auto bytes) { data = std::move(bytes); });
        // A failure at any stage becomes null and ends at the check for a bitmap; the still
        // already on the page simply stays.
        const auto source = data ? imaging::ImageSource::create(*data).valueOr(nullptr) : nullptr;
        // Upright, for display; the files keep no range beyond standard white, so this is the
        // still as the display shows it.
        const auto picture = source ? source->thumbnail(0, maxPixelSize).valueOr(nullptr) : nullptr;
        auto bitmap = picture ? imaging::bitmapFromImage(*picture) : std::nullopt;
        if (!bitmap) return;
        dispatch::Queue::main()->async([self, bitmap = std::move(*bitmap)] {
            // The page may have left the screen during the decode; its image view has then been
            // emptied and must not be filled again.
            if (!self->isOnScreen()) return;
            foundation::logDebug("HDR image Loaded");
            ui::View::transition(self->imageView_, 0.5, ui::ViewAnimationOptions::transitionCrossDissolve,
                                 [self, bitmap] { self->imageView_->setImage(ui::Image::withBitmap(bitmap)); });
            // Stops further decodes until updateStaticImage puts a new still in place.
            self->hdrImageShown_ = true;
        });
    });
}

// ---- The download ring ------------------------------------------------------------------------------

void CameraRollPhotoVC::showDownloadProgress(double progress) {
    const auto view = viewIfLoaded();
    if (!view) return;
    if (!progressViewShape_) {
        progressViewShape_ = std::make_shared<layers::ShapeLayer>();
        progressViewShape_->setContentsScale(ui::Screen::main() ? ui::Screen::main()->scale() : 2.0);
        progressViewShape_->setFrame({0, 0, 36, 36});
        progressViewShape_->setCornerRadius(18);
        progressViewShape_->setBackgroundColor(gfx::Color::fromWhite(0.2, 0.5));
        progressViewShape_->setPath(gfx::Path::arc({18, 18}, 8, -std::numbers::pi / 2, 3 * std::numbers::pi / 2, true));
        progressViewShape_->setFillColor(gfx::Color::clear());
        progressViewShape_->setStrokeColor(gfx::Color::named("Grey").value_or(gfx::Color::fromWhite(0.56)).withAlphaComponent(0.8));
        progressViewShape_->setLineWidth(16);
        progressViewShape_->setStrokeStart(0);
        progressViewShape_->setStrokeEnd(0);
        view->layer()->addSublayer(progressViewShape_);
        // The frame above put the ring in the page's corner; this moves it to its place.
        placeOverlays();
    }
    // Even the first report shows an eighth of the pie, filling over 0.2 s from where it stands.
    const double end = std::max(progress, 0.125);
    const auto ring = progressViewShape_;
    const auto fill = layers::BasicAnimation::make("strokeEnd");
    // Read before the new value is set below, so each report continues from the last one: after
    // 0.125, a report of 0.5 fills from 0.125 to 0.5.
    fill->fromValue = ring->strokeEnd();
    fill->toValue = end;
    fill->duration = 0.2;
    fill->fillMode = layers::FillMode::forwards;
    fill->isRemovedOnCompletion = false;
    // The tag by which progressAnimationDidStop recognizes this animation.
    fill->setValue(foundation::Value(std::string(kProgressViewAnimation)), "id");
    // Weak, because the page owns the ring, the ring its animation and the animation this handler.
    fill->didStop = [weak = std::weak_ptr<CameraRollPhotoVC>(std::static_pointer_cast<CameraRollPhotoVC>(sharedThis()))](
                        const layers::Animation& animation, bool) {
        if (const auto self = weak.lock()) self->progressAnimationDidStop(animation);
    };
    ring->add(fill);
    layers::Transaction::begin();
    // Setting strokeEnd on a layer starts an animation of its own; it is turned off so that only
    // the one added above is seen while the layer takes its final value.
    layers::Transaction::setDisableActions(true);
    ring->setStrokeEnd(end);
    layers::Transaction::commit();
}

void CameraRollPhotoVC::progressAnimationDidStop(const layers::Animation& animation) {
    // An animation without the tag yields no string, which does not equal the expected one, so it
    // is ignored too.
    if (animation.value("id").stringValue() != std::optional<std::string>(kProgressViewAnimation)) return;
    const auto ring = progressViewShape_;
    // A full pie fades out and goes; one below it stays for the next report.
    if (!ring || ring->strokeEnd() <= 0.99) return;
    layers::Transaction::begin();
    layers::Transaction::setAnimationDuration(0.3);
    // Set before the opacity changes, so that it waits for that fade; the ring is removed only
    // once it is invisible.
    layers::Transaction::setCompletionBlock([weak = std::weak_ptr<CameraRollPhotoVC>(std::static_pointer_cast<CameraRollPhotoVC>(sharedThis()))] {
        if (const auto page = weak.lock()) page->removeDownloadProgress();
    });
    ring->setOpacity(0);
    layers::Transaction::commit();
}

// Harmless without a ring, so it can follow any report or fade.
void CameraRollPhotoVC::removeDownloadProgress() {
    if (progressViewShape_) {
        progressViewShape_->removeAllAnimations();
        progressViewShape_->removeFromSuperlayer();
        // Dropped rather than hidden: the next download builds a new ring, empty and fully opaque
        // again.
        progressViewShape_.reset();
    }
    // Brings back the button hidden during the download, whether or not a ring was ever shown.
    if (asset_.mediaType() == photos::MediaType::video && videoPlayButton_ && !isPeeking_) videoPlayButton_->setHidden(false);
}
