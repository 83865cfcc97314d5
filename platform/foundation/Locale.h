// A locale by its ICU identifier ("en_US", "de_DE", "fr_FR"), and the user's current locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

class Locale {
public:
    // The identifier is canonicalised, so "de-DE" and "de_DE" name the same locale.
    explicit Locale(std::string_view identifier);

    const std::string& identifier() const { return identifier_; }
    bool operator==(const Locale&) const = default;

    // The locale that formatters use when given none: the one set with setCurrent, otherwise the
    // process environment's (LC_ALL, LC_MESSAGES, LANG). The C and POSIX locales name no
    // language and read as en_US. Thread-safe.
    static Locale current();
    // Overrides the current locale (the user's choice, or a test's); nullopt returns to the
    // environment's.
    static void setCurrent(std::optional<Locale> locale);

private:
    std::string identifier_;
};

}  // namespace foundation
