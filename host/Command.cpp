/*
 * Turns one line of a script into a Command, and a Command back into text. Command::parse trims
 * the line, passes over blank lines and comments and hands the rest to parseWords, which picks a
 * branch by the first word, checks the number of arguments and converts them. The helpers report
 * bad input by throwing Problem, which parse turns into an error result with the line number. The
 * name() overloads and description() go the other way; orientations and text sizes are parsed by
 * way of the same names that are printed, while the other words are spelled out on both sides.
 */
#include "host/Command.h"

#include "platform/foundation/JsonReader.h"
#include "platform/foundation/URL.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace host {

namespace command {

// Writes a chord in the form keyChord reads, with the modifiers in a fixed order whatever order
// they were given in: "shift+cmd+Z" comes back as "cmd+shift+z". Where two names share an input,
// one of them is printed, so "enter" becomes return and "backspace" becomes delete. Escape needs
// no line of its own, because its input is already its name.
std::string keyDescription(const Command::KeyChord& key) {
    std::string text;
    if (key.command) text += "cmd+";
    if (key.control) text += "ctrl+";
    if (key.alternate) text += "alt+";
    if (key.shift) text += "shift+";
    // Written raw, these characters would be invisible or would break up the printed line, and
    // words() would drop them as spaces if the text were parsed again.
    if (key.input == " ") return text + "space";
    if (key.input == "\r") return text + "return";
    if (key.input == "\t") return text + "tab";
    if (key.input == "\b") return text + "delete";
    if (key.input == "upArrow") return text + "up";
    if (key.input == "downArrow") return text + "down";
    if (key.input == "leftArrow") return text + "left";
    if (key.input == "rightArrow") return text + "right";
    return text + key.input;
}

// Unlike std::isspace, this does not depend on the locale and is defined for negative char values,
// so no byte of a multi-byte UTF-8 character counts as a space.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text and must not outlive it. Text made only of spaces
// gives an empty view, which is how parse recognises a blank line.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Splits at runs of spaces, with no quoting. Each word is a view into `text` rather than a copy;
// parseWords depends on that when it takes the stretch between two words, spacing included. Blank
// text gives an empty list.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        // Spaces at the end of the text leave `start` at the end with nothing after it; without
        // this test they would add an empty word and upset the argument counts.
        if (i > start) result.push_back(text.substr(start, i - start));
    }
    return result;
}

// Input echoed in a message, quoted, with quotes, backslashes and control characters escaped so
// that it cannot break the line or the terminal.
std::string inQuotes(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative: they would pass the test for
        // control characters and index `hex` out of range. As unsigned values they reach the last
        // branch, so UTF-8 text is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            static const char* const hex = "0123456789abcdef";
            out += "\\x";
            // The high four bits come first: byte 0x1b gives the digits 1 and b, written as \x1b.
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Changes only A to Z, whatever the locale, so the length stays the same and the bytes of UTF-8
// characters are left alone.
std::string lowercase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return result;
}

