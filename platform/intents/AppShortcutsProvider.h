#pragma once
// The application's list of app shortcuts, which the system offers without any set-up by the
// user. One provider per application.

#include "platform/intents/AppShortcut.h"

#include <vector>

namespace intents {

class AppShortcutsProvider {
public:
    virtual ~AppShortcutsProvider() = default;
    // In the order the system shows them.
    virtual std::vector<AppShortcut> appShortcuts() const = 0;

protected:
    AppShortcutsProvider() = default;
    AppShortcutsProvider(const AppShortcutsProvider&) = default;
    AppShortcutsProvider& operator=(const AppShortcutsProvider&) = default;
};

}  // namespace intents
