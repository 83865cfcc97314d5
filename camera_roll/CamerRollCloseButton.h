#pragma once
// The round blurred close button in the camera roll's bottom-left corner.

#include "platform/layers/Layer.h"
#include "platform/ui/VisualEffectView.h"

#include <functional>
#include <memory>

class CamerRollCloseButton : public ui::VisualEffectView {
public:
    CamerRollCloseButton();

    // Run when a touch ends inside the button.
    void setDidPressCloseButton(std::function<void()> action) { didPressCloseButton_ = std::move(action); }

    void layoutSubviews() override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    std::function<void()> didPressCloseButton_;
    // Carries the close glyph.
    const std::shared_ptr<layers::Layer> drawLayer_;

    void renderGlyph();
    void pressed(bool down);
};
