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

// Decides from the asset's media type whether the page has a Live Photo or a video, and loads and
// plays either. For a Live Photo, a quick still fills the page until the full Live Photo takes its
// place; results are dropped when imageGeneration_ has changed since the request.
// makeLivePhotoView has to run before that result arrives, or there is no view to receive it. A
// video plays either in a player presented over the page or in a muted one embedded for peeking.
// Both use playerViewController_, so tearDownVideoPlayer clears the previous player before a new
// one is stored.
bool CameraRollPhotoVC::isLivePhoto() const {
    return asset_.mediaType() == photos::MediaType::image &&
           photos::contains(asset_.mediaSubtypes(), photos::MediaSubtype::photoLive);
}

bool CameraRollPhotoVC::isVideo() const { return asset_.mediaType() == photos::MediaType::video; }

void CameraRollPhotoVC::makeLivePhotoView() {
    // A repeated call keeps the existing view, along with any Live Photo it already holds.
    if (livePhotoView_) return;
    livePhotoView_ = ui::LivePhotoView::make(photoScrollView_->bounds());
    livePhotoView_->setDelegate(std::dynamic_pointer_cast<ui::LivePhotoViewDelegate>(sharedThis()));
    livePhotoView_->setContentMode(ui::ContentMode::scaleAspectFit);
    // Stays hidden until loadLivePhoto has something to put in it, so the still in the image view
    // remains visible meanwhile.
    livePhotoView_->setHidden(true);
    photoScrollView_->addSubview(livePhotoView_);
}

void CameraRollPhotoVC::loadLivePhoto() {
    // The caption belongs to a depth map or matte, which the still or the Live Photo is about to
    // replace.
    removeDepthMapLabel();
    const double scale = ui::Screen::main() ? ui::Screen::main()->scale() : 2.0;
    const auto size = imageView_->bounds().size;
    photos::ImageRequestOptions options;
    options.deliveryMode = photos::ImageRequestDeliveryMode::highQualityFormat;
    // Lets the library download the Live Photo when it is not stored on the device. The quick
    // request below does not ask for this, as it only has to bridge the wait.
    options.isNetworkAccessAllowed = true;
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    // Remembers which load the results belong to. Both handlers compare it with the current value
    // on the main queue, so a slow answer cannot replace something newer.
    const unsigned generation = imageGeneration_;
    // The best still at hand shows while the Live Photo's full still is decoded.
    photos::ImageRequestOptions quick;
    quick.deliveryMode = photos::ImageRequestDeliveryMode::fastFormat;
    photos::ImageManager(photos::Library::shared())
        .requestImage(asset_, {size.width * scale, size.height * scale}, photos::ContentMode::aspectFit, quick,
                      [self, generation](std::optional<gfx::Bitmap> image, const photos::ImageRequestInfo&) {
                          if (!image) return;
                          dispatch::Queue::main()->async([self, generation, image = std::move(*image)] {
                              if (generation != self->imageGeneration_ || self->hasFinalImage_) return;
                              // The two requests may finish in either order. Once the Live Photo
                              // is in, a late quick still must be dropped, because the lines below
                              // would show the image view again.
                              if (self->livePhotoView_ && self->livePhotoView_->livePhoto()) return;
                              self->imageView_->setHidden(false);
                              self->imageView_->setImage(ui::Image::withBitmap(image));
                          });
                      });
    photos::ImageManager(photos::Library::shared())
        .requestLivePhoto(asset_, {size.width * scale, size.height * scale}, photos::ContentMode::aspectFit, options,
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
                                  if (generation != self->imageGeneration_ || !self->livePhotoView_) return;
                                  self->imageView_->setHidden(true);
                                  self->livePhotoView_->setHidden(false);
                                  self->livePhotoView_->setLivePhoto(ui::LivePhotoView::LivePhoto{
                                      ui::Image::withBitmap(livePhoto.still), livePhoto.movieURL, livePhoto.stillDisplayTime,
                                      {static_cast<double>(livePhoto.pixelWidth), static_cast<double>(livePhoto.pixelHeight)}});
                                  self->livePhotoView_->setAccessibilityLabel(
                                      resources::localizedString("Live Photo", "Photo page accessibility label."));
                                  // Passes on the still that is already decoded, so the metadata
                                  // reading can use it for the histogram instead of decoding the
                                  // original again.
                                  self->getExifData(livePhoto.still);
                                  // Shown after the page appeared: the hint plays now.
                                  if (self->isOnScreen() && self->isAppeared()) {
                                      // The hint plays without sound.
                                      // livePhotoViewWillBeginPlayback turns the sound on when a
                                      // full playback starts.
                                      self->livePhotoView_->setMuted(true);
                                      self->livePhotoView_->startPlayback(ui::LivePhotoViewPlaybackStyle::hint);
                                  }
                              });
                          });
}

void CameraRollPhotoVC::livePhotoViewWillBeginPlayback(ui::LivePhotoView& view, ui::LivePhotoViewPlaybackStyle style) {
    // The full playback a press starts has sound; the press does not also toggle the chrome.
    if (style != ui::LivePhotoViewPlaybackStyle::hint) view.setMuted(false);
    if (tapGestureRecognizer_) {
        // Switching a recognizer off cancels the touch it is following, and switching it on again
        // lets it take the next one. The press that started the playback therefore does not end as
        // a tap, while later taps still work.
        tapGestureRecognizer_->setEnabled(false);
        tapGestureRecognizer_->setEnabled(true);
    }
}

