/*
 * Builds a black view with the picture, a time label and a close button, and feeds the picture
 * from the player's frame callback. setPlayer loads the view first, then installs the callback,
 * which converts a frame to a bitmap, shows it and refreshes the time. The button, the downward
 * drag and the Escape command all end in close, which pauses before dismissing. While presented,
 * the controller takes first responder status on appearing and gives it back on disappearing, so
 * the two appearance hooks work as a pair.
 */
#include "platform/ui/PlayerViewController.h"

#include "platform/foundation/CFormat.h"
#include "platform/gfx/Color.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/Image.h"
#include "platform/media/Player.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyCommand.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <utility>

namespace ui {

namespace player_view_controller {

// "0:03" or "1:02:05".
std::string timecode(double seconds) {
    // Fractions are dropped and negative times count as zero. For 3725.9 seconds the total is
    // 3725, giving 1 hour, 62 % 60 = 2 minutes and 5 seconds: "1:02:05". A NaN also gives "0:00",
    // because std::max keeps its first argument when the comparison is false.
    const auto total = static_cast<long>(std::floor(std::max(0.0, seconds)));
    if (total >= 3600) return foundation::CFormat::format("%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return foundation::CFormat::format("%ld:%02ld", total / 60, total % 60);
}

}  // namespace player_view_controller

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
    // The button is a member and holds its handler, so a strong pointer to the controller in there
    // would form a cycle and neither would be freed. The handlers lock the weak pointer and do
    // nothing once the controller is gone.
    std::weak_ptr<PlayerViewController> weak = std::static_pointer_cast<PlayerViewController>(sharedThis());
    closeButton_ = Button::make(ButtonType::custom, {0, 0, 44, 44});
    closeButton_->setImage(Image::systemImage("xmark"));
    closeButton_->setTintColor(gfx::Color::white());
    closeButton_->setAccessibilityLabel("Close");
    closeButton_->addTarget([weak](Control&) {
        if (const auto self = weak.lock()) self->close();
    }, ControlEvent::touchUpInside);
    root->addSubview(closeButton_);
    const auto pan = std::make_shared<PanGestureRecognizer>();
    pan->addTarget([weak](GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->handlePan(static_cast<PanGestureRecognizer&>(recognizer));
    });
    root->addGestureRecognizer(pan);
    setView(root);
}

void PlayerViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // The second test matters when the view appears again while still first responder: recording
    // then would store the controller itself as the one to restore.
    if (!canBecomeFirstResponder() || isFirstResponder()) return;
    previousFirstResponder_ = Responder::currentFirstResponder();
    becomeFirstResponder();
}

void PlayerViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // If something else has become first responder meanwhile, it keeps that status and nothing is
    // restored.
    if (!isFirstResponder()) return;
    resignFirstResponder();
    if (const auto previous = previousFirstResponder_.lock()) previous->becomeFirstResponder();
    previousFirstResponder_.reset();
}

std::vector<std::shared_ptr<KeyCommand>> PlayerViewController::keyCommands() const {
    std::weak_ptr<PlayerViewController> weak =
        std::const_pointer_cast<PlayerViewController>(std::static_pointer_cast<const PlayerViewController>(sharedThis()));
    return {KeyCommand::make("Close", "escape", keyModifierNone, [weak](const KeyCommand&) {
        if (const auto self = weak.lock()) self->close();
    })};
}

void PlayerViewController::close() {
    if (player_) player_->pause();
    // Escape or a tap during the closing animation still pauses, but does not start a second
    // dismissal.
    if (presentingViewController() && !isBeingDismissed()) dismiss(true);
}

void PlayerViewController::handlePan(PanGestureRecognizer& recognizer) {
    const auto root = view();
    // A drag upwards counts as zero, so the picture never rises above its place.
    const double down = std::max(0.0, recognizer.translation(root.get()).y);
    switch (recognizer.state()) {
        case GestureRecognizer::State::began:
        case GestureRecognizer::State::changed:
            // The picture follows the finger down.
            imageView_->setTransform(gfx::AffineTransform::translation(0, down));
            break;
        case GestureRecognizer::State::ended:
            // Either condition is enough: 130 points released slowly closes, and so does 40 points
            // at a speed of 900. A drag of 40 points at 100 falls through and springs back, as a
            // cancelled gesture does.
            if (down > kCloseDragDistance || recognizer.velocity(root.get()).y > kCloseDragSpeed) {
                close();
                // The transform stays as it is, so the picture leaves from where the finger let
                // go.
                break;
            }
            [[fallthrough]];
        default:
            // The closure holds the image view itself, so it does not depend on the controller
            // outliving the animation.
            View::animate(0.2, [image = imageView_] { image->setTransform(gfx::AffineTransform::identity()); });
            break;
    }
}

const std::shared_ptr<ImageView>& PlayerViewController::contentView() {
    // Called for its effect: it gets loadView run, which creates imageView_. Without it an early
    // caller would receive a null pointer.
    view();
    return imageView_;
}

void PlayerViewController::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    imageView_->setFrame(bounds);
    const auto insets = view()->safeAreaInsets();
    // With a height of 800 and a bottom inset of 34 the label runs from 722 to 746, 20 points
    // above the safe area's edge. The flags read below are plain fields, so changing one shows at
    // the next layout.
    timeLabel_->setFrame({{0, bounds.size.height - insets.bottom - 44}, {bounds.size.width, 24}});
    timeLabel_->setHidden(!showsPlaybackControls || !showsTimecodes);
    closeButton_->setFrame({{insets.left + 8, insets.top + 8}, {44, 44}});
    closeButton_->setHidden(!showsPlaybackControls);
}

void PlayerViewController::setPlayer(std::shared_ptr<media::Player> player) {
    // The image view and the label must exist before the frame handler or the code below touches
    // them.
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
            // A frame that cannot be converted leaves the last picture standing, while the time
            // still moves on.
            if (auto bitmap = imaging::bitmapFromImage(*image)) self->imageView_->setImage(Image::withBitmap(std::move(*bitmap)));
        }
        self->updateTime();
    };
    // Shows the frame the player already has, so that a paused player is not blank until its next
    // frame.
    if (const auto& frame = player_->currentFrame()) player_->frameHandler(*frame);
    updateTime();
}

void PlayerViewController::updateTime() {
    if (!timeLabel_ || !player_) return;
    timeLabel_->setText(player_view_controller::timecode(player_->currentTime()) + " / " + player_view_controller::timecode(player_->duration()));
}

}  // namespace ui
