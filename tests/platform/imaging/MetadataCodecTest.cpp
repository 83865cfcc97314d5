#include "platform/imaging/MetadataCodec.h"

#include "platform/foundation/Value.h"
#include "platform/imaging/PropertyKeys.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace metadata_codec_tests {
namespace {

using foundation::Value;
using foundation::ValueDictionary;

// A little-endian Exif block whose only field is the GPS time stamp, as three unsigned fractions
// (hours, minutes, seconds), the way a damaged or hand-made file may hold any of them.
std::vector<std::uint8_t> exifWithGPSTime(const std::array<std::pair<std::uint32_t, std::uint32_t>, 3>& hms) {
    std::vector<std::uint8_t> out;
    const auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto u32 = [&](std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    const auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    };
    constexpr std::uint16_t kLong = 4, kRational = 5;
    constexpr std::uint32_t kGPSDirectory = 26, kTimeValues = 44;
    out.insert(out.end(), {'I', 'I', 42, 0});
    u32(8);
    u16(1);  // the main directory: a pointer to the GPS directory
    entry(0x8825, kLong, 1, kGPSDirectory);
    u32(0);
    u16(1);  // the GPS directory: the time stamp
    entry(0x0007, kRational, 3, kTimeValues);
    u32(0);
    for (const auto& [numerator, denominator] : hms) {
        u32(numerator);
        u32(denominator);
    }
    return out;
}

std::optional<std::string> decodedGPSTime(const std::array<std::pair<std::uint32_t, std::uint32_t>, 3>& hms) {
    const auto exif = exifWithGPSTime(hms);
    ValueDictionary properties;
    imaging::MetadataCodec::decode(exif.data(), exif.size(), {}, properties);
    const Value all(properties);
    return all[imaging::property::gps::dictionary][imaging::property::gps::timeStamp].stringValue();
}

TEST(MetadataCodecTest, GPSTimeStampsAreReadWhereAClockCouldShowThem) {
    struct Case {
        const char* what;
        std::array<std::pair<std::uint32_t, std::uint32_t>, 3> hms;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        {"whole seconds", {{{22, 1}, {30, 1}, {5, 1}}}, "22:30:05"},
        {"hundredths", {{{7, 1}, {4, 1}, {1234, 100}}}, "07:04:12.34"},
        {"no denominator", {{{7, 1}, {4, 0}, {0, 1}}}, std::nullopt},
        // Beyond int's range: read as no time, never converted with undefined results.
        {"hours of 2^32 - 1", {{{4294967295u, 1}, {0, 1}, {0, 1}}}, std::nullopt},
        {"seconds of 2^32 - 1", {{{1, 1}, {2, 1}, {4294967295u, 1}}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodedGPSTime(c.hms), c.text);
    }
}

}  // namespace
}  // namespace metadata_codec_tests
