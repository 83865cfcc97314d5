// The command language of the host: what each line reads as, and the messages for lines that
// cannot be read.
#include "host/Command.h"

#include <gtest/gtest.h>

namespace command_tests {

using host::Command;

namespace {

// Only the kind is set, and the other fields keep what a default Command holds. A row therefore
// names just the fields its line fills, and the rows "appearance light", "reduce-transparency off"
// and "text-size large" expect nothing beyond the defaults.
Command make(Command::Kind kind) {
    Command command;
    command.kind = kind;
    return command;
}

}  // namespace

// Each row goes through three steps: the line is parsed, the result is compared with a command
// built by hand, and the text description() gives for it is parsed again. The last step ties the
// writer to the reader, so a change to the syntax of one has to be made in the other too.
TEST(Command, ReadsEveryKindOfLine) {
    struct Case {
        // Handed to parse() untrimmed. The blanks around the drag row and the "\r" after quit have
        // to be dropped there, because CommandChannel leaves the "\r" of a script with CR LF line
        // ends on the line, as in "tap 1 2\r".
        std::string line;
        // Complete but for the line number, which the loop fills in.
        Command expected;
    };
    // For commands whose whole argument is one string, kept as written: "snapshot out/first
    // screen.PNG" gives the text "out/first screen.PNG", with its blank and its capitals.
    auto text = [](Command::Kind kind, std::string value) {
        Command c = make(kind);
        c.text = std::move(value);
        return c;
    };
    // The braces fill the key by position, and four of the five values are bools, so two of them
    // swapped would still compile. Modifiers are read in any case and in a long form, and the key
    // itself is lowered: "Command+Shift+Z" gives "z" with cmd and shift set. In "cmd++" the first
    // plus separates and the second is the key, hence "+" with cmd.
    auto key = [](std::string input, bool cmd, bool shift = false, bool alt = false, bool ctrl = false) {
        Command c = make(Command::Kind::key);
        c.key = {std::move(input), cmd, shift, alt, ctrl};
        return c;
    };
    // The half point shows that coordinates are not rounded to whole numbers.
    Command tap = make(Command::Kind::tap);
    tap.point = {195, 422.5};
    // On the line the scale comes before the duration. The two values differ, 2.5 and 0.5, so
    // reading them in the wrong order fails the row.
    Command pinch = make(Command::Kind::pinch);
    pinch.point = {195, 420};
    pinch.scale = 2.5;
    pinch.seconds = 0.5;
    // The line gives start, end and duration in that order. An end point of -5 is accepted: a
    // negative coordinate is valid, while a negative duration is refused.
    Command drag = make(Command::Kind::drag);
    drag.point = {10, 20};
    drag.endPoint = {-5, 300};
    drag.seconds = 0.25;
    Command press = make(Command::Kind::press);
    press.point = {195, 760};
    Command release = make(Command::Kind::release);
    release.point = {195, 900.5};
    Command hold = make(Command::Kind::hold);
    hold.point = {321, 760};
    hold.seconds = 3;
    Command button = make(Command::Kind::button);
    button.button = Command::HardwareButton::captureSecondary;
    Command background = make(Command::Kind::state);
    background.state = Command::ApplicationState::background;
    Command wait = make(Command::Kind::wait);
    wait.seconds = 1.5;
    Command sideways = make(Command::Kind::orient);
    sideways.orientation = Command::Orientation::landscapeLeft;
    Command upsideDown = make(Command::Kind::orient);
    upsideDown.orientation = Command::Orientation::upsideDown;
    // The deadline stands last on the line but second here, since every condition has one. It is
    // kept in seconds, and text carries either the class name or the text to be shown. A condition
    // without a comparison, such as idle, is expected to come back with atLeast and 0, so these
    // defaults must match what parse() leaves in place.
    auto until = [](Command::Condition condition, double deadline, std::string className = "",
                    Command::Comparison comparison = Command::Comparison::atLeast, int count = 0) {
        Command c = make(Command::Kind::waitUntil);
        c.condition = condition;
        c.seconds = deadline;
        c.text = std::move(className);
        c.comparison = comparison;
        c.count = count;
        return c;
    };

    const Case cases[] = {
        {"open orvela://capturePhoto?mode=raw#top", text(Command::Kind::open, "orvela://capturePhoto?mode=raw#top")},
        {"activity com.zulk.orvela.focusScreen", text(Command::Kind::activity, "com.zulk.orvela.focusScreen")},
        {"quick-action com.zulk.orvela.capturePhoto", text(Command::Kind::quickAction, "com.zulk.orvela.capturePhoto")},
        {"key cmd+r", key("r", true)},
        {"key Command+Shift+Z", key("z", true, true)},
        {"key ctrl+alt+left", key("leftArrow", false, false, true, true)},
        {"key space", key(" ", false)},
        {"key cmd++", key("+", true)},
        {"key return", key("\r", false)},
        {"tap 195 422.5", tap},
        {"  drag 10 20 -5 300 0.25  ", drag},
        {"pinch 195 420 2.5 0.5", pinch},
        {"press 195 760", press},
        {"release 195 900.5", release},
        {"hold 321 760 3", hold},
        {"hold-shown Photo  Location Map 0.8", [] {
             // The last word is the duration and all between it and the command word is the text.
             // With 0.8 taken off the end, "Photo  Location Map" remains, and its double blank
             // must survive because the text is not split into words and joined again.
             Command c = make(Command::Kind::holdShown);
             c.text = "Photo  Location Map";
             c.seconds = 0.8;
             return c;
         }()},
        {"button capture-secondary", button},
        {"watch {\"request\": \"capture\", \"count\": 2}", text(Command::Kind::watch, "{\"request\": \"capture\", \"count\": 2}")},
        {"state background", background},
        {"orient landscape-left", sideways},
        {"orient upside-down", upsideDown},
        {"appearance dark", [] {
             Command c = make(Command::Kind::appearance);
             c.appearance = Command::Appearance::dark;
             return c;
         }()},
        {"appearance light", make(Command::Kind::appearance)},
        {"reduce-transparency on", [] {
             // Both on/off commands use the same enabled field and are told apart by kind alone.
             // The "off" rows are bare commands, which works because enabled is expected to start
             // out false.
             Command c = make(Command::Kind::reduceTransparency);
             c.enabled = true;
             return c;
         }()},
        {"reduce-transparency off", make(Command::Kind::reduceTransparency)},
        {"increase-contrast on", [] {
             Command c = make(Command::Kind::increaseContrast);
             c.enabled = true;
             return c;
         }()},
        {"increase-contrast off", make(Command::Kind::increaseContrast)},
        // The text sizes by the names --text-size takes, the largest one of the accessibility sizes.
        {"text-size extraExtraLarge", [] {
             Command c = make(Command::Kind::textSize);
             c.textSize = ui::ContentSizeCategory::extraExtraLarge;
             return c;
         }()},
        {"text-size accessibilityLarge", [] {
             Command c = make(Command::Kind::textSize);
             c.textSize = ui::ContentSizeCategory::accessibilityLarge;
             return c;
         }()},
        {"text-size large", make(Command::Kind::textSize)},
        {"wait 1.5", wait},
        {"wait-until camera-ready 20", until(Command::Condition::cameraReady, 20)},
        {"wait-until idle 2.5", until(Command::Condition::idle, 2.5)},
        {"wait-until settled 60", until(Command::Condition::settled, 60)},
        {"wait-until still 30", until(Command::Condition::still, 30)},
        {"wait-until library-count >= 3 30", until(Command::Condition::libraryCount, 30, "", Command::Comparison::atLeast, 3)},
        {"wait-until library-count == 0 1", until(Command::Condition::libraryCount, 1, "", Command::Comparison::equal, 0)},
        {"wait-until library-count < 2 1", until(Command::Condition::libraryCount, 1, "", Command::Comparison::less, 2)},
        {"wait-until presented app::AlertVC 5", until(Command::Condition::presented, 5, "app::AlertVC")},
        {"wait-until shown All  Photos 2.5", until(Command::Condition::shown, 2.5, "All  Photos")},
        {"wait-until located 10", until(Command::Condition::located, 10)},
        {"snapshot out/first screen.PNG", text(Command::Kind::snapshot, "out/first screen.PNG")},
        {"dump out/after burst.txt", text(Command::Kind::dump, "out/after burst.txt")},
        {"quit\r", make(Command::Kind::quit)},
    };
    for (const auto& c : cases) {
        // The number is passed in by the caller, as parse() sees a single line and cannot count.
        // Any number would do here, provided the expected command and the second parse below use
        // the same one.
        const auto parsed = Command::parse(c.line, 7);
        // Asserted rather than expected, since the result is dereferenced next. A failure ends the
        // whole test, so the rows after it are not tried.
        ASSERT_TRUE(parsed) << c.line << ": " << parsed.error();
        // The result has two layers: the outer one tells whether the line could be read, the inner
        // one whether it held a command at all. A blank line passes the first check and would fail
        // this one, which is why the command is reached through two dereferences.
        ASSERT_TRUE(parsed->has_value()) << c.line;
        const Command& command = **parsed;
        // A copy, because the table is const and its rows carry no line number.
        Command expected = c.expected;
        expected.line = 7;
        EXPECT_EQ(command, expected) << c.line << " read as " << command.description();
        // What description() writes reads back as the same command.
        const auto again = Command::parse(command.description(), 7);
        // The && keeps has_value() from being asked of a failed parse. The line number is 7 again
        // so that both commands can be equal.
        ASSERT_TRUE(again && again->has_value()) << command.description();
        // Compared with the command that was read, not with the expected one, so this checks the
        // round trip alone. A line read wrongly is already reported above.
        EXPECT_EQ(**again, command) << command.description();
    }
}

// Such a line is a success with an empty optional, not an error, so a caller can pass over it
// without looking at a message. Blanks before the # do not stop it from being a comment, and a
// lone "\r" counts as blank, as an empty line of a CR LF script needs.
TEST(Command, BlankLinesAndCommentsHoldNothing) {
    for (const char* line : {"", "   ", "\t\r", "# tap 1 2", "   # a comment"}) {
        const auto parsed = Command::parse(line, 3);
        ASSERT_TRUE(parsed) << line << ": " << parsed.error();
        EXPECT_FALSE(parsed->has_value()) << line;
    }
}

// The rows also fix the order of the checks. "library-count 3 30" is refused for its argument
// count, with the condition's name counted as one of the 3, before "3" is looked at as a
// comparison. "1e999" does not fit a double and is reported as no number, while "1e300" does fit
// and is stopped by the limit of 600 seconds.
TEST(Command, BadLinesSayWhichLineAndWhatIsWrong) {
    const struct {
        // Holds the raw bytes. In the last row that is a real escape character, whereas its
        // message has the four visible characters \x1b in that place, so the error text can be
        // printed without acting on a terminal.
        const char* line;
        // The start of the error, not always all of it: the row for "text-size medium" leaves out
        // the list of valid names that the row for "text-size huge" spells out.
        const char* message;
    } cases[] = {
        {"jump 1 2", "line 12: unknown command \"jump\""},
        {"TAP 1 2", "line 12: unknown command \"TAP\""},
        {"tap 10", "line 12: tap: expected X Y, got 1 argument"},
        {"tap 10 20 30", "line 12: tap: expected X Y, got 3 arguments"},
        {"tap ten 20", "line 12: tap: expected a number, got \"ten\""},
        {"tap 1,5 20", "line 12: tap: expected a number, got \"1,5\""},
        {"tap nan 20", "line 12: tap: expected a number, got \"nan\""},
        {"tap 1e999 20", "line 12: tap: expected a number, got \"1e999\""},
        {"drag 0 0 10 10", "line 12: drag: expected X1 Y1 X2 Y2 SECONDS, got 4 arguments"},
        {"drag 0 0 10 10 -1", "line 12: drag: the duration must not be negative"},
        {"hold-shown 0.8", "line 12: hold-shown: expected hold-shown TEXT SECONDS"},
        {"hold-shown Map -1", "line 12: hold-shown: the duration must not be negative, got \"-1\""},
        {"pinch 195 420 2", "line 12: pinch: expected X Y SCALE SECONDS, got 3 arguments"},
        {"pinch 195 420 0 1", "line 12: pinch: the scale must be above 0, got \"0\""},
        {"pinch 195 420 -2 1", "line 12: pinch: the scale must be above 0, got \"-2\""},
        {"pinch 195 420 2 -1", "line 12: pinch: the duration must not be negative"},
        {"press 10", "line 12: press: expected X Y, got 1 argument"},
        {"release x 2", "line 12: release: expected a number, got \"x\""},
        {"hold 1 2", "line 12: hold: expected X Y SECONDS, got 2 arguments"},
        {"hold 1 2 -1", "line 12: hold: the duration must not be negative"},
        {"wait", "line 12: wait: expected SECONDS, got 0 arguments"},
        {"wait -0.5", "line 12: wait: the time must not be negative"},
        {"wait inf", "line 12: wait: expected a number, got \"inf\""},
        {"wait-until", "line 12: wait-until: expected camera-ready SECONDS, idle SECONDS"},
        {"wait-until ready 5", "line 12: wait-until: unknown condition \"ready\""},
        {"wait-until idle", "line 12: wait-until: expected idle SECONDS, got 1 argument"},
        {"wait-until located 5 s", "line 12: wait-until: expected located SECONDS, got 3 arguments"},
        {"wait-until camera-ready soon", "line 12: wait-until: expected a number, got \"soon\""},
        {"wait-until idle -1", "line 12: wait-until: the deadline must not be negative"},
        {"wait-until library-count 3 30", "line 12: wait-until: expected library-count OP N SECONDS, got 3 arguments"},
        {"wait-until library-count => 3 30", "line 12: wait-until: unknown comparison \"=>\""},
        {"wait-until library-count >= 2.5 30", "line 12: wait-until: expected a whole number of photos"},
        {"wait-until library-count >= -1 30", "line 12: wait-until: expected a whole number of photos"},
        {"wait-until presented 5", "line 12: wait-until: expected presented CLASS SECONDS, got 2 arguments"},
        {"wait-until shown 5", "line 12: wait-until: expected shown TEXT SECONDS"},
        {"key", "line 12: key: expected one key"},
        {"key cmd+", "line 12: key: no key after the modifiers in \"cmd+\""},
        {"key meta+r", "line 12: key: unknown modifier \"meta\""},
        {"key cmd+f13", "line 12: key: unknown key \"f13\""},
        {"key cmd r", "line 12: key: expected one key such as \"cmd+r\", got 2 arguments"},
        {"button power", "line 12: button: unknown button \"power\""},
        {"state asleep", "line 12: state: unknown state \"asleep\""},
        {"orient sideways", "line 12: orient: unknown orientation \"sideways\" (portrait, upside-down, landscape-left, landscape-right)"},
        {"orient", "line 12: orient: expected portrait, upside-down, landscape-left or landscape-right, got 0 arguments"},
        {"appearance dim", "line 12: appearance: unknown appearance \"dim\" (light, dark)"},
        {"appearance", "line 12: appearance: expected light or dark, got 0 arguments"},
        {"reduce-transparency yes", "line 12: reduce-transparency: expected on or off, got \"yes\""},
        {"increase-contrast", "line 12: increase-contrast: expected on or off, got 0 arguments"},
        // Only the names --text-size takes, spelt as it spells them.
        {"text-size huge", "line 12: text-size: unknown text size \"huge\" (large, extraLarge, extraExtraLarge, "
                           "extraExtraExtraLarge or accessibilityLarge)"},
        {"text-size ExtraLarge", "line 12: text-size: unknown text size \"ExtraLarge\""},
        {"text-size medium", "line 12: text-size: unknown text size \"medium\""},
        {"text-size", "line 12: text-size: expected large, extraLarge, extraExtraLarge, extraExtraExtraLarge or "
                      "accessibilityLarge, got 0 arguments"},
        {"text-size large extraLarge", "line 12: text-size: expected large, extraLarge"},
        {"open", "line 12: open: expected a URL"},
        {"open not a url", "line 12: open: expected an absolute URL"},
        {"open capturePhoto", "line 12: open: expected an absolute URL"},
        {"activity", "line 12: activity: expected a type"},
        {"quick-action a b", "line 12: quick-action: expected one type without spaces"},
        {"watch", "line 12: watch: expected a message as a JSON object"},
        {"dump", "line 12: dump: expected a file name"},
        {"watch {\"a\": ", "line 12: watch: the message is not valid JSON"},
        {"watch [1, 2]", "line 12: watch: the message must be a JSON object"},
        {"snapshot", "line 12: snapshot: expected a file name ending in .png"},
        {"snapshot shot.jpg", "line 12: snapshot: expected a file name ending in .png, got \"shot.jpg\""},
        {"snapshot .png", "line 12: snapshot: expected a file name ending in .png"},
        {"quit now", "line 12: quit: expected nothing after quit, got 1 argument"},
        // Numbers and messages from outside that must not reach an integer or crash the run.
        {"drag 0 0 10 10 1e300", "line 12: drag: the duration must be at most 600 seconds, got \"1e300\""},
        {"watch {\"a\": 1e400}", "line 12: watch: the message is not valid JSON (number overflow"},
        {"watch {\"a\": 1e400} \x1b[2J", "line 12: watch: the message is not valid JSON"},
        {"tap 1\x1b[2J 2", "line 12: tap: expected a number, got \"1\\x1b[2J\""},
    };
    for (const auto& c : cases) {
        const auto parsed = Command::parse(c.line, 12);
        ASSERT_FALSE(parsed) << c.line;
        // With a start position of 0, rfind() can match only at the very beginning, so the result
        // is 0 when the error starts with the message and npos otherwise. Text after the message
        // is not compared.
        EXPECT_EQ(parsed.error().rfind(c.message, 0), 0u) << c.line << "\n  got:  " << parsed.error() << "\n  want: " << c.message;
    }
}

}  // namespace command_tests
