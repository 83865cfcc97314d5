// Hardware buttons and watch messages that the host sends: who gets them, and what is recorded.
#include "platform/device/HardwareButtons.h"
#include "platform/device/PairedWatch.h"

#include <gtest/gtest.h>

namespace hardware_buttons_tests {

using device::HardwareButton;
using device::HardwareButtons;
using device::PairedWatch;

// Handlers are asked from newest to oldest until one returns true, and press returns whether one
// did. The newer handler takes capturePrimary alone, so volumeDown goes on to the old handler and
// appears twice in calls. Once the newer one is removed, captureSecondary reaches the old handler
// directly.
TEST(HardwareButtons, NewestHandlerFirstUntilOneTakesThePress) {
    HardwareButtons::reset();
    std::vector<std::string> calls;
    HardwareButtons::addHandler([&](HardwareButton b) {
        calls.push_back(std::string("old ") + HardwareButtons::name(b));
        return true;
    });
    const auto picky = HardwareButtons::addHandler([&](HardwareButton b) {
        calls.push_back(std::string("new ") + HardwareButtons::name(b));
        return b == HardwareButton::capturePrimary;
    });

    EXPECT_TRUE(HardwareButtons::press(HardwareButton::capturePrimary));
    EXPECT_TRUE(HardwareButtons::press(HardwareButton::volumeDown));
    HardwareButtons::removeHandler(picky);
    EXPECT_TRUE(HardwareButtons::press(HardwareButton::captureSecondary));
    EXPECT_EQ(calls, (std::vector<std::string>{"new capture-primary", "new volume-down", "old volume-down",
                                               "old capture-secondary"}));

    // A handler may remove itself while it runs; with none left a press is only recorded.
    std::uint64_t once = 0;
    HardwareButtons::reset();
    // The id exists only after addHandler returns, so the lambda captures once by reference and
    // reads it at press time. A copy would hold 0 and remove nothing.
    once = HardwareButtons::addHandler([&](HardwareButton) {
        HardwareButtons::removeHandler(once);
        return true;
    });
    EXPECT_TRUE(HardwareButtons::press(HardwareButton::volumeUp));
    EXPECT_FALSE(HardwareButtons::press(HardwareButton::volumeUp));
    // Both presses are in the list, the taken one and the refused one. The reset above also
    // emptied the record, or the three earlier presses would show here.
    EXPECT_EQ(HardwareButtons::presses(), (std::vector<HardwareButton>{HardwareButton::volumeUp, HardwareButton::volumeUp}));

    for (const char* name : {"volume-up", "volume-down", "capture-primary", "capture-secondary"}) {
        const auto button = HardwareButtons::fromName(name);
        ASSERT_TRUE(button.has_value()) << name;
        EXPECT_STREQ(HardwareButtons::name(*button), name);
    }
    EXPECT_FALSE(HardwareButtons::fromName("power").has_value());
    // The handlers capture locals of this test by reference, so none may stay registered after it
    // returns.
    HardwareButtons::reset();
}

TEST(PairedWatch, EveryReceiverGetsEachMessageAndAllAreRecorded) {
    PairedWatch::reset();
    const foundation::ValueDictionary message{{"request", "capture"}};
    // The return value counts the receivers reached. A message that reaches none is still
    // recorded, which is why three sends give three entries below.
    EXPECT_EQ(PairedWatch::send(message), 0u);

    std::vector<std::string> got;
    PairedWatch::addReceiver([&](const foundation::ValueDictionary& m) { got.push_back("a " + *m.find("request")->ifString()); });
    const auto b = PairedWatch::addReceiver(
        [&](const foundation::ValueDictionary& m) { got.push_back("b " + *m.find("request")->ifString()); });
    EXPECT_EQ(PairedWatch::send(message), 2u);
    PairedWatch::removeReceiver(b);
    EXPECT_EQ(PairedWatch::send(message), 1u);
    EXPECT_EQ(got, (std::vector<std::string>{"a capture", "b capture", "a capture"}));
    EXPECT_EQ(PairedWatch::sentMessages().size(), 3u);
    PairedWatch::reset();
}

}  // namespace hardware_buttons_tests
