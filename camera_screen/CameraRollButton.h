#pragma once
// The square thumbnail of the newest photo; tapping it opens the camera roll. It takes the preview
// of each photo just taken, shows an orange number badge when a capture made several pictures, and
// pulses while a capture is being processed.

#include "camera_screen/CameraRollButtonDelegate.h"
#include "platform/layers/Layer.h"
#include "platform/ui/View.h"

#include <memory>

namespace gfx {
class Bitmap;
}

// The badge of the camera-roll button: its number in orange, centred.
class NumberLabelLayer : public layers::Layer {
public:
    NumberLabelLayer();
    std::shared_ptr<layers::Layer> clone() const override;
    void drawInContext(gfx::Context& ctx) override;

    int number() const { return number_; }
    // Shows another number.
    void setNumber(int number) {
        number_ = number;
        setNeedsDisplay();
    }

private:
    int number_ = 0;
};

class CameraRollButton : public ui::View {
public:
    CameraRollButton();
    static std::shared_ptr<CameraRollButton> make() { return std::make_shared<CameraRollButton>(); }

    // The camera controller, which opens the camera roll.
    void setDelegate(std::weak_ptr<CameraRollButtonDelegate> delegate) { delegate_ = std::move(delegate); }

    // Shows the newest picture of the library (grey without access) and removes the badge.
    void loadLastPhotoThumbnail();
    // Shows the image (none clears it), fading and growing it in, turned for the interface
    // orientation (the capture's preview comes in the sensor's orientation). Badge 0 removes the
    // number badge; another number shows it. Main queue.
    void setThumbnail(std::shared_ptr<const gfx::Bitmap> image, int badgeNumber);
    // True clears the image and pulses the image layer until false stops it. Main queue.
    void setWaitingAnimation(bool waiting);
    // The number the badge shows, 0 when none.
    int badgeNumber() const { return numberLabel_ ? numberLabel_->number() : 0; }
    bool isWaiting() const;

    void layoutSubviews() override;
    // A press shrinks the button to 0.95; a release inside asks the delegate to open the camera
    // roll.
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void animateScale(double scale);

    std::weak_ptr<CameraRollButtonDelegate> delegate_;
    // The thumbnail, kept at the view's bounds and corner radius.
    const std::shared_ptr<layers::Layer> imageLayer_;
    // The number badge; null while no number is shown.
    std::shared_ptr<NumberLabelLayer> numberLabel_;
};
