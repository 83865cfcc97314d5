#pragma once
// Short texts of a photo's or video's metadata: the exposure time, a video's length and its
// resolution class; and the reading of a property dictionary's values that they start from.

#include "platform/foundation/ValueDictionary.h"

#include <cstdint>
#include <optional>
#include <string>

// The no-break space that keeps a number beside its unit.
inline constexpr const char* kNoBreakSpace = "\u00A0";

// The dictionary under `name` in a property dictionary; null when the dictionary is absent or the
// value is not a dictionary.
const foundation::ValueDictionary* metadataDictionary(const foundation::ValueDictionary* dictionary, const char* name);
// The number (an integer or a real) under `name`; nothing when the dictionary is absent or the
// value is not a number.
std::optional<double> metadataNumber(const foundation::ValueDictionary* dictionary, const char* name);

// "1/250 sec", "1/2.0 sec", "1/8K sec", "2.00 sec" (a no-break space before "sec"), with the
// locale's decimal separator; empty for a time that is not above 0 or not finite.
std::string formatExposureTime(double seconds, const std::string& decimalSeparator = ".");
// "00:60", "01:02:05": minutes and seconds, with hours from an hour on; empty when not finite or negative.
std::string formatDuration(double seconds);
// "8K", "4K", "2K", "1080p", "720p" or "SD" by the number of pixels (a 64-bit product); empty
// when a side is missing.
std::string resolutionClass(std::int64_t width, std::int64_t height);
