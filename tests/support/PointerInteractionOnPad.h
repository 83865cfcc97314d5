// The check every button that is its own pointer delegate shares: a tablet's button carries one
// pointer interaction on itself, a phone's none.
#pragma once

#include "platform/device/DeviceProfile.h"
#include "platform/ui/PointerInteraction.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test_support {

// On each device, `makeAndSetUp` makes a button as its owner does (made, given its kind and set
// up). On a tablet the button must carry one pointer interaction on itself with the button as its
// delegate, and keep that one when set up again; on a phone it must carry none.
template <class MakeAndSetUp>
void expectOnlyATabletsButtonTakesThePointer(const MakeAndSetUp& makeAndSetUp) {
    for (const char* device : {"tablet", "phone-notched", "phone-classic"}) {
        SCOPED_TRACE(device);
        ui::Screen::reset();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(device)));
        const auto button = makeAndSetUp();
        if (std::string(device) != "tablet") {
            EXPECT_EQ(button->pointerInteraction, nullptr);
            continue;
        }
        ASSERT_TRUE(button->pointerInteraction);
        const auto interaction = button->pointerInteraction;
        EXPECT_EQ(interaction->view(), button);
        EXPECT_EQ(interaction->delegate().get(), static_cast<ui::PointerInteractionDelegate*>(button.get()));
        button->setUp();
        EXPECT_EQ(button->pointerInteraction, interaction) << "set up again, the button keeps its one interaction";
    }
    ui::Screen::reset();
}

}  // namespace test_support
