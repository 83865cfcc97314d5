// The haptic helpers obey the user's switch: every call either plays its feedback and prepares
// the generator, or leaves the generator untouched.
#include "common/FeedbackGenerator+Haptics.h"
#include "common/SettingsKey.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/ui/FeedbackLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace haptics_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Plays one of every helper, in a fixed order, on generators made the way callers make them.
void playEveryHelper() {
    ui::ImpactFeedbackGenerator impact(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    ui::SelectionFeedbackGenerator selection;
    ui::NotificationFeedbackGenerator notification;
    app::hapticImpact(impact);
    app::hapticSelection(selection);
    app::hapticNotification(notification, ui::NotificationFeedbackGenerator::FeedbackType::warning);
    app::hapticSuccess(notification);
    app::hapticWarning(notification);
    app::hapticError(notification);
    // The shared gate itself, with a message of the caller's, and the one-shot forms.
    app::hapticIfEnabled(selection, [&selection] { selection.selectionChanged(); });
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::rigid);
    app::hapticSelection();
    app::hapticWarning();
}

const std::vector<std::string> everyHelperPlayed = {
    "impact light", "prepare impact",
    "selection", "prepare selection",
    "notification warning", "prepare notification",
    "notification success", "prepare notification",
    "notification warning", "prepare notification",
    "notification error", "prepare notification",
    "selection", "prepare selection",
    "impact rigid", "prepare impact",
    "selection", "prepare selection",
    "notification warning", "prepare notification",
};

struct SwitchCase {
    const char* name;
    std::optional<foundation::Value> stored;  // nothing: the key is absent
    bool plays;
};

class HapticSwitchTest : public ::testing::TestWithParam<SwitchCase> {
protected:
    void SetUp() override { ui::FeedbackLog::shared().clear(); }
};

TEST_P(HapticSwitchTest, PlaysAndPreparesOnlyWhileTheSwitchIsOn) {
    const SwitchCase& c = GetParam();
    if (c.stored) defaults::UserDefaults::standard()->set(*c.stored, settings_key::hapticFeedback.key);

    playEveryHelper();

    if (c.plays) {
        EXPECT_THAT(ui::FeedbackLog::shared().descriptions(), ElementsAreArray(everyHelperPlayed));
    } else {
        // Not even a prepare reaches the generator.
        EXPECT_THAT(ui::FeedbackLog::shared().descriptions(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HapticSwitchTest,
    ::testing::Values(SwitchCase{"absent", std::nullopt, true},
                      SwitchCase{"storedFalse", foundation::Value(false), false},
                      SwitchCase{"storedTrue", foundation::Value(true), true},
                      // Only a Boolean can switch haptics off; anything else counts as unset.
                      SwitchCase{"storedZero", foundation::Value(0), true},
                      SwitchCase{"storedString", foundation::Value("false"), true}),
    [](const ::testing::TestParamInfo<SwitchCase>& p) { return std::string(p.param.name); });

TEST(HapticSwitch, IsReadAfreshOnEveryCall) {
    ui::FeedbackLog::shared().clear();
    auto settings = defaults::UserDefaults::standard();
    ui::SelectionFeedbackGenerator selection;

    app::hapticSelection(selection);
    settings->set(foundation::Value(false), settings_key::hapticFeedback.key);
    app::hapticSelection(selection);
    settings->removeObject(settings_key::hapticFeedback.key);
    app::hapticSelection(selection);

    EXPECT_THAT(ui::FeedbackLog::shared().descriptions(),
                ElementsAre("selection", "prepare selection", "selection", "prepare selection"));
}

TEST(HapticImpact, KeepsTheCallersStyle) {
    ui::FeedbackLog::shared().clear();
    ui::ImpactFeedbackGenerator heavy(ui::ImpactFeedbackGenerator::FeedbackStyle::heavy);
    app::hapticImpact(heavy);
    EXPECT_THAT(ui::FeedbackLog::shared().descriptions(), ElementsAre("impact heavy", "prepare impact"));
}

}  // namespace
}  // namespace haptics_tests
