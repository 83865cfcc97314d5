// The options of the device host, read from the process's arguments:
//
//   --device NAME|FILE    the device profile (a name from resources/devices, or a .json file)
//   --home DIR            settings in DIR/config, the library in DIR/data (instead of
//                         $XDG_CONFIG_HOME/orvela and $XDG_DATA_HOME/orvela)
//   --script FILE         commands from FILE instead of standard input
//   --window, --headless  show the screen in a window, or not (default: a window when DISPLAY
//                         is set)
//   --open URL, --activity TYPE, --quick-action TYPE
//                         launch as if asked by a URL, a user activity or a quick action
//   --camera-access STATUS, --microphone-access STATUS
//                         the camera's (microphone's) authorisation at launch: granted, denied,
//                         notDetermined or restricted (default: granted)
//   --setting KEY=VALUE   stores VALUE under KEY in the settings before launch (repeatable): true
//                         and false as Booleans, whole numbers as integers, other numbers as
//                         floating point, anything else as a string
//   --location LAT,LON[,ALT]
//                         the device is at that place (degrees, metres), with location access
//                         granted while in use
//   --camera-answer granted|denied
//                         what the user answers when the camera's access is asked for
//   --photos-answer granted|limited|denied|restricted|notDetermined
//                         what the user answers when the photo library's access is asked for
//                         (notDetermined leaves the question open)
//   --location-access STATUS, --location-answer STATUS
//                         the location authorisation at launch, and what the user answers when
//                         asked: whenInUse, always, denied, restricted or notDetermined
//   --appearance light|dark
//                         the interface style of the screen
//   --reduce-transparency the accessibility setting Reduce Transparency is on
//   --increase-contrast   the accessibility setting Increase Contrast is on
//   --text-size large|extraLarge|extraExtraLarge|accessibilityLarge
//                         the user's preferred text size (the manual screens' two font tables)
//   --mail-account        the device has a mail account (mail can be sent)
//   --outside-editor      the outside photo editor is installed (its URL scheme opens)
//   --trace-touches       print the view each touch lands on
//   --verbose             show the application's debug and info lines on stderr
//   --icon-sheets DIR     write the icon sheets into DIR and end
//   --help
#pragma once

#include "platform/capture/Authorization.h"
#include "platform/foundation/Result.h"
#include "platform/location/AuthorizationStatus.h"
#include "platform/photos/AuthorizationStatus.h"
#include "platform/ui/TraitCollection.h"

#include "host/PhotoSeeding.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

class HostOptions {
public:
    std::string device;
    std::filesystem::path home;
    std::filesystem::path script;
    // Empty: decided by DISPLAY.
    std::optional<bool> window;
    std::optional<std::string> openURL;
    std::optional<std::string> activityType;
    std::optional<std::string> quickActionType;
    // Empty: left as the platform starts (authorised).
    std::optional<capture::AuthorizationStatus> cameraAccess;
    std::optional<capture::AuthorizationStatus> microphoneAccess;
    // The answers to the permission questions, and the location authorisation at launch.
    std::optional<bool> cameraAnswer;
    // --photos-answer, or its older name --photos-access.
    std::optional<photos::AuthorizationStatus> photosAnswer;
    std::optional<location::AuthorizationStatus> locationAccess;
    std::optional<location::AuthorizationStatus> locationAnswer;
    // --setting: the keys and values to store before launch, in the order given.
    std::vector<std::pair<std::string, std::string>> settings;
    // Files to import into the photo library before launch.
    std::vector<PhotoImport> imports;
    // --location: latitude, longitude and altitude.
    struct Place {
        double latitude = 0;
        double longitude = 0;
        double altitude = 0;
    };
    std::optional<Place> location;
    // --appearance: dark (true) or light (false); the profile's own when absent.
    std::optional<bool> darkAppearance;
    // --reduce-transparency: the accessibility setting is on at launch.
    bool reduceTransparency = false;
    // --increase-contrast: the accessibility setting is on at launch.
    bool increaseContrast = false;
    // --text-size: the preferred content size category; the profile's own when absent.
    std::optional<ui::ContentSizeCategory> textSize;
    // --mail-account: the device has a mail account, so mail can be composed and sent.
    bool mailAccount = false;
    // --outside-editor: the outside photo editor is installed, so its URL scheme can be opened.
    bool outsideEditor = false;
    bool traceTouches = false;
    // --virtual-clock: time passes only as the run moves it (its waits, pauses and frames), not
    // with the wall clock; headless only. For long scripted runs such as the monkey's.
    bool virtualClock = false;
    // Every log line on stderr, not only warnings and errors (so does ORVELA_VERBOSE=1).
    bool verbose = false;
    std::filesystem::path iconSheets;
    bool help = false;

    // Reads the arguments after the program name. A failure with a message for an unknown
    // option, a missing or bad value, or options that exclude each other.
    static foundation::Result<HostOptions> parse(const std::vector<std::string>& arguments);
    static foundation::Result<HostOptions> parse(int argc, char** argv);

    static const char* usage();

    // Whether to show a window: --window or --headless, else whether DISPLAY is set (never on
    // the virtual clock).
    bool wantsWindow() const;
    // The settings folder: DIR/config under --home, else $XDG_CONFIG_HOME/orvela, else
    // ~/.config/orvela. XDG variables that are not absolute paths are ignored.
    std::filesystem::path configFolder() const;
    // The library folder: DIR/data under --home, else $XDG_DATA_HOME/orvela, else
    // ~/.local/share/orvela.
    std::filesystem::path dataFolder() const;
};

}  // namespace host
