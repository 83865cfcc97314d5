// Shows a movie player's frames full size, on black, with a time label under it while controls are
// shown. The player is the caller's: it plays, pauses and seeks it. Presented, it can always be
// left: by its close button, by a drag down, or by the Escape key; each pauses the player and
// dismisses it.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace media {
class Player;
}

namespace ui {

class PlayerViewController : public ViewController {
public:
    PlayerViewController();
    ~PlayerViewController() override;

    const std::shared_ptr<media::Player>& player() const { return player_; }
    // Shows this player's frames (nothing: none); the previous player is left as it is.
    void setPlayer(std::shared_ptr<media::Player> player);
    bool showsPlaybackControls = true;
    bool showsTimecodes = false;
    // The view the frames are shown in.
    const std::shared_ptr<ImageView>& contentView();

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Presented, the player hears the keys first; it hands them back when it goes.
    bool canBecomeFirstResponder() const override { return presentingViewController() != nullptr; }
    std::vector<std::shared_ptr<KeyCommand>> keyCommands() const override;

    // Pauses the player and dismisses the presented player, animated.
    void close();

    // A drag down further than this, or released faster than the speed below, closes the player.
    static constexpr double kCloseDragDistance = 120;
    static constexpr double kCloseDragSpeed = 800;

private:
    void updateTime();
    void handlePan(PanGestureRecognizer& recognizer);

    std::shared_ptr<media::Player> player_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> timeLabel_;
    std::shared_ptr<Button> closeButton_;
    std::weak_ptr<Responder> previousFirstResponder_;
};

}  // namespace ui
