/*
 * Turns the metadata of a photo or a video into the texts and badges of a summary. summary() picks
 * photo() or video(), which fill the same set of slots from a dictionary through small lookup
 * helpers that give nothing for a missing key or a wrong type. A slot left unset means "no
 * statement", while a slot with an empty text asks for blank. Most numbers go through the caller's
 * formatter and its locale; plainNumber() writes the rest with a point in any locale.
 */
#include "camera_roll/ExifSummaryTexts.h"

#include "camera_roll/PhotoMetadataText.h"
#include "platform/foundation/CFormat.h"
#include "platform/foundation/Graphemes.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace exif_summary_texts {

using foundation::Value;
using foundation::ValueDictionary;

constexpr const char* kTimes = "\u00D7";
constexpr const char* kBullet = "\u2022";

// Keys the summary reads: the photo's property dictionary and the video's track summary.
namespace key {
constexpr const char* tiff = "{TIFF}";
constexpr const char* exif = "{Exif}";
constexpr const char* model = "Model";
constexpr const char* lensModel = "LensModel";
constexpr const char* userComment = "UserComment";
constexpr const char* focalLength35mm = "FocalLenIn35mmFilm";
constexpr const char* focalLength = "FocalLength";
constexpr const char* fNumber = "FNumber";
constexpr const char* isoSpeedRatings = "ISOSpeedRatings";
constexpr const char* exposureTime = "ExposureTime";
constexpr const char* whiteBalance = "WhiteBalance";
constexpr const char* flash = "Flash";
constexpr const char* pixelXDimension = "PixelXDimension";
constexpr const char* pixelYDimension = "PixelYDimension";
constexpr const char* profileName = "ProfileName";
constexpr const char* pixelWidth = "PixelWidth";
constexpr const char* pixelHeight = "PixelHeight";
constexpr const char* deviceMake = "DeviceMake";
constexpr const char* deviceModel = "DeviceModel";
constexpr const char* frameRate = "FrameRate";
constexpr const char* duration = "Duration";
constexpr const char* codec = "Codec";
constexpr const char* hdr = "HDR";
constexpr const char* dataRate = "DataRate";
constexpr const char* sound = "Sound";
constexpr const char* colorProfile = "ColorProfile";
}  // namespace key

// The badge numbers of `ExifAssetLayer`.
constexpr int kWhiteBalanceBadge = 2;
constexpr int kColorSpaceBadge = 3;
constexpr int kFlashBadge = 6;
constexpr int kHDRBadge = 7;

// Null stands for all three cases alike: no dictionary, no such key, or a value that is not a
// string. Callers can therefore pass a nested dictionary that was not found.
const std::string* textAt(const ValueDictionary* dictionary, const char* name) {
    const Value* value = dictionary ? dictionary->find(name) : nullptr;
    return value ? value->ifString() : nullptr;
}
// Only a value stored as an integer counts. A 1.0 stored as floating point gives nullopt, and the
// caller then treats the entry as missing.
std::optional<std::int64_t> integerAt(const ValueDictionary* dictionary, const char* name) {
    const Value* value = dictionary ? dictionary->find(name) : nullptr;
    if (!value || value->type() != Value::Type::Int) return std::nullopt;
    return value->intValue();
}

// Numbers as the card's formatter writes them: whole values as integers.
std::string formatted(const foundation::NumberFormatter& formatter, double value) { return formatter.string(value); }

