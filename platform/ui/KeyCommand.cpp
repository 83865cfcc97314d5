/*
 * Holds a keyboard command and decides whether a key press is that command, comparing modifiers
 * first and then the input with its case folded.
 */
#include "platform/ui/KeyCommand.h"

#include <cctype>

namespace ui {

namespace key_command {

std::string folded(std::string_view text) {
    std::string out(text);
    // The cast matters: tolower is undefined for negative values, which bytes above 127 can be as
    // plain char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace key_command

KeyCommand::KeyCommand(std::string title, std::string input, unsigned modifierFlags, Action action)
    : title_(std::move(title)), input_(std::move(input)), modifierFlags_(modifierFlags), action_(std::move(action)) {}

std::shared_ptr<KeyCommand> KeyCommand::make(std::string title, std::string input, unsigned modifierFlags,
                                             Action action) {
    return std::make_shared<KeyCommand>(std::move(title), std::move(input), modifierFlags, std::move(action));
}

bool KeyCommand::matches(std::string_view input, unsigned modifierFlags) const {
    // Masked out of both sides, so Command with caps lock on still matches a plain Command.
    constexpr unsigned ignored = keyModifierNumericPad | keyModifierAlphaShift;
    if ((modifierFlags & ~ignored) != (modifierFlags_ & ~ignored)) return false;
    return key_command::folded(input) == key_command::folded(input_);
}

void KeyCommand::perform() const {
    // Calling an empty std::function would throw.
    if (action_) action_(*this);
}

}  // namespace ui