// A finite decimal number, read the same in every locale.
std::optional<double> number(std::string_view text) {
    // std::from_chars takes a leading minus but no plus. Only one plus is dropped, so "+5" reads
    // as 5 while "++5" is still refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be used up: "12px" stops at the p with 12 in hand and is refused.
    // from_chars also reads "inf" and "nan", which isfinite turns away, so the range checks in
    // parseWords never meet a NaN.
    if (status != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// What goes wrong in reading a line: thrown inside parse() and turned into its error.
struct Problem {
    // Written without the line number or the command word, which parse puts in front.
    std::string message;
};

// Throws at the first argument that is no number, so a returned list has one value for each
// argument, in the same order. Callers index it on the strength of the count they checked before.
// `usage` only goes into the message.
std::vector<double> numbers(const std::vector<std::string_view>& arguments, std::string_view usage) {
    std::vector<double> values;
    for (const auto argument : arguments) {
        const auto value = number(argument);
        if (!value) throw Problem{"expected a number, got " + inQuotes(argument) + " (usage: " + std::string(usage) + ")"};
        values.push_back(*value);
    }
    return values;
}

// Has to run before arguments are indexed, since the branches read arguments[0] or values[3] with
// no check of their own. The count must match exactly, so surplus words are an error rather than
// ignored.
void expectCount(const std::vector<std::string_view>& arguments, std::size_t count, std::string_view usage) {
    if (arguments.size() != count) {
        throw Problem{"expected " + std::string(usage) + ", got " + std::to_string(arguments.size()) +
                      (arguments.size() == 1 ? " argument" : " arguments")};
    }
}

// A key such as "cmd+shift+z", "space" or "cmd++".
Command::KeyChord keyChord(std::string_view keyText) {
    if (keyText.empty()) throw Problem{"expected a key such as \"cmd+r\" or \"space\""};
    std::vector<std::string_view> parts;
    std::string_view rest = keyText;
    // A trailing "+" after a separator (or alone) is the plus key itself.
    std::string_view keyPart;
    // Searching for the last plus would find the key itself here. "cmd++" ends in two pluses, so
    // the key is "+" and dropping both leaves "cmd"; a lone "+" leaves no modifiers. "cmd+" ends
    // in a single plus and takes the other branch, where its key part comes out empty.
    if (rest == "+" || (rest.size() >= 2 && rest.substr(rest.size() - 2) == "++")) {
        keyPart = "+";
        rest = rest.size() >= 2 ? rest.substr(0, rest.size() - 2) : std::string_view();
    } else {
        // "cmd+shift+z" splits at the last plus into the key "z" and the modifiers "cmd+shift".
        // Without a plus the whole text is the key.
        const auto plus = rest.rfind('+');
        keyPart = plus == std::string_view::npos ? rest : rest.substr(plus + 1);
        rest = plus == std::string_view::npos ? std::string_view() : rest.substr(0, plus);
    }
    Command::KeyChord chord;
    // Takes one modifier off the front in each turn. Once no plus is left, find gives npos, so
    // substr takes all that remains and `rest` becomes empty, which ends the loop. A modifier only
    // sets a flag, so order and repetition make no difference.
    while (!rest.empty()) {
        const auto plus = rest.find('+');
        const std::string modifier = lowercase(rest.substr(0, plus));
        rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus + 1);
        if (modifier == "cmd" || modifier == "command") {
            chord.command = true;
        } else if (modifier == "shift") {
            chord.shift = true;
        } else if (modifier == "alt" || modifier == "option") {
            chord.alternate = true;
        } else if (modifier == "ctrl" || modifier == "control") {
            chord.control = true;
        } else {
            throw Problem{"unknown modifier " + inQuotes(modifier) + " in " + inQuotes(keyText) +
                          " (modifiers: cmd, shift, alt, ctrl)"};
        }
    }
    // Reached by "cmd+". The modifiers have been read by now, so an unknown modifier is reported
    // ahead of a missing key.
    if (keyPart.empty()) throw Problem{"no key after the modifiers in " + inQuotes(keyText)};
    // Folding the case does not set shift: "cmd+Z" is the same chord as "cmd+z", and shift has to
    // be written out.
    const std::string key = lowercase(keyPart);
    // The inputs on the right are the strings keyDescription compares with. A new input that is
    // not itself a name needs a line there too, or its description could not be read back.
    static const std::pair<const char*, const char*> named[] = {
        {"space", " "},     {"return", "\r"},       {"enter", "\r"},        {"tab", "\t"},
        {"delete", "\b"},   {"backspace", "\b"},    {"escape", "escape"},   {"esc", "escape"},
        {"up", "upArrow"},  {"down", "downArrow"},  {"left", "leftArrow"},  {"right", "rightArrow"},
    };
    // The size counts bytes, so a character outside ASCII, which takes at least two in UTF-8, goes
    // on to the named keys and is refused after them.
    if (key.size() == 1) {
        const auto c = static_cast<unsigned char>(key[0]);
        if (c <= ' ' || c >= 0x7f) throw Problem{"unknown key " + inQuotes(keyPart)};
        chord.input = key;
        return chord;
    }
    for (const auto& [name, input] : named) {
        if (key == name) {
            chord.input = input;
            return chord;
        }
    }
    throw Problem{"unknown key " + inQuotes(keyPart) +
                  " (a single character, or space, return, tab, delete, escape, up, down, left, right)"};
}

// Needs trimmed text with at least one word, which parse ensures; front() on an empty list would
// be undefined. Verbs are matched with their case, unlike keys and modifiers. A branch may fill in
// part of the command before a later check throws, which does no harm because the half-filled
// command is then discarded.
Command parseWords(std::string_view line) {
    const auto all = words(line);
    const std::string_view verb = all.front();
    const std::vector<std::string_view> arguments(all.begin() + 1, all.end());
    // Everything after the command word, as written: URLs, messages and file names keep their
    // inner spaces.
    const std::string_view rest = trimmed(line.substr(static_cast<std::size_t>(verb.data() + verb.size() - line.data())));
    Command command;
    // For commands whose argument is free text: refuses an empty one and otherwise stores the rest
    // of the line as a string of its own, because the command outlives the views into the line.
    // `what` names the expected argument in the message.
    auto withText = [&](Command::Kind kind, std::string_view what) {
        if (rest.empty()) throw Problem{"expected " + std::string(what)};
        command.kind = kind;
        command.text = std::string(rest);
    };

    if (verb == "open") {
        withText(Command::Kind::open, "a URL");
        // Parsed only to refuse a bad URL while the line number is at hand; the command carries
        // the text, not the parsed URL.
        const auto url = foundation::URL::parse(rest);
        if (!url || url->scheme().empty()) throw Problem{"expected an absolute URL such as \"orvela://capturePhoto\", got " + inQuotes(rest)};
    } else if (verb == "activity" || verb == "quick-action") {
        withText(verb == "activity" ? Command::Kind::activity : Command::Kind::quickAction, "a type");
        // `rest` may hold inner spaces, so it is the word count that refuses them. With exactly
        // one argument the stored text is that word.
        if (arguments.size() != 1) throw Problem{"expected one type without spaces, got " + inQuotes(rest)};
    } else if (verb == "key") {
        expectCount(arguments, 1, "one key such as \"cmd+r\"");
        command.kind = Command::Kind::key;
        command.key = keyChord(arguments[0]);
    } else if (verb == "tap") {
        expectCount(arguments, 2, "X Y");
        const auto values = numbers(arguments, "tap X Y");
        command.kind = Command::Kind::tap;
        command.point = {values[0], values[1]};
    } else if (verb == "press" || verb == "release") {
        expectCount(arguments, 2, "X Y");
        // The temporary string lives until the call returns, which is long enough for the view
        // that numbers takes of it.
        const auto values = numbers(arguments, std::string(verb) + " X Y");
        command.kind = verb == "press" ? Command::Kind::press : Command::Kind::release;
        command.point = {values[0], values[1]};
    } else if (verb == "monkey") {
        expectCount(arguments, 2, "SEED STEPS");
        const auto values = numbers(arguments, "monkey SEED STEPS");
        // Checked while the value is still a double, because converting one that is out of range
        // to an integer is undefined. The bound is the largest 32-bit unsigned number, and a
        // double holds whole numbers of that size exactly, so the cast below loses nothing.
        if (values[0] < 0 || values[0] > 4294967295.0 || values[0] != std::floor(values[0]))
            throw Problem{"the seed must be a whole number from 0 to 4294967295, got " + inQuotes(arguments[0])};
        // The value decides, not the spelling: "1e3" is whole and gives 1000 steps, while "2.5" is
        // refused. The cap also keeps the cast to int in range.
        if (values[1] < 0 || values[1] > 100000 || values[1] != std::floor(values[1]))
            throw Problem{"the steps must be a whole number from 0 to 100000, got " + inQuotes(arguments[1])};
        command.kind = Command::Kind::monkey;
        command.seed = static_cast<std::uint32_t>(values[0]);
        command.count = static_cast<int>(values[1]);
    } else if (verb == "hold") {
        expectCount(arguments, 3, "X Y SECONDS");
        const auto values = numbers(arguments, "hold X Y SECONDS");
        if (values[2] < 0) throw Problem{"the duration must not be negative, got " + inQuotes(arguments[2])};
        command.kind = Command::Kind::hold;
        command.point = {values[0], values[1]};
        command.seconds = values[2];
    } else if (verb == "drag") {
        expectCount(arguments, 5, "X1 Y1 X2 Y2 SECONDS");
        const auto values = numbers(arguments, "drag X1 Y1 X2 Y2 SECONDS");
        if (values[4] < 0) throw Problem{"the duration must not be negative, got " + inQuotes(arguments[4])};
        // A drag has an upper limit, which pinch shares and hold does not. The message casts it to
        // int because std::to_string would print a double with six decimals.
        if (values[4] > Command::kMaxDragSeconds) {
            throw Problem{"the duration must be at most " + std::to_string(static_cast<int>(Command::kMaxDragSeconds)) +
                          " seconds, got " + inQuotes(arguments[4])};
        }
        command.kind = Command::Kind::drag;
        command.point = {values[0], values[1]};
        command.endPoint = {values[2], values[3]};
        command.seconds = values[4];
    } else if (verb == "pinch") {
        expectCount(arguments, 4, "X Y SCALE SECONDS");
        const auto values = numbers(arguments, "pinch X Y SCALE SECONDS");
        // A scale of 0 is refused along with the negative ones, whereas a duration of 0 is
        // accepted.
        if (!(values[2] > 0)) throw Problem{"the scale must be above 0, got " + inQuotes(arguments[2])};
        if (values[3] < 0) throw Problem{"the duration must not be negative, got " + inQuotes(arguments[3])};
        if (values[3] > Command::kMaxDragSeconds) {
            throw Problem{"the duration must be at most " + std::to_string(static_cast<int>(Command::kMaxDragSeconds)) +
                          " seconds, got " + inQuotes(arguments[3])};
        }
        command.kind = Command::Kind::pinch;
        command.point = {values[0], values[1]};
        command.scale = values[2];
        command.seconds = values[3];
    } else if (verb == "button") {
        expectCount(arguments, 1, "a button name");
        // The names belong to device::HardwareButtons, which also supplies them for printing. The
        // list in the message is plain text and must be kept in step by hand.
        const auto found = device::HardwareButtons::fromName(arguments[0]);
        if (!found) {
            throw Problem{"unknown button " + inQuotes(arguments[0]) +
                          " (volume-up, volume-down, capture-primary, capture-secondary)"};
        }
        command.kind = Command::Kind::button;
        command.button = *found;
    } else if (verb == "watch") {
        withText(Command::Kind::watch, "a message as a JSON object");
        // Read here so that a bad message fails with its line number; the command keeps the text
        // and the parsed value is dropped. An array or a bare number is valid JSON but stops at
        // the dictionary test below.
        const auto message = foundation::JsonReader::read(rest, Command::kMaxMessageDepth);
        if (!message) throw Problem{"the message is not valid JSON (" + message.error() + "): " + inQuotes(rest)};
        if (!message->ifDictionary()) throw Problem{"the message must be a JSON object, got " + inQuotes(rest)};
    } else if (verb == "state") {
        expectCount(arguments, 1, "active, inactive or background");
        command.kind = Command::Kind::state;
        // These words are spelled out here and again in name(ApplicationState); a change to one
        // needs the same change to the other.
        if (arguments[0] == "active") {
            command.state = Command::ApplicationState::active;
        } else if (arguments[0] == "inactive") {
            command.state = Command::ApplicationState::inactive;
        } else if (arguments[0] == "background") {
            command.state = Command::ApplicationState::background;
        } else {
            throw Problem{"unknown state " + inQuotes(arguments[0]) + " (active, inactive, background)"};
        }
    } else if (verb == "orient") {
        expectCount(arguments, 1, "portrait, upside-down, landscape-left or landscape-right");
        command.kind = Command::Kind::orient;
        bool known = false;
        // Compares the word with what name() prints for each orientation, so reading and printing
        // share one spelling. A new orientation must be added to this list before a script can use
        // it.
        for (const auto orientation : {Command::Orientation::portrait, Command::Orientation::upsideDown,
                                       Command::Orientation::landscapeLeft, Command::Orientation::landscapeRight}) {
            if (arguments[0] == Command::name(orientation)) {
                command.orientation = orientation;
                known = true;
            }
        }
        if (!known) {
            throw Problem{"unknown orientation " + inQuotes(arguments[0]) +
                          " (portrait, upside-down, landscape-left, landscape-right)"};
        }
    } else if (verb == "appearance") {
        expectCount(arguments, 1, "light or dark");
        command.kind = Command::Kind::appearance;
        if (arguments[0] == "light") {
            command.appearance = Command::Appearance::light;
        } else if (arguments[0] == "dark") {
            command.appearance = Command::Appearance::dark;
        } else {
            throw Problem{"unknown appearance " + inQuotes(arguments[0]) + " (light, dark)"};
        }
    } else if (verb == "reduce-transparency" || verb == "increase-contrast") {
        expectCount(arguments, 1, "on or off");
        command.kind = verb == "reduce-transparency" ? Command::Kind::reduceTransparency : Command::Kind::increaseContrast;
        if (arguments[0] != "on" && arguments[0] != "off") throw Problem{"expected on or off, got " + inQuotes(arguments[0])};
        // Any word but on and off has been refused by now, so false can only mean off.
        command.enabled = arguments[0] == "on";
    } else if (verb == "text-size") {
        expectCount(arguments, 1, Command::kTextSizeNames);
        command.kind = Command::Kind::textSize;
        // The lookup goes through kTextSizes, but the messages take their list from
        // kTextSizeNames, so a new size has to be added to both.
        const auto size = Command::textSizeNamed(arguments[0]);
        if (!size) throw Problem{"unknown text size " + inQuotes(arguments[0]) + " (" + Command::kTextSizeNames + ")"};
        command.textSize = *size;
    } else if (verb == "wait") {
        expectCount(arguments, 1, "SECONDS");
        const auto values = numbers(arguments, "wait SECONDS");
        if (values[0] < 0) throw Problem{"the time must not be negative, got " + inQuotes(arguments[0])};
        command.kind = Command::Kind::wait;
        command.seconds = values[0];
    } else if (verb == "wait-until") {
        // Serves two messages: the one for a missing condition and the one for an unknown
        // condition.
        static constexpr const char* usage =
            "camera-ready SECONDS, idle SECONDS, library-count OP N SECONDS, presented CLASS SECONDS, shown TEXT SECONDS, "
            "located SECONDS, settled SECONDS or still SECONDS";
        if (arguments.empty()) throw Problem{std::string("expected ") + usage};
        const std::string_view condition = arguments[0];
        // Each branch below sets the condition and the operands that belong to it. The deadline is
        // the last word in every form and is read once, after the branches.
        command.kind = Command::Kind::waitUntil;
        if (condition == "camera-ready" || condition == "idle" || condition == "located" || condition == "settled" ||
            condition == "still") {
            expectCount(arguments, 2, std::string(condition) + " SECONDS");
            // camera-ready is what is left when no other word matches. A condition added to the
            // test above but not to this chain would be taken for camera-ready without an error.
            command.condition = condition == "idle"      ? Command::Condition::idle
                                : condition == "located" ? Command::Condition::located
                                : condition == "settled" ? Command::Condition::settled
                                : condition == "still"   ? Command::Condition::still
                                                         : Command::Condition::cameraReady;
        } else if (condition == "library-count") {
            expectCount(arguments, 4, "library-count OP N SECONDS");
            static const std::pair<const char*, Command::Comparison> comparisons[] = {
                {">=", Command::Comparison::atLeast}, {"<=", Command::Comparison::atMost},
                {"==", Command::Comparison::equal},   {">", Command::Comparison::more},
                {"<", Command::Comparison::less},
            };
            // Whole words are compared, so ">=" is not mistaken for ">" and the order of the table
            // does not matter.
            const auto found = std::find_if(std::begin(comparisons), std::end(comparisons),
                                            [&](const auto& entry) { return arguments[1] == entry.first; });
            if (found == std::end(comparisons)) {
                throw Problem{"unknown comparison " + inQuotes(arguments[1]) + " (>=, <=, ==, >, <)"};
            }
            const auto count = numbers({arguments[2]}, "wait-until library-count OP N SECONDS")[0];
            // The cap of 1e9 lies below 2147483647, the largest 32-bit int, so the cast below
            // stays in range. A count of 0 is allowed.
            if (count < 0 || count != std::floor(count) || count > 1e9) {
                throw Problem{"expected a whole number of photos, got " + inQuotes(arguments[2])};
            }
            command.condition = Command::Condition::libraryCount;
            command.comparison = found->second;
            command.count = static_cast<int>(count);
        } else if (condition == "presented") {
            expectCount(arguments, 3, "presented CLASS SECONDS");
            command.condition = Command::Condition::presented;
            command.text = std::string(arguments[1]);
        } else if (condition == "shown") {
            // The text keeps its inner spaces: everything between the condition and the deadline.
            if (arguments.size() < 3) throw Problem{"expected shown TEXT SECONDS"};
            // The words are views into one line, so the stretch from the start of the second
            // argument to the end of the last but one is the text as written. For "shown Max  Res
            // 5" it runs from the M to the s of "Res" and keeps both spaces. With exactly three
            // arguments, both ends come from the same word.
            const auto* begin = arguments[1].data();
            const auto* end = arguments[arguments.size() - 2].data() + arguments[arguments.size() - 2].size();
            command.condition = Command::Condition::shown;
            command.text = std::string(begin, static_cast<std::size_t>(end - begin));
        } else {
            throw Problem{"unknown condition " + inQuotes(condition) + " (expected " + usage + ")"};
        }
        // The checks in the branches guarantee at least one word after the condition, so the last
        // argument here is never the condition itself.
        const auto deadline = numbers({arguments.back()}, "wait-until CONDITION SECONDS")[0];
        if (deadline < 0) throw Problem{"the deadline must not be negative, got " + inQuotes(arguments.back())};
        command.seconds = deadline;
    } else if (verb == "snapshot") {
        withText(Command::Kind::snapshot, "a file name ending in .png");
        // Five characters are the least, so a bare ".png" with no name before it is refused.
        // Testing the size first also keeps size() - 4 from wrapping round on shorter text. The
        // ending may be in capitals.
        if (rest.size() < 5 || lowercase(rest.substr(rest.size() - 4)) != ".png") {
            throw Problem{"expected a file name ending in .png, got " + inQuotes(rest)};
        }
    } else if (verb == "dump") {
        withText(Command::Kind::dump, "a file name");
    } else if (verb == "type") {
        // The rest of the line has been trimmed, so the typed text keeps its inner spaces but
        // cannot begin or end with one.
        withText(Command::Kind::type, "the text to type");
    } else if (verb == "tap-shown") {
        withText(Command::Kind::tapShown, "the text shown on what to tap");
    } else if (verb == "hold-shown") {
        // The text keeps its inner spaces: everything before the duration.
        if (arguments.size() < 2) throw Problem{"expected hold-shown TEXT SECONDS"};
        // The same span of the line as for `shown`, but starting at the first argument. Only the
        // last word is the duration: "hold-shown ISO 100 2" holds on "ISO 100" for 2 seconds.
        const auto* begin = arguments[0].data();
        const auto* end = arguments[arguments.size() - 2].data() + arguments[arguments.size() - 2].size();
        command.kind = Command::Kind::holdShown;
        command.text = std::string(begin, static_cast<std::size_t>(end - begin));
        command.seconds = numbers({arguments.back()}, "hold-shown TEXT SECONDS")[0];
        if (!(command.seconds >= 0)) throw Problem{"the duration must not be negative, got " + inQuotes(arguments.back())};
    } else if (verb == "quit") {
        expectCount(arguments, 0, "nothing after quit");
        command.kind = Command::Kind::quit;
    } else {
        // The message must go on beginning with "unknown command", because parse looks for those
        // words to decide whether to put the verb in front.
        throw Problem{"unknown command " + inQuotes(verb) +
                      " (open, activity, quick-action, key, tap, press, release, hold, drag, pinch, button, watch, state, orient, "
                      "appearance, reduce-transparency, increase-contrast, text-size, wait, wait-until, snapshot, dump, quit, type)"};
    }
    return command;
}

}  // namespace command

