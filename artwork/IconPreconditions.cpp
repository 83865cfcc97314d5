/*
 * Tests what a routine needs before drawing and reports failures by return value, leaving it to
 * the caller to stop. The log keys combine the kind of failure with the routine's name, so one
 * kind does not silence another.
 */
#include "artwork/IconPreconditions.h"

#include "platform/foundation/Log.h"

#include <cmath>
#include <string>

namespace artwork {

std::shared_ptr<gfx::Context> requireContext(std::string_view routine) {
    auto ctx = gfx::currentContext();
    if (!ctx)
        foundation::logOnce("artwork.context." + std::string(routine),
                            std::string(routine) + " draws nothing: there is no current context");
    return ctx;
}

bool requireFrame(const gfx::Rect& frame, std::string_view routine) {
    // The finite tests are needed besides the sign tests: an infinite width would pass as
    // positive, and the origin has no other check.
    const bool usable = std::isfinite(frame.origin.x) && std::isfinite(frame.origin.y) &&
                        std::isfinite(frame.size.width) && std::isfinite(frame.size.height) &&
                        frame.size.width > 0 && frame.size.height > 0;
    if (!usable)
        foundation::logOnce("artwork.frame." + std::string(routine),
                            std::string(routine) + " draws nothing in a frame without room");
    return usable;
}

std::optional<gfx::Font> requireFont(std::string_view name, double pointSize) {
    return gfx::Font::named(name, pointSize);
}

void reportUnknownIconNumber(std::string_view dispatch, int number) {
    // The number is part of the key, so each different unknown number gets its own entry.
    foundation::logOnce("artwork.number." + std::string(dispatch) + "." + std::to_string(number),
                        std::string(dispatch) + " has no icon for the number " +
                            std::to_string(number));
}

}  // namespace artwork
