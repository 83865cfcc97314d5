#pragma once
// What a visual effect view blurred lately, and the picture it draws its backdrop in. The backdrop
// is drawn at every render, into a picture kept from one render to the next (a camera frame in it
// is scaled once: see ImageContext::keepScaledImages); a backdrop that comes out pixel for pixel
// as one blurred lately (the camera's frames come round again) takes that one's blur rather than
// being blurred again. Main thread only, as the layers are.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/ImageContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class BlurredBackdrops {
public:
    // Draws the backdrop of `area` with `draw` (in the area's coordinates, at `scale` pixels a
    // point, over clear pixels) and blurs it with `blur` (sigma in pixels), unless it is one of
    // the backdrops blurred lately. Valid until the next call.
    const gfx::Bitmap& blurred(const gfx::Rect& area, double scale, double sigma,
                               const std::function<void(gfx::Context&)>& draw,
                               const std::function<void(gfx::Bitmap&, double)>& blur);

private:
    struct Kept {
        gfx::Bitmap backdrop, blurred;
        double sigma = 0;
        std::uint64_t lastUse = 0;
    };
    std::unique_ptr<gfx::ImageContext> picture_;
    gfx::Size pictureSize_;
    double pictureScale_ = 0;
    std::vector<Kept> kept_;
    std::uint64_t uses_ = 0;
};

}  // namespace ui