// Has three outcomes: a command, an empty optional for a line with nothing to run, or an error. A
// "#" makes a comment only as the first character after leading spaces; further along it belongs
// to the arguments. Only Problem is caught, so other exceptions, such as a failed allocation, pass
// through to the caller.
foundation::Result<std::optional<Command>> Command::parse(std::string_view line, int lineNumber) {
    const std::string_view text = command::trimmed(line);
    if (text.empty() || text.front() == '#') return std::optional<Command>();
    try {
        Command command = command::parseWords(text);
        command.line = lineNumber;
        return std::optional<Command>(std::move(command));
    } catch (const command::Problem& problem) {
        const auto verb = command::words(text).front();
        const bool known = problem.message.rfind("unknown command", 0) != 0;
        return foundation::fail("line " + std::to_string(lineNumber) + ": " + (known ? std::string(verb) + ": " : "") +
                                problem.message);
    }
}

// Gives the word that parseWords accepts for the kind, and with which description() begins. A new
// kind needs its word here, a branch in parseWords and a case in description(). The "?" is left
// for a value that names no enumerator.
const char* Command::name(Kind kind) {
    switch (kind) {
    case Kind::open: return "open";
    case Kind::activity: return "activity";
    case Kind::quickAction: return "quick-action";
    case Kind::key: return "key";
    case Kind::tap: return "tap";
    case Kind::drag: return "drag";
    case Kind::pinch: return "pinch";
    case Kind::press: return "press";
    case Kind::release: return "release";
    case Kind::hold: return "hold";
    case Kind::button: return "button";
    case Kind::watch: return "watch";
    case Kind::state: return "state";
    case Kind::wait: return "wait";
    case Kind::waitUntil: return "wait-until";
    case Kind::snapshot: return "snapshot";
    case Kind::dump: return "dump";
    case Kind::quit: return "quit";
    case Kind::type: return "type";
    case Kind::tapShown: return "tap-shown";
    case Kind::holdShown: return "hold-shown";
    case Kind::orient: return "orient";
    case Kind::monkey: return "monkey";
    case Kind::appearance: return "appearance";
    case Kind::reduceTransparency: return "reduce-transparency";
    case Kind::increaseContrast: return "increase-contrast";
    case Kind::textSize: return "text-size";
    }
    return "?";
}

