// The haptic patterns that tell of an outcome: success, warning or error.
#pragma once

#include "platform/ui/FeedbackGenerator.h"

#include <optional>

namespace ui {

class NotificationFeedbackGenerator : public FeedbackGenerator {
public:
    enum class FeedbackType : int { success = 0, warning = 1, error = 2 };
    // The type of that raw value, or nothing for a value that names none.
    static std::optional<FeedbackType> typeFromRaw(int raw);

    NotificationFeedbackGenerator() = default;

    void notificationOccurred(FeedbackType type);

    std::string kindName() const override { return "notification"; }
};

}  // namespace ui
