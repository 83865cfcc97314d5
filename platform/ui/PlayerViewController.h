// Shows a movie player's frames full size, on black, with a time label under it while controls are
// shown. The player is the caller's: it plays, pauses and seeks it.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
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

private:
    void updateTime();

    std::shared_ptr<media::Player> player_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> timeLabel_;
};

}  // namespace ui