const char* Command::name(Appearance appearance) {
    switch (appearance) {
    case Appearance::light: return "light";
    case Appearance::dark: return "dark";
    }
    return "?";
}

namespace command {

// Read in one direction by textSizeNamed and in the other by name(), so a size is parsed and
// printed by the same word. A category missing from the table cannot be asked for in a script and
// prints as "?".
constexpr std::pair<const char*, ui::ContentSizeCategory> kTextSizes[] = {
    {"large", ui::ContentSizeCategory::large},
    {"extraLarge", ui::ContentSizeCategory::extraLarge},
    {"extraExtraLarge", ui::ContentSizeCategory::extraExtraLarge},
    {"extraExtraExtraLarge", ui::ContentSizeCategory::extraExtraExtraLarge},
    {"accessibilityLarge", ui::ContentSizeCategory::accessibilityLarge}};

}  // namespace command

// The match is exact, case included: "extralarge" gives nothing, which parseWords reports as an
// unknown text size.
std::optional<ui::ContentSizeCategory> Command::textSizeNamed(std::string_view word) {
    for (const auto& [name, size] : command::kTextSizes)
        if (word == name) return size;
    return std::nullopt;
}

const char* Command::name(ui::ContentSizeCategory textSize) {
    for (const auto& [name, size] : command::kTextSizes)
        if (textSize == size) return name;
    return "?";
}

