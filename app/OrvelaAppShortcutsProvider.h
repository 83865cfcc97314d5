// The application's app shortcuts: its six intents with the phrase that runs each, in the order
// the system shows them. declareAppIntents() tells the system about the intents and this
// provider; where the system has no app intents it declares nothing and the application runs
// without them.
#pragma once

#include "platform/intents/AppShortcutsProvider.h"

#include <vector>

namespace app {

class OrvelaAppShortcutsProvider : public intents::AppShortcutsProvider {
public:
    // Burst, depth, Live Photo, selfie camera, last photo, next back camera; each a fresh intent
    // with one phrase ending in the application's name.
    std::vector<intents::AppShortcut> appShortcuts() const override;
};

// Declares the six intent types by name and the provider. Returns false where the system offers
// no app intents.
bool declareAppIntents();

}  // namespace app
