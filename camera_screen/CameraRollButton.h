#pragma once
// The square thumbnail of the newest photo; tapping it opens the camera roll.

#include "camera_screen/CameraRollButtonDelegate.h"
#include "platform/layers/Layer.h"
#include "platform/ui/View.h"

#include <memory>

namespace gfx {
class Bitmap;
}
namespace ui {
class Label;
}

class CameraRollButton : public ui::View {
public:
    CameraRollButton();
    static std::shared_ptr<CameraRollButton> make() { return std::make_shared<CameraRollButton>(); }

    std::weak_ptr<CameraRollButtonDelegate> delegate;
    // The thumbnail, aspect-filled over the whole button.
    const std::shared_ptr<layers::Layer> imageLayer;
    // The number badge at the top right; null while no number is shown.
    std::shared_ptr<ui::Label> numberLabel;

    // Shows the newest photo of the library.
    void loadLastPhotoThumbnail();
    // Shows the image (none clears it), springing in over 0.2 s and turned upright for the
    // interface. Badge 0 removes the number badge; any other number shows it in an orange disc
    // of 20 × 20 points at the top right. Main queue.
    void setThumbnail(std::shared_ptr<const gfx::Bitmap> image, int badgeNumber);
    // True clears the image and pulses the image layer until false stops it. Main queue.
    void setWaitingAnimation(bool waiting);
    // The number the badge shows, 0 when none.
    int badgeNumber() const { return badgeNumber_; }
    bool isWaiting() const;

    void layoutSubviews() override;

private:
    int badgeNumber_ = 0;
};
