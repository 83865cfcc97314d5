#pragma once
// The recognisers on a manual screen's touch surface, which the focus and white-balance screens
// set up alike.

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

// The surface carries four recognisers, each reporting to `screen`: a tap cancels no touches in
// the view and delays no ending, the others do both; none delays a beginning. `more` checks each
// recogniser further.
template <class More>
void expectSurfaceRecognisers(const ui::View& surface, const std::shared_ptr<ui::GestureRecognizerDelegate>& screen,
                              const More& more) {
    const auto& recognisers = surface.gestureRecognizers();
    ASSERT_EQ(recognisers.size(), 4u);
    for (const auto& recogniser : recognisers) {
        EXPECT_EQ(recogniser->delegate(), screen);
        const bool tap = static_cast<bool>(std::dynamic_pointer_cast<ui::TapGestureRecognizer>(recogniser));
        EXPECT_EQ(recogniser->cancelsTouchesInView(), !tap);
        EXPECT_FALSE(recogniser->delaysTouchesBegan());
        EXPECT_EQ(recogniser->delaysTouchesEnded(), !tap);
        more(recogniser);
    }
}

}  // namespace testing_support
