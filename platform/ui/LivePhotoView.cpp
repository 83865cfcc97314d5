/*
 * Swaps the picture of one image view between a still and the frames a player delivers. The
 * playback state is style_: startPlayback sets it before telling the delegate, the frame handler
 * drops frames while it is undefined, and endPlayback clears it, pauses the player and puts the
 * still back. The player is made at the first playback and reused until another live photo is set.
 */
#include "platform/ui/LivePhotoView.h"

#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/Image.h"
#include "platform/media/Player.h"

#include <algorithm>
#include <utility>

namespace ui {

std::optional<LivePhotoViewPlaybackStyle> livePhotoViewPlaybackStyleFromRaw(int raw) {
    if (raw >= 0 && raw <= 2) return static_cast<LivePhotoViewPlaybackStyle>(raw);
    return std::nullopt;
}

LivePhotoView::LivePhotoView(const gfx::Rect& frame) : View(frame) {
    imageView_ = ImageView::make();
    imageView_->setContentMode(ContentMode::scaleAspectFit);
    imageView_->setFrame(bounds());
    addSubview(imageView_);
}

std::shared_ptr<LivePhotoView> LivePhotoView::make(const gfx::Rect& frame) {
    auto view = std::make_shared<LivePhotoView>(frame);
    // The handler needs a weak pointer to the view, which exists only once make_shared has
    // returned, so a view built by the constructor alone has no press recognizer. A strong capture
    // would make a cycle, because the view owns the recognizer.
    std::weak_ptr<LivePhotoView> weak = view;
    view->press_ = std::make_shared<LongPressGestureRecognizer>([weak](GestureRecognizer& recognizer) {
        const auto self = weak.lock();
        if (!self) return;
        if (recognizer.state() == GestureRecognizer::State::began) self->startPlayback(LivePhotoViewPlaybackStyle::full);
    });
    view->press_->setMinimumPressDuration(0.2);
    view->addGestureRecognizer(view->press_);
    return view;
}

LivePhotoView::~LivePhotoView() = default;

void LivePhotoView::layoutSubviews() {
    View::layoutSubviews();
    imageView_->setFrame(bounds());
}

void LivePhotoView::setLivePhoto(std::optional<LivePhoto> livePhoto) {
    // Stopping comes first, while livePhoto_ still holds the old photo, so the delegate hears of
    // the end before the change. Dropping the player below makes the next playback open the new
    // movie.
    stopPlayback();
    livePhoto_ = std::move(livePhoto);
    player_.reset();
    imageView_->setImage(livePhoto_ ? livePhoto_->still : nullptr);
}

void LivePhotoView::setMuted(bool muted) {
    muted_ = muted;
    if (player_) player_->setMuted(muted);
}

void LivePhotoView::startPlayback(LivePhotoViewPlaybackStyle style) {
    if (!livePhoto_ || style == LivePhotoViewPlaybackStyle::undefined) return;
    if (isPlaying()) {
        // A press during the hint plays the whole movie; a second request of the same is ignored.
        if (style == style_ || style == LivePhotoViewPlaybackStyle::hint) return;
        if (player_) player_->pause();
        style_ = LivePhotoViewPlaybackStyle::undefined;
    }
    if (!player_) {
        player_ = media::Player::make(livePhoto_->movieURL).valueOr(nullptr);
        // style_ is not set yet, so a movie that cannot be opened leaves the view idle and the
        // delegate uncalled, and the next request tries again.
        if (!player_) return;
        std::weak_ptr<LivePhotoView> weak = std::static_pointer_cast<LivePhotoView>(sharedView());
        player_->frameHandler = [weak](const media::MovieFrameReader::Frame& frame) {
            const auto self = weak.lock();
            if (!self || !self->isPlaying()) return;
            if (self->style_ == LivePhotoViewPlaybackStyle::hint && frame.time > self->stopAt_) {
                self->endPlayback();
                return;
            }
            if (const auto image = imaging::Image::make(frame.picture)) {
                if (auto bitmap = imaging::bitmapFromImage(*image)) self->imageView_->setImage(Image::withBitmap(std::move(*bitmap)));
            }
        };
        player_->endHandler = [weak] {
            if (const auto self = weak.lock()) self->endPlayback();
        };
    }
    player_->setMuted(muted_);
    style_ = style;
    if (const auto d = delegate()) d->livePhotoViewWillBeginPlayback(*this, style);
    if (!isPlaying()) return;  // the delegate stopped it
    const double still = livePhoto_->stillDisplayTime;
    // With the still at 1.8 s a hint runs from 1.3 to 2.3; with it at 0.2 the start is held at 0
    // and the end is 1.0. stopAt_ is also set for the full style, but the frame handler reads it
    // only for a hint.
    const double start = style == LivePhotoViewPlaybackStyle::hint ? std::max(0.0, still - kHintDuration / 2) : 0.0;
    stopAt_ = start + kHintDuration;
    player_->pause();
    player_->seek(start);
    player_->play();
}

void LivePhotoView::stopPlayback() {
    if (!isPlaying()) return;
    endPlayback();
}

void LivePhotoView::endPlayback() {
    // The style is copied and cleared before the delegate call, so the delegate learns which style
    // ended while isPlaying() already answers false.
    const auto style = style_;
    style_ = LivePhotoViewPlaybackStyle::undefined;
    if (player_) player_->pause();
    if (livePhoto_) imageView_->setImage(livePhoto_->still);
    if (const auto d = delegate()) d->livePhotoViewDidEndPlayback(*this, style);
}

}  // namespace ui
