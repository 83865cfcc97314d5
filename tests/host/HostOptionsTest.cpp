// The host's options: what the arguments read as, and where settings and the library live.
#include "host/HostOptions.h"

#include "host/Command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace host_options_tests {

using host::HostOptions;

namespace {

// Sets (or, with nullptr, unsets) an environment variable for the life of the object.
class ScopedVariable {
public:
    // A null value unsets the variable, while "" sets it to an empty string; the tests need both
    // cases. Objects for the same name have to end in the reverse order of their creation, as
    // nested scopes do, or an older value is put back too early.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, because the pointer from getenv() may no longer
        // be valid after setenv() or unsetenv().
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that did not exist before is removed again rather than left empty, so later tests
    // find the environment as it was.
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Just the pointer is kept, and the destructor uses it again, so the name must outlive the
    // object. The callers pass string literals.
    const char* name_;
    // No value means the variable was unset; an empty string means it was set to nothing.
    std::optional<std::string> old_;
};

// For arguments that must be accepted. It returns a value, and the ASSERT macros work only in
// functions returning void, so a failure is recorded with EXPECT and default options are returned
// to let the test go on.
HostOptions parsed(const std::vector<std::string>& arguments) {
    auto options = HostOptions::parse(arguments);
    EXPECT_TRUE(options) << (options ? "" : options.error());
    return options ? *options : HostOptions{};
}

}  // namespace

TEST(HostOptions, ReadsEveryOption) {
    // Flags stand between options with values, so one that took the next argument as its value
    // would upset the rest: --window must leave --open alone.
    const auto options = parsed({"--device", "tablet", "--home", "/tmp/h", "--script", "s.txt", "--window",
                                 "--open", "orvela://capturePhoto", "--activity", "a.b", "--quick-action", "q.r",
                                 "--trace-touches", "--verbose"});
    EXPECT_EQ(options.device, "tablet");
    EXPECT_EQ(options.home, "/tmp/h");
    EXPECT_EQ(options.script, "s.txt");
    EXPECT_EQ(options.window, true);
    EXPECT_EQ(options.openURL, "orvela://capturePhoto");
    EXPECT_EQ(options.activityType, "a.b");
    EXPECT_EQ(options.quickActionType, "q.r");
    EXPECT_TRUE(options.traceTouches);
    EXPECT_TRUE(options.verbose);
    EXPECT_FALSE(parsed({}).verbose);
    EXPECT_TRUE(parsed({"--virtual-clock"}).virtualClock);
    EXPECT_FALSE(parsed({}).virtualClock);
    EXPECT_TRUE(options.iconSheets.empty());
    EXPECT_EQ(parsed({"--icon-sheets", "out"}).iconSheets, "out");
    EXPECT_TRUE(parsed({"-h"}).help);
    // The appearance, and the photo library's answer under either of its names.
    EXPECT_EQ(parsed({"--appearance", "dark"}).darkAppearance, true);
    // Compared with false rather than tested for truth, because the field is optional: "light"
    // gives a value that is false, while no flag gives no value, as checked further down.
    EXPECT_EQ(parsed({"--appearance", "light"}).darkAppearance, false);
    EXPECT_TRUE(parsed({"--reduce-transparency"}).reduceTransparency);
    EXPECT_FALSE(parsed({"--appearance", "dark"}).reduceTransparency);
    EXPECT_TRUE(parsed({"--increase-contrast"}).increaseContrast);
    EXPECT_FALSE(parsed({"--reduce-transparency"}).increaseContrast);
    EXPECT_FALSE(parsed({}).darkAppearance.has_value());
    EXPECT_TRUE(parsed({"--mail-account"}).mailAccount);
    EXPECT_FALSE(parsed({}).mailAccount);
    EXPECT_EQ(parsed({"--photos-access", "limited"}).photosAnswer, photos::AuthorizationStatus::limited);
    EXPECT_EQ(parsed({"--photos-answer", "denied"}).photosAnswer, photos::AuthorizationStatus::denied);
}

// The flags are looked at before the display: --window asks for a window even with DISPLAY unset,
// and --headless refuses one at ":0". Without a flag, an empty DISPLAY counts the same as an unset
// one.
TEST(HostOptions, WindowFollowsTheFlagsElseTheDisplay) {
    const struct {
        const char* display;
        std::vector<std::string> arguments;
        bool window;
    } cases[] = {
        {nullptr, {}, false},
        {"", {}, false},
        {":0", {}, true},
        {":0", {"--headless"}, false},
        {nullptr, {"--window"}, true},
        // The virtual clock runs ahead of the wall clock: never in a window.
        {":0", {"--virtual-clock"}, false},
    };
    for (const auto& c : cases) {
        // Lives for one row and covers both the parse and wantsWindow(), so the result does not
        // depend on which of them reads the variable, nor on the display of the machine running
        // the test.
        ScopedVariable display("DISPLAY", c.display);
        EXPECT_EQ(parsed(c.arguments).wantsWindow(), c.window)
            << (c.display ? c.display : "(unset)") << " " << ::testing::PrintToString(c.arguments);
    }
}

