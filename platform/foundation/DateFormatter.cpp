/*
 * Turns dates into text and back through ICU, whose format object is built on demand by engine()
 * from settings_ and kept until a setter or an assignment drops it. string() tries
 * relativeString() first where relative formatting applies, and falls back to the plain format
 * when that gives nothing. mutex_ guards both the settings and the engine and is held through the
 * ICU work of string() and date(), so two threads do not use one ICU object at once. Dates cross
 * into ICU as milliseconds since 1970.
 */
#include "platform/foundation/DateFormatter.h"

#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/ureldatefmt.h>

#include <cmath>

#include "platform/foundation/IcuText.h"
#include "platform/foundation/Log.h"

namespace foundation {

namespace date_formatter {

UDateFormatStyle icuStyle(DateFormatter::Style style) {
    switch (style) {
        case DateFormatter::Style::None: return UDAT_NONE;
        case DateFormatter::Style::Short: return UDAT_SHORT;
        case DateFormatter::Style::Medium: return UDAT_MEDIUM;
        case DateFormatter::Style::Long: return UDAT_LONG;
        case DateFormatter::Style::Full: return UDAT_FULL;
    }
    return UDAT_NONE;
}

// Calls an ICU function that writes UTF-16 into a buffer, retrying once with the size it asks.
template <class Call>
std::optional<std::u16string> icuString(const Call& call) {
    std::u16string buffer(128, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = call(buffer.data(), static_cast<int32_t>(buffer.size()), &status);
    // On overflow ICU returns the full length it needs: a text of 200 units gets a buffer of 201,
    // with room for the terminator. The status is cleared before the second call because ICU
    // functions return at once when it already holds a failure.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        buffer.assign(static_cast<std::size_t>(length) + 1, u'\0');
        status = U_ZERO_ERROR;
        length = call(buffer.data(), static_cast<int32_t>(buffer.size()), &status);
    }
    if (U_FAILURE(status)) return std::nullopt;
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}

// A literal for an ICU pattern: quoted, with apostrophes doubled.
std::u16string patternLiteral(std::u16string_view text) {
    // Within the quotes letters are plain text; outside them the "d" of "Today" would be read as a
    // day field. For example, o'clock becomes 'o''clock'.
    std::u16string result = u"'";
    for (const char16_t c : text) {
        result += c;
        if (c == u'\'') result += c;
    }
    return result + u"'";
}

constexpr double kMillisecondsPerSecond = 1000.0;

}  // namespace date_formatter

// Owns one ICU format, closed by the destructor. A null format means that neither a style nor a
// pattern is set, or that ICU rejected the settings; string() then gives empty text and date()
// gives nullopt.
struct DateFormatter::Engine {
    // Formats and parses in the styles or the fixed format.
    UDateFormat* format = nullptr;
    // For relative formatting with a time style: the locale's pattern that joins the date and
    // the time, and where the date part sits in it.
    std::u16string combinedPattern;
    // Stays npos until the date part is found in the joined pattern; relativeString() gives up on
    // a date with a time while it is.
    std::size_t datePartStart = std::u16string::npos;
    std::size_t datePartLength = 0;

