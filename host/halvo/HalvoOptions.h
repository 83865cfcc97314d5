// The halvo executable's command line: options, the command and its arguments.
#pragma once

#include "platform/foundation/Result.h"
#include "platform/widgets/Environment.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace halvo {

struct HalvoOptions {
    std::string device;                 // profile name or path; empty: the default profile
    std::filesystem::path home;         // empty: the XDG folders
    std::optional<double> now;          // seconds since 1970 (from --now)
    struct Position {
        double latitude = 0, longitude = 0, altitude = 0;
    };
    std::optional<Position> location;
    bool help = false;

    // The command: list, timeline, render, url, reload.
    std::string command;
    std::string kind;
    std::optional<widgets::WidgetFamily> family;
    std::optional<int> entry;
    bool dark = false;
    std::optional<widgets::WidgetRenderingMode> rendering;  // empty: the family's usual mode
    std::filesystem::path out;
    std::optional<double> x, y;

    // The extension's own settings folder (apart from the application's) and the shared data folder.
    std::filesystem::path configFolder() const;
    std::filesystem::path dataFolder() const;
};

// Parses the arguments after the program name. A failure with a message for a bad command line.
foundation::Result<HalvoOptions> parseHalvoOptions(const std::vector<std::string>& arguments);

// "2025-06-21T18:30:00Z", "2025-06-21T20:30:00+02:00", "2025-06-21T18:30" (UTC) or "2025-06-21".
// A failure with the reason for a day the calendar has not (no 31 February) or an offset no clock
// keeps (+99:99).
foundation::Result<double> parseISO8601(const std::string& text);
std::string formatISO8601(double secondsSince1970);

const char* halvoUsage();

}  // namespace halvo
