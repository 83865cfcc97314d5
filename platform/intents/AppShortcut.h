#pragma once
// One app shortcut: an intent instance with the phrases that run it, its short title and the
// system image shown with it.

#include "platform/intents/AppIntent.h"
#include "platform/intents/AppShortcutPhrase.h"

#include <memory>
#include <string>
#include <vector>

namespace intents {

struct AppShortcut {
    std::shared_ptr<AppIntent> intent;
    std::vector<AppShortcutPhrase> phrases;
    std::string shortTitle;
    std::string systemImageName;
};

}  // namespace intents
