// The base of the effects a VisualEffectView shows. Effects are immutable and shared.
#pragma once

namespace ui {

class VisualEffect {
public:
    virtual ~VisualEffect() = default;
    VisualEffect(const VisualEffect&) = delete;
    VisualEffect& operator=(const VisualEffect&) = delete;

protected:
    VisualEffect() = default;
};

}  // namespace ui
