// The zoom factor of the back telephoto lens relative to the wide lens, judged from the horizontal
// field of view of the lens's first format: 5, 3, 2.5 or 2, and 1 on a device without a telephoto
// lens. The lens views and the camera-types icons show it.
#pragma once

namespace widget {

double telephotoZoomFactor();

}  // namespace widget
