// Several motion effects applied together: their key paths and values, in order.
#pragma once

#include "platform/ui/MotionEffect.h"

#include <memory>
#include <vector>

namespace ui {

class MotionEffectGroup : public MotionEffect {
public:
    std::vector<std::shared_ptr<MotionEffect>> motionEffects;

    std::vector<std::pair<std::string, double>> keyPathsAndRelativeValues(gfx::Point viewerOffset) const override;
};

}  // namespace ui
