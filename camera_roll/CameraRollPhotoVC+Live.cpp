// The page's Live Photo (its hint, its full playback) and its video (the play button and the player).
#include "camera_roll/CameraRollPhotoVC.h"

#include "artwork/MetadataGlyphs.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Layer.h"
#include "platform/media/Player.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

bool CameraRollPhotoVC::isLivePhoto() const {
    return asset.mediaType() == photos::MediaType::image &&
           photos::contains(asset.mediaSubtypes(), photos::MediaSubtype::photoLive);
}

bool CameraRollPhotoVC::isVideo() const { return asset.mediaType() == photos::MediaType::video; }

void CameraRollPhotoVC::makeLivePhotoView() {
    if (livePhotoView) return;
    livePhotoView = ui::LivePhotoView::make(photoScrollView->bounds());
    livePhotoView->setDelegate(std::dynamic_pointer_cast<ui::LivePhotoViewDelegate>(sharedThis()));
    livePhotoView->setContentMode(ui::ContentMode::scaleAspectFit);
    livePhotoView->setHidden(true);
    photoScrollView->addSubview(livePhotoView);
}

void CameraRollPhotoVC::loadLivePhoto() {
    removeDepthMapLabel();
    const double scale = ui::Screen::main() ? ui::Screen::main()->scale() : 2.0;
    const auto size = imageView->bounds().size;
    photos::ImageRequestOptions options;
    options.deliveryMode = photos::ImageRequestDeliveryMode::highQualityFormat;
    options.isNetworkAccessAllowed = true;
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    const unsigned generation = imageGeneration_;
    // The best still at hand shows while the Live Photo's full still is decoded.
    photos::ImageRequestOptions quick;
    quick.deliveryMode = photos::ImageRequestDeliveryMode::fastFormat;
    photos::ImageManager(photos::Library::shared())
        .requestImage(asset, {size.width * scale, size.height * scale}, photos::ContentMode::aspectFit, quick,
                      [self, generation](std::optional<gfx::Bitmap> image, const photos::ImageRequestInfo&) {
                          if (!image) return;
                          dispatch::Queue::main()->async([self, generation, image = std::move(*image)] {
                              if (generation != self->imageGeneration_ || self->hasFinalImage_) return;
                              if (self->livePhotoView && self->livePhotoView->livePhoto()) return;
                              self->imageView->setHidden(false);
                              self->imageView->setImage(ui::Image::withBitmap(image));
                          });
                      });
    photos::ImageManager(photos::Library::shared())
        .requestLivePhoto(asset, {size.width * scale, size.height * scale}, photos::ContentMode::aspectFit, options,
                          [self, generation](std::optional<photos::LivePhoto> livePhoto, const photos::ImageRequestInfo&) {
                              if (!livePhoto) {
                                  // Its still or its movie no longer reads: the still alone, or
                                  // the words that say it cannot be shown.
                                  dispatch::Queue::main()->async([self, generation] {
                                      if (generation == self->imageGeneration_) self->updateStaticImage();
                                  });
                                  return;
                              }
                              dispatch::Queue::main()->async([self, generation, livePhoto = std::move(*livePhoto)] {
                                  if (generation != self->imageGeneration_ || !self->livePhotoView) return;
                                  self->imageView->setHidden(true);
                                  self->livePhotoView->setHidden(false);
                                  self->livePhotoView->setLivePhoto(ui::LivePhotoView::LivePhoto{
                                      ui::Image::withBitmap(livePhoto.still), livePhoto.movieURL, livePhoto.stillDisplayTime,
                                      {static_cast<double>(livePhoto.pixelWidth), static_cast<double>(livePhoto.pixelHeight)}});
                                  self->livePhotoView->setAccessibilityLabel(
                                      resources::localizedString("Live Photo", "Photo page accessibility label."));
                                  self->getExifData();
                                  // Shown after the page appeared: the hint plays now.
                                  if (self->isOnScreen() && self->isAppeared()) {
                                      self->livePhotoView->setMuted(true);
                                      self->livePhotoView->startPlayback(ui::LivePhotoViewPlaybackStyle::hint);
                                  }
                              });
                          });
}

