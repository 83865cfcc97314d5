// printf-style formatting that always uses the C locale ("2.5", never "2,5"), whatever locale
// the process or the thread has set, into a std::string of any length.
#pragma once

#include <cstdarg>
#include <string>

namespace foundation {

class CFormat {
public:
    static std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static std::string formatList(const char* format, va_list arguments)
        __attribute__((format(printf, 1, 0)));
};

}  // namespace foundation
