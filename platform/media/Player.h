// Plays a movie's pictures on the main queue at the dispatch clock's pace: each frame is decoded
// when its time comes and handed to the frame handler (frames already late are skipped); the end handler hears the end of
// playback. Sound is not played on this platform; the mute switch is kept for callers that show it.
//
// Use a player on the main queue only.
#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/URL.h"
#include "platform/media/MovieFrameReader.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace media {

class Player : public std::enable_shared_from_this<Player> {
public:
    using FrameHandler = std::function<void(const MovieFrameReader::Frame&)>;
    using EndHandler = std::function<void()>;

    // Fails, with a message, for a file that is not a playable movie.
    static foundation::Result<std::shared_ptr<Player>> make(const foundation::URL& url);

    const foundation::URL& url() const { return url_; }
    const MovieProbe& probe() const { return reader_->probe(); }
    double duration() const { return reader_->probe().duration; }

    // Shows the current frame at once and the following ones at their times; a player at its end
    // starts again from the beginning.
    void play();
    void pause();
    // Shows the frame at `time` (paused or playing on from there).
    void seek(double time);
    bool isPlaying() const { return playing_; }
    // The shown frame's time, seconds.
    double currentTime() const { return current_ ? current_->time : 0; }
    const std::optional<MovieFrameReader::Frame>& currentFrame() const { return current_; }
    bool isMuted() const { return muted_; }
    void setMuted(bool muted) { muted_ = muted; }

    FrameHandler frameHandler;
    EndHandler endHandler;

    Player(foundation::URL url, std::unique_ptr<MovieFrameReader> reader);

private:
    void show(MovieFrameReader::Frame frame);
    void scheduleNext(double delay);
    void step(unsigned generation);

    foundation::URL url_;
    std::unique_ptr<MovieFrameReader> reader_;
    std::optional<MovieFrameReader::Frame> current_;
    bool playing_ = false;
    bool atEnd_ = false;
    bool muted_ = false;
    unsigned generation_ = 0;  // a pause or seek drops the step already scheduled
    double base_ = 0;          // the clock's time at the movie's start, while playing
};

}  // namespace media
