/*
 * Turns the command line into a HostOptions value, and answers from it whether a window is wanted
 * and which folders hold the settings and the library. Parsing goes through the arguments once
 * from left to right, checks each value as it is stored, and stops at the first one it refuses
 * with a message that quotes it. Rules that concern two options together wait until the whole line
 * has been read, so the order of the arguments does not matter to them. The window and folder
 * questions are answered on demand: they combine the parsed fields with the environment at the
 * moment of the call, with the command line going before the environment. The small helpers
 * translate names, coordinates and environment variables, and report a refusal as an empty
 * optional so that the caller can word the message.
 */
#include "host/HostOptions.h"

#include "host/Command.h"

#include "platform/foundation/URL.h"

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace host {

namespace host_options {

// "LAT,LON" or "LAT,LON,ALT": a latitude within ±90, a longitude within ±180, a finite altitude.
// The photo library's answers by their names ("granted" is full access).
std::optional<photos::AuthorizationStatus> photosStatusNamed(std::string_view name) {
    // Names are matched exactly, including case, so "Granted" is refused. "authorized" is accepted
    // as well as "granted", though the error message in parse() lists only the latter.
    if (name == "granted" || name == "authorized") return photos::AuthorizationStatus::authorized;
    if (name == "limited") return photos::AuthorizationStatus::limited;
    if (name == "denied") return photos::AuthorizationStatus::denied;
    if (name == "restricted") return photos::AuthorizationStatus::restricted;
    if (name == "notDetermined") return photos::AuthorizationStatus::notDetermined;
    return std::nullopt;
}

// Compares the exact spelling, as the photo names do, but has no "granted": location access comes
// in two strengths, so the caller must say "whenInUse" or "always". An unknown name gives nullopt,
// which parse() turns into a failure.
std::optional<location::AuthorizationStatus> locationStatusNamed(std::string_view name) {
    if (name == "whenInUse") return location::AuthorizationStatus::authorizedWhenInUse;
    if (name == "always") return location::AuthorizationStatus::authorizedAlways;
    if (name == "denied") return location::AuthorizationStatus::denied;
    if (name == "restricted") return location::AuthorizationStatus::restricted;
    if (name == "notDetermined") return location::AuthorizationStatus::notDetermined;
    return std::nullopt;
}

// Splits the text at its commas and requires each piece to be a whole finite number. "48.5,2.25"
// gives latitude 48.5, longitude 2.25 and altitude 0; "48.5,2.25,35" sets the altitude to 35. Too
// few or too many numbers, or a coordinate out of range, give nullopt.
std::optional<HostOptions::Place> parsePlace(const std::string& text) {
    std::vector<double> numbers;
    std::size_t start = 0;
    // The bound includes start == size so that a trailing comma is noticed: for "1,2," the last
    // round starts at 4, the length of the text, finds an empty part and refuses it. Empty text is
    // refused the same way in the first round.
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const auto part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (part.empty()) return std::nullopt;
        char* end = nullptr;
        const double number = std::strtod(part.c_str(), &end);
        // strtod stops at the first character it cannot use, so anything left over, as in "12x",
        // means the part was not a number. It also accepts "nan" and "inf", and turns an overflow
        // such as "1e999" into infinity; isfinite keeps those out, which matters because a NaN
        // would pass the range comparisons below.
        if (!end || *end != '\0' || !std::isfinite(number)) return std::nullopt;
        numbers.push_back(number);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (numbers.size() < 2 || numbers.size() > 3) return std::nullopt;
    // The limits themselves are allowed: 90 and -180 pass. The altitude has no range beyond being
    // finite.
    if (std::abs(numbers[0]) > 90 || std::abs(numbers[1]) > 180) return std::nullopt;
    return HostOptions::Place{numbers[0], numbers[1], numbers.size() == 3 ? numbers[2] : 0};
}

// The variable's value when it is an absolute path (the only kind the XDG folders may be).
std::optional<std::filesystem::path> absoluteVariable(const char* name) {
    // Unset, empty and relative values all give nullopt, so the callers fall through to the home
    // folder. An empty value needs no test of its own, since its first character is the terminator
    // and not a slash.
    const char* value = std::getenv(name);
    if (!value || *value != '/') return std::nullopt;
    return std::filesystem::path(value);
}

// The base of both default folders. An unset or empty HOME falls back to the working directory, so
// the folders then depend on where the program was started.
std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    return std::filesystem::current_path();
}

}  // namespace host_options

