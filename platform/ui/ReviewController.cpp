#include "platform/ui/ReviewController.h"

#include "platform/foundation/Log.h"

#include <atomic>

namespace ui {

namespace {

std::atomic<int> requests{0};

}  // namespace

void ReviewController::requestReview() {
    ++requests;
    foundation::logMessage(foundation::LogLevel::Debug, "review requested");
}

int ReviewController::requestCount() { return requests.load(); }

void ReviewController::resetCount() { requests.store(0); }

}  // namespace ui