// Halves go away from zero. With one decimal, 12.192768 becomes 121.92768, then 122, then 12.2.
double roundedTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}
// Stays in float so that plainNumber(float) finds the short form: 59.9f is written "59.9", but
// widened to double it would come out as 59.900001525878906.
float roundedTo(float value, int decimals) {
    const float scale = std::pow(10.0f, static_cast<float>(decimals));
    return std::round(value * scale) / scale;
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// A name that matches no known word: whole when short, else its first ten characters.
std::string shortName(const std::string& name) {
    // Counted in visible characters, so that an accent or a joined symbol is never cut in two. Up
    // to 12 characters stay whole; "Generic RGB Profile" has 19 and becomes "Generic RG". Beyond
    // this test there are at least 13, so the loop below stays in range.
    if (foundation::Graphemes::count(name) < 13) return name;
    const auto characters = foundation::Graphemes::split(name);
    std::string first;
    for (std::size_t i = 0; i < 10; ++i) first += characters[i];
    return first;
}

ExifSummaryText plain(std::string text) { return ExifSummaryText{std::move(text), 0}; }
// A slot that holds an empty text, which wipes the label, unlike a slot left unset.
const ExifSummaryText kCleared{};

// The no-break spaces keep the two numbers and the sign between them together on one line.
std::string pixelSize(const foundation::NumberFormatter& formatter, std::int64_t width, std::int64_t height) {
    return formatter.string(width) + kNoBreakSpace + kTimes + kNoBreakSpace + formatter.string(height);
}

}  // namespace exif_summary_texts

// Writes the shortest digits that read back as the same value, independent of the locale. The
// buffer of 64 is ample for that form, so the end pointer needs no error check.
std::string ExifSummaryTexts::plainNumber(double value) {
    using namespace exif_summary_texts;
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    std::string result(text, end);
    // Whole numbers get a decimal so that they still read as measured values: 50 gives "50.0",
    // while 4.25 stays as it is. An exponent form such as "1e+05" is left alone, as are infinity
    // and NaN.
    if (std::isfinite(value) && result.find_first_of(".e") == std::string::npos) result += ".0";
    return result;
}

// A separate overload, since the shortest digits of a float differ from those of the same value
// held as a double.
std::string ExifSummaryTexts::plainNumber(float value) {
    using namespace exif_summary_texts;
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    std::string result(text, end);
    if (std::isfinite(value) && result.find_first_of(".e") == std::string::npos) result += ".0";
    return result;
}

// From one second up the time is written in seconds with two decimals; a shorter one becomes a
// fraction of a second, and from 1/1000 on its denominator is given in thousands. 0.008 gives
// "1/125 sec" and 0.00025 gives "1/4K sec".
std::string ExifSummaryTexts::exposureTimeText(double t, const foundation::NumberFormatter& formatter) {
    using namespace exif_summary_texts;
    // A time of zero, below zero or unknown says nothing about the shot (and has no reciprocal).
    if (!std::isfinite(t) || t <= 0) return {};
    std::string text;
    if (t >= 1) {
        text = foundation::CFormat::format("%.2f sec", t);
    } else {
        // One decimal from a tenth of a second up, none below. For 0.3 the logarithm is about
        // -0.52, its floor -1, and the precision 1, which gives "1/3.3 sec"; for 0.05 the floor is
        // -2 and the precision 0, which gives "1/20 sec".
        const int precision = std::max(0, static_cast<int>(std::floor(std::log10(t))) + 2);
        const double r = 1 / t;
        text = r >= 1000 ? foundation::CFormat::format("1/%.*fK sec", precision, r / 1000)
                         : foundation::CFormat::format("1/%.*f sec", precision, r);
    }
    // The separator can be longer than one byte, so the text is copied piece by piece rather than
    // changed in place. With a comma "1/3.3 sec" becomes "1/3,3 sec".
    const std::string separator = formatter.decimalSeparator();
    std::string result;
    for (char c : text) {
        if (c == '.') {
            result += separator;
        } else {
            result += c;
        }
    }
    return result;
}

// A negative or non-finite length gives an empty text. Hours appear only from 3600 seconds on:
// 125.4 gives "02:05" and 3725 gives "01:02:05".
std::string ExifSummaryTexts::videoDurationText(double d) {
    using namespace exif_summary_texts;
    if (!std::isfinite(d) || d < 0) return {};
    const double seconds = std::round(std::fmod(d, 60));
    const double minutes = std::floor(std::fmod(d / 60, 60));
    if (d < 3600) return foundation::CFormat::format("%02.0f:%02.0f", minutes, seconds);
    return foundation::CFormat::format("%02.0f:%02.0f:%02.0f", std::floor(d / 3600), minutes, seconds);
}

