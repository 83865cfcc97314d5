// A camera controller for the application-shell tests: a plain view in place of the camera screen,
// no session, and a record of every lifecycle hook and external request that reaches it.
#pragma once

#include "capture/MainViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace app_test {

class RecordingCamera : public MainViewController {
public:
    static std::shared_ptr<RecordingCamera> make() { return std::make_shared<RecordingCamera>(); }

    // "request <string>" for each external request, the hook's name for each lifecycle hook.
    std::vector<std::string> calls;
    // Whether the root view (the parent controller's view) took touches when each request arrived.
    std::vector<bool> rootTouchesAtRequest;

    void loadView() override;
    void viewDidLoad() override {}
    void viewWillAppear(bool) override {}
    void viewDidAppear(bool) override {}
    void viewWillDisappear(bool) override {}

    void applicationDidBecomeActive() override { calls.push_back("applicationDidBecomeActive"); }
    void applicationWillResignActive() override { calls.push_back("applicationWillResignActive"); }
    void applicationDidEnterBackground() override { calls.push_back("applicationDidEnterBackground"); }
    void applicationWillEnterForeground() override { calls.push_back("applicationWillEnterForeground"); }
    void applicationWillTerminate() override { calls.push_back("applicationWillTerminate"); }
    void handleExternalRequest(const std::string& request) override;

    // The requests alone, in order.
    std::vector<std::string> requests() const;
};

}  // namespace app_test
