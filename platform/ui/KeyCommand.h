// A hardware-keyboard command: an input ("f", " " for space) with modifier flags, a title, and the
// action run when the key window finds it on the responder chain.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ui {

// Modifier flags, as bits.
enum KeyModifierFlags : unsigned {
    keyModifierNone = 0,
    keyModifierAlphaShift = 1u << 16,
    keyModifierShift = 1u << 17,
    keyModifierControl = 1u << 18,
    keyModifierAlternate = 1u << 19,
    keyModifierCommand = 1u << 20,
    keyModifierNumericPad = 1u << 21,
};

enum class MenuElementState { off = 0, on = 1, mixed = 2 };

class KeyCommand {
public:
    using Action = std::function<void(const KeyCommand& sender)>;

    KeyCommand(std::string title, std::string input, unsigned modifierFlags, Action action);
    static std::shared_ptr<KeyCommand> make(std::string title, std::string input, unsigned modifierFlags,
                                            Action action);

    const std::string& title() const { return title_; }
    const std::string& input() const { return input_; }
    unsigned modifierFlags() const { return modifierFlags_; }
    const std::string& discoverabilityTitle() const { return discoverabilityTitle_; }
    void setDiscoverabilityTitle(std::string title) { discoverabilityTitle_ = std::move(title); }
    MenuElementState state() const { return state_; }
    void setState(MenuElementState state) { state_ = state; }
    const Action& action() const { return action_; }

    // Whether a key press with this input and these modifiers (numeric pad and caps lock ignored)
    // is this command. Letters compare without regard to case.
    bool matches(std::string_view input, unsigned modifierFlags) const;
    // Runs the action with this command as the sender.
    void perform() const;

private:
    std::string title_;
    std::string input_;
    unsigned modifierFlags_;
    Action action_;
    std::string discoverabilityTitle_;
    MenuElementState state_ = MenuElementState::off;
};

}  // namespace ui
