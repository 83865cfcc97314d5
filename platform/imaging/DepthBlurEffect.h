#pragma once
// A synthetic depth of field: the picture kept sharp on the plane that its centre shows and
// blurred more the further the scene lies in front of or behind that plane, as a lens of the given
// f-number would blur it. The depth comes as a depth or disparity map of any size (it is scaled
// to the picture); both must be upright the same way.

#include "platform/foundation/Result.h"
#include "platform/imaging/PixelBuffer.h"

#include <memory>

namespace imaging {

class DepthBlurEffect {
public:
    // The f-numbers a user can choose; others are held to them.
    static constexpr float kWidestAperture = 1.0f;
    static constexpr float kNarrowestAperture = 22.0f;

    // The strongest blur (a Gaussian's standard deviation, in pixels) for a picture whose longer
    // side is `longSide`, at `aperture`: halving the f-number doubles it.
    static float blurRadius(int longSide, float aperture);

    // The blurred BGRA8 picture; a failure for a picture that is not BGRA8, a buffer that is no
    // depth map, or an aperture that is not a finite positive number.
    static foundation::Result<std::shared_ptr<PixelBuffer>> apply(const PixelBuffer& picture, const PixelBuffer& depth,
                                                                  float aperture);
};

}  // namespace imaging
