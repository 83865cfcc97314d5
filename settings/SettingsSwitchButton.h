#pragma once
// A round toggle that stands on its own: a grey ring with an orange disc inside it while it is on.
// A touch that ends on it tells its delegate the state it is about to take, toggles it with a
// pulse of the disc, plays a light impact and bounces the button; a touch that begins shrinks it a
// little. Main queue.

#include "platform/ui/Button.h"

#include <memory>

namespace layers {
class Layer;
}
class SettingsSwitchButtonDelegate;

class SettingsSwitchButton : public ui::Button {
public:
    // The key under which the disc's pulse runs.
    static constexpr const char* kPulseAnimationKey = "PulseAnimation";

    SettingsSwitchButton();
    explicit SettingsSwitchButton(const gfx::Rect& frame);
    ~SettingsSwitchButton() override;

    std::weak_ptr<SettingsSwitchButtonDelegate> delegate;

    const std::shared_ptr<layers::Layer>& ringLayer() const { return ringLayer_; }
    const std::shared_ptr<layers::Layer>& fillLayer() const { return fillLayer_; }
    bool isOn() const { return isOn_; }
    // Applied only while the button may toggle (it always may).
    void setOn(bool on, bool animated);

    void layoutSubviews() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void setUp();

    std::shared_ptr<layers::Layer> ringLayer_;
    std::shared_ptr<layers::Layer> fillLayer_;
    bool isOn_ = true;
    bool shouldToggle_ = true;
};
