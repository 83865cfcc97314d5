/*
 * Runs an application's life: it moves the run state step by step, tells the delegate and
 * notification observers at each step, routes URLs, and keeps the window list and interface
 * orientation. Launching must come first, since state changes are ignored before it and after
 * termination. Each transition helper calls the delegate, then posts, and sets the state before or
 * after both, which decides what they read meanwhile. Windows are held weakly and locked on use.
 * URLs opened here report back through the main queue, while requests from outside reach the
 * delegate directly.
 */
#include "platform/ui/Application.h"
#include "platform/ui/TextInput.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cctype>

namespace ui {

namespace application {

// Returns the slot itself, not a copy, so that both the lazy creation and the reset can fill it.
std::shared_ptr<Application>& sharedSlot() {
    static std::shared_ptr<Application> app;
    return app;
}

std::string lowercase(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Web, mail, maps and the settings pages open on every device.
bool isSystemScheme(const std::string& scheme) {
    static const char* const schemes[] = {"http", "https", "mailto", "maps", "app-settings"};
    // The comparison is exact, so callers lowercase first: "HTTPS" would not match.
    return std::any_of(std::begin(schemes), std::end(schemes), [&](const char* s) { return scheme == s; });
}

}  // namespace application

Application::Application() = default;
Application::~Application() = default;

std::shared_ptr<Application> Application::shared() {
    auto& slot = application::sharedSlot();
    if (!slot) slot = std::make_shared<Application>();
    return slot;
}

// The former application lives on while others hold it, but its delegate, windows and registered
// schemes are not carried over.
void Application::resetShared() { application::sharedSlot() = std::make_shared<Application>(); }

void Application::setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

void Application::post(const char* name) {
    auto center = foundation::NotificationCenter::defaultCenter();
    // The weak pointer is empty when no shared_ptr owns this object; the notification then goes
    // out without a sender.
    if (auto self = weak_from_this().lock()) {
        center->post(name, self);
    } else {
        center->post(name);
    }
}

// ---- Run state --------------------------------------------------------------------------------

bool Application::launch(const LaunchOptions& options) {
    if (launched_ || terminated_) return false;
    // Set before the delegate is called, so a nested launch returns false and a nested setState is
    // accepted.
    launched_ = true;
    // The copy keeps one delegate alive through both launch calls, even if it replaces itself with
    // setDelegate in between.
    auto keep = delegate_;
    if (keep) keep->willFinishLaunching(*this, options);
    // With no delegate to refuse, the launch counts as handled.
    bool handled = keep ? keep->didFinishLaunching(*this, options) : true;
    post(didFinishLaunchingNotification);
    becomeActive();
    return handled;
}

// Each pass moves one step and reads the state again. From background to active it runs
// enterForeground, which leaves the state inactive, then becomeActive. Asking for the present
// state calls nobody.
void Application::setState(ApplicationState state) {
    if (!launched_ || terminated_) return;
    // One step at a time: active <-> inactive <-> background.
    while (state_ != state) {
        switch (state_) {
            case ApplicationState::active:
                resignActive();
                break;
            // The middle state is the only one with two ways out, so only here does the target
            // choose the step.
            case ApplicationState::inactive:
                if (state == ApplicationState::active) {
                    becomeActive();
                } else {
                    enterBackground();
                }
                break;
            case ApplicationState::background:
                enterForeground();
                break;
        }
    }
}

void Application::becomeActive() {
    state_ = ApplicationState::active;
    if (auto d = delegate_) d->applicationDidBecomeActive(*this);
    post(didBecomeActiveNotification);
}

void Application::resignActive() {
    if (auto d = delegate_) d->applicationWillResignActive(*this);
    post(willResignActiveNotification);
    // Changed last, so the delegate and observers still read active while they are told.
    state_ = ApplicationState::inactive;
}

void Application::enterBackground() {
    state_ = ApplicationState::background;
    if (auto d = delegate_) d->applicationDidEnterBackground(*this);
    post(didEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (auto d = delegate_) d->applicationWillEnterForeground(*this);
    post(willEnterForegroundNotification);
    // Until this line applicationState() still answers background.
    state_ = ApplicationState::inactive;
}

void Application::terminate() {
    if (terminated_) return;
    // Set first, so a terminate() from within the callbacks returns at once. The run state itself
    // stays as it was.
    terminated_ = true;
    if (auto d = delegate_) d->applicationWillTerminate(*this);
    post(willTerminateNotification);
}

void Application::receiveMemoryWarning() {
    for (auto& window : windows()) {
        if (auto root = window->rootViewController()) root->didReceiveMemoryWarning();
    }
    post(didReceiveMemoryWarningNotification);
}

// ---- Requests from outside --------------------------------------------------------------------

bool Application::receiveURL(const foundation::URL& url, const OpenURLOptions& options) {
    auto d = delegate_;
    return d ? d->openURL(*this, url, options) : false;
}

void Application::receiveShortcutItem(const ShortcutItem& item, std::function<void(bool)> completion) {
    auto d = delegate_;
    if (!d) {
        if (completion) completion(false);
        return;
    }
    // The wrapper gives the delegate something callable even when the caller passed no completion,
    // as calling an empty std::function throws. With a delegate present, the completion runs only
    // when the delegate reports.
    d->performActionForShortcutItem(*this, item, [completion = std::move(completion)](bool succeeded) {
        if (completion) completion(succeeded);
    });
}

bool Application::receiveUserActivity(const UserActivity& activity) {
    auto d = delegate_;
    if (!d) return false;
    // Objects the delegate passes to this callback are dropped.
    return d->continueUserActivity(*this, activity, [](const std::vector<std::shared_ptr<void>>&) {});
}

// ---- Opening URLs -----------------------------------------------------------------------------

void Application::registerURLScheme(std::string scheme) {
    // Lowercased before the search, so "MyApp" and "myapp" make one entry.
    scheme = application::lowercase(scheme);
    if (scheme.empty()) return;
    if (std::find(ownSchemes_.begin(), ownSchemes_.end(), scheme) == ownSchemes_.end()) {
        ownSchemes_.push_back(std::move(scheme));
    }
}

// Kept apart from the own schemes because open() treats them differently: these URLs are recorded,
// not given to the delegate.
void Application::registerInstalledScheme(std::string scheme) {
    scheme = application::lowercase(scheme);
    if (scheme.empty()) return;
    if (std::find(installedSchemes_.begin(), installedSchemes_.end(), scheme) == installedSchemes_.end()) {
        installedSchemes_.push_back(std::move(scheme));
    }
}

bool Application::canOpenURL(const foundation::URL& url) const {
    std::string scheme = application::lowercase(url.scheme());
    if (scheme.empty()) return false;
    return application::isSystemScheme(scheme) ||
           std::find(ownSchemes_.begin(), ownSchemes_.end(), scheme) != ownSchemes_.end() ||
           std::find(installedSchemes_.begin(), installedSchemes_.end(), scheme) != installedSchemes_.end();
}

void Application::open(const foundation::URL& url, std::function<void(bool)> completion) {
    std::string scheme = application::lowercase(url.scheme());
    // shared_from_this throws unless a shared_ptr owns the application. The queued block holds it
    // weakly, so a pending URL does not keep a replaced application alive.
    auto weakSelf = std::weak_ptr<Application>(std::static_pointer_cast<Application>(shared_from_this()));
    // Tested before canOpenURL, so a scheme that is both own and installed goes to the delegate
    // and is not recorded.
    if (!scheme.empty() && std::find(ownSchemes_.begin(), ownSchemes_.end(), scheme) != ownSchemes_.end()) {
        // The system hands the URL back to this application, as it would from any other.
        dispatch::Queue::main()->async([weakSelf, url, completion = std::move(completion)] {
            auto self = weakSelf.lock();
            // Checked when the block runs, not when open() is called: a delegate set in between is
            // the one asked, and a termination in between gives false.
            bool opened = self && !self->terminated_ && self->delegate_ &&
                          self->delegate_->openURL(*self, url, OpenURLOptions{});
            if (completion) completion(opened);
        });
        return;
    }
    bool opened = canOpenURL(url);
    // Recorded before open() returns; only the completion waits for the queue. Repeated URLs are
    // each kept.
    if (opened) openedURLs_.push_back(url.string());
    dispatch::Queue::main()->async([opened, completion = std::move(completion)] {
        if (completion) completion(opened);
    });
}

ContentSizeCategory Application::preferredContentSizeCategory() const {
    return Screen::main()->preferredContentSizeCategory();
}

bool Application::setInterfaceOrientation(InterfaceOrientation orientation, bool animated) {
    // Stored before any refusal below, so attemptRotationToDeviceOrientation can try again later.
    if (orientation != InterfaceOrientation::unknown) deviceOrientation_ = orientation;
    if (orientation == InterfaceOrientation::unknown || orientation == orientation_) return false;
    // Without a key window or a root controller nothing can object, and the interface turns.
    if (auto key = keyWindow()) {
        if (auto top = key->rootViewController()) {
            while (auto presented = top->presentedViewController()) {
                // A controller on its way out has no say. If the root presents A and A presents B,
                // which is being dismissed, A decides.
                if (presented->isBeingDismissed()) break;
                top = presented;
            }
            if (!orientationMaskContains(top->supportedInterfaceOrientations(), orientation)) return false;
            if (!top->shouldAutorotate()) return false;
        }
    }
    orientation_ = orientation;
    // The screen turns before the windows, which take their new bounds from it.
    Screen::main()->setLandscape(isLandscape(orientation));
    for (auto& window : windows()) window->setInterfaceOrientation(orientation, animated);
    return true;
}

bool Application::attemptRotationToDeviceOrientation() {
    if (deviceOrientation_ == InterfaceOrientation::unknown || deviceOrientation_ == orientation_) return false;
    return setInterfaceOrientation(deviceOrientation_);
}

// ---- Windows ----------------------------------------------------------------------------------

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::shared_ptr<Window>> out;
    for (auto& w : windows_) {
        if (auto s = w.lock()) out.push_back(s);
    }
    return out;
}

void Application::addWindow(const std::shared_ptr<Window>& window) {
    // Drops dead entries before the search, so the list does not grow with windows long gone. A
    // window already listed keeps its place.
    std::erase_if(windows_, [](const std::weak_ptr<Window>& w) { return w.expired(); });
    for (auto& w : windows_) {
        if (w.lock() == window) return;
    }
    windows_.push_back(window);
}

void Application::windowDidBecomeVisible(const std::shared_ptr<Window>& window) { addWindow(window); }

void Application::windowDidBecomeKey(const std::shared_ptr<Window>& window) {
    auto former = keyWindow_.lock();
    if (former == window) return;
    // Stored before the two calls, so both windows already see the new key window.
    keyWindow_ = window;
    if (former) former->resignKeyWindow();
    window->becomeKeyWindow();
}

void Application::windowDidHide(const Window* window) {
    auto key = keyWindow_.lock();
    // The pointer is only compared. No other window takes over, so key commands return false until
    // one becomes key.
    if (key.get() == window) keyWindow_.reset();
}

bool Application::sendKeyCommand(std::string_view input, unsigned modifierFlags) {
    auto key = keyWindow();
    return key ? key->sendKeyCommand(input, modifierFlags) : false;
}

bool Application::insertText(std::string_view text) {
    // The cast gives null both when there is no first responder and when it does not take text.
    const auto editor = std::dynamic_pointer_cast<TextInput>(Responder::currentFirstResponder());
    if (!editor) return false;
    editor->insertText(text);
    return true;
}

// The responder chain ends here.
std::shared_ptr<Responder> Application::nextResponder() const { return nullptr; }

}  // namespace ui