ExifSummaryTexts::Slots ExifSummaryTexts::summary(const foundation::ValueDictionary* metadata, std::int64_t fileSize,
                                                  bool fileSizeUnknown, bool isPhoto,
                                                  const foundation::NumberFormatter& formatter) {
    using namespace exif_summary_texts;
    return isPhoto ? photo(metadata, fileSize, fileSizeUnknown, formatter)
                   : video(metadata, fileSize, fileSizeUnknown, formatter);
}

// The device, lens, resolution and colour space slots are set in every case. Without an Exif
// dictionary the strip, the white balance and the flash stay unset, so they keep what the cell
// already shows.
ExifSummaryTexts::Slots ExifSummaryTexts::photo(const foundation::ValueDictionary* metadata, std::int64_t fileSize,
                                                bool fileSizeUnknown, const foundation::NumberFormatter& formatter) {
    using namespace exif_summary_texts;
    Slots slots;
    const foundation::ValueDictionary* tiff = metadataDictionary(metadata, key::tiff);
    const foundation::ValueDictionary* exif = metadataDictionary(metadata, key::exif);

    const std::string* model = textAt(tiff, key::model);
    slots.device = model ? plain(*model) : kCleared;

    if (!exif) {
        slots.lens = kCleared;
    } else {
        // The user comment stands in for the lens only when there is no device name either. The
        // device slot was set just above in both cases, so reading through it is valid.
        if (const std::string* lens = textAt(exif, key::lensModel)) {
            slots.lens = plain(*lens);
        } else if (slots.device->text.empty() && textAt(exif, key::userComment)) {
            slots.lens = plain(*textAt(exif, key::userComment));
        } else {
            slots.lens = kCleared;
        }

        // The 35 mm equivalent is preferred. It goes through the formatter, while the real focal
        // length is written by plainNumber(), so a 50 appears as "50.0" there and 4.25 as "4.25".
        if (auto focal35 = metadataNumber(exif, key::focalLength35mm)) {
            slots.focalLength = plain(formatted(formatter, *focal35) + kNoBreakSpace + "mm");
        } else if (auto focal = metadataNumber(exif, key::focalLength)) {
            slots.focalLength = plain(plainNumber(*focal) + kNoBreakSpace + "mm");
        } else {
            slots.focalLength = kCleared;
        }

        const auto fNumber = metadataNumber(exif, key::fNumber);
        slots.aperture = fNumber ? plain("f/" + formatted(formatter, *fNumber)) : kCleared;

        // An empty list, or one that starts with anything but an integer, shows no ISO.
        slots.iso = kCleared;
        if (const foundation::Value* ratings = exif->find(key::isoSpeedRatings)) {
            const auto* list = ratings->ifArray();
            if (list && !list->empty() && (*list)[0].type() == foundation::Value::Type::Int) {
                // Only the first rating is shown. The letters are in lower case because the
                // label's font has small capitals, which replace lower-case letters.
                slots.iso = plain(std::string("iso") + kNoBreakSpace + formatter.string(*(*list)[0].intValue()));
            }
        }

        const auto exposure = metadataNumber(exif, key::exposureTime);
        slots.duration = exposure ? plain(exposureTimeText(*exposure, formatter)) : kCleared;

        const auto whiteBalance = integerAt(exif, key::whiteBalance);
        slots.whiteBalance = whiteBalance ? ExifBadgeContent{kWhiteBalanceBadge, *whiteBalance != 0 ? "MWB" : "AWB"}
                                          : ExifBadgeContent{};

        // The Flash codes that say the flash did not fire.
        const auto flash = integerAt(exif, key::flash);
        bool fired = false;
        if (flash) {
            // An integer code counts as fired unless it is in the list below, so 25 gives "On" and
            // 16 gives "Off". A missing code gives "Off" too, since the flag starts as false.
            fired = true;
            for (std::int64_t off : {0, 8, 16, 20, 24, 32, 48, 80, 88}) {
                if (*flash == off) fired = false;
            }
        }
        slots.flash = ExifBadgeContent{kFlashBadge, fired ? "On" : "Off"};
    }

    // Outside the branch above on purpose: the lookups accept a null dictionary, so the resolution
    // is cleared when there is no Exif data.
    const auto x = integerAt(exif, key::pixelXDimension), y = integerAt(exif, key::pixelYDimension);
    if (x && y) {
        std::string text = pixelSize(formatter, *x, *y);
        // Sizes whose product does not fit 64 bits (only a damaged file has them) show no count.
        std::int64_t pixels = 0;
        if (!__builtin_mul_overflow(*x, *y, &pixels)) {
            // 4032 by 3024 is 12,192,768 pixels, which is shown as 12.2 mp.
            text += std::string(" ") + kBullet + " " +
                    formatted(formatter, roundedTo(static_cast<double>(pixels) / 1'000'000.0, 1)) + kNoBreakSpace + "mp";
        }
        slots.resolution = plain(text);
    } else {
        slots.resolution = kCleared;
    }

    if (const std::string* profile = textAt(metadata, key::profileName)) {
        std::string name;
        // The first match wins, so the order counts for a name that holds two of the words.
        // Display P3 must match exactly; the others may stand anywhere, so "sRGB IEC61966-2.1"
        // gives "sRGB".
        if (*profile == "Display P3") {
            name = "P3";
        } else if (contains(*profile, "sRGB")) {
            name = "sRGB";
        } else if (contains(*profile, "Adobe")) {
            name = "Adobe RGB";
        } else if (contains(*profile, "Apple")) {
            name = "Apple RGB";
        } else if (contains(*profile, "ProPhoto")) {
            name = "ProPhoto RGB";
        } else {
            name = shortName(*profile);
        }
        slots.colorSpace = ExifBadgeContent{kColorSpaceBadge, name};
    } else {
        slots.colorSpace = ExifBadgeContent{};
    }

    // An unknown size leaves the slot unset rather than showing 0 bytes. The units go in steps of
    // 1024: 1536 gives 1.5 kb and 1,572,864 gives 1.5 mb.
    if (!fileSizeUnknown) {
        const double size = static_cast<double>(fileSize);
        if (fileSize < 1024) {
            slots.fileSize = plain(formatter.string(fileSize) + kNoBreakSpace + "bytes");
        } else if (fileSize < 1'048'576) {
            slots.fileSize = plain(formatted(formatter, roundedTo(size / 1024, 2)) + kNoBreakSpace + "kb");
        } else {
            slots.fileSize = plain(formatted(formatter, roundedTo(size / 1'048'576, 2)) + kNoBreakSpace + "mb");
        }
    }
    return slots;
}

