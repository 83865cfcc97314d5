/*
 * Supplies the intent's title, localized on the first call and kept from then on.
 */
#include "app/SelfieCameraIntent.h"

#include "platform/resources/Localization.h"

namespace app {

std::string SelfieCameraIntent::title() const {
    static const std::string text = resources::localizedString("Selfie Camera", "App intent title.");
    return text;
}

}  // namespace app
