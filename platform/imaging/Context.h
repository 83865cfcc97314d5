#pragma once
// A rendering context for images: the colour space it works in and the one it renders out to.

#include "platform/imaging/ColorSpace.h"

#include <memory>

namespace imaging {

class Context {
public:
    Context(std::shared_ptr<ColorSpace> workingColorSpace, std::shared_ptr<ColorSpace> outputColorSpace);

    const std::shared_ptr<ColorSpace>& workingColorSpace() const { return working_; }
    const std::shared_ptr<ColorSpace>& outputColorSpace() const { return output_; }

private:
    std::shared_ptr<ColorSpace> working_;
    std::shared_ptr<ColorSpace> output_;
};

}  // namespace imaging
