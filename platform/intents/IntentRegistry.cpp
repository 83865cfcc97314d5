/*
 * Keeps the declared intent factories and the shortcuts provider behind one mutex, and runs an
 * intent by name. Declarations pass the system version check first; lookups then work on whatever
 * was stored. Running goes from makeIntent() through the parameter values and, if the intent asks,
 * the application's activation to the intent's own perform(). The factory and the provider are
 * called with the mutex released.
 */
#include "platform/intents/IntentRegistry.h"

#include "platform/device/DeviceProfile.h"
#include "platform/ui/Application.h"

#include <algorithm>

namespace intents {

namespace intent_registry {

// The system version from which app intents exist.
constexpr int kFirstSystemWithIntents = 16;

// Launches an application that is not running, activates one that is running but not active, and
// leaves an active one alone.
void bringApplicationForward() {
    const auto application = ui::Application::shared();
    if (!application->isLaunched()) {
        application->launch();
    } else if (application->applicationState() != ui::ApplicationState::active) {
        application->setState(ui::ApplicationState::active);
    }
}

}  // namespace intent_registry

IntentRegistry& IntentRegistry::shared() {
    static IntentRegistry registry;
    return registry;
}

// Without a current device profile the answer is no, so declarations are refused then too.
bool IntentRegistry::isAvailable() {
    const auto profile = device::DeviceProfile::current();
    return profile && profile->systemVersion.isAtLeast(intent_registry::kFirstSystemWithIntents);
}

bool IntentRegistry::declareIntent(const std::string& typeName, Factory factory) {
    if (!isAvailable() || !factory) return false;
    std::lock_guard lock(mutex_);
    // A linear search over a vector, because intentTypeNames() must answer in declaration order;
    // replacing in place keeps the entry's position.
    const auto found = std::find_if(factories_.begin(), factories_.end(),
                                    [&](const auto& entry) { return entry.first == typeName; });
    if (found != factories_.end()) {
        found->second = std::move(factory);
    } else {
        factories_.emplace_back(typeName, std::move(factory));
    }
    return true;
}

bool IntentRegistry::declareShortcutsProvider(std::shared_ptr<AppShortcutsProvider> provider) {
    if (!isAvailable()) return false;
    std::lock_guard lock(mutex_);
    provider_ = std::move(provider);
    return true;
}

std::vector<std::string> IntentRegistry::intentTypeNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& entry : factories_) names.push_back(entry.first);
    return names;
}

std::shared_ptr<AppIntent> IntentRegistry::makeIntent(const std::string& typeName) const {
    // The factory is copied under the lock and called after it, since the mutex is not recursive
    // and a factory that used the registry would otherwise deadlock.
    Factory factory;
    {
        std::lock_guard lock(mutex_);
        const auto found = std::find_if(factories_.begin(), factories_.end(),
                                        [&](const auto& entry) { return entry.first == typeName; });
        if (found == factories_.end()) return nullptr;
        factory = found->second;
    }
    return factory();
}

std::vector<AppShortcut> IntentRegistry::appShortcuts() const {
    // Holding its own shared pointer keeps the provider alive if another thread replaces it during
    // the call.
    std::shared_ptr<AppShortcutsProvider> provider;
    {
        std::lock_guard lock(mutex_);
        provider = provider_;
    }
    return provider ? provider->appShortcuts() : std::vector<AppShortcut>{};
}

foundation::Result<void> IntentRegistry::perform(const std::string& typeName,
                                                 const std::vector<std::pair<std::string, bool>>& parameterValues,
                                                 AppIntent::Completion completion) {
    const auto intent = makeIntent(typeName);
    if (!intent) return foundation::fail("no app intent named \"" + typeName + "\"");
    auto parameters = intent->parameters();
    // Every key is resolved before the application is touched. With one good and one unknown key,
    // the good value lands on an instance that is then dropped, and nothing is launched.
    for (const auto& [key, value] : parameterValues) {
        const auto found = std::find_if(parameters.begin(), parameters.end(),
                                        [&](const auto& entry) { return entry.first == key; });
        if (found == parameters.end() || !found->second)
            return foundation::fail(typeName + " has no parameter \"" + key + "\"");
        found->second->setValue(value);
    }
    if (intent->openAppWhenRun()) intent_registry::bringApplicationForward();
    // The intent stays alive until its completion has run.
    intent->perform([intent, completion = std::move(completion)](const IntentResult& result) {
        if (completion) completion(result);
    });
    // Success means that the intent was started; its outcome arrives only through the completion.
    return {};
}

void IntentRegistry::reset() {
    std::lock_guard lock(mutex_);
    factories_.clear();
    provider_.reset();
}

}  // namespace intents
