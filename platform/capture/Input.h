#pragma once
// Something a capture session takes frames from.

#include "platform/capture/MediaType.h"

namespace capture {

class Input {
public:
    virtual ~Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    virtual MediaType mediaType() const = 0;

protected:
    Input() = default;
};

}  // namespace capture
