/*
 * Supplies the burst intent's title, localized on the first call and copied afterwards.
 */
#include "app/BurstModeIntent.h"

#include "platform/resources/Localization.h"

namespace app {

std::string BurstModeIntent::title() const {
    static const std::string text = resources::localizedString("Burst Mode", "App intent title.");
    return text;
}

}  // namespace app
