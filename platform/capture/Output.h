#pragma once
// Something a capture session delivers to.

namespace capture {

class Output {
public:
    virtual ~Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

protected:
    Output() = default;
};

}  // namespace capture
