/*
 * Reads numbers out of property dictionaries and turns them into short display texts. Unusable
 * input comes back as null, an empty optional or an empty string, so a caller can pass a nested
 * dictionary from metadataDictionary() straight to metadataNumber() without checking it in
 * between.
 */
#include "camera_roll/PhotoMetadataText.h"

#include "platform/foundation/CFormat.h"

#include <algorithm>
#include <cmath>

const foundation::ValueDictionary* metadataDictionary(const foundation::ValueDictionary* dictionary, const char* name) {
    const foundation::Value* value = dictionary ? dictionary->find(name) : nullptr;
    return value ? value->ifDictionary() : nullptr;
}

std::optional<double> metadataNumber(const foundation::ValueDictionary* dictionary, const char* name) {
    const foundation::Value* value = dictionary ? dictionary->find(name) : nullptr;
    // The type is checked before converting, so a value that is not a number is refused and not
    // read as one.
    if (!value || (value->type() != foundation::Value::Type::Int && value->type() != foundation::Value::Type::Double))
        return std::nullopt;
    return value->doubleValue();
}

namespace photo_metadata_text {

std::string withSeparator(std::string text, const std::string& separator) {
    std::string out;
    for (const char c : text) {
        if (c == '.') {
            out += separator;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace photo_metadata_text

std::string formatExposureTime(double t, const std::string& decimalSeparator) {
    if (!std::isfinite(t) || t <= 0) return {};
    std::string text;
    if (t < 1) {
        // One decimal is kept from 0.1 seconds up, none below. For 0.5, log10 is about -0.3, its
        // floor -1, and the precision 1, giving "1/2.0"; for 0.004 the sum is -1, raised to 0,
        // giving "1/250".
        const int precision = static_cast<int>(std::max(std::floor(std::log10(t)) + 2, 0.0));
        const double reciprocal = 1 / t;
        text = reciprocal < 1000 ? foundation::CFormat::format("1/%.*f", precision, reciprocal) + kNoBreakSpace + "sec"
                                 : foundation::CFormat::format("1/%.*fK", precision, reciprocal / 1000) + kNoBreakSpace + "sec";
    } else {
        text = foundation::CFormat::format("%.2f", t) + kNoBreakSpace + "sec";
    }
    // The separator is swapped last, over the whole text; the unit holds no dot, so only the
    // number's own point changes.
    return photo_metadata_text::withSeparator(std::move(text), decimalSeparator);
}

std::string formatDuration(double d) {
    if (!std::isfinite(d) || d < 0) return {};
    const double seconds = std::round(std::fmod(d, 60));
    // For 3725 seconds the minutes are 62.08 modulo 60, floored to 2, and the text is "01:02:05".
    const double minutes = std::floor(std::fmod(d / 60, 60));
    if (d < 3600) return foundation::CFormat::format("%02.0f:%02.0f", minutes, seconds);
    return foundation::CFormat::format("%02.0f:%02.0f:%02.0f", std::floor(d / 3600), minutes, seconds);
}

std::string resolutionClass(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) return {};
    // Only the product counts, so orientation does not matter: 1920 by 1080 and 1080 by 1920 both
    // make 2073600 and just reach "1080p". The tests run from the largest down, and the first one
    // met wins.
    const std::int64_t pixels = width * height;
    if (pixels >= 33177600) return "8K";
    if (pixels >= 8294400) return "4K";
    if (pixels >= 3686400) return "2K";
    if (pixels >= 2073600) return "1080p";
    if (pixels >= 921600) return "720p";
    return "SD";
}
