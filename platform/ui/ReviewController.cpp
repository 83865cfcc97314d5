/*
 * Counts review requests in a process-wide atomic, so concurrent increments are not lost, and logs
 * each one at debug level; no prompt is shown from here.
 */
#include "platform/ui/ReviewController.h"

#include "platform/foundation/Log.h"

#include <atomic>

namespace ui {

namespace review_controller {

std::atomic<int> requests{0};

}  // namespace review_controller

void ReviewController::requestReview() {
    ++review_controller::requests;
    foundation::logMessage(foundation::LogLevel::Debug, "review requested");
}

int ReviewController::requestCount() { return review_controller::requests.load(); }

void ReviewController::resetCount() { review_controller::requests.store(0); }

}  // namespace ui
