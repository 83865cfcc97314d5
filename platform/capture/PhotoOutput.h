#pragma once
// The output that takes still photos. The capture requests come with the photo-capture service.

#include "platform/capture/Output.h"

namespace capture {

class PhotoOutput : public Output {
public:
    PhotoOutput() = default;
};

}  // namespace capture
