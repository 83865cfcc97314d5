// The sRGB ICC profile that the files of formats holding a profile (JPEG, TIFF) carry, so that
// colour-managed readers take the pixels as the sRGB they are. Made once, then shared.
#pragma once

#include "platform/foundation/Bytes.h"

namespace imaging {

class SRGBProfile {
public:
    // The profile's bytes; empty when it could not be made (the files then go without).
    static const foundation::Bytes& iccData();
};

}  // namespace imaging