const char* HostOptions::usage() {
    // One string literal, joined by the compiler, so the pointer stays valid for the whole run and
    // nobody frees it. The text is kept by hand: an option or command added elsewhere has to be
    // described here too.
    return "usage: orvela [options]\n"
           "  --device NAME|FILE    device profile: phone-notched (default), phone-classic, tablet,\n"
           "                        or a profile file ending in .json\n"
           "  --home DIR            settings in DIR/config and the library in DIR/data\n"
           "                        (default: $XDG_CONFIG_HOME/orvela and $XDG_DATA_HOME/orvela)\n"
           "  --script FILE         read commands from FILE and end after its last one\n"
           "                        (default: standard input, until it ends)\n"
           "  --window              show the screen in a window (the default when DISPLAY is set)\n"
           "  --headless            no window\n"
           "  --open URL            launch to open a URL\n"
           "  --activity TYPE       launch to continue a user activity\n"
           "  --quick-action TYPE   launch for a home-screen quick action\n"
           "  --camera-access STATUS, --microphone-access STATUS\n"
           "                        authorisation at launch: granted (default), denied,\n"
           "                        notDetermined or restricted\n"
           "  --setting KEY=VALUE   store VALUE under KEY in the settings before launch\n"
           "  --import FILE[:album=NAME]  put a photo or video into the library (and the album);\n"
           "                        refused, with the cause, unless it decodes. Only the last\n"
           "                        \":album=\" starts the album; \"FILE:album=\" names a FILE\n"
           "                        whose own name holds \":album=\"\n"
           "  --location LAT,LON[,ALT]  the device's place, location access granted while in use\n"
           "  --camera-answer granted|denied   the answer when camera access is asked for\n"
           "  --photos-answer STATUS  the answer when photo-library access is asked for: granted\n"
           "                        (default), limited, denied, restricted or notDetermined\n"
           "                        (--photos-access is the same)\n"
           "  --location-access STATUS, --location-answer STATUS\n"
           "                        location authorisation at launch, and the answer when asked:\n"
           "                        whenInUse, always, denied, restricted or notDetermined\n"
           "  --appearance light|dark  the screen's interface style\n"
           "  --reduce-transparency the accessibility setting Reduce Transparency is on\n"
           "  --increase-contrast   the accessibility setting Increase Contrast is on\n"
           "  --text-size SIZE        the preferred text size: large, extraLarge, extraExtraLarge,\n"
           "                          extraExtraExtraLarge, accessibilityLarge\n"
           "  --mail-account        the device has a mail account (mail can be sent)\n"
           "  --outside-editor      the outside photo editor is installed (its URL scheme opens)\n"
           "  --trace-touches       print the view that each touch lands on\n"
           "  --virtual-clock       time passes only as the script moves it (waits take no real\n"
           "                        time; workers finish what they do before a frame moves on);\n"
           "                        headless\n"
           "  --verbose             show the application's own log lines (or set ORVELA_VERBOSE=1)\n"
           "  --icon-sheets DIR     write the icon sheets into DIR and end\n"
           "commands, one a line ('#' starts a comment):\n"
           "  open URL | activity TYPE | quick-action TYPE | key SPEC (e.g. cmd+r, space)\n"
           "  tap X Y | drag X1 Y1 X2 Y2 SECONDS | press X Y | release X Y | hold X Y SECONDS\n"
           "  pinch X Y SCALE SECONDS (two fingers about the point, their span times SCALE)\n"
           "  type TEXT (into the text being edited)\n"
           "  tap-shown TEXT (the frontmost visible view showing the text)\n"
           "  hold-shown TEXT SECONDS (a press held still there)\n"
           "  button volume-up|volume-down|capture-primary|capture-secondary\n"
           "  watch {JSON} | state active|inactive|background | wait SECONDS\n"
           "  orient portrait|upside-down|landscape-left|landscape-right (the device turned)\n"
           "  appearance light|dark | reduce-transparency on|off | increase-contrast on|off\n"
           "  text-size large|extraLarge|extraExtraLarge|extraExtraExtraLarge|accessibilityLarge\n"
           "                        (the system settings changed)\n"
           "  monkey SEED STEPS (a seeded random user over whatever screens show; --verbose logs its steps)\n"
           "  wait-until camera-ready|idle SECONDS | wait-until library-count OP N SECONDS\n"
           "  wait-until presented CLASS SECONDS (OP: >=, <=, ==, >, <; SECONDS: the deadline)\n"
           "  wait-until shown TEXT SECONDS (a view that can be seen shows the text)\n"
           "  wait-until located SECONDS (a position fix has arrived)\n"
           "  wait-until settled SECONDS (camera-ready, and focus, exposure and white balance settled)\n"
           "  wait-until still SECONDS (no animation that ends still running on screen, and idle)\n"
           "  snapshot FILE.png | dump FILE (the screen's views, the settings and the haptics as text)\n"
           "  quit\n";
}