// parseWords recognises orientations by calling this, so changing a word here also changes what
// scripts have to say.
const char* Command::name(Orientation orientation) {
    switch (orientation) {
    case Orientation::portrait: return "portrait";
    case Orientation::upsideDown: return "upside-down";
    case Orientation::landscapeRight: return "landscape-right";
    case Orientation::landscapeLeft: return "landscape-left";
    }
    return "?";
}

const char* Command::name(HardwareButton button) {
    return device::HardwareButtons::name(button);
}

const char* Command::name(ApplicationState state) {
    switch (state) {
    case ApplicationState::active: return "active";
    case ApplicationState::inactive: return "inactive";
    case ApplicationState::background: return "background";
    }
    return "?";
}

// Repeats the words that the wait-until branch of parseWords compares with. If one is renamed in
// only one of the two places, a printed condition can no longer be read back.
const char* Command::name(Condition condition) {
    switch (condition) {
    case Condition::cameraReady: return "camera-ready";
    case Condition::idle: return "idle";
    case Condition::libraryCount: return "library-count";
    case Condition::presented: return "presented";
    case Condition::shown: return "shown";
    case Condition::located: return "located";
    case Condition::settled: return "settled";
    case Condition::still: return "still";
    }
    return "?";
}

// The signs are those of the comparison table in parseWords, and the two have to agree.
const char* Command::name(Comparison comparison) {
    switch (comparison) {
    case Comparison::atLeast: return ">=";
    case Comparison::atMost: return "<=";
    case Comparison::equal: return "==";
    case Comparison::more: return ">";
    case Comparison::less: return "<";
    }
    return "?";
}

