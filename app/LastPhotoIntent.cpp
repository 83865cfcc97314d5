/*
 * Supplies the last-photo intent's localized title.
 */
#include "app/LastPhotoIntent.h"

#include "platform/resources/Localization.h"

namespace app {

std::string LastPhotoIntent::title() const {
    // The text from the first call stays for the life of the process.
    static const std::string text = resources::localizedString("Show Last Photo", "App intent title.");
    return text;
}

}  // namespace app
