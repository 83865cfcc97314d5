/*
 * Builds a phrase from segments in call order, and fills in the application's name only when the
 * text is asked for.
 */
#include "platform/intents/AppShortcutPhrase.h"

#include "platform/foundation/Bundle.h"

#include <utility>

namespace intents {

AppShortcutPhrase& AppShortcutPhrase::text(std::string literal) {
    segments_.push_back({Segment::Kind::text, std::move(literal)});
    return *this;
}

AppShortcutPhrase& AppShortcutPhrase::applicationName() {
    segments_.push_back({Segment::Kind::applicationName, {}});
    return *this;
}

std::string AppShortcutPhrase::templateText() const { return spoken(applicationNameToken); }

std::string AppShortcutPhrase::spoken() const { return spoken(foundation::Bundle::displayName()); }

// Joins the segments with nothing between them, so literals carry their own spaces: text("Open ")
// then applicationName() gives "Open Demo" for the name "Demo".
std::string AppShortcutPhrase::spoken(std::string_view applicationName) const {
    std::string out;
    for (const auto& segment : segments_) {
        if (segment.kind == Segment::Kind::text) {
            out += segment.text;
        } else {
            out += applicationName;
        }
    }
    return out;
}

}  // namespace intents
