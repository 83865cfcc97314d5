#pragma once
// What the add and the edit sheets of a voice shortcut share: a bar with Cancel and Done over the
// shortcut's title and the phrase the user says, typed into a text field. The subclasses decide
// what Done (and the edit sheet's Delete) do and whom they tell.

#include "platform/intents/Shortcut.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace intents {

class VoiceShortcutSheet : public ui::ViewController {
public:
    // The phrase being recorded; set from the shortcut or the voice shortcut when the sheet is made.
    const std::shared_ptr<ui::TextField>& phraseField() const { return phraseField_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Button>& doneButton() const { return doneButton_; }

    void loadView() override;
    void viewDidLayoutSubviews() override;

    // The bar buttons' actions.
    virtual void cancel() = 0;
    virtual void done() = 0;

protected:
    VoiceShortcutSheet(std::string heading, Shortcut shortcut, std::string phrase);
    const Shortcut& sheetShortcut() const { return shortcut_; }
    // A subclass's own content under the phrase (the edit sheet's Delete button), or none.
    virtual std::shared_ptr<ui::View> extraContent() { return nullptr; }

private:
    std::string heading_;
    Shortcut shortcut_;
    std::string phrase_;
    std::shared_ptr<ui::Label> headingLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> promptLabel_;
    std::shared_ptr<ui::TextField> phraseField_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> doneButton_;
    std::shared_ptr<ui::View> extra_;
};

}  // namespace intents
