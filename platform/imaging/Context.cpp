/*
 * Replaces a null working or output colour space with sRGB at construction, each independently of
 * the other.
 */
#include "platform/imaging/Context.h"

namespace imaging {

Context::Context(std::shared_ptr<ColorSpace> workingColorSpace, std::shared_ptr<ColorSpace> outputColorSpace)
    : working_(workingColorSpace ? std::move(workingColorSpace) : ColorSpace::sRGB()),
      output_(outputColorSpace ? std::move(outputColorSpace) : ColorSpace::sRGB()) {}

}  // namespace imaging