foundation::Result<HostOptions> HostOptions::parse(int argc, char** argv) {
    std::vector<std::string> arguments;
    // Starts at 1 to leave out the program's own name, then hands copies of the rest to the
    // overload that does the work.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parse(arguments);
}

// Reads the arguments in order into a fresh HostOptions. When an option with a single value is
// repeated, the last one wins, while --setting and --import add to their lists in the order given.
// On a failure the partly filled options are dropped, and the caller gets only the message.
foundation::Result<HostOptions> HostOptions::parse(const std::vector<std::string>& arguments) {
    HostOptions options;
    auto fail = [](std::string message) -> foundation::Result<HostOptions> { return foundation::fail(std::move(message)); };
    // The window field keeps only the last of --window and --headless, so these flags remember
    // that each was seen; without them a contradictory pair could not be told from a single
    // choice.
    bool sawWindow = false;
    bool sawHeadless = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A view into the vector's own string, so it still names the option after value() has
        // moved i on to the next element.
        const std::string_view argument = arguments[i];
        // Takes the next argument and advances i, so that the loop does not read it again as an
        // option. Call it once per option. A leading dash is no obstacle, which lets "--location
        // -33.9,151.2" work. A missing or empty argument gives nullopt and leaves i where it was.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return std::nullopt;
            return arguments[++i];
        };
        if (argument == "--help" || argument == "-h") {
            // Asking for help does not end the parse: a later bad argument still makes the whole
            // result a failure.
            options.help = true;
        } else if (argument == "--window") {
            sawWindow = true;
            options.window = true;
        } else if (argument == "--headless") {
            sawHeadless = true;
            options.window = false;
        } else if (argument == "--reduce-transparency") {
            options.reduceTransparency = true;
        } else if (argument == "--increase-contrast") {
            options.increaseContrast = true;
        } else if (argument == "--mail-account") {
            options.mailAccount = true;
        } else if (argument == "--outside-editor") {
            options.outsideEditor = true;
        } else if (argument == "--trace-touches") {
            options.traceTouches = true;
        } else if (argument == "--virtual-clock") {
            options.virtualClock = true;
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "--device" || argument == "--home" || argument == "--script" ||
                   argument == "--icon-sheets" || argument == "--open" || argument == "--activity" ||
                   argument == "--quick-action" || argument == "--camera-access" ||
                   argument == "--microphone-access" || argument == "--setting" ||
                   argument == "--location" || argument == "--camera-answer" || argument == "--photos-answer" ||
                   argument == "--location-access" || argument == "--location-answer" ||
                   argument == "--photos-access" || argument == "--import" || argument == "--appearance" ||
                   argument == "--text-size") {
            // Every option that takes a value shares this fetch and its error. A new one needs its
            // name in the condition above and a branch of its own below: without the name it is
            // reported as unknown, and without the branch it ends up in the final else as a quick
            // action.
            const auto text = value();
            if (!text) return fail("option " + std::string(argument) + " needs a value");
            if (argument == "--device") {
                options.device = *text;
            } else if (argument == "--home") {
                options.home = *text;
            } else if (argument == "--script") {
                options.script = *text;
            } else if (argument == "--icon-sheets") {
                options.iconSheets = *text;
            } else if (argument == "--open") {
                // The URL is parsed only to check it; the text is stored as given. Requiring a
                // scheme refuses a relative reference such as "photos/1".
                const auto url = foundation::URL::parse(*text);
                if (!url || url->scheme().empty()) return fail("option --open needs an absolute URL, got \"" + *text + "\"");
                options.openURL = *text;
            } else if (argument == "--camera-access" || argument == "--microphone-access") {
                // Both access options share this check, and the conditional at the end picks the
                // field to assign. "--microphone-access denied" therefore leaves cameraAccess
                // alone.
                const auto status = capture::authorization_status::fromName(*text);
                if (!status)
                    return fail("option " + std::string(argument) +
                                " needs granted, denied, notDetermined or restricted, got \"" + *text + "\"");
                (argument == "--camera-access" ? options.cameraAccess : options.microphoneAccess) = *status;
            } else if (argument == "--camera-answer") {
                if (*text != "granted" && *text != "denied")
                    return fail("option --camera-answer needs granted or denied, got \"" + *text + "\"");
                options.cameraAnswer = *text == "granted";
            } else if (argument == "--photos-answer" || argument == "--photos-access") {
                // The two spellings write the same field, so if both are given the later one
                // decides.
                const auto answer = host_options::photosStatusNamed(*text);
                if (!answer)
                    return fail("option " + std::string(argument) +
                                " needs granted, limited, denied, restricted or notDetermined, got \"" + *text + "\"");
                options.photosAnswer = *answer;
            } else if (argument == "--location-access" || argument == "--location-answer") {
                // One set of names serves two separate fields: the authorisation at launch and the
                // answer when asked.
                const auto status = host_options::locationStatusNamed(*text);
                if (!status)
                    return fail("option " + std::string(argument) +
                                " needs whenInUse, always, denied, restricted or notDetermined, got \"" + *text + "\"");
                (argument == "--location-access" ? options.locationAccess : options.locationAnswer) = *status;
            } else if (argument == "--setting") {
                // Splits at the first equals sign, so the value may contain more of them: "a=b=c"
                // stores "b=c" under "a". "a=" stores an empty value, while "=b" is refused
                // because the key would be empty.
                const auto equals = text->find('=');
                if (equals == 0 || equals == std::string::npos)
                    return fail("option --setting needs KEY=VALUE, got \"" + *text + "\"");
                options.settings.emplace_back(text->substr(0, equals), text->substr(equals + 1));
            } else if (argument == "--location") {
                const auto place = host_options::parsePlace(*text);
                if (!place)
                    return fail("option --location needs LAT,LON or LAT,LON,ALT in degrees and metres, got \"" +
                                *text + "\"");
                options.location = *place;
            } else if (argument == "--appearance") {
                if (*text != "light" && *text != "dark")
                    return fail("option --appearance needs light or dark, got \"" + *text + "\"");
                options.darkAppearance = *text == "dark";
            } else if (argument == "--text-size") {
                // ---- The preferred text size, named as the script's text-size names it ----
                options.textSize = Command::textSizeNamed(*text);
                // The field is assigned before it is tested, which is harmless because a failure
                // throws the whole options value away.
                if (!options.textSize)
                    return fail(std::string("option --text-size needs ") + Command::kTextSizeNames + ", got \"" + *text + "\"");
            } else if (argument == "--import") {
                // The splitting of file and album is left to PhotoImport. Each --import adds one
                // entry, so several files can be given by repeating the option.
                auto import = PhotoImport::parse(*text);
                if (!import) return fail("option --import needs FILE or FILE:album=NAME, got \"" + *text + "\"");
                options.imports.push_back(std::move(*import));
            } else if (argument == "--activity") {
                options.activityType = *text;
            } else {
                // Reached by elimination: --quick-action is the one name in the condition above
                // that has no branch of its own.
                options.quickActionType = *text;
            }
        } else {
            return fail("unknown argument \"" + std::string(argument) + "\"");
        }
    }
    // Checked after the loop, so the pair is refused in either order.
    if (sawWindow && sawHeadless) return fail("--window and --headless exclude each other");
    // A window follows the wall clock: a person at it would see the run race ahead.
    if (sawWindow && options.virtualClock) return fail("--window and --virtual-clock exclude each other");
    return options;
}

