// The colour profile's name, as each format the camera writes gives it: the description of an
// embedded ICC profile (JPEG, TIFF), the sRGB chunk of a PNG and the nclx box of a HEIF; none for
// a DNG. A profile cut into several JPEG segments is joined; a missing piece, a damaged profile
// or a lying length gives no name, never a crash.
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/MetadataReader.h"
#include "platform/imaging/ProfileNameReader.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/SRGBProfile.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <lcms2.h>
#include <sys/resource.h>

#include <string_view>

namespace profile_name_reader_tests {

using namespace imaging;
using namespace imaging_test;
using foundation::Bytes;

namespace {

Bytes encode(const char* type) {
    auto destination = ImageDestination::createWithData(type).valueOr(nullptr);
    const bool dng = std::string_view(type) == type::dng;
    EXPECT_TRUE(destination->addImage(dng ? bayerPicture(64, 48, BayerLayout{}) : blockPicture(64, 48), foundation::ValueDictionary{}));
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

std::optional<std::string> profileName(const Bytes& data) {
    const auto read = MetadataReader::read(data);
    EXPECT_TRUE(read.properties) << read.error;
    if (!read.properties) return std::nullopt;
    const auto* name = read.properties->find(property::profileName);
    return name && name->ifString() ? std::optional<std::string>(*name->ifString()) : std::nullopt;
}

// A JPEG whose ICC profile is carried in APP2 segments of at most `pieceSize` bytes each, placed
// right after the start-of-image marker; `drop` leaves one piece out (1-based, 0 none).
Bytes jpegWithProfile(const Bytes& profile, std::size_t pieceSize, int drop = 0) {
    Bytes plain;
    {
        // A JPEG with no profile of its own: the writer's, with its APP2 segments taken out.
        const Bytes written = encode(type::jpeg);
        plain.insert(plain.end(), written.begin(), written.begin() + 2);
        std::size_t pos = 2;
        while (pos + 4 <= written.size() && written[pos] == 0xFF && written[pos + 1] != 0xDA) {
            const std::size_t length = (std::size_t{written[pos + 2]} << 8) | written[pos + 3];
            if (written[pos + 1] != 0xE2) plain.insert(plain.end(), written.begin() + pos, written.begin() + pos + 2 + length);
            pos += 2 + length;
        }
        plain.insert(plain.end(), written.begin() + pos, written.end());
    }
    const std::size_t count = (profile.size() + pieceSize - 1) / pieceSize;
    Bytes out(plain.begin(), plain.begin() + 2);
    for (std::size_t i = 0; i < count; ++i) {
        if (static_cast<int>(i + 1) == drop) continue;
        const std::size_t size = std::min(pieceSize, profile.size() - i * pieceSize);
        const std::size_t length = 2 + 12 + 2 + size;
        const std::string_view tag("ICC_PROFILE\0", 12);
        out.insert(out.end(), {0xFF, 0xE2, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF)});
        out.insert(out.end(), tag.begin(), tag.end());
        out.push_back(static_cast<std::uint8_t>(i + 1));
        out.push_back(static_cast<std::uint8_t>(count));
        out.insert(out.end(), profile.begin() + i * pieceSize, profile.begin() + i * pieceSize + size);
    }
    out.insert(out.end(), plain.begin() + 2, plain.end());
    return out;
}

// An RGB profile with the Display P3 primaries and the given description.
Bytes displayP3Profile(const char* description) {
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

}  // namespace

TEST(ProfileNameReader, EachFormatTheCameraWritesNamesItsProfile) {
    const struct {
        const char* type;
        std::optional<std::string> name;
    } cases[] = {
        {type::jpeg, "sRGB built-in"},         // the ICC profile the writer embeds
        {type::tiff, "sRGB built-in"},
        {type::png, "sRGB IEC61966-2.1"},      // the sRGB chunk
        {type::heic, "sRGB IEC61966-2.1"},     // the nclx box: BT.709 primaries, sRGB transfer
        {type::dng, "sRGB IEC61966-2.1"},      // raw data has no output profile: it is rendered into sRGB
    };
    for (const auto& c : cases) {
        EXPECT_EQ(profileName(encode(c.type)), c.name) << c.type;
    }
}

TEST(ProfileNameReader, JoinsProfilePiecesAndRefusesDamage) {
    const Bytes p3 = displayP3Profile("Display P3");
    ASSERT_GT(p3.size(), 300u);
    Bytes lying = p3;
    lying[3] = 0xFF;  // the header claims more bytes than the profile has
    Bytes garbage(600, 0x5A);
    const struct {
        const char* what;
        Bytes file;
        std::optional<std::string> name;
    } cases[] = {
        {"one piece", jpegWithProfile(p3, 60000), "Display P3"},
        {"three pieces", jpegWithProfile(p3, p3.size() / 3 + 1), "Display P3"},
        {"a piece missing", jpegWithProfile(p3, p3.size() / 3 + 1, 2), std::nullopt},
        {"a profile that claims more than it holds", jpegWithProfile(lying, 60000), std::nullopt},
        {"no profile at all", jpegWithProfile(garbage, 60000), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileNameReader::read(c.file, type::jpeg), c.name) << c.what;
        EXPECT_TRUE(MetadataReader::read(c.file).properties) << c.what << ": the rest is still read";
    }
    EXPECT_EQ(ProfileNameReader::iccDescription(nullptr, 0), std::nullopt);
    EXPECT_EQ(ProfileNameReader::iccDescription(p3.data(), p3.size()), "Display P3");
    EXPECT_EQ(ProfileNameReader::iccDescription(p3.data(), 100), std::nullopt) << "shorter than a header";
}

// The description's text tag counts its records; a count far beyond what the tag holds is
// damage, found before the colour library builds a table of that many records.
TEST(ProfileNameReader, ADescriptionCountingMoreRecordsThanItHoldsIsDamage) {
    const Bytes p3 = displayP3Profile("Display P3");
    const auto be32 = [&](std::size_t at) {
        return std::uint32_t{p3.at(at)} << 24 | std::uint32_t{p3.at(at + 1)} << 16 | std::uint32_t{p3.at(at + 2)} << 8 |
               p3.at(at + 3);
    };
    // The description tag, found in the tag table after the 128-byte header.
    std::size_t description = 0;
    for (std::size_t i = 0; i < be32(128); ++i)
        if (std::string_view(reinterpret_cast<const char*>(p3.data()) + 132 + 12 * i, 4) == "desc") description = be32(132 + 12 * i + 4);
    ASSERT_GT(description, 0u);
    ASSERT_EQ(std::string_view(reinterpret_cast<const char*>(p3.data()) + description, 4), "mluc");
    // Nearly nine million records in a tag of a few dozen bytes.
    Bytes lying = p3;
    const std::uint32_t count = 0x00877301;
    for (std::size_t b = 0; b < 4; ++b) lying[description + 8 + b] = static_cast<std::uint8_t>(count >> (8 * (3 - b)));
    // The table would be zero-filled: the pages it touches show as the process's page faults.
    const auto pageFaults = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt;
    };
    const auto before = pageFaults();
    EXPECT_EQ(ProfileNameReader::iccDescription(lying.data(), lying.size()), std::nullopt);
    EXPECT_LT(pageFaults() - before, 4096) << "pages of 4 KB touched reading a damaged profile";
    EXPECT_EQ(ProfileNameReader::read(jpegWithProfile(lying, 60000), type::jpeg), std::nullopt);
    EXPECT_TRUE(MetadataReader::read(jpegWithProfile(lying, 60000)).properties) << "the rest is still read";
}

TEST(ProfileNameReader, NamesTheColourSpacesOfNclxBoxes) {
    const struct {
        int primaries, transfer;
        std::optional<std::string> name;
    } cases[] = {
        {1, 13, "sRGB IEC61966-2.1"}, {12, 13, "Display P3"}, {1, 1, "ITU-R BT.709"},
        {9, 16, "ITU-R BT.2100 PQ"},  {9, 18, "ITU-R BT.2100 HLG"}, {9, 14, "ITU-R BT.2020"},
        {2, 2, std::nullopt},         {12, 16, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileNameReader::nclxName(c.primaries, c.transfer), c.name) << c.primaries << "/" << c.transfer;
    }
}

}  // namespace profile_name_reader_tests
