#pragma once
// A Live Photo as the image manager gives it: the still at the asked size, the movie that goes
// with it and where in the movie the still was taken.

#include "platform/foundation/URL.h"
#include "platform/gfx/Bitmap.h"

namespace photos {

struct LivePhoto {
    gfx::Bitmap still;
    foundation::URL movieURL;
    double stillDisplayTime = 0;  // seconds from the movie's start
    int pixelWidth = 0;           // the asset's size
    int pixelHeight = 0;
};

}  // namespace photos