// Writes the command word and then only the members its kind uses, in the order parseWords expects
// them. The result shows the command as understood, not as typed: the stream prints a double with
// six significant digits, so 0.1234567 comes out as 0.123457.
std::string Command::description() const {
    std::ostringstream out;
    out << name(kind);
    switch (kind) {
    // The text goes out without quotes, as the parser takes it: for these kinds it is everything
    // after the command word.
    case Kind::open:
    case Kind::activity:
    case Kind::quickAction:
    case Kind::watch:
    case Kind::snapshot:
    case Kind::dump:
    case Kind::type:
    case Kind::tapShown: out << ' ' << text; break;
    // The duration must come last, because the parser takes the last word for it and all before it
    // for the text.
    case Kind::holdShown: out << ' ' << text << ' ' << seconds; break;
    case Kind::key: out << ' ' << command::keyDescription(key); break;
    case Kind::tap:
    case Kind::press:
    case Kind::release: out << ' ' << point.x << ' ' << point.y; break;
    case Kind::hold: out << ' ' << point.x << ' ' << point.y << ' ' << seconds; break;
    case Kind::pinch: out << ' ' << point.x << ' ' << point.y << ' ' << scale << ' ' << seconds; break;
    case Kind::drag:
        out << ' ' << point.x << ' ' << point.y << ' ' << endPoint.x << ' ' << endPoint.y << ' ' << seconds;
        break;
    case Kind::button: out << ' ' << name(button); break;
    case Kind::state: out << ' ' << name(state); break;
    case Kind::orient: out << ' ' << name(orientation); break;
    case Kind::appearance: out << ' ' << name(appearance); break;
    case Kind::reduceTransparency:
    case Kind::increaseContrast: out << ' ' << (enabled ? "on" : "off"); break;
    case Kind::textSize: out << ' ' << name(textSize); break;
    case Kind::monkey: out << ' ' << seed << ' ' << count; break;
    case Kind::wait: out << ' ' << seconds; break;
    case Kind::waitUntil:
        out << ' ' << name(condition);
        // The operands stand between the condition and the deadline, as they are read: "wait-until
        // library-count >= 3 10" is at least 3 photos within 10 seconds.
        if (condition == Condition::libraryCount) out << ' ' << name(comparison) << ' ' << count;
        if (condition == Condition::presented || condition == Condition::shown) out << ' ' << text;
        out << ' ' << seconds;
        break;
    case Kind::quit: break;
    }
    return out.str();
}

}  // namespace host
