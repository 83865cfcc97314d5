#pragma once
// An effect that lets content (separators, labels) take on the colour of a blur behind it. It is
// made from the blur effect it goes with.

#include "platform/ui/BlurEffect.h"
#include "platform/ui/VisualEffect.h"

#include <memory>

namespace ui {

class VibrancyEffect : public VisualEffect {
public:
    explicit VibrancyEffect(std::shared_ptr<BlurEffect> blur) : blur_(std::move(blur)) {}
    static std::shared_ptr<VibrancyEffect> effectForBlurEffect(std::shared_ptr<BlurEffect> blur) {
        return std::make_shared<VibrancyEffect>(std::move(blur));
    }
    const std::shared_ptr<BlurEffect>& blurEffect() const { return blur_; }

private:
    std::shared_ptr<BlurEffect> blur_;
};

}  // namespace ui
