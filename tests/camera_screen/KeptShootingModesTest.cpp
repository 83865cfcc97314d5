// The shooting mode each side of the camera keeps in the settings, and the format each slot of the
// quick-settings panel keeps: each under its own key, and a stored value that names no mode read
// as none rather than wrapping round onto one.
#include "common/KeptShootingModes.h"

#include "platform/defaults/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace kept_shooting_modes_tests {

std::shared_ptr<defaults::UserDefaults> freshStore(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return defaults::UserDefaults::open(name, folder / "settings.json");
}

TEST(KeptShootingModes, EachSideKeepsItsModeUnderItsOwnKey) {
    const auto store = freshStore("kept-shooting-modes");
    KeptShootingModes modes(*store);
    for (const bool back : {true, false}) {
        EXPECT_EQ(modes.kept(back), std::nullopt);
        EXPECT_EQ(modes.mode(back), ShootingMode::singleShot) << "nothing kept: the default mode";
    }
    modes.keep(ShootingMode::timer10, true);
    modes.keep(ShootingMode::depth, false);
    EXPECT_EQ(store->intValue("SettingsShootingModeNumber"), 3);
    EXPECT_EQ(store->intValue("SettingsFrontShootingModeNumber"), 7);
    EXPECT_EQ(modes.kept(true), ShootingMode::timer10);
    EXPECT_EQ(modes.kept(false), ShootingMode::depth);
    modes.keep(ShootingMode::burst, false);
    EXPECT_EQ(modes.kept(true), ShootingMode::timer10) << "the other side's mode stays";
    std::filesystem::remove_all(store->filePath().parent_path());
}

// What another version or a hand may have stored under the back camera's key.
TEST(KeptShootingModes, AStoredValueThatNamesNoModeIsNone) {
    const auto store = freshStore("kept-shooting-modes-stored");
    const KeptShootingModes modes(*store);
    const struct {
        foundation::Value stored;
        std::optional<int> number;
        std::optional<ShootingMode> kept;
    } cases[] = {
        {foundation::Value(0), 0, ShootingMode::burst},
        {foundation::Value(8), 8, ShootingMode::dualPhoto},
        {foundation::Value(9), 9, std::nullopt},
        {foundation::Value(-1), -1, std::nullopt},
        {foundation::Value((std::int64_t{1} << 32) + 6), std::nullopt, std::nullopt},  // never wraps onto Live Photo
        {foundation::Value("6"), std::nullopt, std::nullopt},
        {foundation::Value(true), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.description());
        store->set(c.stored, "SettingsShootingModeNumber");
        EXPECT_EQ(modes.storedNumber(true), c.number);
        EXPECT_EQ(modes.kept(true), c.kept);
        EXPECT_EQ(modes.mode(true), c.kept.value_or(ShootingMode::singleShot));
    }
    std::filesystem::remove_all(store->filePath().parent_path());
}

TEST(KeptShootingModes, EachSlotKeepsItsFormatUnderItsOwnKey) {
    const auto store = freshStore("kept-shooting-mode-slots");
    KeptShootingModes modes(*store);
    for (int slot = 0; slot <= 8; ++slot) EXPECT_EQ(modes.slotFormat(slot), std::nullopt) << slot;
    modes.keepSlotFormat(FileFormat::heif, 5);
    modes.keepSlotFormat(FileFormat::rawPlus, 0);
    EXPECT_EQ(store->intValue("fileFormatShootingMode5"), 6);
    EXPECT_EQ(store->intValue("fileFormatShootingMode0"), 5);
    EXPECT_EQ(modes.slotFormat(5), 6);
    EXPECT_EQ(modes.slotFormat(4), std::nullopt);
    // A number beyond the int range is read as stored, for the reader to take as no format.
    store->set(foundation::Value(std::int64_t{1} << 40), "fileFormatShootingMode8");
    EXPECT_EQ(modes.slotFormat(8), std::int64_t{1} << 40);
    std::filesystem::remove_all(store->filePath().parent_path());
}

}  // namespace kept_shooting_modes_tests
