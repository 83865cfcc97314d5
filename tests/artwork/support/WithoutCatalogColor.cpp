/*
 * Removes a colour from the shared catalogue while a guard lives, so that drawing can be recorded
 * without it.
 */
#include "tests/artwork/support/WithoutCatalogColor.h"

#include "tests/artwork/support/IconRecording.h"

#include "platform/gfx/ColorCatalog.h"

#include <gtest/gtest.h>

#include <utility>

namespace icon_test {

// The lookup uses name_, since the parameter has been moved from, and must precede the removal.
WithoutCatalogColor::WithoutCatalogColor(std::string name)
    : name_(std::move(name)), saved_(gfx::ColorCatalog::shared().find(name_)) {
    gfx::ColorCatalog::shared().remove(name_);
}

WithoutCatalogColor::~WithoutCatalogColor() {
    // A colour that was absent beforehand stays absent.
    if (saved_) gfx::ColorCatalog::shared().set(name_, *saved_);
}

std::shared_ptr<gfx::RecordingContext> recordWithout(const std::string& colour,
                                                     const std::function<void()>& draw) {
    WithoutCatalogColor without(colour);
    if (!without.wasThere())
        ADD_FAILURE() << "the catalogue has no \"" << colour << "\" to take away";
    return record(draw);
}

}  // namespace icon_test
