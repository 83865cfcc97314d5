#pragma once
// The sheet that changes or deletes a recorded voice shortcut. Done stores the new phrase, Delete
// Shortcut removes the voice shortcut, Cancel changes nothing; each tells the delegate, which
// dismisses the sheet. A change that the store refuses, a deletion included, reaches the delegate
// as a failed update with the reason.

#include "platform/intents/VoiceShortcut.h"
#include "platform/intents/VoiceShortcutSheet.h"

#include <memory>
#include <optional>
#include <string>

namespace intents {

class EditVoiceShortcutViewController;

class EditVoiceShortcutViewControllerDelegate {
public:
    virtual ~EditVoiceShortcutViewControllerDelegate() = default;
    virtual void editVoiceShortcutViewControllerDidUpdate(EditVoiceShortcutViewController& controller,
                                                          const std::optional<VoiceShortcut>& voiceShortcut,
                                                          const std::string& error) = 0;
    virtual void editVoiceShortcutViewControllerDidDelete(EditVoiceShortcutViewController& controller,
                                                          const foundation::UUID& deletedIdentifier) = 0;
    virtual void editVoiceShortcutViewControllerDidCancel(EditVoiceShortcutViewController& controller) = 0;
};

class EditVoiceShortcutViewController : public VoiceShortcutSheet {
public:
    explicit EditVoiceShortcutViewController(VoiceShortcut voiceShortcut);

    void setDelegate(const std::shared_ptr<EditVoiceShortcutViewControllerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<EditVoiceShortcutViewControllerDelegate> delegate() const { return delegate_.lock(); }
    const VoiceShortcut& voiceShortcut() const { return voiceShortcut_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }

    void cancel() override;
    void done() override;
    // Delete Shortcut's action. A voice shortcut already gone elsewhere counts as deleted; one the
    // store could not remove is told as a failed update (no voice shortcut, the reason).
    void deleteShortcut();

protected:
    std::shared_ptr<ui::View> extraContent() override;

private:
    VoiceShortcut voiceShortcut_;
    std::shared_ptr<ui::Button> deleteButton_;
    std::weak_ptr<EditVoiceShortcutViewControllerDelegate> delegate_;
};

}  // namespace intents
