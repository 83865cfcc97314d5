/*
 * Supplies the intent's title, localized on the first call and kept from then on.
 */
#include "app/SwitchCameraIntent.h"

#include "platform/resources/Localization.h"

namespace app {

std::string SwitchCameraIntent::title() const {
    static const std::string text = resources::localizedString("Switch Camera", "App intent title.");
    return text;
}

}  // namespace app
