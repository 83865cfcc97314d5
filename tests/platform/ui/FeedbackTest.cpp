// Haptics and system sounds land in the feedback log.
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/SystemSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace feedback_tests {
namespace {

using Strings = std::vector<std::string>;

// The feedback log is one shared object, so each test empties it first. The tests compare the
// whole list of descriptions, and an entry left by an earlier test would break the equality.
class FeedbackTest : public ::testing::Test {
protected:
    void SetUp() override { ui::FeedbackLog::shared().clear(); }
    static Strings logged() { return ui::FeedbackLog::shared().descriptions(); }

    // The running test's name is part of the folder name, so two tests do not write into each
    // other's files. A folder that already exists is accepted. The caller removes it when done.
    std::filesystem::path soundFolder() {
        auto dir = std::filesystem::temp_directory_path() /
                   ("orvela-sounds-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        return dir;
    }
};

TEST_F(FeedbackTest, ImpactStylesByRawValue) {
    // The position in this list is the raw value, 0 for light up to 4 for rigid, so the single
    // comparison after the loop checks both the mapping and the order.
    const Strings names = {"impact light", "impact medium", "impact heavy", "impact soft", "impact rigid"};
    for (int raw = 0; raw < 5; ++raw) {
        auto style = ui::ImpactFeedbackGenerator::styleFromRaw(raw);
        // A fatal check, because the next line dereferences the result.
        ASSERT_TRUE(style);
        ui::ImpactFeedbackGenerator(*style).impactOccurred();
    }
    EXPECT_EQ(logged(), names);
    // One step past either end of the range 0 to 4 gives an empty result, not a neighbouring
    // style.
    EXPECT_FALSE(ui::ImpactFeedbackGenerator::styleFromRaw(5));
    EXPECT_FALSE(ui::ImpactFeedbackGenerator::styleFromRaw(-1));
    EXPECT_EQ(ui::ImpactFeedbackGenerator().style(), ui::ImpactFeedbackGenerator::FeedbackStyle::medium);
}

TEST_F(FeedbackTest, ImpactIntensityIsClamped) {
    ui::ImpactFeedbackGenerator soft(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
    // The four calls cover the range: 0.5 is written as 0.50, 3 is cut to full strength, -1 is
    // raised to 0.00, and NaN, which no comparison can clamp, counts as full strength. Full
    // strength is logged without a number, like a call with no intensity.
    soft.impactOccurred(0.5);
    soft.impactOccurred(3);
    soft.impactOccurred(-1);
    soft.impactOccurred(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(logged(), (Strings{"impact soft 0.50", "impact soft", "impact soft 0.00", "impact soft"}));
    const auto events = ui::FeedbackLog::shared().events();
    // Fatal, since the lines below index into the list.
    ASSERT_EQ(events.size(), 4u);
    // The event's value is the raw style, and soft is 3.
    EXPECT_EQ(events[0].value, 3);
    EXPECT_DOUBLE_EQ(events[2].intensity, 0.0);
}

TEST_F(FeedbackTest, NotificationsSelectionAndPrepare) {
    ui::NotificationFeedbackGenerator notification;
    notification.prepare();
    for (int raw = 0; raw < 3; ++raw) notification.notificationOccurred(*ui::NotificationFeedbackGenerator::typeFromRaw(raw));
    ui::SelectionFeedbackGenerator selection;
    selection.prepare();
    selection.selectionChanged();
    // Preparing a generator leaves its own entry, so the order of prepare and occurrence can be
    // read from the log.
    EXPECT_EQ(logged(), (Strings{"prepare notification", "notification success", "notification warning",
                                 "notification error", "prepare selection", "selection"}));
    EXPECT_FALSE(ui::NotificationFeedbackGenerator::typeFromRaw(3));
}

TEST_F(FeedbackTest, SystemSoundsByIDAndFromFiles) {
    EXPECT_TRUE(ui::SystemSound::play(1108));
    const auto dir = soundFolder();
    // The temporary stream closes at the end of this statement, so the file is on disk before it
    // is played. Its content is plain text: existence is enough here, not valid audio.
    std::ofstream(dir / "FocusTap.aif") << "sound";
    EXPECT_TRUE(ui::SystemSound::playNamed("FocusTap", "aif", dir));
    EXPECT_TRUE(ui::SystemSound::playNamed("FocusTap", "aif", dir));
    EXPECT_FALSE(ui::SystemSound::playNamed("Missing", "aif", dir));
    EXPECT_FALSE(ui::SystemSound::playNamed("", "aif", dir));
    // The missing and the empty name returned false and also left no entry.
    EXPECT_EQ(logged(), (Strings{"sound 1108", "sound FocusTap.aif", "sound FocusTap.aif"}));

    // A sound made from a file plays until disposed of; an unknown made ID plays nothing.
    auto id = ui::SystemSound::createWithFile(dir / "FocusTap.aif");
    ASSERT_TRUE(id);
    EXPECT_GE(*id, ui::SystemSound::kFirstCreatedID);
    EXPECT_TRUE(ui::SystemSound::play(*id));
    ui::SystemSound::dispose(*id);
    EXPECT_FALSE(ui::SystemSound::play(*id));
    EXPECT_FALSE(ui::SystemSound::createWithFile(dir / "Missing.aif"));
    EXPECT_FALSE(ui::SystemSound::createWithFile(dir)) << "a folder is not a sound";

    // A file that has gone since its sound was made plays nothing.
    std::filesystem::remove(dir / "FocusTap.aif");
    // This name played twice before, so a remembered sound must not hide that the file is gone.
    EXPECT_FALSE(ui::SystemSound::playNamed("FocusTap", "aif", dir));
    // Three plays by ID and name plus one of the created sound make 4; each refused call added
    // nothing.
    EXPECT_EQ(ui::FeedbackLog::shared().count(), 4u);
    std::filesystem::remove_all(dir);
}

TEST_F(FeedbackTest, LogTakesEventsFromAnyThread) {
    std::vector<std::thread> threads;
    // Four threads of 250 changes make 1000 entries; an append lost between threads would show as
    // a smaller count.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            ui::SelectionFeedbackGenerator generator;
            for (int i = 0; i < 250; ++i) generator.selectionChanged();
        });
    }
    // Joining comes before the count, which would otherwise be read while threads still append. A
    // thread destroyed unjoined would also end the program.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(ui::FeedbackLog::shared().count(), 1000u);
}

}  // namespace
}  // namespace feedback_tests
