/*
 * Holds a process-wide locale override behind a mutex, and otherwise takes ICU's default locale.
 * Identifiers are canonicalised on construction.
 */
#include "platform/foundation/Locale.h"

#include <unicode/uloc.h>

#include <mutex>

namespace foundation {

namespace locale {

std::string canonical(std::string_view identifier) {
    const std::string input(identifier);
    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_canonicalize(input.c_str(), buffer, sizeof buffer, &status);
    // An identifier that ICU rejects, that overflows the buffer or that comes out empty is kept as
    // given.
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || length <= 0) {
        return input;
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::mutex& overrideMutex() {
    // Built on first use, so it is ready even for callers running during static initialisation.
    static std::mutex mutex;
    return mutex;
}

std::optional<Locale>& overrideLocale() {
    static std::optional<Locale> locale;
    return locale;
}

}  // namespace locale

Locale::Locale(std::string_view identifier) : identifier_(locale::canonical(identifier)) {}

Locale Locale::current() {
    {
        std::lock_guard lock(locale::overrideMutex());
        // The copy is made while the lock is held, so a concurrent setCurrent cannot change it
        // midway.
        if (locale::overrideLocale()) return *locale::overrideLocale();
    }
    const std::string environment = uloc_getDefault();
    // The plain C and POSIX locales name no real language or region, so US English stands in.
    if (environment.empty() || environment == "c" || environment == "en_US_POSIX" ||
        environment == "posix") {
        return Locale("en_US");
    }
    return Locale(environment);
}

void Locale::setCurrent(std::optional<Locale> locale) {
    std::lock_guard lock(locale::overrideMutex());
    // An empty optional clears the override.
    locale::overrideLocale() = std::move(locale);
}

}  // namespace foundation
