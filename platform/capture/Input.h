#pragma once
// Something a capture session takes frames from.

namespace capture {

class Input {
public:
    virtual ~Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

protected:
    Input() = default;
};

}  // namespace capture
