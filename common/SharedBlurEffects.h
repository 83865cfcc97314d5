// The two blur effects that panels and cells throughout the application put behind them, made
// once, on first use, and shared by everyone who asks. The root view controller's header passes
// them on, so that its callers keep reading them there.
#pragma once

#include "platform/ui/BlurEffect.h"

#include <memory>

namespace app {

// The shared light blur (style light, raw value 1) and dark blur (style dark, raw value 2).
std::shared_ptr<ui::BlurEffect> lightBlurEffect();
std::shared_ptr<ui::BlurEffect> darkBlurEffect();

}  // namespace app
