// A view that shows a visual effect over what lies behind it: with a blur effect, a blurred copy
// of everything the window draws behind the view (the layers before it, down to the root),
// washed with the effect's tint; without an effect, nothing but its content. The blur is a real
// one (three box passes, close to a Gaussian of the style's radius), computed at a reduced
// resolution since the result is soft anyway, and again at every render, so it follows what
// moves behind. With Reduce Transparency on (Screen), a blur shows its tint made opaque instead.
//
// Content goes into contentView, which fills the view and lies above the effect. The content
// view becomes a subview once the effect view is owned by a shared pointer (make() does it).
#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/BlurredBackdrops.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffect.h"

#include <memory>

namespace ui {

class VisualEffectView : public View {
public:
    // Pixels per point at which the backdrop is blurred.
    static constexpr double kBlurResolution = 0.5;

    explicit VisualEffectView(std::shared_ptr<VisualEffect> effect = nullptr);
    static std::shared_ptr<VisualEffectView> make(std::shared_ptr<VisualEffect> effect = nullptr,
                                                  const gfx::Rect& frame = {});
    ~VisualEffectView() override;

    const std::shared_ptr<VisualEffect>& effect() const { return effect_; }
    void setEffect(std::shared_ptr<VisualEffect> effect);

    const std::shared_ptr<View>& contentView();
    // The effect is drawn again at the next render (its look changed, as with Reduce
    // Transparency turned on or off).
    void redrawEffect();

    void layoutSubviews() override;
    void didMoveToSuperview() override;

    // Blurs premultiplied pixels in place with three box passes approximating a Gaussian of
    // standard deviation `sigma` pixels; edges repeat their outermost pixels.
    static void blur(gfx::Bitmap& bitmap, double sigma);

private:
    class BackdropLayer;
    void attachContentView();

    std::shared_ptr<VisualEffect> effect_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<BackdropLayer> backdrop_;
    // The backdrop's picture and its recent blurs, drawn from (a render changes no state of the view).
    mutable BlurredBackdrops blurs_;
};

}  // namespace ui