// Decides in order of strength: the virtual clock rules a window out, then an explicit --window or
// --headless counts, and only without either does the environment decide. With DISPLAY set to
// ":0", no option gives a window, while --headless or --virtual-clock gives none. An empty DISPLAY
// counts as unset.
bool HostOptions::wantsWindow() const {
    if (virtualClock) return false;
    if (window) return *window;
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Only works out the path and creates nothing. "--home /tmp/a" gives /tmp/a/config, without the
// program's own subfolder, since that folder is already meant for this run alone. Otherwise
// XDG_CONFIG_HOME=/x gives /x/orvela, and with HOME=/home/u the last resort is
// /home/u/.config/orvela.
std::filesystem::path HostOptions::configFolder() const {
    if (!home.empty()) return home / "config";
    if (const auto xdg = host_options::absoluteVariable("XDG_CONFIG_HOME")) return *xdg / "orvela";
    return host_options::homeFolder() / ".config" / "orvela";
}

// Follows the same order as configFolder() but looks at its own variable, so without --home the
// two folders can lie under different roots: setting just XDG_DATA_HOME moves the library and
// leaves the settings under the home folder.
std::filesystem::path HostOptions::dataFolder() const {
    if (!home.empty()) return home / "data";
    if (const auto xdg = host_options::absoluteVariable("XDG_DATA_HOME")) return *xdg / "orvela";
    return host_options::homeFolder() / ".local" / "share" / "orvela";
}

}  // namespace host
