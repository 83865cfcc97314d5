// Formats dates as text, and reads text as dates, by locale and time zone: either in the locale's
// date and time styles or in a fixed format (an ICU pattern such as "yyyy:MM:dd HH:mm:ss").
//
// A new formatter uses the current locale and time zone, with no date or time style and no fixed
// format, so it formats every date as "". Setting a style replaces a fixed format, and setting a
// fixed format takes the place of the styles. An instance is safe to share between threads.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

namespace foundation {

class DateFormatter {
public:
    enum class Style { None, Short, Medium, Long, Full };

    DateFormatter();
    DateFormatter(const DateFormatter& other);
    DateFormatter& operator=(const DateFormatter& other);
    ~DateFormatter();

    Locale locale() const;
    void setLocale(Locale locale);
    TimeZone timeZone() const;
    void setTimeZone(TimeZone zone);

    Style dateStyle() const;
    Style timeStyle() const;
    void setDateStyle(Style style);
    void setTimeStyle(Style style);

    // The fixed format, empty when the styles are in use.
    std::string dateFormat() const;
    void setDateFormat(std::string pattern);

    // With a date style, replaces the date part by a word where the locale has one for the
    // date's day relative to today ("Today", "Yesterday", "Tomorrow" in English; some locales
    // also name the days two away). "Today" is judged against Date::now() in the formatter's
    // time zone. Has no effect on fixed formats.
    bool doesRelativeDateFormatting() const;
    void setDoesRelativeDateFormatting(bool relative);

    std::string string(Date date) const;

    // Reads text written in the fixed format or the styles; nullopt unless the whole text
    // matches.
    std::optional<Date> date(std::string_view text) const;

private:
    struct Settings {
        Locale locale;
        TimeZone timeZone;
        Style dateStyle = Style::None;
        Style timeStyle = Style::None;
        std::string format{};
        bool relative = false;
    };
    struct Engine;

    Settings settings() const;
    // The ICU objects for the current settings, made afresh after any change. Called with mutex_
    // held.
    Engine& engine() const;
    std::optional<std::string> relativeString(Date date) const;

    mutable std::mutex mutex_;
    Settings settings_;
    mutable std::shared_ptr<Engine> engine_;
};

}  // namespace foundation
