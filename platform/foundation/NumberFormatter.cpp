/*
 * Turns numbers into localised UTF-8 text through an ICU decimal formatter that is built lazily.
 * Setters change the stored settings and drop the cached ICU object; the next formatting or
 * separator call builds a new one from those settings. One mutex guards both settings and cache,
 * and it stays locked while ICU runs, because a setter on another thread could otherwise close the
 * handle in use. The mutex is not recursive, so code that already holds it reads the fields
 * directly instead of calling the public getters.
 */
#include "platform/foundation/NumberFormatter.h"

#include <unicode/unum.h>

#include <algorithm>

#include "platform/foundation/IcuText.h"
#include "platform/foundation/Log.h"

namespace foundation {

// Owns the ICU handle, so dropping the cached engine closes it. The handle stays null when ICU
// could open no formatter.
struct NumberFormatter::Engine {
    UNumberFormat* format = nullptr;
    ~Engine() {
        if (format) unum_close(format);
    }
};

namespace number_formatter {

// The modes differ on ties and on sign: with no fraction digits, 2.5 gives 2 under HalfEven and
// HalfDown but 3 under HalfUp, while -2.1 gives -3 under Up and Floor but -2 under Down and
// Ceiling.
UNumberFormatRoundingMode icuRounding(NumberFormatter::RoundingMode mode) {
    using Mode = NumberFormatter::RoundingMode;
    switch (mode) {
        case Mode::HalfEven: return UNUM_ROUND_HALFEVEN;
        case Mode::HalfUp: return UNUM_ROUND_HALFUP;
        case Mode::HalfDown: return UNUM_ROUND_HALFDOWN;
        case Mode::Up: return UNUM_ROUND_UP;
        case Mode::Down: return UNUM_ROUND_DOWN;
        case Mode::Ceiling: return UNUM_ROUND_CEILING;
        case Mode::Floor: return UNUM_ROUND_FLOOR;
    }
    return UNUM_ROUND_HALFEVEN;
}

// Runs an ICU call that fills a UTF-16 buffer, first on the stack and again on the heap if the
// text is too long. A failure other than overflow yields an empty string.
template <class Call>
std::string formatWith(const Call& call) {
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = call(buffer, 128, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // On overflow ICU reports the full length needed, so a text of 200 units gets a buffer of
        // 201, with room for the terminator. The status must be cleared first, since ICU calls
        // return at once when handed a failure.
        std::u16string large(static_cast<std::size_t>(length) + 1, u'\0');
        status = U_ZERO_ERROR;
        length = call(large.data(), static_cast<int32_t>(large.size()), &status);
        if (U_FAILURE(status)) return {};
        return icutext::toUtf8(std::u16string_view(large.data(), static_cast<std::size_t>(length)));
    }
    if (U_FAILURE(status)) return {};
    return icutext::toUtf8(std::u16string_view(buffer, static_cast<std::size_t>(length)));
}

}  // namespace number_formatter

// The current locale is copied here; a later Locale::setCurrent does not affect this formatter.
NumberFormatter::NumberFormatter() : NumberFormatter(Locale::current()) {}

NumberFormatter::NumberFormatter(Locale locale) : settings_{std::move(locale)} {}

// Copies the settings under the other formatter's lock. The engine is not shared, so the copy
// builds its own on first use.
NumberFormatter::NumberFormatter(const NumberFormatter& other) : settings_(other.settings()) {}

NumberFormatter::Settings NumberFormatter::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

NumberFormatter& NumberFormatter::operator=(const NumberFormatter& other) {
    // Self-assignment must leave before the locking below, which would otherwise take the same
    // mutex twice.
    if (this == &other) return *this;
    // Locks both without deadlock, even when another thread assigns the same two formatters the
    // other way round.
    std::scoped_lock lock(mutex_, other.mutex_);
    settings_ = other.settings_;
    engine_.reset();
    return *this;
}

NumberFormatter::~NumberFormatter() = default;

Locale NumberFormatter::locale() const {
    std::lock_guard lock(mutex_);
    return settings_.locale;
}

void NumberFormatter::setLocale(Locale locale) {
    std::lock_guard lock(mutex_);
    settings_.locale = std::move(locale);
    changed();
}

int NumberFormatter::minimumFractionDigits() const {
    std::lock_guard lock(mutex_);
    return settings_.minimumFractionDigits;
}

int NumberFormatter::maximumFractionDigits() const {
    std::lock_guard lock(mutex_);
    return settings_.maximumFractionDigits;
}

void NumberFormatter::setMinimumFractionDigits(int digits) {
    std::lock_guard lock(mutex_);
    // Keeps 0 <= minimum <= maximum: with the defaults 0 and 3, a minimum of 5 makes both 5, while
    // -2 is stored as 0 and leaves the maximum at 3.
    settings_.minimumFractionDigits = std::max(digits, 0);
    settings_.maximumFractionDigits =
        std::max(settings_.maximumFractionDigits, settings_.minimumFractionDigits);
    changed();
}

void NumberFormatter::setMaximumFractionDigits(int digits) {
    std::lock_guard lock(mutex_);
    settings_.maximumFractionDigits = std::max(digits, 0);
    // With both limits at 5, a maximum of 2 pulls the minimum down to 2 as well.
    settings_.minimumFractionDigits =
        std::min(settings_.minimumFractionDigits, settings_.maximumFractionDigits);
    changed();
}

bool NumberFormatter::usesGroupingSeparator() const {
    std::lock_guard lock(mutex_);
    return settings_.usesGroupingSeparator;
}

void NumberFormatter::setUsesGroupingSeparator(bool uses) {
    std::lock_guard lock(mutex_);
    settings_.usesGroupingSeparator = uses;
    changed();
}

NumberFormatter::RoundingMode NumberFormatter::roundingMode() const {
    std::lock_guard lock(mutex_);
    return settings_.roundingMode;
}

void NumberFormatter::setRoundingMode(RoundingMode mode) {
    std::lock_guard lock(mutex_);
    settings_.roundingMode = mode;
    changed();
}

// Called with mutex_ held, after a setting has been stored.
void NumberFormatter::changed() { engine_.reset(); }

NumberFormatter::Engine& NumberFormatter::engine() const {
    if (engine_) return *engine_;
    auto made = std::make_shared<Engine>();
    UErrorCode status = U_ZERO_ERROR;
    made->format = unum_open(UNUM_DECIMAL, nullptr, 0, settings_.locale.identifier().c_str(),
                             nullptr, &status);
    // The log key is the same for every locale, so only the first failure in the process is
    // reported.
    if (U_FAILURE(status)) {
        // ICU falls back to the root locale for unknown names, so this is out of memory or a
        // broken ICU installation; the root locale still formats sensibly.
        logOnce("NumberFormatter.open", "number formatter: ICU could not open the locale " +
                                            settings_.locale.identifier() + ": " +
                                            u_errorName(status));
        if (made->format) unum_close(made->format);
        status = U_ZERO_ERROR;
        made->format = unum_open(UNUM_DECIMAL, nullptr, 0, "", nullptr, &status);
    }
    if (made->format) {
        unum_setAttribute(made->format, UNUM_MIN_FRACTION_DIGITS, settings_.minimumFractionDigits);
        unum_setAttribute(made->format, UNUM_MAX_FRACTION_DIGITS, settings_.maximumFractionDigits);
        unum_setAttribute(made->format, UNUM_GROUPING_USED, settings_.usesGroupingSeparator);
        unum_setAttribute(made->format, UNUM_ROUNDING_MODE, number_formatter::icuRounding(settings_.roundingMode));
    }
    // Cached even when both attempts failed, so ICU is not tried again until a setting changes;
    // until then callers find a null format and use their fallbacks.
    engine_ = std::move(made);
    return *engine_;
}

std::string NumberFormatter::string(double value) const {
    std::lock_guard lock(mutex_);
    UNumberFormat* format = engine().format;
    if (!format) return {};
    return number_formatter::formatWith([&](UChar* out, int32_t capacity, UErrorCode* status) {
        return unum_formatDouble(format, value, out, capacity, nullptr, status);
    });
}

// Formats the integer directly, since a double would lose digits above 2^53: 9007199254740993
// would become 9007199254740992.
std::string NumberFormatter::string(std::int64_t value) const {
    std::lock_guard lock(mutex_);
    UNumberFormat* format = engine().format;
    if (!format) return {};
    return number_formatter::formatWith([&](UChar* out, int32_t capacity, UErrorCode* status) {
        return unum_formatInt64(format, value, out, capacity, nullptr, status);
    });
}

std::string NumberFormatter::decimalSeparator() const {
    std::lock_guard lock(mutex_);
    UNumberFormat* format = engine().format;
    if (!format) return ".";
    return number_formatter::formatWith([&](UChar* out, int32_t capacity, UErrorCode* status) {
        return unum_getSymbol(format, UNUM_DECIMAL_SEPARATOR_SYMBOL, out, capacity, status);
    });
}

// Reads the locale's symbol, whether or not grouping is switched on.
std::string NumberFormatter::groupingSeparator() const {
    std::lock_guard lock(mutex_);
    UNumberFormat* format = engine().format;
    if (!format) return ",";
    return number_formatter::formatWith([&](UChar* out, int32_t capacity, UErrorCode* status) {
        return unum_getSymbol(format, UNUM_GROUPING_SEPARATOR_SYMBOL, out, capacity, status);
    });
}

}  // namespace foundation