void CameraRollPhotoVC::livePhotoViewWillBeginPlayback(ui::LivePhotoView& view, ui::LivePhotoViewPlaybackStyle style) {
    // The full playback a press starts has sound; the press does not also toggle the chrome.
    if (style != ui::LivePhotoViewPlaybackStyle::hint) view.setMuted(false);
    if (tapGestureRecognizer) {
        tapGestureRecognizer->setEnabled(false);
        tapGestureRecognizer->setEnabled(true);
    }
}

void CameraRollPhotoVC::makeVideoPlayButton() {
    if (videoPlayButton) return;
    const auto button = ui::Button::make(ui::ButtonType::custom, {0, 0, 72, 72});
    button->setBackgroundColor(gfx::Color::white().withAlphaComponent(0.8));
    button->setClipsToBounds(true);
    button->layer()->setCornerRadius(36);
    const double scale = ui::Screen::main() ? ui::Screen::main()->scale() : 2.0;
    button->setImage(ui::Image::withBitmap(gfx::renderImage({72, 72}, scale, false, [] {
        drawVideoPlayButton({-1, -1, 74, 74});
    })));
    std::weak_ptr<CameraRollPhotoVC> weak = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    button->addTarget([weak](ui::Control&) {
        if (const auto self = weak.lock()) self->videoPlayButtonPressed();
    }, ui::ControlEvent::touchUpInside);
    button->setAccessibilityLabel(resources::localizedString("Play", "Video play button accessibility label."));
    videoPlayButton = button;
    view()->addSubview(button);
    const auto bounds = view()->bounds();
    button->setCenter({bounds.size.width / 2, bounds.size.height / 2});
}

void CameraRollPhotoVC::videoPlayButtonPressed() {
    if (!isVideo()) {
        foundation::logDebug("Not a valid video media type");
        return;
    }
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    photos::ImageManager(photos::Library::shared()).requestVideo(asset, [self](std::optional<foundation::URL> movie) {
        if (!movie) return;
        dispatch::Queue::main()->async([self, movie = *movie] { self->presentVideoPlayer(movie); });
    });
}

void CameraRollPhotoVC::tearDownVideoPlayer() {
    if (!playerViewController) return;
    if (const auto& player = playerViewController->player()) player->pause();
    playerViewController->setPlayer(nullptr);
    if (playerViewController->parent().get() == this) {
        playerViewController->willMove(nullptr);
        playerViewController->view()->removeFromSuperview();
        playerViewController->removeFromParent();
    } else if (playerViewController->presentingViewController()) {
        playerViewController->dismiss(false);
    }
    playerViewController.reset();
}

void CameraRollPhotoVC::presentVideoPlayer(const foundation::URL& movie) {
    tearDownVideoPlayer();
    auto player = media::Player::make(movie);
    if (!player) return;
    playerViewController = std::make_shared<ui::PlayerViewController>();
    playerViewController->showsTimecodes = true;
    playerViewController->setPlayer(player);
    playerViewController->setModalPresentationStyle(ui::ModalPresentationStyle::overCurrentContext);
    playerViewController->setModalTransitionStyle(ui::ModalTransitionStyle::crossDissolve);
    present(playerViewController, true, [player] { player->play(); });
}

void CameraRollPhotoVC::playForPeaking() {
    if (!isVideo()) return;
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    photos::ImageManager(photos::Library::shared()).requestVideo(asset, [self](std::optional<foundation::URL> movie) {
        if (!movie) return;
        dispatch::Queue::main()->async([self, movie = *movie] {
            auto player = media::Player::make(movie);
            if (!player) return;
            player->setMuted(true);
            self->tearDownVideoPlayer();
            self->playerViewController = std::make_shared<ui::PlayerViewController>();
            self->playerViewController->showsPlaybackControls = false;
            self->playerViewController->setPlayer(player);
            self->addChild(self->playerViewController);
            const auto playerView = self->playerViewController->view();
            playerView->setFrame(self->view()->bounds());
            playerView->setBackgroundColor(gfx::Color::clear());
            self->view()->addSubview(playerView);
            self->playerViewController->didMove(self);
            player->play();
        });
    });
}
