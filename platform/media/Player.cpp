#include "platform/media/Player.h"

#include "platform/dispatch/Queue.h"

#include <utility>

namespace media {

std::shared_ptr<Player> Player::make(const foundation::URL& url, std::string* error) {
    auto reader = MovieFrameReader::open(url, error);
    if (!reader) return nullptr;
    return std::make_shared<Player>(url, std::move(reader));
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
    if (playing_) scheduleNext(current_->duration);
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
    auto frame = reader_->next();
    if (!frame) {
        playing_ = false;
        atEnd_ = true;
        if (endHandler) endHandler();
        return;
    }
    show(std::move(*frame));
    if (playing_ && generation == generation_) scheduleNext(current_->duration);
}

}  // namespace media
