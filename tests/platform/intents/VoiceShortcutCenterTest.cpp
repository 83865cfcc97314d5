// The device's voice shortcuts: stored, changed and removed across launches, read on a global
// queue, and never dropped when their file cannot be read.
#include "platform/intents/VoiceShortcutCenter.h"

#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace voice_shortcut_center_tests {
namespace {

using intents::Shortcut;
using intents::VoiceShortcut;
using intents::VoiceShortcutCenter;

class VoiceShortcutCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files. The
        // folder is cleared first in case an earlier process with the same id left one behind.
        folder_ = std::filesystem::temp_directory_path() / ("voice-shortcuts-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        device::DeviceStorage::setDataFolder(folder_);
        VoiceShortcutCenter::shared().reset();
    }
    void TearDown() override {
        // As in SetUp, reset() runs while the data folder is still the test's own, so whatever it
        // touches in storage lies there and not in the default folder.
        VoiceShortcutCenter::shared().reset();
        device::DeviceStorage::setDataFolder({});
        std::filesystem::remove_all(folder_);
    }

    static Shortcut capture() {
        ui::UserActivity activity("com.example.capturePhoto", "Capture Photo");
        activity.persistentIdentifier = activity.activityType;
        // The phrase and the prediction flag are set so that the test can see them survive the
        // trip through the file.
        activity.suggestedInvocationPhrase = "Capture Photo";
        activity.isEligibleForPrediction = true;
        return Shortcut(activity);
    }

    // What a fetch of all answers, waited for.
    static std::pair<std::optional<std::vector<VoiceShortcut>>, std::string> fetchAll() {
        std::pair<std::optional<std::vector<VoiceShortcut>>, std::string> answer;
        VoiceShortcutCenter::shared().getAllVoiceShortcuts(
            [&](std::optional<std::vector<VoiceShortcut>> list, std::string error) { answer = {std::move(list), std::move(error)}; });
        // The callback runs on this queue and writes to the local `answer` by reference, so the
        // function must not return before the queue has finished.
        dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->wait();
        return answer;
    }

    std::filesystem::path folder_;
};

TEST_F(VoiceShortcutCenterTest, AddedShortcutsAreStoredWithTheirActivityAndCanBeChangedAndRemoved) {
    auto& center = VoiceShortcutCenter::shared();
    const auto added = center.add(capture(), "Say cheese");
    ASSERT_TRUE(added) << added.error();
    // The file is read again on every fetch: what a relaunch would find.
    auto [list, fetchError] = fetchAll();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front(), *added);
    EXPECT_EQ(list->front().shortcut.userActivity->suggestedInvocationPhrase, "Capture Photo");
    EXPECT_TRUE(list->front().shortcut.userActivity->isEligibleForPrediction);

    std::optional<VoiceShortcut> found;
    center.getVoiceShortcut(added->identifier, [&](std::optional<VoiceShortcut> one, std::string) { found = std::move(one); });
    dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->wait();
    // Turns the result of add() into an optional, so that one comparison covers both that
    // something was found and that it is the same shortcut.
    EXPECT_EQ(found, added.optional());

    // The identifier outlives a change of phrase: the same one is used to remove the shortcut
    // below.
    ASSERT_TRUE(center.update(added->identifier, "Take it"));
    EXPECT_EQ(center.allNow().front().invocationPhrase, "Take it");
    EXPECT_TRUE(center.remove(added->identifier));
    EXPECT_TRUE(center.allNow().empty());
    // Gone: changing or removing it again is an error; fetching it finds nothing, without error.
    EXPECT_FALSE(center.update(added->identifier, "Again"));
    const auto removed = center.remove(added->identifier);
    ASSERT_FALSE(removed);
    EXPECT_NE(removed.error().find("no voice shortcut"), std::string::npos);
    // Both variables start with values the callback must replace. If it never ran, the old
    // shortcut and "stale" would still be there and the checks below would fail.
    found = *added;
    std::string oneError = "stale";
    center.getVoiceShortcut(added->identifier, [&](std::optional<VoiceShortcut> one, std::string e) {
        found = std::move(one);
        oneError = std::move(e);
    });
    dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->wait();
    EXPECT_FALSE(found);
    EXPECT_TRUE(oneError.empty());
}

TEST_F(VoiceShortcutCenterTest, BadPhrasesUnreadableStoresAndInjectedFailuresAreErrors) {
    auto& center = VoiceShortcutCenter::shared();
    // A phrase of spaces and tabs counts as no phrase.
    const auto blank = center.add(capture(), " \t");
    ASSERT_FALSE(blank);
    EXPECT_EQ(blank.error(), "a voice shortcut needs a phrase");

    // Puts a good shortcut in the store first, so the broken text below replaces real contents.
    ASSERT_TRUE(center.add(capture(), "Keep me"));
    // A file that cannot be read fails the fetch and refuses changes: it is not overwritten.
    const auto file = folder_ / "voice-shortcuts.json";
    { std::ofstream(file) << "{\"shortcuts\": [trunc"; }
    // The stream above was closed by the end of its block, so the cut-off text is on disk before
    // the fetch reads it.
    const auto [list, fetchError] = fetchAll();
    EXPECT_FALSE(list);
    EXPECT_NE(fetchError.find("cannot be read"), std::string::npos) << fetchError;
    EXPECT_FALSE(center.add(capture(), "Another"));
    // The refused add must leave the broken file exactly as it was, so that its contents could
    // still be recovered.
    EXPECT_EQ(foundation::FileSystem::readText(file).valueOr(""), "{\"shortcuts\": [trunc");

    // Removes the broken file first, so the error that follows can come from the injected failure
    // and not from the store.
    std::filesystem::remove(file);
    center.setFetchFailure("the service is not available");
    EXPECT_EQ(fetchAll().second, "the service is not available");
    center.setFetchFailure("");
    // Checks that a list came back, whatever it holds: a missing file is not an error.
    EXPECT_TRUE(fetchAll().first);
}

}  // namespace
}  // namespace voice_shortcut_center_tests
