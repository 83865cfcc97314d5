// The application's delegate. It owns the window and the root view controller, turns what the
// platform delivers from outside (a URL of the application's scheme, a home-screen quick action,
// a user activity) into one request string for the camera controller, and forwards the
// application's run-state changes to the camera controller.
//
// A request found in the launch options is parked in the standard settings under
// `settings_key::externalRequestForLaunch` and held here until the camera controller consumes it, or
// until the first warm request arrives. A request that arrives while the application runs (a warm
// request) is routed on a later turn of the main queue, never inside the delegate call, and only
// when no launch request is held.
#pragma once

#include "common/LaunchRequestHolder.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Responder.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Window;
}

namespace app {

class SuperViewController;

class AppDelegate : public ui::Responder, public ui::ApplicationDelegate, public LaunchRequestHolder {
public:
    // Creates the root view controller (and with it the camera controller); the window is made on
    // first use.
    AppDelegate();
    // With a root view controller made elsewhere (tests hand in one around a recording camera).
    explicit AppDelegate(std::shared_ptr<SuperViewController> superViewController);
    ~AppDelegate() override;

    // The window, made on first read with the main screen's bounds and kept. Setting it replaces
    // the kept window without making one.
    std::shared_ptr<ui::Window> window() override;
    void setWindow(std::shared_ptr<ui::Window> window) override;

    // The root view controller; never replaced.
    const std::shared_ptr<SuperViewController>& superViewController() const { return superViewController_; }

    // The launch request still held, if any.
    const std::optional<std::string>& externalRequestString() const { return externalRequestString_; }

    // Called by the camera controller when it has read and removed the parked launch request: the
    // held copy is let go too, so that the next warm request is routed rather than swallowed.
    void launchRequestConsumed() override;

    // Launching: shows the root controller in the window, switches the idle timer off and parks a
    // request carried by the launch. Returns false when the launch carried a request.
    bool didFinishLaunching(ui::Application& application, const ui::LaunchOptions& options) override;

    // Warm requests.
    bool openURL(ui::Application& application, const foundation::URL& url,
                 const ui::OpenURLOptions& options) override;
    void performActionForShortcutItem(ui::Application& application, const ui::ShortcutItem& item,
                                      std::function<void(bool succeeded)> completionHandler) override;
    bool continueUserActivity(ui::Application& application, const ui::UserActivity& activity,
                              RestorationHandler restorationHandler) override;

    // Run-state changes, each forwarded to the camera controller's hook of the same name.
    void applicationWillResignActive(ui::Application& application) override;
    void applicationDidEnterBackground(ui::Application& application) override;
    void applicationWillEnterForeground(ui::Application& application) override;
    void applicationDidBecomeActive(ui::Application& application) override;
    void applicationWillTerminate(ui::Application& application) override;

private:
    // Holds the request a launch carried and stores it for the camera's first session start (the
    // root view stops taking touches until it is routed); a launch whose request was unusable
    // clears what an earlier launch may have left.
    void parkLaunchRequest(const std::optional<std::string>& request);
    // Routes a warm request on a later turn of the main queue unless a launch request is held,
    // then lets the held launch request go.
    void receiveWarmRequest(std::string request);

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<SuperViewController> superViewController_;
    std::optional<std::string> externalRequestString_;
};

}  // namespace app
