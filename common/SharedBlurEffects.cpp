#include "common/SharedBlurEffects.h"

namespace app {

std::shared_ptr<ui::BlurEffect> lightBlurEffect() {
    // Function-local statics are made once, safely even when first asked from two threads.
    static const std::shared_ptr<ui::BlurEffect> effect = ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::light);
    return effect;
}

std::shared_ptr<ui::BlurEffect> darkBlurEffect() {
    static const std::shared_ptr<ui::BlurEffect> effect = ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::dark);
    return effect;
}

}  // namespace app
