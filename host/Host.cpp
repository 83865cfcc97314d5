#include "host/Host.h"

#include "host/CommandChannel.h"
#include "host/ScreenWindow.h"
#include "platform/capture/AudioSession.h"
#include "platform/capture/Authorization.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/device/HardwareButtons.h"
#include "platform/device/PairedWatch.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/photos/Library.h"
#include "platform/location/SimulatedLocationSource.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/KeyCommand.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace host {

namespace {

// A --setting value as the settings store keeps it: true and false as Booleans, whole numbers as
// integers, other numbers as floating point, anything else as the text itself.
foundation::Value settingValue(const std::string& text) {
    if (text == "true") return foundation::Value(true);
    if (text == "false") return foundation::Value(false);
    if (!text.empty()) {
        const char* begin = text.c_str();
        char* end = nullptr;
        errno = 0;
        const long long whole = std::strtoll(begin, &end, 10);
        if (errno == 0 && end && *end == '\0') return foundation::Value(static_cast<std::int64_t>(whole));
        errno = 0;
        const double number = std::strtod(begin, &end);
        if (errno == 0 && end && *end == '\0' && std::isfinite(number) && !std::isspace(static_cast<unsigned char>(text.front())))
            return foundation::Value(number);
    }
    return foundation::Value(text);
}

using Json = nlohmann::ordered_json;

// JSON nested deeper than this is refused rather than walked.
constexpr int kMaxJsonDepth = 64;

std::optional<foundation::Value> valueFromJson(const Json& json, int depth) {
    if (depth > kMaxJsonDepth) return std::nullopt;
    switch (json.type()) {
    case Json::value_t::null: return foundation::Value();
    case Json::value_t::boolean: return foundation::Value(json.get<bool>());
    case Json::value_t::number_integer: return foundation::Value(json.get<std::int64_t>());
    case Json::value_t::number_unsigned: return foundation::Value(json.get<std::uint64_t>());
    case Json::value_t::number_float: return foundation::Value(json.get<double>());
    case Json::value_t::string: return foundation::Value(json.get<std::string>());
    case Json::value_t::array: {
        foundation::ValueArray array;
        for (const auto& item : json) {
            auto value = valueFromJson(item, depth + 1);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
        }
        return foundation::Value(std::move(array));
    }
    case Json::value_t::object: {
        foundation::ValueDictionary dictionary;
        for (const auto& [key, item] : json.items()) {
            auto value = valueFromJson(item, depth + 1);
            if (!value) return std::nullopt;
            dictionary.set(key, std::move(*value));
        }
        return foundation::Value(std::move(dictionary));
    }
    default: return std::nullopt;
    }
}

template <class Object>
std::string className(const Object& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}

unsigned modifierFlags(const Command::KeyChord& key) {
    unsigned flags = ui::keyModifierNone;
    if (key.command) flags |= ui::keyModifierCommand;
    if (key.shift) flags |= ui::keyModifierShift;
    if (key.alternate) flags |= ui::keyModifierAlternate;
    if (key.control) flags |= ui::keyModifierControl;
    return flags;
}

ui::ApplicationState applicationState(Command::ApplicationState state) {
    switch (state) {
    case Command::ApplicationState::active: return ui::ApplicationState::active;
    case Command::ApplicationState::inactive: return ui::ApplicationState::inactive;
    case Command::ApplicationState::background: return ui::ApplicationState::background;
    }
    return ui::ApplicationState::active;
}

std::string describe(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

const char* stateName(ui::ApplicationState state) {
    switch (state) {
    case ui::ApplicationState::active: return "active";
    case ui::ApplicationState::inactive: return "inactive";
    case ui::ApplicationState::background: return "background";
    }
    return "?";
}

// One line per view, indented by depth: its class, the class of the controller whose view it is,
// its frame in the window, and what keeps it from being seen or touched.
void describeViews(const ui::View& view, const ui::Window& window, int depth, std::string& out) {
    out += "view " + std::string(static_cast<std::size_t>(depth) * 2, ' ') + className(view);
    if (const auto controller = view.viewController()) out += " [" + className(*controller) + "]";
    const auto frame = view.convertRectTo(view.bounds(), &window);
    out += " (" + describe(frame.origin.x) + ", " + describe(frame.origin.y) + ", " + describe(frame.size.width) + ", " +
           describe(frame.size.height) + ")";
    if (view.isHidden()) out += " hidden";
    if (view.alpha() < 1) out += " alpha " + describe(view.alpha());
    if (!view.isUserInteractionEnabled()) out += " no-touches";
    out += "\n";
    for (const auto& subview : view.subviews()) describeViews(*subview, window, depth + 1, out);
}

}  // namespace

Host::Host(HostOptions options) : options_(std::move(options)) {}

Host::~Host() { finish(); }

bool Host::start(const DelegateFactory& makeDelegate, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    if (started_) return fail("the host has already started");

    // The device first: everything after reads the screen and the device from it.
    std::shared_ptr<const device::DeviceProfile> profile;
    try {
        profile = std::make_shared<const device::DeviceProfile>(device::DeviceProfile::load(
            options_.device.empty() ? std::string(device::DeviceProfile::kDefaultName) : options_.device));
    } catch (const device::DeviceProfile::LoadError& loadError) {
        return fail(loadError.what());
    }

    // The folders next, before anything can read a setting.
    std::error_code ignored;
    const auto config = std::filesystem::absolute(options_.configFolder(), ignored);
    const auto data = std::filesystem::absolute(options_.dataFolder(), ignored);
    std::string folderError;
    if (!foundation::FileSystem::createDirectories(config, &folderError) ||
        !foundation::FileSystem::createDirectories(data, &folderError)) {
        return fail(folderError);
    }
    defaults::UserDefaults::setStorageFolder(config);
    device::DeviceStorage::setDataFolder(data);
    for (const auto& [key, text] : options_.settings) {
        defaults::UserDefaults::standard()->set(settingValue(text), key);
    }

    ui::Screen::configure(profile);
    ui::Screen::reset();
    if (options_.wantsWindow()) {
        std::string windowError;
        screenWindow_ = ScreenWindow::open(ui::Screen::main()->bounds().size, "Orvela - " + profile->deviceName,
                                           &windowError);
        if (!screenWindow_) {
            // Asked for in so many words, a window that cannot open ends the run; one that DISPLAY
            // merely suggested gives way to running headless.
            if (options_.window.value_or(false)) return fail(windowError);
            foundation::logMessage(foundation::LogLevel::Warning, windowError + "; running without a window");
        }
    }

    ui::Application::resetShared();
    application_ = ui::Application::shared();
    application_->setDelegate(makeDelegate ? makeDelegate() : nullptr);

    ui::LaunchOptions launchOptions;
    if (options_.openURL) {
        if (auto url = foundation::URL::parse(*options_.openURL)) launchOptions.emplace(ui::LaunchOptionsKey::url, *url);
    }
    if (options_.activityType) launchOptions.emplace(ui::LaunchOptionsKey::userActivityType, *options_.activityType);
    if (options_.quickActionType) {
        launchOptions.emplace(ui::LaunchOptionsKey::shortcutItem,
                              ui::ShortcutItem{*options_.quickActionType, *options_.quickActionType, {}});
    }
    if (options_.cameraAccess) capture::Authorization::setAuthorizationStatus(capture::MediaType::video, *options_.cameraAccess);
    if (options_.microphoneAccess)
        capture::Authorization::setAuthorizationStatus(capture::MediaType::audio, *options_.microphoneAccess);
    if (options_.location) {
        auto& place = location::SimulatedLocationSource::shared();
        place.setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
        place.setLocation(location::Location({options_.location->latitude, options_.location->longitude},
                                             options_.location->altitude, 5, 5, -1, -1, foundation::Date::now()));
    }

    // The volume buttons move the system volume unless something newer (the capture-event
    // interaction) takes them first.
    volumeButtonsHandler_ = device::HardwareButtons::addHandler([](device::HardwareButton button) {
        if (button != device::HardwareButton::volumeUp && button != device::HardwareButton::volumeDown) return false;
        capture::AudioSession::shared()->simulateVolumeButtonPress(button == device::HardwareButton::volumeUp);
        return true;
    });

    started_ = true;
    application_->launch(launchOptions);
    runFor(0);
    return true;
}

int Host::run(CommandChannel& channel) {
    int failures = 0;
    while (!quitRequested_ && !windowClosed_) {
        if (auto line = channel.next()) {
            std::string error;
            std::optional<Command> command;
            if (line->tooLong) {
                error = "line " + std::to_string(line->number) + ": longer than " +
                        std::to_string(CommandChannel::kMaxLineLength) + " bytes";
            } else {
                command = Command::parse(line->text, line->number, &error);
            }
            if (command && !execute(*command, &error)) command.reset();
            if (!error.empty()) {
                std::fprintf(stderr, "%s\n", error.c_str());
                std::fflush(stderr);
                ++failures;
            }
            continue;
        }
        // Without a window the run lasts as long as its input; with one, until it is closed.
        if (channel.ended() && !screenWindow_) break;
        runFor(kFrameInterval);
    }
    return failures;
}

bool Host::checkOnScreen(const Command& command, gfx::Point point, std::string* error) const {
    const auto bounds = ui::Screen::main()->bounds();
    if (point.x >= bounds.minX() && point.y >= bounds.minY() && point.x <= bounds.maxX() && point.y <= bounds.maxY()) {
        return true;
    }
    if (error) {
        *error = "line " + std::to_string(command.line) + ": " + Command::name(command.kind) + ": " +
                 describe(point.x) + " " + describe(point.y) + " lies outside the screen (" +
                 describe(bounds.width()) + " x " + describe(bounds.height()) + " points)";
    }
    return false;
}

bool Host::execute(const Command& command, std::string* error) {
    if (error) error->clear();
    auto fail = [&](const std::string& message) {
        if (error) *error = "line " + std::to_string(command.line) + ": " + Command::name(command.kind) + ": " + message;
        return false;
    };
    if (!application_) return fail("the application has not started");

    switch (command.kind) {
    case Command::Kind::open: {
        const auto url = foundation::URL::parse(command.text);
        if (!url) return fail("not a URL: \"" + command.text + "\"");
        application_->receiveURL(*url);
        break;
    }
    case Command::Kind::activity:
        application_->receiveUserActivity(ui::UserActivity{command.text, {}, {}});
        break;
    case Command::Kind::quickAction:
        application_->receiveShortcutItem(ui::ShortcutItem{command.text, command.text, {}});
        break;
    case Command::Kind::key: sendKey(command.key); break;
    case Command::Kind::type:
        if (application_) application_->insertText(command.text);
        break;
    case Command::Kind::tap: {
        if (!checkOnScreen(command, command.point, error)) return false;
        if (!touchWindow()) return fail("no window is shown");
        beginTouch(command.point);
        endTouch(command.point);
        break;
    }
    case Command::Kind::drag: {
        if (!checkOnScreen(command, command.point, error) || !checkOnScreen(command, command.endPoint, error)) {
            return false;
        }
        if (!touchWindow()) return fail("no window is shown");
        // One move per frame, at least one.
        const int steps = std::max(1, static_cast<int>(std::ceil(command.seconds / kFrameInterval - 1e-9)));
        beginTouch(command.point);
        for (int i = 1; i <= steps; ++i) {
            runFor(command.seconds / steps);
            const double t = static_cast<double>(i) / steps;
            moveTouch({command.point.x + (command.endPoint.x - command.point.x) * t,
                       command.point.y + (command.endPoint.y - command.point.y) * t});
        }
        endTouch(command.endPoint);
        break;
    }
    case Command::Kind::button:
        if (!device::HardwareButtons::press(command.button)) {
            foundation::logMessage(foundation::LogLevel::Info,
                                   std::string("button ") + Command::name(command.button) + ": nothing handles it");
        }
        break;
    case Command::Kind::watch: {
        std::optional<foundation::Value> message;
        try {
            message = valueFromJson(Json::parse(command.text), 0);
        } catch (const Json::exception&) {
            return fail("the message is not valid JSON");
        }
        if (!message || !message->ifDictionary()) {
            return fail("the message must be a JSON object nested at most " + std::to_string(kMaxJsonDepth) + " deep");
        }
        if (device::PairedWatch::send(*message->ifDictionary()) == 0) {
            foundation::logMessage(foundation::LogLevel::Info, "watch: nothing receives the message");
        }
        break;
    }
    case Command::Kind::state: application_->setState(applicationState(command.state)); break;
    case Command::Kind::wait: runFor(command.seconds); return true;
    case Command::Kind::snapshot: {
        auto window = application_->keyWindow();
        if (!window) return fail("no window is shown");
        auto image = window->snapshot(ui::Screen::main()->scale());
        std::string writeError;
        if (!image.writePNG(command.text, &writeError)) return fail(writeError);
        return true;
    }
    case Command::Kind::dump: {
        std::string writeError;
        if (!foundation::FileSystem::writeAtomically(command.text, dumpText(), &writeError)) return fail(writeError);
        return true;
    }
    case Command::Kind::quit: quitRequested_ = true; return true;
    }
    // What the command set off on the main queue runs before the next one.
    runFor(0);
    return true;
}

std::string Host::dumpText() {
    std::string out = "state " + std::string(stateName(application_->applicationState())) + "\n";

    // The standard settings as one line of JSON.
    std::string settings = "{}";
    if (const auto text = foundation::FileSystem::readText(defaults::UserDefaults::standard()->filePath())) {
        try {
            settings = Json::parse(*text).dump();
        } catch (const Json::exception&) {
            settings = "unreadable";
        }
    }
    out += "settings " + settings + "\n";

    // What was felt or heard since the last dump.
    const auto feedback = ui::FeedbackLog::shared().descriptions();
    std::string felt;
    for (std::size_t i = std::min(feedbackDumped_, feedback.size()); i < feedback.size(); ++i)
        felt += (felt.empty() ? "" : ", ") + feedback[i];
    feedbackDumped_ = feedback.size();
    out += "feedback " + felt + "\n";

    // The photos in the device's library, as the photos application would count them.
    const auto library = photos::Library::shared();
    const auto access = library->authorizationStatus(photos::AccessLevel::readWrite);
    if (access == photos::AuthorizationStatus::authorized || access == photos::AuthorizationStatus::limited) {
        out += "photos " + std::to_string(library->fetchAssets().count()) + "\n";
    } else {
        out += "photos no access\n";
    }

    const auto window = application_->keyWindow();
    std::string presented;
    for (auto controller = window ? window->rootViewController() : nullptr; controller;
         controller = controller->presentedViewController())
        presented += (presented.empty() ? "" : " > ") + className(*controller);
    out += "controllers " + presented + "\n";
    if (window) describeViews(*window, *window, 0, out);
    return out;
}

void Host::runFor(double seconds) {
    auto& loop = dispatch::RunLoop::main();
    const double end = dispatch::Clock::now() + std::max(0.0, seconds);
    do {
        pollWindow();
        const double slice = screenWindow_ ? std::min(end, dispatch::Clock::now() + kFrameInterval) : end;
        loop.runUntilDate(slice);
        drawWindow();
    } while (dispatch::Clock::now() < end && !windowClosed_);
}

void Host::finish() {
    if (finished_) return;
    finished_ = true;
    if (touch_) {
        if (auto window = touchWindow_) window->touchCancelled(touch_);
        touch_.reset();
        touchWindow_.reset();
    }
    // As on a device, the application leaves the screen (and may save its state there) before
    // it is told that the process ends.
    if (started_ && application_ && !application_->isTerminated()) {
        application_->setState(ui::ApplicationState::background);
        dispatch::RunLoop::main().runDue();
        application_->terminate();
    }
    if (volumeButtonsHandler_) device::HardwareButtons::removeHandler(*volumeButtonsHandler_);
    volumeButtonsHandler_.reset();
    screenWindow_.reset();
}

std::shared_ptr<ui::Window> Host::touchWindow() const {
    if (!application_) return nullptr;
    if (auto key = application_->keyWindow()) return key;
    const auto windows = application_->windows();
    return windows.empty() ? nullptr : windows.back();
}

void Host::beginTouch(gfx::Point point) {
    // A touch still down (the mouse held while a script taps) is cancelled first.
    if (touch_ && touchWindow_) touchWindow_->touchCancelled(touch_);
    touchWindow_ = touchWindow();
    if (!touchWindow_) {
        touch_.reset();
        return;
    }
    touch_ = touchWindow_->touchBegan(point);
    if (options_.traceTouches) {
        const auto view = touch_ ? touch_->view() : nullptr;
        std::fprintf(stderr, "touch %s %s: %s\n", describe(point.x).c_str(), describe(point.y).c_str(),
                     view ? className(*view).c_str() : "no view");
        std::fflush(stderr);
    }
}

void Host::moveTouch(gfx::Point point) {
    if (touch_ && touchWindow_) touchWindow_->touchMoved(point, touch_);
}

void Host::endTouch(gfx::Point point) {
    if (touch_ && touchWindow_) touchWindow_->touchEnded(point, touch_);
    touch_.reset();
    touchWindow_.reset();
}

void Host::sendKey(const Command::KeyChord& key) {
    if (application_) application_->sendKeyCommand(key.input, modifierFlags(key));
}

void Host::pollWindow() {
    if (!screenWindow_) return;
    for (const auto& input : screenWindow_->poll()) {
        switch (input.kind) {
        case ScreenWindow::Input::Kind::touchBegan: beginTouch(input.point); break;
        case ScreenWindow::Input::Kind::touchMoved: moveTouch(input.point); break;
        case ScreenWindow::Input::Kind::touchEnded: endTouch(input.point); break;
        case ScreenWindow::Input::Kind::key: sendKey(input.key); break;
        case ScreenWindow::Input::Kind::close: windowClosed_ = true; break;
        }
    }
}

void Host::drawWindow() {
    if (!screenWindow_ || !application_) return;
    screenWindow_->resize(ui::Screen::main()->bounds().size);
    auto window = application_->keyWindow();
    if (!window) return;
    screenWindow_->present(window->snapshot(screenWindow_->pixelScale()));
}

}  // namespace host
