/*
 * Turns the words of the command line into a HalvoOptions, converts between ISO 8601 text and
 * seconds since 1970, and picks the folders for settings and data. parseHalvoOptions() goes
 * through the words once, storing options as they come and setting the rest aside, then reads the
 * command from the first of those and checks how many follow it. Numbers and dates pass through
 * strict helpers that refuse leftover text, so a mistyped value ends in a message rather than in a
 * value cut short.
 */
#include "host/halvo/HalvoOptions.h"

#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

namespace halvo {

namespace halvo_options {

// The whole text must be a number: "12x" stops strtod() at the x and is refused. The finite check
// turns away "inf" and "nan", and also "1e999", which overflows to infinity.
std::optional<double> number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// An unset, empty or relative value counts as absent, so the callers fall back to the home folder;
// a relative one would depend on the folder the process was started in.
std::optional<std::filesystem::path> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path p(value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

std::filesystem::path homeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

}  // namespace halvo_options

const char* halvoUsage() {
    return "usage: halvo [options] COMMAND\n"
           "options:\n"
           "  --device NAME          device profile (as orvela --device)\n"
           "  --home DIR             folders under DIR (settings in DIR/halvo-config, the photo library in DIR/data)\n"
           "  --now ISO8601          the simulated clock's start (e.g. 2025-06-21T18:30:00Z)\n"
           "  --location LAT,LON[,ALT]  the simulated position\n"
           "commands:\n"
           "  list                                   the widgets of the chosen bundle with kinds and families\n"
           "  timeline KIND [--family F]             the entries: dates, relevance, reload policy\n"
           "  render KIND [--family F] [--entry N] [--dark] [--rendering full|accented|vibrant] --out FILE.png\n"
           "                                         (lock-screen families: dark and vibrant unless told otherwise)\n"
           "  url KIND [--family F] [--entry N] X Y  the URL a tap at (X, Y) opens\n"
           "  reload KIND [--family F]               applies a reload request and prints the new timeline\n"
           "families: systemSmall systemMedium systemLarge accessoryCircular accessoryRectangular accessoryInline\n";
}

// Reads the text from left to right with `pos`, checks the calendar and clock ranges, then
// converts. The form is settled before the ranges, so the range messages can quote parts of the
// text by position. Without a zone the time is taken as UTC, without a time as midnight.
foundation::Result<double> parseISO8601(const std::string& text) {
    const auto refuse = [](std::string reason) -> foundation::Result<double> { return foundation::fail(std::move(reason)); };
    const std::string form = "not an ISO 8601 date (YYYY-MM-DD, YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM|-HH:MM])";
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0;
    std::size_t pos = 0;
    int consumed = 0;
    // %n stores how many characters were read and is not counted in sscanf's return value. Asking
    // for exactly 10 enforces the leading zeros: "2025-6-21" fills all three fields but reads 9.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &consumed) != 3 || consumed != 10) return refuse(form);
    pos = 10;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        ++pos;
        int c2 = 0;
        if (std::sscanf(text.c_str() + pos, "%2d:%2d%n", &hour, &minute, &c2) != 2 || c2 != 5) return refuse(form);
        pos += 5;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            std::size_t start = pos;
            while (pos < text.size() && (std::isdigit(static_cast<unsigned char>(text[pos])) || text[pos] == '.')) ++pos;
            // The scan above lets through any mix of digits and points; number() refuses an empty
            // one or "1.2.3" and keeps fractions such as 30.5.
            auto s = halvo_options::number(text.substr(start, pos - start));
            if (!s) return refuse(form);
            second = *s;
        }
    }
    const std::size_t timeEnd = pos;
    double offset = 0;
    if (pos < text.size()) {
        if (text[pos] == 'Z' && pos + 1 == text.size()) {
            pos = text.size();
        } else if (text[pos] == '+' || text[pos] == '-') {
            int oh = 0, om = 0, c3 = 0;
            if (std::sscanf(text.c_str() + pos + 1, "%2d:%2d%n", &oh, &om, &c3) != 2 || c3 != 5 || pos + 1 + c3 != text.size())
                return refuse(form);
            // %2d also reads a sign, so "+-1:30" has the right length and gives -1 hours; the
            // lower bounds catch that.
            if (oh < 0 || oh > 23 || om < 0 || om > 59)
                return refuse("the offset " + text.substr(pos) + " is not a time zone's (hours 00 to 23, minutes 00 to 59)");
            offset = (text[pos] == '+' ? 1 : -1) * (oh * 3600.0 + om * 60.0);
        } else {
            return refuse(form);
        }
    }
    // Checked before the month indexes kDays. These range checks are needed because timegm() does
    // not refuse such dates: it would carry 31 February 2025 over to 3 March.
    if (month < 1 || month > 12) return refuse("there is no month " + std::to_string(month));
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 and 2000 are leap years, 2025 and 1900 are not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day < 1 || day > days)
        return refuse("there is no day " + std::to_string(day) + " in " + text.substr(0, 7) + " (it has " + std::to_string(days) + " days)");
    // Seconds up to just under 61 leave room for a leap second. A date alone has a time of zero
    // and passes, so substr(11) is reached only where a time was read.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second >= 61)
        return refuse("the time " + text.substr(11, timeEnd - 11) + " is not a time of day");
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // timegm() reads the fields as UTC whatever the process's time zone, where mktime() would
    // apply the local one.
    const std::time_t t = timegm(&tm);
    // Seconds are added here, not through `tm`, to keep their fraction. The offset is taken away
    // to reach UTC: 20:30 at +02:00 is 20:30 less 7200 seconds, 18:30.
    return static_cast<double>(t) + second - offset;
}

