#include "platform/ui/PlayerViewController.h"

#include "platform/foundation/CFormat.h"
#include "platform/gfx/Color.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/Image.h"
#include "platform/media/Player.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <utility>

namespace ui {

namespace {

// "0:03" or "1:02:05".
std::string timecode(double seconds) {
    const auto total = static_cast<long>(std::floor(std::max(0.0, seconds)));
    if (total >= 3600) return foundation::CFormat::format("%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return foundation::CFormat::format("%ld:%02ld", total / 60, total % 60);
}

}  // namespace

PlayerViewController::PlayerViewController() = default;
PlayerViewController::~PlayerViewController() = default;

void PlayerViewController::loadView() {
    const auto size = Screen::main() ? Screen::main()->bounds().size : gfx::Size{};
    const auto root = View::make({{0, 0}, size});
    root->setBackgroundColor(gfx::Color::black());
    imageView_ = ImageView::make();
    imageView_->setContentMode(ContentMode::scaleAspectFit);
    root->addSubview(imageView_);
    timeLabel_ = Label::make();
    timeLabel_->setTextColor(gfx::Color::white());
    timeLabel_->setTextAlignment(gfx::TextAlignment::center);
    root->addSubview(timeLabel_);
    setView(root);
}

const std::shared_ptr<ImageView>& PlayerViewController::contentView() {
    view();
    return imageView_;
}

void PlayerViewController::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    imageView_->setFrame(bounds);
    const auto insets = view()->safeAreaInsets();
    timeLabel_->setFrame({{0, bounds.size.height - insets.bottom - 44}, {bounds.size.width, 24}});
    timeLabel_->setHidden(!showsPlaybackControls || !showsTimecodes);
}

void PlayerViewController::setPlayer(std::shared_ptr<media::Player> player) {
    view();
    player_ = std::move(player);
    if (!player_) {
        imageView_->setImage(nullptr);
        return;
    }
    std::weak_ptr<PlayerViewController> weak = std::static_pointer_cast<PlayerViewController>(sharedThis());
    player_->frameHandler = [weak](const media::MovieFrameReader::Frame& frame) {
        const auto self = weak.lock();
        if (!self) return;
        if (const auto image = imaging::Image::make(frame.picture)) {
            if (auto bitmap = imaging::bitmapFromImage(*image)) self->imageView_->setImage(Image::withBitmap(std::move(*bitmap)));
        }
        self->updateTime();
    };
    if (const auto& frame = player_->currentFrame()) player_->frameHandler(*frame);
    updateTime();
}

void PlayerViewController::updateTime() {
    if (!timeLabel_ || !player_) return;
    timeLabel_->setText(timecode(player_->currentTime()) + " / " + timecode(player_->duration()));
}

}  // namespace ui
