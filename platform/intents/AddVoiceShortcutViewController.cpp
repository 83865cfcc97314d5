/*
 * Fills the sheet with the shortcut's suggested phrase and reports to a weakly held delegate,
 * which is locked for the length of each call and skipped once it is gone.
 */
#include "platform/intents/AddVoiceShortcutViewController.h"

#include "platform/intents/VoiceShortcutCenter.h"

#include <utility>

namespace intents {

namespace add_voice_shortcut_view_controller {
std::string suggestedPhrase(const Shortcut& shortcut) {
    return shortcut.userActivity ? shortcut.userActivity->suggestedInvocationPhrase : std::string();
}
}  // namespace add_voice_shortcut_view_controller

AddVoiceShortcutViewController::AddVoiceShortcutViewController(Shortcut shortcut)
    : VoiceShortcutSheet("Add to Siri", shortcut, add_voice_shortcut_view_controller::suggestedPhrase(shortcut)) {}

void AddVoiceShortcutViewController::cancel() {
    if (const auto delegate = delegate_.lock()) delegate->addVoiceShortcutViewControllerDidCancel(*this);
}

void AddVoiceShortcutViewController::done() {
    // Stores the phrase as it stands in the field now, before the delegate is looked up, so the
    // shortcut is added even without one.
    const auto added = VoiceShortcutCenter::shared().add(sheetShortcut(), phraseField()->text());
    if (const auto delegate = delegate_.lock())
        delegate->addVoiceShortcutViewControllerDidFinish(*this, added.optional(), added ? std::string() : added.error());
}

}  // namespace intents