void CameraRollPhotoVC::makeVideoPlayButton() {
    if (videoPlayButton_) return;
    const auto button = ui::Button::make(ui::ButtonType::custom, {0, 0, 72, 72});
    button->setBackgroundColor(gfx::Color::white().withAlphaComponent(0.8));
    button->setClipsToBounds(true);
    // Half of the 72-point side, which makes the button a circle. Clipping to bounds has to be on
    // for the image to be cut to it.
    button->layer()->setCornerRadius(36);
    const double scale = ui::Screen::main() ? ui::Screen::main()->scale() : 2.0;
    button->setImage(ui::Image::withBitmap(gfx::renderImage({72, 72}, scale, false, [] {
        // Drawn one point beyond the button on each side, from -1 to 73, so that the drawing's
        // outer edge is cut off and not seen inside the circle.
        drawVideoPlayButton({-1, -1, 74, 74});
    })));
    // The page owns the button and the button owns this handler. A strong pointer to the page
    // would close the circle and keep both alive.
    std::weak_ptr<CameraRollPhotoVC> weak = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    button->addTarget([weak](ui::Control&) {
        if (const auto self = weak.lock()) self->videoPlayButtonPressed();
    }, ui::ControlEvent::touchUpInside);
    button->setAccessibilityLabel(resources::localizedString("Play", "Video play button accessibility label."));
    videoPlayButton_ = button;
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
    photos::ImageManager(photos::Library::shared()).requestVideo(asset_, [self](std::optional<foundation::URL> movie) {
        if (!movie) return;
        dispatch::Queue::main()->async([self, movie = *movie] { self->presentVideoPlayer(movie); });
    });
}

// Stops and removes the current player, whichever way it was put up, and does nothing when there
// is none. The pointer is cleared last, since the steps before it still need the controller.
void CameraRollPhotoVC::tearDownVideoPlayer() {
    if (!playerViewController_) return;
    if (const auto& player = playerViewController_->player()) player->pause();
    playerViewController_->setPlayer(nullptr);
    // A player embedded by playForPeaking is a child of this page and leaves in the order
    // containment asks for: told first, then its view removed, then the controller. One that was
    // presented is dismissed instead, without animation so that a new one can follow at once.
    if (playerViewController_->parent().get() == this) {
        playerViewController_->willMove(nullptr);
        playerViewController_->view()->removeFromSuperview();
        playerViewController_->removeFromParent();
    } else if (playerViewController_->presentingViewController()) {
        playerViewController_->dismiss(false);
    }
    playerViewController_.reset();
}

void CameraRollPhotoVC::presentVideoPlayer(const foundation::URL& movie) {
    // The old player goes before the new one is made, so if the movie cannot be opened the page is
    // left with no player at all.
    tearDownVideoPlayer();
    auto player = media::Player::make(movie).valueOr(nullptr);
    if (!player) return;
    playerViewController_ = std::make_shared<ui::PlayerViewController>();
    playerViewController_->showsTimecodes = true;
    playerViewController_->setPlayer(player);
    // Keeps the page in place beneath the player, so the cross-dissolve fades over the photo page
    // and not over an empty screen.
    playerViewController_->setModalPresentationStyle(ui::ModalPresentationStyle::overCurrentContext);
    playerViewController_->setModalTransitionStyle(ui::ModalTransitionStyle::crossDissolve);
    // Playback waits until the presentation has finished, so the start of the movie is not lost in
    // the transition.
    present(playerViewController_, true, [player] { player->play(); });
}

// Plays the video inside the page itself, muted and without controls. Unlike presentVideoPlayer it
// makes the new player first and removes the old one only on success, so a movie that fails to
// open leaves the page as it was.
void CameraRollPhotoVC::playForPeaking() {
    if (!isVideo()) return;
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    photos::ImageManager(photos::Library::shared()).requestVideo(asset_, [self](std::optional<foundation::URL> movie) {
        if (!movie) return;
        dispatch::Queue::main()->async([self, movie = *movie] {
            auto player = media::Player::make(movie).valueOr(nullptr);
            if (!player) return;
            player->setMuted(true);
            self->tearDownVideoPlayer();
            self->playerViewController_ = std::make_shared<ui::PlayerViewController>();
            self->playerViewController_->showsPlaybackControls = false;
            self->playerViewController_->setPlayer(player);
            // The order follows the containment rules: the child is added, its view sized and
            // inserted, and only then is it told that the move is complete. tearDownVideoPlayer
            // recognizes this kind of player by its parent.
            self->addChild(self->playerViewController_);
            const auto playerView = self->playerViewController_->view();
            playerView->setFrame(self->view()->bounds());
            // A clear background lets the page's picture show wherever the player draws nothing.
            playerView->setBackgroundColor(gfx::Color::clear());
            self->view()->addSubview(playerView);
            self->playerViewController_->didMove(self);
            player->play();
        });
    });
}
