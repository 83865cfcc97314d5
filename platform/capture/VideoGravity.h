#pragma once
// How a preview layer fits the camera's frames into its bounds.

namespace capture {

enum class VideoGravity {
    // The whole frame, scaled to fit, with bars where the aspect ratios differ.
    resizeAspect,
    // The bounds filled, the frame scaled to cover and cropped.
    resizeAspectFill,
    // The frame stretched to the bounds.
    resize,
};

}  // namespace capture
