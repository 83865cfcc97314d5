// What the application says about itself: its name, version and identifier.
#pragma once

#include <string>

#include "platform/foundation/Value.h"

namespace foundation {

class Bundle {
public:
    static std::string displayName();   // "Orvela"
    static std::string shortVersion();  // the project's version, "0.1.0"
    static std::string identifier();    // "app.orvela.camera"

    // The same under the keys "CFBundleDisplayName", "CFBundleShortVersionString" and
    // "CFBundleIdentifier".
    static ValueDictionary infoDictionary();
};

}  // namespace foundation
