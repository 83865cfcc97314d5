/*
 * Turns an exposure time into shutter-speed text, formatting with a point first and swapping in
 * the given separator afterwards.
 */
#include "manual_screens/DurationText.h"

#include "platform/foundation/CFormat.h"
#include "platform/foundation/NumberFormatter.h"

#include <algorithm>
#include <cmath>

namespace duration_text {

std::string replacePoint(std::string text, const std::string& separator) {
    if (separator == ".") return text;
    // The search resumes after the inserted separator, so one that itself contains a point is not
    // replaced again.
    for (std::size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + separator.size()))
        text.replace(at, 1, separator);
    return text;
}

}  // namespace duration_text

std::string DurationText::format(double seconds, const std::string& thousands, const std::string& decimalSeparator) {
    if (!std::isfinite(seconds) || seconds <= 0) return "";
    if (seconds < 0.95) {
        // Decimals follow the magnitude: 0.5 s gives floor(-0.30) + 2 = 1 and "1/2.0", 1/60 s
        // gives 0 and "1/60". For 1/8000 s the sum is -2, which the clamp raises to 0.
        const int decimals = std::max(static_cast<int>(std::floor(std::log10(seconds))) + 2, 0);
        const double denominator = 1.0 / seconds;
        if (denominator >= 1000)
            return foundation::CFormat::format("1/%.*f", decimals, denominator / 1000) + thousands;
        return duration_text::replacePoint(foundation::CFormat::format("1/%.*f", decimals,
            denominator), decimalSeparator);
    }
    return duration_text::replacePoint(foundation::CFormat::format("%.1f", seconds),
                                       decimalSeparator);
}

std::string DurationText::localeSeparator() {
    return foundation::NumberFormatter().decimalSeparator();
}
