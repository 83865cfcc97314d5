#pragma once
// What a person says to run an app shortcut: literal text and the application-name token, which
// stands for the application's display name.

#include <string>
#include <string_view>
#include <vector>

namespace intents {

class AppShortcutPhrase {
public:
    struct Segment {
        enum class Kind { text, applicationName };
        Kind kind = Kind::text;
        // The literal text; empty for the token.
        std::string text;
        friend bool operator==(const Segment&, const Segment&) = default;
    };

    // The token as it appears in templateText().
    static constexpr std::string_view applicationNameToken = "${applicationName}";

    // Appends literal text / the application-name token.
    AppShortcutPhrase& text(std::string literal);
    AppShortcutPhrase& applicationName();

    const std::vector<Segment>& segments() const { return segments_; }
    // The phrase with the token written as applicationNameToken.
    std::string templateText() const;
    // The phrase as spoken, the token replaced by the name (the bundle's display name by default).
    std::string spoken() const;
    std::string spoken(std::string_view applicationName) const;

private:
    std::vector<Segment> segments_;
};

}  // namespace intents
