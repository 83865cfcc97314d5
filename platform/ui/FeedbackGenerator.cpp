/*
 * Records a prepare event under the generator's own kind name, leaving its other fields at their
 * defaults.
 */
#include "platform/ui/FeedbackGenerator.h"

#include "platform/ui/FeedbackLog.h"

namespace ui {

void FeedbackGenerator::prepare() {
    FeedbackEvent event;
    event.kind = FeedbackEvent::Kind::prepare;
    event.generator = kindName();
    FeedbackLog::shared().record(std::move(event));
}

}  // namespace ui
