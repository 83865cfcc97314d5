/*
 * Plays by keeping one live step on the main queue: scheduleNext() posts step(), which shows a
 * frame and schedules the next. base_ ties movie time to the clock, and generation_ makes outdated
 * steps return without effect. A shared_ptr must own the player, because the posted task holds
 * only a weak reference to it.
 */
#include "platform/media/Player.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"

#include <algorithm>
#include <utility>

namespace media {

foundation::Result<std::shared_ptr<Player>> Player::make(const foundation::URL& url) {
    auto reader = MovieFrameReader::open(url);
    if (!reader) return reader.failure();
    return std::make_shared<Player>(url, std::move(reader).value());
}

Player::Player(foundation::URL url, std::unique_ptr<MovieFrameReader> reader)
    : url_(std::move(url)), reader_(std::move(reader)) {}

void Player::show(MovieFrameReader::Frame frame) {
    current_ = std::move(frame);
    if (frameHandler) frameHandler(*current_);
}

void Player::play() {
    if (playing_) return;
    if (atEnd_ || !current_) {
        atEnd_ = false;
        auto first = reader_->seek(0);
        if (!first) return;
        show(std::move(*first));
    }
    playing_ = true;
    // The clock reading at which movie time 0 would fall: resuming at 2 s when the clock says 100
    // gives 98.
    base_ = dispatch::Clock::now() - current_->time;
    scheduleNext(current_->duration);
}

void Player::pause() {
    playing_ = false;
    ++generation_;
}

void Player::seek(double time) {
    ++generation_;
    atEnd_ = false;
    auto frame = reader_->seek(time);
    if (!frame) return;
    show(std::move(*frame));
    if (playing_) {
        base_ = dispatch::Clock::now() - current_->time;
        scheduleNext(current_->duration);
    }
}

void Player::scheduleNext(double delay) {
    const unsigned generation = ++generation_;
    std::weak_ptr<Player> weak = weak_from_this();
    dispatch::Queue::main()->after(delay, [weak, generation] {
        if (const auto self = weak.lock()) self->step(generation);
    });
}

void Player::step(unsigned generation) {
    if (generation != generation_ || !playing_) return;
    // Frames whose time has passed while the last one was being made are skipped, so the movie
    // keeps the clock's pace however long a frame takes to decode.
    const double playhead = dispatch::Clock::now() - base_;
    auto frame = reader_->next();
    while (frame && frame->time + frame->duration <= playhead) {
        auto later = reader_->next();
        // If the movie ends while skipping, the last frame is still shown, and the following step
        // reports the end.
        if (!later) break;
        frame = std::move(later);
    }
    if (!frame) {
        playing_ = false;
        atEnd_ = true;
        if (endHandler) endHandler();
        return;
    }
    show(std::move(*frame));
    // The frame handler may have paused or sought; either changes generation_, and scheduling here
    // would then cancel the step a seek has just posted.
    if (playing_ && generation == generation_) {
        scheduleNext(std::max(0.0, current_->time + current_->duration - (dispatch::Clock::now() - base_)));
    }
}

}  // namespace media
