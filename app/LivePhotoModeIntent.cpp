/*
 * Supplies the Live Photo intent's title, looked up once and returned by copy.
 */
#include "app/LivePhotoModeIntent.h"

#include "platform/resources/Localization.h"

namespace app {

std::string LivePhotoModeIntent::title() const {
    static const std::string text = resources::localizedString("Live Photo Mode", "App intent title.");
    return text;
}

}  // namespace app
