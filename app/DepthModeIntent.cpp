/*
 * Supplies the depth intent's title.
 */
#include "app/DepthModeIntent.h"

#include "platform/resources/Localization.h"

namespace app {

std::string DepthModeIntent::title() const {
    // Initialized once, even under concurrent first calls; later calls skip the lookup.
    static const std::string text = resources::localizedString("Depth Mode", "App intent title.");
    return text;
}

}  // namespace app
