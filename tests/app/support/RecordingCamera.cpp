/*
 * Logs external requests instead of acting on them, noting whether the root view took touches as
 * each arrived.
 */
#include "tests/app/support/RecordingCamera.h"

#include "platform/ui/View.h"

namespace app_test {

void RecordingCamera::loadView() {
    setView(ui::View::make());
}

void RecordingCamera::handleExternalRequest(const std::string& request) {
    calls.push_back("request " + request);
    const auto root = parent();
    rootTouchesAtRequest.push_back(root && root->isViewLoaded() && root->view()->isUserInteractionEnabled());
}

std::vector<std::string> RecordingCamera::requests() const {
    std::vector<std::string> out;
    for (const std::string& call : calls) {
        // Searching backwards from position 0 can only match a prefix; 8 is the length of "request
        // ".
        if (call.rfind("request ", 0) == 0) out.push_back(call.substr(8));
    }
    return out;
}

}  // namespace app_test
