// Shows a Live Photo: its still, and on request its movie played in the same place, either the
// short hint round the still's moment or the whole movie, after which the still comes back. A
// press and hold plays the whole movie. The delegate hears each playback begin and end. Sound is
// not played on this platform; the mute switch is kept for what callers show.
#pragma once

#include "platform/foundation/URL.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace media {
class Player;
}

namespace ui {

enum class LivePhotoViewPlaybackStyle { undefined = 0, full = 1, hint = 2 };
std::optional<LivePhotoViewPlaybackStyle> livePhotoViewPlaybackStyleFromRaw(int raw);

class LivePhotoView;

class LivePhotoViewDelegate {
public:
    virtual ~LivePhotoViewDelegate() = default;
    virtual void livePhotoViewWillBeginPlayback(LivePhotoView&, LivePhotoViewPlaybackStyle) {}
    virtual void livePhotoViewDidEndPlayback(LivePhotoView&, LivePhotoViewPlaybackStyle) {}
};

class LivePhotoView : public View {
public:
    // The hint plays this long, from half of it before the still's moment.
    static constexpr double kHintDuration = 1.0;

    struct LivePhoto {
        std::shared_ptr<Image> still;
        foundation::URL movieURL;
        double stillDisplayTime = 0;
        gfx::Size size;  // in pixels, for the aspect of the picture
    };

    explicit LivePhotoView(const gfx::Rect& frame = {});
    static std::shared_ptr<LivePhotoView> make(const gfx::Rect& frame = {});
    ~LivePhotoView() override;

    const std::optional<LivePhoto>& livePhoto() const { return livePhoto_; }
    // Stops any playback and shows the new still (nothing: an empty view).
    void setLivePhoto(std::optional<LivePhoto> livePhoto);

    void startPlayback(LivePhotoViewPlaybackStyle style);
    void stopPlayback();
    bool isPlaying() const { return style_ != LivePhotoViewPlaybackStyle::undefined; }
    LivePhotoViewPlaybackStyle playbackStyle() const { return style_; }
    bool isMuted() const { return muted_; }
    void setMuted(bool muted);

    std::shared_ptr<LivePhotoViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<LivePhotoViewDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<LongPressGestureRecognizer>& playbackGestureRecognizer() const { return press_; }
    // The view that shows the still and the frames.
    const std::shared_ptr<ImageView>& contentView() const { return imageView_; }

    void layoutSubviews() override;

private:
    void endPlayback();

    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<LongPressGestureRecognizer> press_;
    std::optional<LivePhoto> livePhoto_;
    std::shared_ptr<media::Player> player_;
    LivePhotoViewPlaybackStyle style_ = LivePhotoViewPlaybackStyle::undefined;
    double stopAt_ = 0;
    bool muted_ = false;
    std::weak_ptr<LivePhotoViewDelegate> delegate_;
};

}  // namespace ui
