/*
 * Records one selection event in the shared feedback log each time selectionChanged is called.
 */
#include "platform/ui/SelectionFeedbackGenerator.h"

#include "platform/ui/FeedbackLog.h"

namespace ui {

void SelectionFeedbackGenerator::selectionChanged() {
    FeedbackEvent event;
    event.kind = FeedbackEvent::Kind::selection;
    FeedbackLog::shared().record(std::move(event));
}

}  // namespace ui
