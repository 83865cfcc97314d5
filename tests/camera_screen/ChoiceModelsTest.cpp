// The shooting mode's and the file format's owners: what a value becomes when it is stored, who is
// told of a write and until when, and that a choice goes to the chooser rather than being written.
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace choice_models_tests {
namespace {

TEST(ChoiceModelsTest, AStoredValueThatNamesNothingBecomesTheDefault) {
    struct Case {
        int number;
        ShootingMode mode;
        FileFormat format;
    };
    const Case cases[] = {
        {0, ShootingMode::burst, FileFormat::jpg},
        {8, ShootingMode::dualPhoto, FileFormat::proRaw},
        {9, ShootingMode::singleShot, FileFormat::proRawPlus},
        {10, ShootingMode::singleShot, FileFormat::jpg},
        {-1, ShootingMode::singleShot, FileFormat::jpg},
        {42, ShootingMode::singleShot, FileFormat::jpg},
    };
    ShootingModeModel modes;
    FileFormatModel formats;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        modes.set(ShootingMode::bracket);
        modes.set(static_cast<ShootingMode>(c.number));
        EXPECT_EQ(modes.shootingModeNumber(), c.mode);
        formats.set(FileFormat::tiff);
        formats.set(static_cast<FileFormat>(c.number));
        EXPECT_EQ(formats.fileFormatNumber(), c.format);
    }
}

TEST(ChoiceModelsTest, EveryWriteTellsTheObserversInOrderWhileTheyHoldTheirTokens) {
    ShootingModeModel modes;
    std::vector<std::string> told;
    auto first = modes.observe([&](ShootingMode mode, bool animated) {
        told.push_back("first " + std::to_string(shooting_mode::rawValue(mode)) + (animated ? " animated" : ""));
    });
    auto second = modes.observe([&](ShootingMode mode, bool) {
        // An observer reads the value already written.
        EXPECT_EQ(modes.shootingModeNumber(), mode);
        told.push_back("second " + std::to_string(shooting_mode::rawValue(mode)));
    });
    modes.set(ShootingMode::livePhoto, true);
    // The same value again is told again: a view shows it anew.
    modes.set(ShootingMode::livePhoto);
    first.reset();
    modes.set(static_cast<ShootingMode>(99));
    EXPECT_EQ(told, (std::vector<std::string>{"first 6 animated", "second 6", "first 6", "second 6", "second 1"}));
}

TEST(ChoiceModelsTest, AChoiceGoesToTheChooserWhichWritesIt) {
    FileFormatModel formats;
    std::vector<FileFormat> chosen;
    int writes = 0;
    const auto token = formats.observe([&](FileFormat, bool) { ++writes; });

    // Without a chooser a choice is written at once.
    formats.choose(FileFormat::png);
    EXPECT_EQ(formats.fileFormatNumber(), FileFormat::png);
    EXPECT_EQ(writes, 1);

    formats.setChooser([&](FileFormat format) { chosen.push_back(format); });
    formats.choose(FileFormat::heif);
    formats.choose(static_cast<FileFormat>(12));
    // The chooser is handed what the model would store, and nothing is written until it does.
    EXPECT_EQ(chosen, (std::vector<FileFormat>{FileFormat::heif, FileFormat::jpg}));
    EXPECT_EQ(formats.fileFormatNumber(), FileFormat::png);
    EXPECT_EQ(writes, 1);
}

}  // namespace
}  // namespace choice_models_tests
