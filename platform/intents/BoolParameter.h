#pragma once
// A yes-or-no input of an app intent, as the shortcuts editor offers it: a title, an optional
// description and default, and the value the user chose, if any.

#include <optional>
#include <string>

namespace intents {

class BoolParameter {
public:
    explicit BoolParameter(std::string title, std::optional<std::string> description = std::nullopt,
                           std::optional<bool> defaultValue = std::nullopt);

    const std::string& title() const { return title_; }
    const std::optional<std::string>& description() const { return description_; }
    const std::optional<bool>& defaultValue() const { return defaultValue_; }

    // The user's choice, else the default, else nothing.
    std::optional<bool> value() const { return value_ ? value_ : defaultValue_; }
    void setValue(std::optional<bool> value) { value_ = value; }

private:
    std::string title_;
    std::optional<std::string> description_;
    std::optional<bool> defaultValue_;
    std::optional<bool> value_;
};

}  // namespace intents
