#include "app/URLOpeningIntent.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"

#include <utility>

namespace app {

void URLOpeningIntent::perform(Completion completion) {
    dispatch::Queue::main()->async([address = url(), completion = std::move(completion)] {
        const auto finish = [completion](bool /*opened*/) {
            if (completion) completion(intents::IntentResult::empty());
        };
        // The addresses are constants of the application's scheme; one that does not parse
        // still completes.
        const auto parsed = foundation::URL::parse(address);
        if (!parsed) {
            finish(false);
            return;
        }
        ui::Application::shared()->open(*parsed, finish);
    });
}

}  // namespace app
