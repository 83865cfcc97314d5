#pragma once
// The sheet that records a phrase for a shortcut. Done stores the voice shortcut and tells the
// delegate what came of it (the stored shortcut, or nothing and the reason); Cancel stores
// nothing. The delegate dismisses the sheet.

#include "platform/intents/VoiceShortcut.h"
#include "platform/intents/VoiceShortcutSheet.h"

#include <memory>
#include <optional>
#include <string>

namespace intents {

class AddVoiceShortcutViewController;

class AddVoiceShortcutViewControllerDelegate {
public:
    virtual ~AddVoiceShortcutViewControllerDelegate() = default;
    virtual void addVoiceShortcutViewControllerDidFinish(AddVoiceShortcutViewController& controller,
                                                         const std::optional<VoiceShortcut>& voiceShortcut,
                                                         const std::string& error) = 0;
    virtual void addVoiceShortcutViewControllerDidCancel(AddVoiceShortcutViewController& controller) = 0;
};

class AddVoiceShortcutViewController : public VoiceShortcutSheet {
public:
    explicit AddVoiceShortcutViewController(Shortcut shortcut);

    void setDelegate(const std::shared_ptr<AddVoiceShortcutViewControllerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<AddVoiceShortcutViewControllerDelegate> delegate() const { return delegate_.lock(); }

    void cancel() override;
    void done() override;

private:
    std::weak_ptr<AddVoiceShortcutViewControllerDelegate> delegate_;
};

}  // namespace intents