std::string formatISO8601(double secondsSince1970) {
    // Rounds down rather than towards zero, which matters before 1970: -0.5 becomes -1 and prints
    // as 23:59:59 on 31 December 1969, not as midnight after it.
    const std::time_t t = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}

// With --home the environment is not looked at, so such a run keeps its settings under the folder
// it was given.
std::filesystem::path HalvoOptions::configFolder() const {
    if (!home.empty()) return home / "halvo-config";
    if (const auto xdg = halvo_options::absoluteVariable("XDG_CONFIG_HOME")) return *xdg / "halvo";
    return halvo_options::homeFolder() / ".config" / "halvo";
}

std::filesystem::path HalvoOptions::dataFolder() const {
    if (!home.empty()) return home / "data";
    if (const auto xdg = halvo_options::absoluteVariable("XDG_DATA_HOME")) return *xdg / "orvela";
    return halvo_options::homeFolder() / ".local" / "share" / "orvela";
}

// An option given twice keeps its last value. Options are not matched against the command: `list
// --dark` is accepted and the flag has no effect.
foundation::Result<HalvoOptions> parseHalvoOptions(const std::vector<std::string>& arguments) {
    HalvoOptions o;
    std::vector<std::string> positional;
    auto fail = [](const std::string& message) -> foundation::Result<HalvoOptions> {
        return foundation::fail(message);
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        auto value = [&](std::string* out) {
            // Takes the next word as it stands, even with a leading dash, which is what lets
            // "--location -33.9,18.4" through. Moving `i` on keeps the loop from reading that word
            // again.
            if (i + 1 >= arguments.size()) return false;
            *out = arguments[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--device") {
            if (!value(&o.device)) return fail("--device needs a profile name");
        } else if (a == "--home") {
            if (!value(&v) || v.empty()) return fail("--home needs a folder");
            o.home = v;
        } else if (a == "--now") {
            if (!value(&v)) return fail("--now needs a date");
            const auto now = parseISO8601(v);
            if (!now) return fail("--now: " + now.error() + ": \"" + v + "\"");
            o.now = *now;
        } else if (a == "--location") {
            if (!value(&v)) return fail("--location needs LAT,LON[,ALT]");
            std::vector<std::string> parts;
            std::stringstream ss(v);
            for (std::string part; std::getline(ss, part, ',');) parts.push_back(part);
            if (parts.size() < 2 || parts.size() > 3) return fail("--location needs LAT,LON[,ALT]: \"" + v + "\"");
            auto lat = halvo_options::number(parts[0]), lon = halvo_options::number(parts[1]);
            // A missing altitude is 0, while one that is no number stays empty and is refused with
            // the rest below.
            auto alt = parts.size() == 3 ? halvo_options::number(parts[2]) : std::optional<double>(0.0);
            if (!lat || !lon || !alt || std::fabs(*lat) > 90 || std::fabs(*lon) > 180) {
                return fail("--location: not a position: \"" + v + "\"");
            }
            o.location = HalvoOptions::Position{*lat, *lon, *alt};
        } else if (a == "--family") {
            if (!value(&v)) return fail("--family needs a family");
            o.family = widgets::widgetFamilyNamed(v);
            if (!o.family) return fail("--family: unknown family \"" + v + "\"");
        } else if (a == "--entry") {
            if (!value(&v)) return fail("--entry needs an index");
            auto n = halvo_options::number(v);
            // The upper bound comes before the cast, since converting a double beyond int's range
            // is undefined. "2.0" passes as 2; "1.5" and "-1" do not.
            if (!n || *n < 0 || *n != std::floor(*n) || *n > std::numeric_limits<int>::max()) {
                return fail("--entry: not an index: \"" + v + "\"");
            }
            o.entry = static_cast<int>(*n);
        } else if (a == "--dark") {
            o.dark = true;
        } else if (a == "--rendering") {
            if (!value(&v)) return fail("--rendering needs full, accented or vibrant");
            auto mode = widgets::renderingModeNamed(v);
            if (!mode) return fail("--rendering: unknown mode \"" + v + "\"");
            o.rendering = *mode;
        } else if (a == "--out") {
            if (!value(&v) || v.empty()) return fail("--out needs a file");
            o.out = v;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            return fail("unknown option " + a);
        } else {
            // A word with a single dash lands here too, so `url KIND -5 10` keeps its negative
            // coordinate.
            positional.push_back(a);
        }
    }
    // Ahead of the command checks, so --help needs no command; a bad option anywhere on the line
    // has still failed by now.
    if (o.help) return o;
    if (positional.empty()) return fail("no command");
    o.command = positional[0];
    const std::size_t n = positional.size();
    if (o.command == "list") {
        if (n != 1) return fail("list takes no arguments");
    } else if (o.command == "timeline" || o.command == "reload" || o.command == "render") {
        if (n != 2) return fail(o.command + " needs one widget kind");
        o.kind = positional[1];
        if (o.command == "render" && o.out.empty()) return fail("render needs --out FILE.png");
    } else if (o.command == "url") {
        if (n != 4) return fail("url needs a widget kind and a point X Y");
        o.kind = positional[1];
        o.x = halvo_options::number(positional[2]);
        o.y = halvo_options::number(positional[3]);
        // Both coordinates are set once this passes; the url command reads them without checking
        // again.
        if (!o.x || !o.y) return fail("url: not a point: " + positional[2] + " " + positional[3]);
    } else {
        return fail("unknown command \"" + o.command + "\"");
    }
    return o;
}

}  // namespace halvo
