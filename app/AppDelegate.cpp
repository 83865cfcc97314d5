#include "app/AppDelegate.h"

#include "common/ExternalRequestTable.h"
#include "common/SettingsKey.h"
#include "app/OrvelaAppShortcutsProvider.h"
#include "app/SuperViewController.h"
#include "capture/MainViewController.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <utility>

namespace app {

namespace app_delegate {

// The request a launch carries: the first of the URL, the activity type and the quick action
// that is present decides. A value of the wrong kind under that key gives no request, nor does
// the next key stand in for it. The outer optional says whether a key was present at all.
std::optional<std::optional<std::string>> launchRequest(const ui::LaunchOptions& options) {
    using Key = ui::LaunchOptionsKey;
    if (auto found = options.find(Key::url); found != options.end()) {
        if (const auto* url = std::get_if<foundation::URL>(&found->second)) {
            return std::optional<std::string>(url->string());
        }
        return std::optional<std::string>();
    }
    if (auto found = options.find(Key::userActivityType); found != options.end()) {
        if (const auto* type = std::get_if<std::string>(&found->second)) {
            return std::optional<std::string>(*type);
        }
        if (const auto* value = std::get_if<foundation::Value>(&found->second)) {
            return value->stringValue();
        }
        return std::optional<std::string>();
    }
    if (auto found = options.find(Key::shortcutItem); found != options.end()) {
        if (const auto* item = std::get_if<ui::ShortcutItem>(&found->second)) {
            return std::optional<std::string>(item->type);
        }
        return std::optional<std::string>();
    }
    return std::nullopt;
}

}  // namespace app_delegate

AppDelegate::AppDelegate() : AppDelegate(std::make_shared<SuperViewController>()) {}

AppDelegate::AppDelegate(std::shared_ptr<SuperViewController> superViewController)
    : superViewController_(std::move(superViewController)) {}

AppDelegate::~AppDelegate() = default;

std::shared_ptr<ui::Window> AppDelegate::window() {
    if (!window_) window_ = ui::Window::make(ui::Screen::main()->bounds());
    return window_;
}

void AppDelegate::setWindow(std::shared_ptr<ui::Window> window) {
    window_ = std::move(window);
}

void AppDelegate::launchRequestConsumed() {
    externalRequestString_.reset();
}

bool AppDelegate::didFinishLaunching(ui::Application& application, const ui::LaunchOptions& options) {
    // The request is stored before the window shows the camera: the camera starts its session as
    // soon as it appears, on its own queue, and that start is what routes the stored request. The
    // camera's view loads only in the window, whose safe area tells it its layout (the notched
    // phone's); its touches stop once it is there.
    const auto request = app_delegate::launchRequest(options);
    if (request) parkLaunchRequest(*request);

    const auto shown = window();
    shown->setRootViewController(superViewController_);
    shown->makeKeyAndVisible();
    if (request && *request) superViewController_->view()->setUserInteractionEnabled(false);
    application.setIdleTimerDisabled(true);
    // The application's own URLs come back to it, its intents are offered to the system, and the
    // camera answers the hardware keyboard.
    application.registerURLScheme(std::string(ExternalRequestTable::urlScheme));
    declareAppIntents();
    if (const auto& camera = superViewController_->mainViewController()) camera->becomeFirstResponder();
    return !request;
}

void AppDelegate::parkLaunchRequest(const std::optional<std::string>& request) {
    auto settings = defaults::UserDefaults::standard();
    if (!request) {
        // Nothing usable arrived: no request is held and none waits in the settings. Touches stay
        // on, since no routing would ever give them back.
        externalRequestString_.reset();
        settings_key::externalRequestForLaunch.remove(*settings);
        return;
    }
    externalRequestString_ = *request;
    settings_key::externalRequestForLaunch.write(*settings, *request);
}

void AppDelegate::receiveWarmRequest(std::string request) {
    if (!externalRequestString_) {
        dispatch::Queue::main()->async([root = superViewController_, request = std::move(request)] {
            root->view()->setUserInteractionEnabled(false);
            if (const auto& camera = root->mainViewController()) camera->handleExternalRequest(request);
        });
    }
    externalRequestString_.reset();
}

bool AppDelegate::openURL(ui::Application&, const foundation::URL& url, const ui::OpenURLOptions&) {
    receiveWarmRequest(url.string());
    return true;
}

void AppDelegate::performActionForShortcutItem(ui::Application&, const ui::ShortcutItem& item,
                                               std::function<void(bool succeeded)> completionHandler) {
    receiveWarmRequest(item.type);
    if (completionHandler) completionHandler(true);
}

bool AppDelegate::continueUserActivity(ui::Application&, const ui::UserActivity& activity, RestorationHandler) {
    receiveWarmRequest(activity.activityType);
    return true;
}

void AppDelegate::applicationWillResignActive(ui::Application&) {
    if (const auto& camera = superViewController_->mainViewController()) camera->applicationWillResignActive();
}

void AppDelegate::applicationDidEnterBackground(ui::Application&) {
    if (const auto& camera = superViewController_->mainViewController()) camera->applicationDidEnterBackground();
}

void AppDelegate::applicationWillEnterForeground(ui::Application&) {
    if (const auto& camera = superViewController_->mainViewController()) camera->applicationWillEnterForeground();
}

void AppDelegate::applicationDidBecomeActive(ui::Application&) {
    if (const auto& camera = superViewController_->mainViewController()) camera->applicationDidBecomeActive();
}

void AppDelegate::applicationWillTerminate(ui::Application&) {
    if (const auto& camera = superViewController_->mainViewController()) camera->applicationWillTerminate();
}

}  // namespace app
