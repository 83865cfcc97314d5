#pragma once
// What the system knows of the application's app intents: the intent types it declares, by name,
// and its shortcuts provider. The device host lists them and runs them as the shortcuts app
// would; tests do the same.
//
// App intents exist from system version 16 on. On an older system (by the current device
// profile) declarations are ignored, so the application runs without its intents. Thread-safe.

#include "platform/foundation/Result.h"
#include "platform/intents/AppIntent.h"
#include "platform/intents/AppShortcut.h"
#include "platform/intents/AppShortcutsProvider.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace intents {

class IntentRegistry {
public:
    using Factory = std::function<std::shared_ptr<AppIntent>()>;

    static IntentRegistry& shared();
    // Whether the current system offers app intents at all.
    static bool isAvailable();

    // Declares an intent type under its name (a later declaration of the same name replaces the
    // earlier one, in place). Returns false, declaring nothing, where app intents are unavailable.
    bool declareIntent(const std::string& typeName, Factory factory);
    // Declares the application's shortcuts provider, replacing any before. Returns false where
    // app intents are unavailable.
    bool declareShortcutsProvider(std::shared_ptr<AppShortcutsProvider> provider);

    // The declared type names, in declaration order.
    std::vector<std::string> intentTypeNames() const;
    // A fresh instance of the named type, or null.
    std::shared_ptr<AppIntent> makeIntent(const std::string& typeName) const;
    // The provider's shortcuts; none without a provider.
    std::vector<AppShortcut> appShortcuts() const;

    // Runs a fresh instance of the named type as the shortcuts app does: sets the given parameter
    // values, brings the application to the foreground (launching it when needed) if the intent
    // asks for that, then performs it. The completion gets the intent's result. Fails, with the
    // reason, for an unknown type or parameter; nothing runs then.
    foundation::Result<void> perform(const std::string& typeName,
                                     const std::vector<std::pair<std::string, bool>>& parameterValues,
                                     AppIntent::Completion completion);

    // Forgets every declaration (tests).
    void reset();

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, Factory>> factories_;
    std::shared_ptr<AppShortcutsProvider> provider_;
};

}  // namespace intents
