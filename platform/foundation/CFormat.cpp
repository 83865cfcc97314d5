/*
 * Formats printf-style text while the calling thread is switched to the C locale: format() packs
 * its arguments for formatList(), which tries a stack buffer first and allocates when the measured
 * length does not fit.
 */
#include "platform/foundation/CFormat.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace foundation {

namespace c_format {

// Made once and not freed, so that the scopes of all threads share it. If newlocale fails it is
// null, and the scope then leaves the thread's locale alone.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

// Switches the calling thread to the C locale for its lifetime; other threads are untouched.
class ThreadLocaleScope {
public:
    ThreadLocaleScope() : previous_(cLocale() ? uselocale(cLocale()) : locale_t{}) {}
    ~ThreadLocaleScope() {
        if (previous_) uselocale(previous_);
    }
    ThreadLocaleScope(const ThreadLocaleScope&) = delete;
    ThreadLocaleScope& operator=(const ThreadLocaleScope&) = delete;

private:
    locale_t previous_;
};

}  // namespace c_format

std::string CFormat::format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string result = formatList(format, arguments);
    va_end(arguments);
    return result;
}

std::string CFormat::formatList(const char* format, va_list arguments) {
    if (!format) return {};
    c_format::ThreadLocaleScope scope;
    char small[256];
    // vsnprintf uses up the list it is given, so each pass works on its own copy.
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(small, sizeof small, format, measuring);
    va_end(measuring);
    if (length < 0) return {};
    // The length leaves out the terminator: 255 characters fit in the 256 bytes, 256 do not.
    if (static_cast<std::size_t>(length) < sizeof small) {
        return std::string(small, static_cast<std::size_t>(length));
    }
    std::string result(static_cast<std::size_t>(length) + 1, '\0');
    va_list writing;
    va_copy(writing, arguments);
    std::vsnprintf(result.data(), result.size(), format, writing);
    va_end(writing);
    result.resize(static_cast<std::size_t>(length));
    return result;
}

}  // namespace foundation
