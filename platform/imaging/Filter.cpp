/*
 * Supplies the default output size, the input's own, or nothing without input.
 */
#include "platform/imaging/Filter.h"

namespace imaging {

std::optional<Filter::Size> Filter::outputSize() const {
    if (input_.isEmpty()) return std::nullopt;
    return Size{input_.width, input_.height};
}

}  // namespace imaging
