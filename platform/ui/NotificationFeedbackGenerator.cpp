/*
 * Records each reported outcome in the shared feedback log, as a notification event carrying the
 * type's raw value.
 */
#include "platform/ui/NotificationFeedbackGenerator.h"

#include "platform/ui/FeedbackLog.h"

namespace ui {

std::optional<NotificationFeedbackGenerator::FeedbackType> NotificationFeedbackGenerator::typeFromRaw(int raw) {
    // The cast below checks nothing, so 3 must stop here; a further enumerator needs this bound
    // raised.
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<FeedbackType>(raw);
}

void NotificationFeedbackGenerator::notificationOccurred(FeedbackType type) {
    FeedbackEvent event;
    event.kind = FeedbackEvent::Kind::notification;
    event.value = static_cast<int>(type);
    FeedbackLog::shared().record(std::move(event));
}

}  // namespace ui