// The application's own folder name is added below the XDG and HOME folders, but not below --home:
// "/xdg/config" becomes "/xdg/config/orvela", while "/tmp/h" becomes "/tmp/h/config". An empty XDG
// value falls back to HOME just as a relative one does.
TEST(HostOptions, FoldersComeFromHomeOrTheXdgVariables) {
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        const char* configHome;
        const char* dataHome;
        const char* config;
        const char* data;
    } cases[] = {
        {"--home wins", {"--home", "/tmp/h"}, "/xdg/config", "/xdg/data", "/tmp/h/config", "/tmp/h/data"},
        {"XDG folders", {}, "/xdg/config", "/xdg/data", "/xdg/config/orvela", "/xdg/data/orvela"},
        {"unset", {}, nullptr, nullptr, "/home/someone/.config/orvela", "/home/someone/.local/share/orvela"},
        {"relative XDG values are ignored", {}, "config", "", "/home/someone/.config/orvela",
         "/home/someone/.local/share/orvela"},
    };
    // Fixed for the whole test, so the fallback paths are the same for whoever runs it.
    ScopedVariable home("HOME", "/home/someone");
    for (const auto& c : cases) {
        ScopedVariable config("XDG_CONFIG_HOME", c.configHome);
        ScopedVariable data("XDG_DATA_HOME", c.dataHome);
        const auto options = parsed(c.arguments);
        EXPECT_EQ(options.configFolder(), c.config) << c.what;
        EXPECT_EQ(options.dataFolder(), c.data) << c.what;
    }
}

// These rows call HostOptions::parse() directly, as parsed() would record each refusal as a
// failure. An empty value counts as a missing one, and the message on excluding flags names
// --window first even when it was given second.
TEST(HostOptions, BadArgumentsSayWhatIsWrong) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown argument \"--bogus\""},
        {{"tablet"}, "unknown argument \"tablet\""},
        {{"--device"}, "option --device needs a value"},
        {{"--script", ""}, "option --script needs a value"},
        {{"--home", "/tmp", "--quick-action"}, "option --quick-action needs a value"},
        {{"--open", "capturePhoto"}, "option --open needs an absolute URL, got \"capturePhoto\""},
        {{"--window", "--headless"}, "--window and --headless exclude each other"},
        {{"--virtual-clock", "--window"}, "--window and --virtual-clock exclude each other"},
        {{"--appearance", "Dark"}, "option --appearance needs light or dark, got \"Dark\""},
        {{"--photos-access", "yes"},
         "option --photos-access needs granted, limited, denied, restricted or notDetermined, got \"yes\""},
    };
    for (const auto& c : cases) {
        const auto options = HostOptions::parse(c.arguments);
        ASSERT_FALSE(options) << c.message;
        // The whole message must match here, so a change in wording has to be made in the table
        // too.
        EXPECT_EQ(options.error(), c.message);
    }
}

// The words on the command line are not the names of the enum throughout: "granted" stands for
// authorized, and "authorized" itself is refused below, as are "Granted" with a capital and the
// bare number "3".
TEST(HostOptions, AccessFlagsSetTheAuthorisationAtLaunch) {
    using Status = capture::AuthorizationStatus;
    const struct {
        const char* value;
        Status status;
    } cases[] = {{"granted", Status::authorized},
                 {"denied", Status::denied},
                 {"notDetermined", Status::notDetermined},
                 {"restricted", Status::restricted}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto options = parsed({"--camera-access", c.value, "--microphone-access", c.value});
        EXPECT_EQ(options.cameraAccess, c.status);
        EXPECT_EQ(options.microphoneAccess, c.status);
    }
    // Left alone unless asked.
    EXPECT_FALSE(parsed({}).cameraAccess.has_value());
    EXPECT_FALSE(parsed({}).microphoneAccess.has_value());

    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"--camera-access", "Granted"}, {"--camera-access", "authorized"}, {"--microphone-access", "3"}}) {
        const auto options = HostOptions::parse(bad);
        ASSERT_FALSE(options);
        // Built from the row itself: the option that was given, the accepted words, then the
        // refused value in quotes.
        EXPECT_EQ(options.error(), "option " + bad[0] + " needs granted, denied, notDetermined or restricted, got \"" + bad[1] + "\"");
    }
    // With nothing after the option the message asks for a value and does not list the accepted
    // words.
    const auto missing = HostOptions::parse({"--camera-access"});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "option --camera-access needs a value");
}

// Every command the script reader takes, and every condition it waits for, is in the help.
TEST(HostOptions, HelpNamesEveryCommandAndCondition) {
    const std::string usage = HostOptions::usage();
    // A word of the help: between blanks, bars and line ends.
    const auto names = [&](const std::string& word) {
        // The characters on both sides keep a short name from being found inside a longer one:
        // "hold" does not match in "hold-shown", where a hyphen follows. A line end counts only
        // after the word, so a name at the very start of a line is not found. The word goes into
        // the pattern unescaped, which suits names made of letters and hyphens.
        return std::regex_search(usage, std::regex("[ |]" + word + "[ |\n]"));
    };
    // Walks the enum by number, which relies on its values running from 0 without gaps and on
    // monkey being the last. A kind added after it is checked only once this bound is moved.
    for (int kind = 0; kind <= static_cast<int>(host::Command::Kind::monkey); ++kind) {
        const std::string name = host::Command::name(static_cast<host::Command::Kind>(kind));
        EXPECT_TRUE(names(name)) << name;
    }
    // The same holds for still as the last condition.
    for (int condition = 0; condition <= static_cast<int>(host::Command::Condition::still); ++condition) {
        const std::string name = host::Command::name(static_cast<host::Command::Condition>(condition));
        EXPECT_TRUE(names(name)) << name;
    }
}

}  // namespace host_options_tests
