// Text fields and switches: a tap makes a field the first responder, the keyboard's characters,
// delete and return reach it before any key command, typed text arrives whole, and a switch
// changes its value (and says so) only under a touch.
#include "platform/ui/Application.h"
#include "platform/ui/KeyCommand.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace text_input_tests {
namespace {

class Recorder : public ui::TextFieldDelegate {
public:
    std::vector<std::string> log;
    void textFieldDidBeginEditing(ui::TextField&) override { log.push_back("begin"); }
    void textFieldDidEndEditing(ui::TextField& f) override { log.push_back("end " + f.text()); }
    bool textFieldShouldReturn(ui::TextField& f) override {
        log.push_back("return " + f.text());
        f.resignFirstResponder();
        return true;
    }
};

TEST(TextInputTest, KeysAndTypedTextReachTheFieldBeingEdited) {
    const auto window = ui::Window::make({0, 0, 300, 400});
    window->makeKeyAndVisible();
    const auto field = ui::TextField::make({10, 10, 200, 40});
    const auto recorder = std::make_shared<Recorder>();
    field->setDelegate(recorder);
    window->addSubview(field);

    window->tap({50, 30});
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(ui::Application::shared()->insertText("Jane"));
    window->sendKeyCommand(" ", ui::keyModifierNone);
    window->sendKeyCommand("d", ui::keyModifierShift);
    window->sendKeyCommand("o", ui::keyModifierNone);
    window->sendKeyCommand("x", ui::keyModifierNone);
    window->sendKeyCommand("\b", ui::keyModifierNone);
    window->sendKeyCommand("e", ui::keyModifierNone);
    EXPECT_EQ(field->text(), "Jane Doe");
    window->sendKeyCommand("\r", ui::keyModifierNone);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"begin", "return Jane Doe", "end Jane Doe"}));
    // Without a field being edited, typed text goes nowhere.
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(ui::Application::shared()->insertText("more"));
    EXPECT_EQ(field->text(), "Jane Doe");
}

TEST(TextInputTest, SwitchesChangeUnderTouchesOnly) {
    const auto window = ui::Window::make({0, 0, 300, 400});
    const auto toggle = ui::Switch::make({10, 10, ui::Switch::kWidth, ui::Switch::kHeight});
    window->addSubview(toggle);
    int changes = 0;
    toggle->addTarget([&changes](ui::Control&) { ++changes; }, ui::ControlEvent::valueChanged);
    toggle->setOn(true, false);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 0);
    window->tap({30, 25});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace text_input_tests
