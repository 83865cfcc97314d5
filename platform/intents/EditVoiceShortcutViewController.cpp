/*
 * Turns the sheet's buttons into changes of one stored voice shortcut and tells the delegate how
 * each ended. Done and Delete Shortcut go through the shared VoiceShortcutCenter first and then
 * report; Cancel only reports. The delegate is held weakly, so once it is gone the stored change
 * still happens but nobody hears of it.
 */
#include "platform/intents/EditVoiceShortcutViewController.h"

#include "platform/intents/VoiceShortcutCenter.h"

#include <utility>

namespace intents {

// The base is initialised before voiceShortcut_, so it reads the shortcut and the phrase before
// the move empties them.
EditVoiceShortcutViewController::EditVoiceShortcutViewController(VoiceShortcut voiceShortcut)
    : VoiceShortcutSheet("Edit Shortcut", voiceShortcut.shortcut, voiceShortcut.invocationPhrase),
      voiceShortcut_(std::move(voiceShortcut)) {}

std::shared_ptr<ui::View> EditVoiceShortcutViewController::extraContent() {
    deleteButton_ = ui::Button::make(ui::ButtonType::system);
    deleteButton_->setTitle(std::string("Delete Shortcut"));
    deleteButton_->setTitleColor(gfx::Color(1, 0.23, 0.19));
    // The sheet owns the button, so a strong pointer in the button's action would keep both alive
    // for good.
    std::weak_ptr<EditVoiceShortcutViewController> weak =
        std::static_pointer_cast<EditVoiceShortcutViewController>(sharedThis());
    deleteButton_->addTarget([weak](ui::Control&) {
        if (const auto self = weak.lock()) self->deleteShortcut();
    }, ui::ControlEvent::touchUpInside);
    return deleteButton_;
}

void EditVoiceShortcutViewController::cancel() {
    if (const auto delegate = delegate_.lock()) delegate->editVoiceShortcutViewControllerDidCancel(*this);
}

void EditVoiceShortcutViewController::done() {
    const auto updated = VoiceShortcutCenter::shared().update(voiceShortcut_.identifier, phraseField()->text());
    // After a refused update the old value stays, and its identifier still serves another try.
    if (updated) voiceShortcut_ = *updated;
    if (const auto delegate = delegate_.lock())
        delegate->editVoiceShortcutViewControllerDidUpdate(*this, updated.optional(),
                                                           updated ? std::string() : updated.error());
}

void EditVoiceShortcutViewController::deleteShortcut() {
    const auto removed = VoiceShortcutCenter::shared().remove(voiceShortcut_.identifier);
    const auto delegate = delegate_.lock();
    if (!delegate) return;
    if (removed || removed.code() == VoiceShortcutCenter::RemoveFailure::unknownShortcut) {
        delegate->editVoiceShortcutViewControllerDidDelete(*this, voiceShortcut_.identifier);
    } else {
        // The voice shortcut is still stored: the delegate hears of a failed change, not of a
        // deletion.
        delegate->editVoiceShortcutViewControllerDidUpdate(*this, std::nullopt, removed.error());
    }
}

}  // namespace intents
