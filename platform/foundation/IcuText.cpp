/*
 * Converts through ICU in two steps: size a buffer for the worst case, then trim it to the length
 * ICU reports. Empty, overlong or failed input gives an empty string.
 */
#include "platform/foundation/IcuText.h"

#include <unicode/ustring.h>

#include <climits>

namespace foundation::icutext {

std::u16string toUtf16(std::string_view utf8) {
    if (utf8.empty() || utf8.size() > INT32_MAX / 2) return {};
    // A UTF-8 byte never yields more than one UTF-16 unit: "€" takes 3 bytes and gives 1 unit, an
    // emoji 4 and 2.
    std::u16string result(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(result.data(), static_cast<int32_t>(result.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    result.resize(static_cast<std::size_t>(length));
    return result;
}

std::string toUtf8(std::u16string_view utf16) {
    if (utf16.empty() || utf16.size() > INT32_MAX / 3) return {};
    // A unit needs at most 3 bytes; a surrogate pair needs 4 for its two units, within the 6
    // reserved.
    std::string result(utf16.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(result.data(), static_cast<int32_t>(result.size()), &length, utf16.data(),
                       static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    result.resize(static_cast<std::size_t>(length));
    return result;
}

std::string sanitisedName(std::string_view text) {
    std::u16string wide = toUtf16(text);
    for (char16_t& c : wide)
        if (c < 0x20 || c == 0x7F) c = 0xFFFD;
    return toUtf8(wide);
}

}  // namespace foundation::icutext