// A video uses the photo's slots for other values: the codec goes where the focal length stands,
// the data rate to the aperture, the frame rate to the ISO, the sound to the white balance and HDR
// to the flash. Whoever moves or restyles a slot changes both kinds. Most text slots stay unset
// when their key is missing; only the resolution is cleared.
ExifSummaryTexts::Slots ExifSummaryTexts::video(const foundation::ValueDictionary* metadata, std::int64_t fileSize,
                                                bool fileSizeUnknown, const foundation::NumberFormatter& formatter) {
    using namespace exif_summary_texts;
    Slots slots;
    const auto width = integerAt(metadata, key::pixelWidth), height = integerAt(metadata, key::pixelHeight);
    if (width && height) {
        std::string text = pixelSize(formatter, *width, *height);
        std::int64_t pixels = 0;
        if (!__builtin_mul_overflow(*width, *height, &pixels)) {
            // The class goes by the pixel count, so an upright video ranks like a wide one: 1080
            // by 1920 and 1920 by 1080 both give 2,073,600 and "1080p". 3840 by 2160 is exactly
            // 8,294,400 and counts as "4K". Below 921,600 only the size is shown.
            const char* resolutionClass = pixels >= 33'177'600 ? "8K"
                                          : pixels >= 8'294'400 ? "4K"
                                          : pixels >= 3'686'400 ? "2K"
                                          : pixels >= 2'073'600 ? "1080p"
                                          : pixels >= 921'600   ? "720p"
                                                                : nullptr;
            if (resolutionClass) text += std::string(" ") + kBullet + " " + resolutionClass;
        }
        slots.resolution = plain(text);
    } else {
        slots.resolution = kCleared;
    }

    if (const std::string* make = textAt(metadata, key::deviceMake)) slots.device = plain(*make);
    if (const std::string* model = textAt(metadata, key::deviceModel)) slots.lens = plain(*model);

    if (auto rate = metadataNumber(metadata, key::frameRate)) {
        const float fps = roundedTo(static_cast<float>(*rate), 1);
        // The tail of 3 covers the letters FPS without the space. A rate of 59.94 gives "59.9
        // FPS", and 29.97 rounds to 30 and gives "30.0 FPS".
        slots.iso = ExifSummaryText{plainNumber(fps) + " FPS", 3};
    }
    if (auto duration = metadataNumber(metadata, key::duration)) slots.duration = plain(videoDurationText(*duration));

    if (const std::string* codec = textAt(metadata, key::codec)) {
        // The search is case-sensitive, and a codec that matches none of these words leaves the
        // slot unset.
        if (contains(*codec, "HEVC")) {
            slots.focalLength = plain("HEVC");
        } else if (contains(*codec, "avc") || contains(*codec, "H.264")) {
            slots.focalLength = plain("H.264");
        }
    }

    const foundation::Value* hdr = metadata ? metadata->find(key::hdr) : nullptr;
    slots.flash = hdr && hdr->type() == foundation::Value::Type::Bool ? ExifBadgeContent{kHDRBadge, "HDR"} : ExifBadgeContent{};

    if (auto rate = metadataNumber(metadata, key::dataRate)) {
        const float r = static_cast<float>(*rate);
        // Rates go in steps of 1000, unlike the file sizes below: 45,300,000 gives "45.3 Mb/s" and
        // 512,000 gives "512.0 Kb/s".
        if (r >= 1'000'000.0f) {
            slots.aperture = plain(plainNumber(roundedTo(r / 1000 / 1000, 2)) + " Mb/s");
        } else if (r >= 1000.0f) {
            slots.aperture = plain(plainNumber(roundedTo(r / 1000, 2)) + " Kb/s");
        } else {
            slots.aperture = plain(plainNumber(roundedTo(r, 2)) + " b/s");
        }
    }

    // The sound text is shown as it stands, in the badge that a photo uses for its white balance.
    if (const std::string* sound = textAt(metadata, key::sound)) slots.whiteBalance = ExifBadgeContent{kWhiteBalanceBadge, *sound};

    if (const std::string* primaries = textAt(metadata, key::colorProfile)) {
        std::string name;
        // Matches a part of the name, so "ITU_R_2020" gives "Rec. 2020" with a no-break space. A
        // name without a known word is shortened as in photo().
        if (contains(*primaries, "R_709")) {
            name = std::string("Rec.") + kNoBreakSpace + "709";
        } else if (contains(*primaries, "R_2020")) {
            name = std::string("Rec.") + kNoBreakSpace + "2020";
        } else if (contains(*primaries, "P3")) {
            name = std::string("DCI") + kNoBreakSpace + "P3";
        } else if (contains(*primaries, "sRGB")) {
            name = "sRGB";
        } else {
            name = shortName(*primaries);
        }
        slots.colorSpace = ExifBadgeContent{kColorSpaceBadge, name};
    } else {
        slots.colorSpace = ExifBadgeContent{};
    }

    if (!fileSizeUnknown) {
        const double size = static_cast<double>(fileSize);
        if (fileSize < 1024) {
            // Here the bold tail includes the no-break space: 6 units for it and BYTES, and 3 for
            // it and KB or MB. In "1.5 MB", 6 units long, the bold part starts at unit 3, right
            // after the digits.
            slots.fileSize = ExifSummaryText{formatted(formatter, roundedTo(size, 2)) + kNoBreakSpace + "BYTES", 6};
        } else if (fileSize < 1'048'576) {
            slots.fileSize = ExifSummaryText{formatted(formatter, roundedTo(size / 1024, 2)) + kNoBreakSpace + "KB", 3};
        } else {
            slots.fileSize = ExifSummaryText{formatted(formatter, roundedTo(size / 1'048'576, 2)) + kNoBreakSpace + "MB", 3};
        }
    }
    return slots;
}
