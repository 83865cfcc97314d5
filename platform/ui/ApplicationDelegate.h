// The application's delegate: told of launching, of the run-state changes and of requests from
// outside (a URL, a home-screen quick action, a user activity). Every entry point has a default
// that does nothing (and answers true where an answer is asked for).
#pragma once

#include "platform/ui/UserActivity.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace ui {

class Application;
class Window;

// A home-screen quick action.
struct ShortcutItem {
    std::string type;
    std::string localizedTitle;
    foundation::ValueDictionary userInfo;
    friend bool operator==(const ShortcutItem&, const ShortcutItem&) = default;
};


// What a launch carries. Under each key the platform puts a value of one kind (a URL, the
// activity type as a string, a shortcut item); a value of any other kind can still be found
// there, and a reader must check.
enum class LaunchOptionsKey { url, sourceApplication, userActivityType, userActivityDictionary, shortcutItem };
using LaunchOptionValue = std::variant<foundation::URL, std::string, ShortcutItem, foundation::Value>;
using LaunchOptions = std::map<LaunchOptionsKey, LaunchOptionValue>;

// Options of a URL opened from outside.
struct OpenURLOptions {
    std::string sourceApplication;
};

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // Launching; the answer is the platform's "handled" flag.
    virtual bool willFinishLaunching(Application& application, const LaunchOptions& options) { return true; }
    virtual bool didFinishLaunching(Application& application, const LaunchOptions& options) { return true; }

    // Run-state changes, each after the state has changed (resigning: before).
    virtual void applicationDidBecomeActive(Application& application) {}
    virtual void applicationWillResignActive(Application& application) {}
    virtual void applicationDidEnterBackground(Application& application) {}
    virtual void applicationWillEnterForeground(Application& application) {}
    virtual void applicationWillTerminate(Application& application) {}

    // Requests from outside while the application runs.
    virtual bool openURL(Application& application, const foundation::URL& url, const OpenURLOptions& options) {
        return false;
    }
    virtual void performActionForShortcutItem(Application& application, const ShortcutItem& item,
                                              std::function<void(bool succeeded)> completionHandler) {
        if (completionHandler) completionHandler(false);
    }
    // The restoration handler takes the objects that should restore the activity's state.
    using RestorationHandler = std::function<void(const std::vector<std::shared_ptr<void>>& objects)>;
    virtual bool continueUserActivity(Application& application, const UserActivity& activity,
                                      RestorationHandler restorationHandler) {
        return false;
    }

    // The delegate's window, which the platform reads and writes.
    virtual std::shared_ptr<Window> window() { return nullptr; }
    virtual void setWindow(std::shared_ptr<Window> window) {}
};

}  // namespace ui