    ~Engine() {
        if (format) udat_close(format);
    }
};

DateFormatter::DateFormatter() : settings_{Locale::current(), TimeZone::current()} {}

// Copies the settings under the other formatter's lock but not its engine: the two have separate
// mutexes, so each must use an ICU object of its own.
DateFormatter::DateFormatter(const DateFormatter& other) : settings_(other.settings()) {}

DateFormatter& DateFormatter::operator=(const DateFormatter& other) {
    if (this == &other) return *this;
    // Taken before our own mutex is locked, so that only one of the two is held at a time; a = b
    // and b = a on two threads cannot deadlock.
    Settings copied = other.settings();
    std::lock_guard lock(mutex_);
    settings_ = std::move(copied);
    engine_.reset();
    return *this;
}

DateFormatter::~DateFormatter() = default;

// Gives a copy made under the lock, through which the public getters read. It must not be called
// with mutex_ held, since that mutex is not recursive.
DateFormatter::Settings DateFormatter::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

Locale DateFormatter::locale() const { return settings().locale; }
TimeZone DateFormatter::timeZone() const { return settings().timeZone; }
DateFormatter::Style DateFormatter::dateStyle() const { return settings().dateStyle; }
DateFormatter::Style DateFormatter::timeStyle() const { return settings().timeStyle; }
std::string DateFormatter::dateFormat() const { return settings().format; }
bool DateFormatter::doesRelativeDateFormatting() const { return settings().relative; }

// Like the other setters it drops the engine, because the ICU object is tied to the locale, zone
// and styles or pattern it was opened with.
void DateFormatter::setLocale(Locale locale) {
    std::lock_guard lock(mutex_);
    settings_.locale = std::move(locale);
    engine_.reset();
}

void DateFormatter::setTimeZone(TimeZone zone) {
    std::lock_guard lock(mutex_);
    settings_.timeZone = std::move(zone);
    engine_.reset();
}

void DateFormatter::setDateStyle(Style style) {
    std::lock_guard lock(mutex_);
    settings_.dateStyle = style;
    // engine() prefers a fixed format while there is one, so the style takes effect only once the
    // format is cleared.
    settings_.format.clear();
    engine_.reset();
}

void DateFormatter::setTimeStyle(Style style) {
    std::lock_guard lock(mutex_);
    settings_.timeStyle = style;
    settings_.format.clear();
    engine_.reset();
}

void DateFormatter::setDateFormat(std::string pattern) {
    std::lock_guard lock(mutex_);
    // The styles keep their values underneath, so setting an empty pattern brings them back into
    // use.
    settings_.format = std::move(pattern);
    engine_.reset();
}

void DateFormatter::setDoesRelativeDateFormatting(bool relative) {
    std::lock_guard lock(mutex_);
    settings_.relative = relative;
    engine_.reset();
}

// Builds the engine on the first use after a change. A failed build is kept as well, with a null
// format, so rejected settings are not tried again until one of them changes.
DateFormatter::Engine& DateFormatter::engine() const {
    if (engine_) return *engine_;
    auto made = std::make_shared<Engine>();
    const std::u16string zone = icutext::toUtf16(settings_.timeZone.identifier());
    const char* locale = settings_.locale.identifier().c_str();
    UErrorCode status = U_ZERO_ERROR;
    if (!settings_.format.empty()) {
        const std::u16string pattern = icutext::toUtf16(settings_.format);
        made->format = udat_open(UDAT_PATTERN, UDAT_PATTERN, locale, zone.data(),
                                 static_cast<int32_t>(zone.size()), pattern.data(),
                                 static_cast<int32_t>(pattern.size()), &status);
    } else if (settings_.dateStyle != Style::None || settings_.timeStyle != Style::None) {
        // udat_open takes the time style before the date style.
        made->format = udat_open(date_formatter::icuStyle(settings_.timeStyle),
                                 date_formatter::icuStyle(settings_.dateStyle),
                                 locale, zone.data(), static_cast<int32_t>(zone.size()), nullptr,
                                 0, &status);
    }
    if (U_FAILURE(status)) {
        logOnce("DateFormatter.open." + settings_.format,
                "date formatter: ICU rejected the format \"" + settings_.format + "\" (" +
                    u_errorName(status) + "); dates format as empty text");
        if (made->format) udat_close(made->format);
        made->format = nullptr;
    }
    // Strict parsing refuses impossible fields, such as month 13, instead of carrying them over
    // into the next year.
    if (made->format) udat_setLenient(made->format, false);

    if (settings_.format.empty() && settings_.relative && settings_.dateStyle != Style::None &&
        settings_.timeStyle != Style::None) {
        // ICU's relative formatter knows the locale's pattern joining a relative date to a time;
        // the word itself is chosen here, against our own clock.
        UErrorCode relativeStatus = U_ZERO_ERROR;
        UDateFormat* relative = udat_open(
            date_formatter::icuStyle(settings_.timeStyle),
            static_cast<UDateFormatStyle>(date_formatter::icuStyle(settings_.dateStyle) | UDAT_RELATIVE), locale,
            zone.data(), static_cast<int32_t>(zone.size()), nullptr, 0, &relativeStatus);
        // A failure here is not reported: datePartStart stays npos, and dates with a time are then
        // written in full.
        if (U_SUCCESS(relativeStatus) && relative) {
            const auto combined = date_formatter::icuString([&](UChar* out, int32_t capacity, UErrorCode* s) {
                return udat_toPattern(relative, false, out, capacity, s);
            });
            const auto datePart = date_formatter::icuString([&](UChar* out, int32_t capacity, UErrorCode* s) {
                return udat_toPatternRelativeDate(relative, out, capacity, s);
            });
            if (combined && datePart && !datePart->empty()) {
                made->combinedPattern = *combined;
                // With the date part "MMM d, y" in the joined pattern "MMM d, y, h:mm a", the
                // start is 0 and the length 8.
                made->datePartStart = combined->find(*datePart);
                made->datePartLength = datePart->size();
            }
        }
        if (relative) udat_close(relative);
    }
    engine_ = std::move(made);
    return *engine_;
}

// Compares calendar days, not elapsed time, picks the locale's word for the difference and, with a
// time style, puts it in the place of the date in engine()'s joined pattern. A failure or a
// missing word gives nullopt, and string() then writes the date in full.
std::optional<std::string> DateFormatter::relativeString(Date date) const {
    // Called with mutex_ held, for the styles with relative formatting on.
    const std::u16string zone = icutext::toUtf16(settings_.timeZone.identifier());
    const char* locale = settings_.locale.identifier().c_str();

    UErrorCode status = U_ZERO_ERROR;
    UCalendar* calendar = ucal_open(zone.data(), static_cast<int32_t>(zone.size()), locale,
                                    UCAL_GREGORIAN, &status);
    if (U_FAILURE(status)) {
        if (calendar) ucal_close(calendar);
        return std::nullopt;
    }
    // Julian day numbers run on across months and years and change at midnight in the calendar's
    // zone, so their difference counts days: at 00:10, a time twenty minutes earlier has the
    // offset -1.
    ucal_setMillis(calendar, Date::now().timeIntervalSince1970() * date_formatter::kMillisecondsPerSecond, &status);
    const int32_t today = ucal_get(calendar, UCAL_JULIAN_DAY, &status);
    ucal_setMillis(calendar, date.timeIntervalSince1970() * date_formatter::kMillisecondsPerSecond, &status);
    const int32_t day = ucal_get(calendar, UCAL_JULIAN_DAY, &status);
    ucal_close(calendar);
    // One check covers the four calls above, since a failed status passes through the later ones.
    if (U_FAILURE(status)) return std::nullopt;
    const int32_t offset = day - today;
    // Dates farther off are written in full without opening the relative formatter.
    if (offset < -2 || offset > 2) return std::nullopt;

    Engine& current = engine();
    const bool withTime = settings_.timeStyle != Style::None;
    if (withTime && current.datePartStart == std::u16string::npos) return std::nullopt;
    // On its own or in front of the time the word begins the text and may take a capital; after
    // the time it takes its mid-sentence form.
    const bool wordFirst = !withTime || current.datePartStart == 0;

    UErrorCode wordStatus = U_ZERO_ERROR;
    URelativeDateTimeFormatter* words = ureldatefmt_open(
        locale, nullptr, UDAT_STYLE_LONG,
        wordFirst ? UDISPCTX_CAPITALIZATION_FOR_BEGINNING_OF_SENTENCE
                  : UDISPCTX_CAPITALIZATION_FOR_MIDDLE_OF_SENTENCE,
        &wordStatus);
    if (U_FAILURE(wordStatus) || !words) {
        if (words) ureldatefmt_close(words);
        return std::nullopt;
    }
    const auto word = date_formatter::icuString([&](UChar* out, int32_t capacity, UErrorCode* s) {
        return ureldatefmt_format(words, offset, UDAT_REL_UNIT_DAY, out, capacity, s);
    });
    const auto numeric = date_formatter::icuString([&](UChar* out, int32_t capacity, UErrorCode* s) {
        return ureldatefmt_formatNumeric(words, offset, UDAT_REL_UNIT_DAY, out, capacity, s);
    });
    ureldatefmt_close(words);
    // Where the locale has no word for the day, the word form falls back to the numeric one
    // ("in 2 days"), and the date is written in full instead.
    if (!word || !numeric || *word == *numeric) return std::nullopt;
    if (!withTime) return icutext::toUtf8(*word);

    std::u16string pattern = current.combinedPattern;
    // The word goes in quoted while the time fields stay live: "MMM d, y, h:mm a" becomes
    // "'Today', h:mm a".
    pattern.replace(current.datePartStart, current.datePartLength, date_formatter::patternLiteral(*word));
    UErrorCode formatStatus = U_ZERO_ERROR;
    // Opened for this one text and not kept in the engine, because the word changes with the date
    // and with the current day.
    UDateFormat* format = udat_open(UDAT_PATTERN, UDAT_PATTERN, locale, zone.data(),
                                    static_cast<int32_t>(zone.size()), pattern.data(),
                                    static_cast<int32_t>(pattern.size()), &formatStatus);
    if (U_FAILURE(formatStatus) || !format) {
        if (format) udat_close(format);
        return std::nullopt;
    }
    const auto text = date_formatter::icuString([&](UChar* out, int32_t capacity, UErrorCode* s) {
        return udat_format(format, date.timeIntervalSince1970() * date_formatter::kMillisecondsPerSecond, out,
                           capacity, nullptr, s);
    });
    udat_close(format);
    if (!text) return std::nullopt;
    return icutext::toUtf8(*text);
}

std::string DateFormatter::string(Date date) const {
    // Infinity and NaN fall on no day, so they give empty text before ICU is asked.
    if (!std::isfinite(date.timeIntervalSince1970())) return {};
    std::lock_guard lock(mutex_);
    if (settings_.format.empty() && settings_.relative && settings_.dateStyle != Style::None) {
        if (auto relative = relativeString(date)) return *relative;
    }
    UDateFormat* format = engine().format;
    if (!format) return {};
    const auto text = date_formatter::icuString([&](UChar* out, int32_t capacity, UErrorCode* status) {
        return udat_format(format, date.timeIntervalSince1970() * date_formatter::kMillisecondsPerSecond, out,
                           capacity, nullptr, status);
    });
    return text ? icutext::toUtf8(*text) : std::string();
}

// Parses with the plain format even when relative formatting is on, so a day word that string()
// wrote, such as "Today", is not read back.
std::optional<Date> DateFormatter::date(std::string_view text) const {
    if (text.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    UDateFormat* format = engine().format;
    if (!format) return std::nullopt;
    const std::u16string input = icutext::toUtf16(text);
    int32_t position = 0;
    UErrorCode status = U_ZERO_ERROR;
    const UDate parsed = udat_parse(format, input.data(), static_cast<int32_t>(input.size()),
                                    &position, &status);
    // udat_parse stops at the first character it cannot use and still succeeds. With the pattern
    // "yyyy:MM:dd", "2024:03:05 rubbish" ends at position 10 of 18 and is refused here.
    if (U_FAILURE(status) || position != static_cast<int32_t>(input.size())) return std::nullopt;
    return Date(parsed / date_formatter::kMillisecondsPerSecond);
}

}  // namespace foundation
