// The stored file-format and shooting-mode numbers as typed values: every number reads as a format
// (JPG for those that name none), and only the sensor's own RAW formats count as Bayer RAW; the
// format each camera keeps in the settings.
#include "common/CameraFileFormats.h"
#include "common/ControlCenterButtonType.h"
#include "common/FileFormat.h"
#include "common/ShootingMode.h"

#include "platform/defaults/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

// Conversion from a number always yields a format, so callers need no error path. The Bayer test
// is applied to the converted value: 10 becomes JPG first and is therefore not RAW.
TEST(FileFormat, EveryStoredNumberReadsAsAFormat) {
    const struct {
        long long number;
        FileFormat format;
        bool bayerRaw;
    } cases[] = {
        {0, FileFormat::jpg, false},     {1, FileFormat::jpgHigh, false},   {2, FileFormat::tiff, false},
        {3, FileFormat::png, false},     {4, FileFormat::raw, true},        {5, FileFormat::rawPlus, true},
        {6, FileFormat::heif, false},    {7, FileFormat::heifHigh, false},  {8, FileFormat::proRaw, false},
        {9, FileFormat::proRawPlus, false},
        // Numbers that name no format.
        {-1, FileFormat::jpg, false},    {10, FileFormat::jpg, false},      {1LL << 40, FileFormat::jpg, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(file_format::fromNumber(c.number), c.format);
        EXPECT_EQ(file_format::isBayerRaw(file_format::fromNumber(c.number)), c.bayerRaw);
    }
    // The round trip holds for 0 to 9 alone. A number outside that range comes back as 0, the
    // number of JPG, so converting and storing it again would lose the original.
    for (int number = 0; number <= 9; ++number) EXPECT_EQ(file_format::rawValue(file_format::fromNumber(number)), number);
}

// Unlike a file format, a number that names no mode gives an empty value instead of a default, and
// the choice of a fallback is left to the caller. The dereference in the loop relies on 0 to 8
// having a mode.
TEST(ShootingMode, NumbersZeroToEightAreTheModes) {
    EXPECT_EQ(shooting_mode::fromNumber(0), ShootingMode::burst);
    EXPECT_EQ(shooting_mode::fromNumber(1), ShootingMode::singleShot);
    EXPECT_EQ(shooting_mode::fromNumber(8), ShootingMode::dualPhoto);
    for (int number = 0; number <= 8; ++number) EXPECT_EQ(shooting_mode::rawValue(*shooting_mode::fromNumber(number)), number);
    EXPECT_FALSE(shooting_mode::fromNumber(-1).has_value());
    EXPECT_FALSE(shooting_mode::fromNumber(9).has_value());
    EXPECT_TRUE(shooting_mode::isTimer(ShootingMode::timer5) && shooting_mode::isTimer(ShootingMode::timer30));
    EXPECT_FALSE(shooting_mode::isTimer(ShootingMode::singleShot) || shooting_mode::isTimer(ShootingMode::bracket));
}

TEST(CameraFileFormats, EachCameraKeepsItsFormatUnderItsOwnKeyAndReadsWhatIsStoredThere) {
    // The process id keeps test runs going on at the same time apart. Clearing the folder first
    // matters because leftover settings would make a format appear kept before the test has stored
    // one.
    const auto folder = std::filesystem::temp_directory_path() / ("camera-file-formats-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const auto store = defaults::UserDefaults::open("camera-file-formats", folder / "settings.json");
    CameraFileFormats formats(*store);
    const struct {
        FormatCamera camera;
        const char* key;
        FileFormat format;
    } cameras[] = {
        {FormatCamera::back, "FileFormatNumberBackCamera", FileFormat::rawPlus},
        {FormatCamera::front, "FileFormatNumberFrontCamera", FileFormat::heifHigh},
        {FormatCamera::ultraWide, "FileFormatNumberUltraWideCamera", FileFormat::png},
    };
    for (const auto& c : cameras) {
        SCOPED_TRACE(c.key);
        // By the second and third pass other cameras have already stored a format, so an empty
        // answer here also shows that the keys are not shared.
        EXPECT_FALSE(formats.kept(c.camera).has_value());
        formats.keep(c.format, c.camera);
        // Reads the store directly under the literal key, pinning both the key and the number:
        // RAW+ for the back camera must be stored as 5. Changing either would orphan settings
        // already saved.
        EXPECT_EQ(store->intValue(c.key), file_format::rawValue(c.format)) << "the stored number";
        EXPECT_EQ(formats.kept(c.camera), c.format);
    }
    // What another version or a hand may have stored: a number naming no format is JPG; a value
    // that is no integer, or lies beyond the stored range, is no kept format (it never wraps
    // round onto one).
    const struct {
        foundation::Value stored;
        std::optional<FileFormat> kept;
    } stored[] = {
        {foundation::Value(42), FileFormat::jpg},
        {foundation::Value(-1), FileFormat::jpg},
        {foundation::Value("6"), std::nullopt},
        {foundation::Value(std::int64_t{4294967302}), std::nullopt},
    };
    // 4294967302 is 2^32 + 6, so cutting it to 32 bits would leave 6 and read as HEIF. The text
    // "6" is not converted either, while the integers 42 and -1 do count as kept and fall back to
    // JPG.
    for (const auto& c : stored) {
        SCOPED_TRACE(c.stored.description());
        // Written past keep(), which accepts nothing but a valid format and so could not produce
        // these values.
        store->set(c.stored, "FileFormatNumberFrontCamera");
        EXPECT_EQ(formats.kept(FormatCamera::front), c.kept);
        EXPECT_EQ(formats.kept(FormatCamera::back), FileFormat::rawPlus) << "the other cameras' formats stay";
    }
    std::filesystem::remove_all(folder);
}

// The icon differs from the badge for plain JPG and plain HEIF. Beside HEVC, HEIF takes the
// unmarked icon and JPG the marked one; without HEVC, JPG takes the unmarked icon too. JPG is the
// one format whose icon depends on the flag.
TEST(FileFormat, EachFormatHasItsBadgeAndTheQuickSettingsIconTellsJPGFromHEIF) {
    using T = ControlCenterButtonType;
    const struct {
        FileFormat format;
        T badge;
        T iconBesideHEVC;
        T iconWithoutHEVC;
    } cases[] = {
        {FileFormat::jpg, T::quickSettings, T::quickSettingsJPEG, T::quickSettings},
        {FileFormat::jpgHigh, T::quickSettingsJPEGHI, T::quickSettingsJPEGHI, T::quickSettingsJPEGHI},
        {FileFormat::tiff, T::quickSettingsTIFF, T::quickSettingsTIFF, T::quickSettingsTIFF},
        {FileFormat::png, T::quickSettingsPNG, T::quickSettingsPNG, T::quickSettingsPNG},
        {FileFormat::raw, T::quickSettingsRAW, T::quickSettingsRAW, T::quickSettingsRAW},
        {FileFormat::rawPlus, T::quickSettingsRAWPLUS, T::quickSettingsRAWPLUS, T::quickSettingsRAWPLUS},
        {FileFormat::heif, T::quickSettingsHEIF, T::quickSettings, T::quickSettings},
        {FileFormat::heifHigh, T::quickSettingsHEIFHI, T::quickSettingsHEIFHI, T::quickSettingsHEIFHI},
        {FileFormat::proRaw, T::quickSettingsProRAW, T::quickSettingsProRAW, T::quickSettingsProRAW},
        {FileFormat::proRawPlus, T::quickSettingsProRAWplus, T::quickSettingsProRAWplus, T::quickSettingsProRAWplus},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(file_format::rawValue(c.format));
        EXPECT_EQ(control_center_button_type::formatBadge(c.format), c.badge);
        // The badge's number is the format's stored number plus 800, so HEIF, stored as 6, gives
        // 806. Renumbering the formats would shift the badges with them.
        EXPECT_EQ(control_center_button_type::formatBadgeNumber(c.format), 800 + file_format::rawValue(c.format));
        EXPECT_EQ(control_center_button_type::quickSettingsIcon(c.format, true), c.iconBesideHEVC);
        EXPECT_EQ(control_center_button_type::quickSettingsIcon(c.format, false), c.iconWithoutHEVC);
    }
}
