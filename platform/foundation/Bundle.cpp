/*
 * Answers the application's fixed identity from constants, the version being the ORVELA_VERSION
 * macro that the build must define, and gathers the same three answers into one dictionary.
 */
#include "platform/foundation/Bundle.h"

#ifndef ORVELA_VERSION
#error "ORVELA_VERSION must be defined by the build"
#endif

namespace foundation {

std::string Bundle::displayName() { return "Orvela"; }

std::string Bundle::shortVersion() { return ORVELA_VERSION; }

std::string Bundle::identifier() { return "app.orvela.camera"; }

ValueDictionary Bundle::infoDictionary() {
    return ValueDictionary{{"CFBundleDisplayName", displayName()},
                           {"CFBundleShortVersionString", shortVersion()},
                           {"CFBundleIdentifier", identifier()}};
}

}  // namespace foundation
