/*
 * Builds the shortcuts offered to the system and registers the intent types behind them.
 * declareAppIntents() gives the registry a factory for each type and then the provider, whose
 * appShortcuts() makes its own intent objects through shortcut() rather than through those
 * factories. The two lists are written out separately, so a new intent with a shortcut needs an
 * entry in both.
 */
#include "app/OrvelaAppShortcutsProvider.h"

#include "app/BurstModeIntent.h"
#include "app/DepthModeIntent.h"
#include "app/LastPhotoIntent.h"
#include "app/LivePhotoModeIntent.h"
#include "app/SelfieCameraIntent.h"
#include "app/SwitchCameraIntent.h"
#include "platform/intents/IntentRegistry.h"
#include "platform/resources/Localization.h"

#include <memory>
#include <string>

namespace app {

namespace orvela_app_shortcuts_provider {

// The application's name is appended directly to phrase, so phrase must end in a space or the last
// word runs into the name. shortTitle is the lookup key for the localized title, while phrase and
// systemImageName are passed on as given.
intents::AppShortcut shortcut(std::shared_ptr<intents::AppIntent> intent, const char* phrase, const char* shortTitle,
                              const char* systemImageName) {
    intents::AppShortcut made;
    made.intent = std::move(intent);
    made.phrases.push_back(intents::AppShortcutPhrase().text(phrase).applicationName());
    made.shortTitle = resources::localizedString(shortTitle, "App shortcut title.");
    made.systemImageName = systemImageName;
    return made;
}

// Intent must be default-constructible; each call of the returned factory makes a new object.
template <class Intent>
intents::IntentRegistry::Factory factory() {
    return [] { return std::make_shared<Intent>(); };
}

}  // namespace orvela_app_shortcuts_provider

std::vector<intents::AppShortcut> OrvelaAppShortcutsProvider::appShortcuts() const {
    return {
        orvela_app_shortcuts_provider::shortcut(std::make_shared<BurstModeIntent>(),
                                                "Switch to Burst mode on ", "Burst", "figure.run"),
        orvela_app_shortcuts_provider::shortcut(std::make_shared<DepthModeIntent>(),
                                                "Switch to Depth mode on ", "Depth", "cube"),
        orvela_app_shortcuts_provider::shortcut(std::make_shared<LivePhotoModeIntent>(),
                                                "Switch to Live Photo mode on ", "Live Photo",
                                                "livephoto"),
        orvela_app_shortcuts_provider::shortcut(std::make_shared<SelfieCameraIntent>(),
                                                "Switch to Selfie camera on ", "Selfie",
                 "person.crop.square"),
        orvela_app_shortcuts_provider::shortcut(std::make_shared<LastPhotoIntent>(),
                                                "Show last photo on ", "Last Photo", "photo"),
        orvela_app_shortcuts_provider::shortcut(std::make_shared<SwitchCameraIntent>(),
                                                "Switch to next back camera on ", "Switch Camera",
                 "camera.circle"),
    };
}

bool declareAppIntents() {
    auto& registry = intents::IntentRegistry::shared();
    // Checked before the first declaration, so a system without app intents never gets part of the
    // set.
    if (!intents::IntentRegistry::isAvailable()) return false;
    // The name is plain text beside the type, so renaming a class leaves its declared name
    // unchanged until the string is edited too.
    registry.declareIntent("BurstModeIntent",
                           orvela_app_shortcuts_provider::factory<BurstModeIntent>());
    registry.declareIntent("DepthModeIntent",
                           orvela_app_shortcuts_provider::factory<DepthModeIntent>());
    registry.declareIntent("LivePhotoModeIntent",
                           orvela_app_shortcuts_provider::factory<LivePhotoModeIntent>());
    registry.declareIntent("SelfieCameraIntent",
                           orvela_app_shortcuts_provider::factory<SelfieCameraIntent>());
    registry.declareIntent("LastPhotoIntent",
                           orvela_app_shortcuts_provider::factory<LastPhotoIntent>());
    registry.declareIntent("SwitchCameraIntent",
                           orvela_app_shortcuts_provider::factory<SwitchCameraIntent>());
    // The caller gets the outcome of this last declaration alone; those of the six intents do not
    // affect it.
    return registry.declareShortcutsProvider(std::make_shared<OrvelaAppShortcutsProvider>());
}

}  // namespace app
