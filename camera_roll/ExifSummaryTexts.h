// The texts of the summary card: what a photo's property dictionary or a video's track summary
// says about its capture, condensed into the card's eleven slots with their units, rounding and
// number formatting. Pure: the card applies the result to its labels and badges.
#pragma once

#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/ValueDictionary.h"

#include <cstdint>
#include <optional>
#include <string>


// A label's text; the last `boldTail` characters are set in the bold monospaced-digit font.
struct ExifSummaryText {
    std::string text;
    int boldTail = 0;
    bool operator==(const ExifSummaryText&) const = default;
};

// What an `ExifAssetLayer` badge draws: `iconNumber` 0 draws nothing.
struct ExifBadgeContent {
    int iconNumber = 0;
    std::string string;
    bool operator==(const ExifBadgeContent&) const = default;
};

class ExifSummaryTexts {
public:
    // A slot is nothing when it is left as it was, and an empty text when it is cleared.
    using Slot = std::optional<ExifSummaryText>;
    using Badge = std::optional<ExifBadgeContent>;
    struct Slots {
        Slot device, lens, focalLength, aperture, iso, duration, resolution, fileSize;
        Badge whiteBalance, flash, colorSpace;
    };

    // The card's slots for its inputs: the page's metadata (absent without a current page), the
    // file size in bytes, whether the size is unknown, and whether the asset is a photo.
    static Slots summary(const foundation::ValueDictionary* metadata, std::int64_t fileSize, bool fileSizeUnknown,
                         bool isPhoto, const foundation::NumberFormatter& formatter);

    // "2.00 sec", "1/2.0 sec", "1/250 sec", "1/8K sec"; empty for a time that is not positive.
    static std::string exposureTimeText(double seconds, const foundation::NumberFormatter& formatter);
    // "01:35", "01:02:05"; empty for a negative or unknown time.
    static std::string videoDurationText(double seconds);

    // The shortest decimal text that reads back as the same number, with at least one digit
    // after its full stop: 26 gives "26.0", 4.25 gives "4.25".
    static std::string plainNumber(double value);
    static std::string plainNumber(float value);

private:
    static Slots photo(const foundation::ValueDictionary* metadata, std::int64_t fileSize, bool fileSizeUnknown,
                       const foundation::NumberFormatter& formatter);
    static Slots video(const foundation::ValueDictionary* metadata, std::int64_t fileSize, bool fileSizeUnknown,
                       const foundation::NumberFormatter& formatter);
};

