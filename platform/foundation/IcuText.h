// Conversions between UTF-8 and the UTF-16 text that ICU works in, for the formatters here.
#pragma once

#include <string>
#include <string_view>

namespace foundation::icutext {

// Invalid UTF-8 sequences become U+FFFD.
std::u16string toUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view utf16);
// A name fit to keep and show (a file's, an album's): invalid UTF-8 sequences and control
// characters each become U+FFFD; valid text is returned as it is.
std::string sanitisedName(std::string_view text);

}  // namespace foundation::icutext
