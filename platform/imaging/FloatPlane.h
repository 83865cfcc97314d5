// A plane of floats, one per pixel, rows top to bottom: masks, disparity maps and other
// single-channel pictures the filters pass between them.
#pragma once

#include <cstddef>
#include <vector>

namespace imaging {

class FloatPlane {
public:
    FloatPlane() = default;
    FloatPlane(int width, int height, float value = 0.0f);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ < 1 || height_ < 1; }

    // New dimensions; the storage is kept when it is large enough. The values are unspecified.
    void resize(int width, int height);

    float* row(int y) { return values_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const float* row(int y) const {
        return values_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    float at(int x, int y) const { return row(y)[x]; }
    float& at(int x, int y) { return row(y)[x]; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<float> values_;
};

}  // namespace imaging
