/*
 * Joins what each motion effect in the group gives for one viewer offset into a single list,
 * keeping repeated key paths and skipping null effects.
 */
#include "platform/ui/MotionEffectGroup.h"

namespace ui {

std::vector<std::pair<std::string, double>> MotionEffectGroup::keyPathsAndRelativeValues(gfx::Point viewerOffset) const {
    std::vector<std::pair<std::string, double>> all;
    for (const auto& effect : motionEffects) {
        if (!effect) continue;
        auto values = effect->keyPathsAndRelativeValues(viewerOffset);
        all.insert(all.end(), values.begin(), values.end());
    }
    return all;
}

}  // namespace ui
