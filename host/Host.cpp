#include "host/Host.h"

#include "host/CommandChannel.h"
#include "host/HomeFolder.h"
#include "host/Monkey.h"
#include "host/ScreenWindow.h"
#include "platform/capture/AudioSession.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/Session.h"
#include "platform/defaults/SuiteFile.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/device/HardwareButtons.h"
#include "platform/device/PairedWatch.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/ConcurrentQueue.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/SerialQueue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/JsonReader.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/URL.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontLibrary.h"
#include "platform/layers/TextLayer.h"
#include "platform/photos/Library.h"
#include "platform/ui/Label.h"
#include "platform/location/SimulatedLocationSource.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CurrentTraits.h"
#include "platform/ui/DynamicAnimator.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/ScreenStep.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/BackgroundTask.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/KeyCommand.h"
#include "platform/ui/Label.h"
#include "platform/mail/MailComposeViewController.h"
#include "platform/mail/MailOutbox.h"
#include "platform/motion/SimulatedMotionSource.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <future>
#include <chrono>
#include <set>
#include <thread>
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

// Where gravity points in the device's axes when it stands in an orientation: the home button on
// the right (landscape right) turns the device's top to the left, so gravity runs along −x.
motion::Acceleration gravityWhenHeld(Command::Orientation orientation) {
    switch (orientation) {
    case Command::Orientation::portrait: break;
    case Command::Orientation::upsideDown: return {0, 1, 0};
    case Command::Orientation::landscapeRight: return {-1, 0, 0};
    case Command::Orientation::landscapeLeft: return {1, 0, 0};
    }
    return {0, -1, 0};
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

// A text as a quoted string on one line: quotes, backslashes and line breaks escaped.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

// The text layers under a view's own layer (not those of its subviews), in drawing order.
// What a text layer shows: its attributed text when it has one, else its plain string.
// What a text layer shows: its attributed string, or its plain one.
std::string shownText(const layers::TextLayer& text) { return text.displayedText().string(); }

void collectTextLayers(const layers::Layer& layer, const std::set<const layers::Layer*>& subviewLayers,
                       std::vector<const layers::TextLayer*>& out) {
    for (const auto& sublayer : layer.sublayers()) {
        if (subviewLayers.count(sublayer.get())) continue;
        if (const auto* text = dynamic_cast<const layers::TextLayer*>(sublayer.get())) out.push_back(text);
        collectTextLayers(*sublayer, subviewLayers, out);
    }
}

void collectNamedLayers(const layers::Layer& layer, const std::set<const layers::Layer*>& subviewLayers,
                        std::vector<const layers::Layer*>& out) {
    for (const auto& sublayer : layer.sublayers()) {
        if (subviewLayers.count(sublayer.get())) continue;
        if (!sublayer->name.empty()) out.push_back(sublayer.get());
        collectNamedLayers(*sublayer, subviewLayers, out);
    }
}

// One line per view, indented by depth: its class, the class of the controller whose view it is,
// its frame in the window, and what keeps it from being seen or touched. Below it, a "text" line
// for each text it shows: a label's text, a button's title, a text layer's string.
void describeViews(const ui::View& view, const ui::Window& window, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out += "view " + indent + className(view);
    if (const auto controller = view.viewController()) out += " [" + className(*controller) + "]";
    const auto frame = view.convertRectTo(view.bounds(), &window);
    out += " (" + describe(frame.origin.x) + ", " + describe(frame.origin.y) + ", " + describe(frame.size.width) + ", " +
           describe(frame.size.height) + ")";
    if (!view.accessibilityLabel().empty()) out += " label \"" + view.accessibilityLabel() + "\"";
    if (view.isHidden()) out += " hidden";
    if (view.alpha() < 1) out += " alpha " + describe(view.alpha());
    if (!view.isUserInteractionEnabled()) out += " no-touches";
    out += "\n";
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
        if (const auto title = button->currentTitle()) out += "text " + indent + "button " + quoted(*title) + "\n";
    } else if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
        // A button's title label says what the button's line has said.
        const auto parent = view.superview();
        if (!dynamic_cast<const ui::Button*>(parent.get())) out += "text " + indent + "label " + quoted(label->text()) + "\n";
    }
    if (const auto& layer = view.layer()) {
        std::set<const layers::Layer*> subviewLayers;
        for (const auto& subview : view.subviews()) subviewLayers.insert(subview->layer().get());
        std::vector<const layers::TextLayer*> texts;
        collectTextLayers(*layer, subviewLayers, texts);
        for (const auto* text : texts) out += "text " + indent + "layer " + quoted(shownText(*text)) + "\n";
        // Named layers (badges and overlays drawn as layers, not views) with what keeps them from
        // being seen.
        std::vector<const layers::Layer*> named;
        collectNamedLayers(*layer, subviewLayers, named);
        for (const auto* each : named) {
            out += "layer " + indent + quoted(each->name);
            if (each->isHidden()) out += " hidden";
            if (each->opacity() < 1) out += " opacity " + describe(each->opacity());
            out += "\n";
        }
    }
    for (const auto& subview : view.subviews()) describeViews(*subview, window, depth + 1, out);
}

// The part of a view's frame (in the window) that lies inside the window; nothing when none does.
std::optional<gfx::Rect> partInsideWindow(const ui::View& view, const ui::Window& window) {
    const auto frame = view.convertRectTo(view.bounds(), &window);
    const auto bounds = window.bounds();
    const double frameRight = frame.origin.x + frame.size.width, frameBottom = frame.origin.y + frame.size.height;
    const double windowRight = bounds.origin.x + bounds.size.width, windowBottom = bounds.origin.y + bounds.size.height;
    // A view that takes no room is inside when its point is.
    if (frame.origin.x >= windowRight || frameRight <= bounds.origin.x || frame.origin.y >= windowBottom ||
        frameBottom <= bounds.origin.y)
        return std::nullopt;
    const double left = std::max(frame.origin.x, bounds.origin.x), top = std::max(frame.origin.y, bounds.origin.y);
    return gfx::Rect{left, top, std::min(frameRight, windowRight) - left, std::min(frameBottom, windowBottom) - top};
}

// Whether a view that can be seen (not hidden, not transparent, inside the window) shows a text:
// as its accessibility label, a label's text, a button's title or a text layer's string.
bool showsText(const ui::View& view, const ui::Window& window, const std::string& wanted) {
    if (view.isHidden() || view.alpha() <= 0) return false;
    if (partInsideWindow(view, window)) {
        if (view.accessibilityLabel() == wanted) return true;
        if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
            if (const auto title = button->currentTitle(); title && *title == wanted) return true;
        } else if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
            if (label->text() == wanted) return true;
        }
        if (const auto& layer = view.layer()) {
            std::set<const layers::Layer*> subviewLayers;
            for (const auto& subview : view.subviews()) subviewLayers.insert(subview->layer().get());
            std::vector<const layers::TextLayer*> texts;
            collectTextLayers(*layer, subviewLayers, texts);
            for (const auto* text : texts)
                if (!text->isHidden() && text->opacity() > 0 && shownText(*text) == wanted) return true;
        }
    }
    for (const auto& subview : view.subviews())
        if (showsText(*subview, window, wanted)) return true;
    return false;
}

// The part inside the window of the frontmost view that shows a text (its accessibility label, a
// label's text or a button's title): the last one in drawing order that can be seen. A view that
// shows it outside the window alone is no such view; `outside` then tells that one was found.
std::optional<gfx::Rect> frameShowingText(const ui::View& view, const ui::Window& window, const std::string& wanted,
                                          bool& outside) {
    if (view.isHidden() || view.alpha() <= 0) return std::nullopt;
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto frame = frameShowingText(**it, window, wanted, outside)) return frame;
    }
    bool shows = view.accessibilityLabel() == wanted;
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
        if (const auto title = button->currentTitle(); title && *title == wanted) shows = true;
    } else if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
        if (label->text() == wanted) shows = true;
    }
    if (!shows) return std::nullopt;
    const auto inside = partInsideWindow(view, window);
    if (!inside) outside = true;
    return inside;
}

// The first preview layer in a layer tree, depth first.
std::shared_ptr<capture::PreviewLayer> findPreviewLayer(const std::shared_ptr<layers::Layer>& layer) {
    if (!layer) return nullptr;
    if (auto preview = std::dynamic_pointer_cast<capture::PreviewLayer>(layer)) return preview;
    for (const auto& sublayer : layer->sublayers())
        if (auto found = findPreviewLayer(sublayer)) return found;
    return nullptr;
}

// A layer that stands for a filtered picture of the frames and is shown, but has had no frame yet.
bool isPictureAwaitingItsFirstFrame(const layers::Layer& layer) {
    if (layer.isHidden() || layer.opacity() <= 0) return false;
    return layer.contentsGravity() == layers::ContentsGravity::resizeAspectFill && !layer.contents() &&
           layer.bounds().size.width > 0 && layer.bounds().size.height > 0;
}

// A picture laid over the camera preview at its size (a filtered preview drawn from the frames:
// focus peaking's inside the preview, the clipping preview's in a view just above it) that is shown
// but has had no frame yet: until its first, the preview under it shows the frame it stopped at.
bool awaitsFirstPicture(const layers::Layer& preview) {
    for (const auto& sublayer : preview.sublayers())
        if (sublayer && isPictureAwaitingItsFirstFrame(*sublayer)) return true;
    const auto parent = preview.superlayer();
    if (!parent) return false;
    bool above = false;
    for (const auto& sibling : parent->sublayers()) {
        if (sibling.get() == &preview) {
            above = true;
            continue;
        }
        if (above && sibling && isPictureAwaitingItsFirstFrame(*sibling)) return true;
    }
    return false;
}

// The camera whose frames the key window's preview shows, if any.
std::shared_ptr<capture::Device> currentCamera(const std::shared_ptr<ui::Window>& window) {
    const auto preview = window ? findPreviewLayer(window->layer()) : nullptr;
    const auto session = preview ? preview->session() : nullptr;
    if (!session) return nullptr;
    for (const auto& input : session->inputs()) {
        const auto deviceInput = std::dynamic_pointer_cast<capture::DeviceInput>(input);
        if (deviceInput && deviceInput->device() && deviceInput->device()->hasMediaType(capture::MediaType::video))
            return deviceInput->device();
    }
    return nullptr;
}

const char* exposureModeName(capture::ExposureMode mode) {
    switch (mode) {
    case capture::ExposureMode::locked: return "locked";
    case capture::ExposureMode::autoExpose: return "auto";
    case capture::ExposureMode::continuousAutoExposure: return "continuous";
    case capture::ExposureMode::custom: return "custom";
    }
    return "?";
}

const char* focusModeName(capture::FocusMode mode) {
    switch (mode) {
    case capture::FocusMode::locked: return "locked";
    case capture::FocusMode::autoFocus: return "auto";
    case capture::FocusMode::continuousAutoFocus: return "continuous";
    }
    return "?";
}

const char* whiteBalanceModeName(capture::WhiteBalanceMode mode) {
    switch (mode) {
    case capture::WhiteBalanceMode::locked: return "locked";
    case capture::WhiteBalanceMode::autoWhiteBalance: return "auto";
    case capture::WhiteBalanceMode::continuousAutoWhiteBalance: return "continuous";
    }
    return "?";
}

// The camera's state on one line: which camera, exposure, focus, white balance, zoom, torch,
// whether it is locked for configuration, and the writes it refused.
std::string cameraLine(const capture::Device& camera) {
    const auto wb = camera.temperatureAndTintValues(camera.deviceWhiteBalanceGains());
    std::string refused;
    for (const auto& write : camera.refusedWrites()) refused += (refused.empty() ? "" : ", ") + write;
    return "camera " + camera.uniqueID() + " " + quoted(camera.localizedName()) + " exposure " +
           exposureModeName(camera.exposureMode()) + " iso " + describe(camera.ISO()) + " duration " +
           describe(camera.exposureDuration().seconds()) + " bias " + describe(camera.exposureTargetBias()) +
           " focus " + focusModeName(camera.focusMode()) + " lens " + describe(camera.lensPosition()) +
           " white-balance " + whiteBalanceModeName(camera.whiteBalanceMode()) + " temperature " +
           describe(wb.temperature) + " tint " + describe(wb.tint) + " zoom " + describe(camera.videoZoomFactor()) +
           " torch " + describe(camera.torchLevel()) + " locked " + (camera.isLockedForConfiguration() ? "yes" : "no") +
           " refused [" + refused + "]\n";
}

// The outside photo editor's URL scheme, present on the device with --outside-editor.
constexpr const char* kOutsideEditorScheme = "rederezo";

// The answer to one of the device's questions before the library deletes photos, held by the
// alert's buttons on the main thread. A tap answers; a question closed without one (its alert
// dismissed by a request from outside, never shown, or the application going away) answers
// "Don't Allow" when the alert lets go of it or the run ends, so the deletion is never left
// waiting.
class DeletionAnswer {
public:
    explicit DeletionAnswer(std::function<void(bool)> answer) : answer_(std::move(answer)) {}
    ~DeletionAnswer() { give(false); }
    DeletionAnswer(const DeletionAnswer&) = delete;
    DeletionAnswer& operator=(const DeletionAnswer&) = delete;

    void give(bool allowed) {
        if (!answer_) return;
        const auto answer = std::move(answer_);
        answer_ = nullptr;
        answer(allowed);
    }

    // The questions still up (main thread).
    static std::vector<std::weak_ptr<DeletionAnswer>>& open() {
        static std::vector<std::weak_ptr<DeletionAnswer>> questions;
        return questions;
    }
    // Answers every question still up "Don't Allow".
    static void declineOpen() {
        auto questions = std::move(open());
        open().clear();
        for (const auto& weak : questions)
            if (const auto question = weak.lock()) question->give(false);
    }

private:
    std::function<void(bool)> answer_;
};

// The device's question before the library deletes photos: an alert over whatever is on screen,
// "Delete" or "Don't Allow"; the answer goes back to the library, which queues the deletion once
// it is allowed.
void confirmDeletionByAlert(std::size_t count, std::function<void(bool)> answer) {
    dispatch::Queue::main()->async([count, answer] {
        const auto reply = std::make_shared<DeletionAnswer>(answer);
        std::erase_if(DeletionAnswer::open(), [](const auto& weak) { return weak.expired(); });
        DeletionAnswer::open().push_back(reply);
        const auto window = ui::Application::shared()->keyWindow();
        const auto root = window ? window->rootViewController() : nullptr;
        if (!root) return;
        const auto top = root->topmostPresentedViewController();
        const std::string what = count == 1 ? "this photo" : "these " + std::to_string(count) + " photos";
        auto alert = ui::AlertController::make("Allow \u201cOrvela\u201d to delete " + what + "?",
                                               std::string(count == 1 ? "It" : "They") + " will be removed from the photo library.",
                                               ui::AlertController::Style::alert);
        alert->addAction(ui::AlertAction::make("Don't Allow", ui::AlertAction::Style::cancel, [reply](ui::AlertAction&) { reply->give(false); }));
        alert->addAction(ui::AlertAction::make("Delete", ui::AlertAction::Style::destructive, [reply](ui::AlertAction&) { reply->give(true); }));
        top->present(alert, true);
    });
}

// The queues a session's work passes through: the controller's session queue, the camera's own
// queues, the photo output's, the photo encoders' and the library's; and the watch session's,
// which carries a `watch` line's message (a crown turn) to the application. The queues that
// frames pass through are busy at every frame and are left out.
bool isSessionQueue(const std::string& label) {
    static const char* const prefixes[] = {"session queue", "capture.photo-output", "capture.photo-encoding",
                                           "capture.device.", "photos.library", "watch session queue"};
    for (const char* prefix : prefixes)
        if (label.rfind(prefix, 0) == 0) return true;
    return false;
}

// The controller's queues that the camera's frames pass through: each frame's work there (the
// clipping or peaking picture drawn over the preview, the histogram's frame, the depth mask) is
// done before the virtual clock moves on, as a device does it within the frame. Left behind, they
// drop the frames that come while they work, and what they show falls behind the camera by as
// much as the machine is slow: on a loaded machine, a picture from before the metering settled.
bool isFrameQueue(const std::string& label) { return label == "bufferFrame queue" || label == "depth data queue"; }

// The global queues, by quality of service.
constexpr dispatch::QualityOfService kGlobalQueues[] = {
    dispatch::QualityOfService::background, dispatch::QualityOfService::utility,
    dispatch::QualityOfService::unspecified, dispatch::QualityOfService::standard,
    dispatch::QualityOfService::userInitiated, dispatch::QualityOfService::userInteractive};

// What still moves in a view tree: a scroll view gliding or scrolling by itself, or nothing.
std::optional<std::string> scrollingView(const ui::View& view) {
    if (const auto* scroll = dynamic_cast<const ui::ScrollView*>(&view);
        scroll && (scroll->isDecelerating() || scroll->isAnimatingScroll()))
        return className(view) + " is scrolling";
    for (const auto& subview : view.subviews())
        if (auto found = scrollingView(*subview)) return found;
    return std::nullopt;
}

// A controller of the tree (its children and what it presents) being presented, dismissed or
// in a transition, or nothing.
std::optional<std::string> movingController(const ui::ViewController& controller) {
    if (controller.isBeingPresented()) return className(controller) + " is being presented";
    if (controller.isBeingDismissed()) return className(controller) + " is being dismissed";
    if (controller.transitionCoordinator()) return className(controller) + " is in a transition";
    for (const auto& child : controller.children())
        if (auto found = movingController(*child)) return found;
    // What it presents (once: the presented one's presenter is this controller).
    const auto presented = controller.presentedViewController();
    if (presented && presented->presentingViewController().get() == &controller)
        return movingController(*presented);
    return std::nullopt;
}

// Animations that last this long or longer are the screen's slow ambience, not a change a script
// waits to see the end of: a panel's background cross-fading to the newest frame every five
// seconds, a guide's gesture looping twenty times.
constexpr double kAmbientAnimationSeconds = 5;

// What keeps the screen from being still: an animation that ends, in any window's layers (its
// view's class and the animation keys); a scroll gliding; a controller moving in or out; dynamics
// not at rest. Animations that repeat without end, or are ambient, are left out. Nothing when all
// is still.
std::optional<std::string> screenMovement(const ui::Application& application) {
    for (const auto& window : application.windows()) {
        if (!window) continue;
        if (const auto* layer = window->layer()->firstLayerWithFiniteAnimation(kAmbientAnimationSeconds)) {
            const auto owner = layer->delegate.lock();
            std::string keys;
            for (const auto& key : layer->animationKeys()) keys += (keys.empty() ? "" : ", ") + key;
            return "animating: " + (owner ? className(*owner) : className(*layer)) + " (" + keys + ")";
        }
        if (auto scrolling = scrollingView(*window)) return scrolling;
        if (const auto root = window->rootViewController())
            if (auto moving = movingController(*root)) return moving;
    }
    if (ui::ViewAnimation::delayedCompletions() > 0) return std::string("a view animation's delay has yet to pass");
    // A rotation's end is a timer of its own, begun once its changes were made: on a slow machine
    // its views' animations, begun while it made them, can end a few frames before it.
    if (const int transitions = ui::TransitionCoordinator::performingCount(); transitions > 0)
        return std::to_string(transitions) + (transitions == 1 ? " transition has" : " transitions have") + " yet to end";
    if (const int steps = ui::ScreenStep::pendingCount(); steps > 0)
        return std::to_string(steps) + (steps == 1 ? " screen step is" : " screen steps are") + " yet to come";
    if (const int running = ui::DynamicAnimator::runningCount(); running > 0)
        return "dynamics not at rest: " + std::to_string(running) + (running == 1 ? " animator" : " animators");
    // An animator's end is its own timer, which can fire after its layers' animations have ended
    // (they began when its blocks ran, it once they had run).
    if (const int running = ui::PropertyAnimator::runningCount(); running > 0)
        return std::to_string(running) + (running == 1 ? " property animator is" : " property animators are") + " running";
    return std::nullopt;
}

// A class name as written in a script: the full name ("app::AlertVC") or the name alone ("AlertVC").
bool sameClass(const std::string& name, const std::string& wanted) {
    if (name == wanted) return true;
    const auto colons = name.rfind("::");
    return colons != std::string::npos && name.compare(colons + 2, std::string::npos, wanted) == 0;
}

}  // namespace

Host::Host(HostOptions options) : options_(std::move(options)) {}

Host::~Host() { finish(); }

foundation::Result<void> Host::start(const DelegateFactory& makeDelegate) {
    auto fail = [](std::string message) -> foundation::Result<void> { return foundation::fail(std::move(message)); };
    if (started_) return fail("the host has already started");
    // The application's fonts are made known to the text system on a worker while the rest
    // starts, and a first font is opened there: otherwise the first text the screen draws waits
    // for both on the main thread.
    warmUps_.push_back(std::async(std::launch::async, [] {
        if (gfx::FontLibrary::ensureRegistered()) gfx::Font::systemFont(17).lineHeight();
    }));
    // The text library's number and character data are loaded there too: the camera screen's lens
    // buttons format their zoom numbers while the first screen is built.
    warmUps_.push_back(std::async(std::launch::async, [] {
        foundation::NumberFormatter numbers;
        numbers.setMaximumFractionDigits(1);
        (void)numbers.string(0.5);
        (void)foundation::Graphemes::count("0.5\u00d7");
    }));

    // The device first: everything after reads the screen and the device from it.
    auto loaded = device::DeviceProfile::load(options_.device.empty() ? std::string(device::DeviceProfile::kDefaultName)
                                                                      : options_.device);
    if (!loaded) return fail(loaded.error());
    const auto profile = std::make_shared<const device::DeviceProfile>(std::move(loaded).value());

    // The folders next, before anything can read a setting.
    if (!options_.home.empty()) {
        if (const auto refusal = HomeFolder::refusal(options_.home)) return fail(*refusal);
    }
    std::error_code ignored;
    const auto config = std::filesystem::absolute(options_.configFolder(), ignored);
    const auto data = std::filesystem::absolute(options_.dataFolder(), ignored);
    if (auto made = HomeFolder::create(config); !made) return made;
    if (auto made = HomeFolder::create(data); !made) return made;
    // Temporary files: the folders that killed runs left behind go when this one makes its own.
    foundation::FileSystem::temporaryDirectory();
    defaults::UserDefaults::setStorageFolder(config);
    device::DeviceStorage::setDataFolder(data);
    // A "Save to Files" that a killed run cut short leaves only its temporary file: it goes.
    ui::ActivityViewController::removeUnfinishedSaves();
    // The photo library is opened (its index read through once) on a worker while the screen is
    // built: the camera-roll button asks for it on the main thread, and then waits only for what
    // is left of the opening.
    warmUps_.push_back(std::async(std::launch::async, [] { photos::Library::shared(); }));
    for (const auto& [key, text] : options_.settings) {
        defaults::UserDefaults::standard()->set(settingValue(text), key);
    }

    ui::Screen::configure(profile);
    ui::Screen::reset();
    mail::MailComposeViewController::setCanSendMail(options_.mailAccount);
    if (options_.textSize) ui::Screen::main()->setPreferredContentSizeCategory(*options_.textSize);
    if (options_.darkAppearance) {
        ui::Screen::main()->setUserInterfaceStyle(*options_.darkAppearance ? ui::UserInterfaceStyle::dark
                                                                           : ui::UserInterfaceStyle::light);
    }
    ui::Screen::main()->setReduceTransparencyEnabled(options_.reduceTransparency);
    ui::Screen::main()->setIncreaseContrastEnabled(options_.increaseContrast);
    if (options_.wantsWindow()) {
        auto opened = ScreenWindow::open(ui::Screen::main()->bounds().size, "Orvela - " + profile->deviceName);
        if (opened) {
            screenWindow_ = std::move(*opened);
            ui::Screen::setShownScale(screenWindow_->pixelScale());
        } else {
            // Asked for in so many words, a window that cannot open ends the run; one that DISPLAY
            // merely suggested gives way to running headless.
            if (options_.window.value_or(false)) return opened.failure();
            foundation::logMessage(foundation::LogLevel::Warning, opened.error() + "; running without a window");
        }
    }

    ui::Application::resetShared();
    application_ = ui::Application::shared();
    application_->setDelegate(makeDelegate ? makeDelegate() : nullptr);
    // Other applications and the device's own questions: the outside photo editor when installed,
    // and the alert that asks before the library deletes photos (answered by a tap on its button).
    if (options_.outsideEditor) application_->registerInstalledScheme(kOutsideEditorScheme);
    photos::Library::setDeletionConfirmation(confirmDeletionByAlert);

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
    for (const auto& import : options_.imports) {
        if (auto message = importIntoLibrary(import); !message.empty()) return fail(message);
    }
    if (options_.location) {
        auto& place = location::SimulatedLocationSource::shared();
        place.setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
        place.setLocation(location::Location({options_.location->latitude, options_.location->longitude},
                                             options_.location->altitude, 5, 5, -1, -1, foundation::Date::now()));
    }
    // The answers to the permission questions, and the location authorisation at launch.
    if (options_.cameraAnswer) capture::Authorization::setRequestAccessAnswer(capture::MediaType::video, *options_.cameraAnswer);
    if (options_.photosAnswer) photos::Library::shared()->setRequestAnswer(*options_.photosAnswer);
    if (options_.locationAccess) location::SimulatedLocationSource::shared().setAuthorizationStatus(*options_.locationAccess);
    if (options_.locationAnswer) location::SimulatedLocationSource::shared().setRequestAnswer(*options_.locationAnswer);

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
    return {};
}

namespace {
// Set by SIGTERM: the run ends as `quit` would.
volatile std::sig_atomic_t terminationRequested = 0;
}  // namespace

void Host::requestTermination() { terminationRequested = 1; }

int Host::run(CommandChannel& channel) {
    int failures = 0;
    while (!quitRequested_ && !windowClosed_ && !terminationRequested) {
        if (auto line = channel.next()) {
            std::string error;
            std::optional<Command> command;
            if (line->tooLong) {
                error = "line " + std::to_string(line->number) + ": longer than " +
                        std::to_string(CommandChannel::kMaxLineLength) + " bytes";
            } else {
                auto parsed = Command::parse(line->text, line->number);
                if (parsed) command = std::move(*parsed);
                else error = parsed.error();
            }
            if (command) {
                if (auto done = execute(*command); !done) error = done.error();
            }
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

foundation::Result<void> Host::checkOnScreen(const Command& command, gfx::Point point) const {
    const auto bounds = ui::Screen::main()->bounds();
    if (point.x >= bounds.minX() && point.y >= bounds.minY() && point.x <= bounds.maxX() && point.y <= bounds.maxY()) {
        return {};
    }
    return foundation::fail("line " + std::to_string(command.line) + ": " + Command::name(command.kind) + ": " +
                            describe(point.x) + " " + describe(point.y) + " lies outside the screen (" +
                            describe(bounds.width()) + " x " + describe(bounds.height()) + " points)");
}

foundation::Result<void> Host::execute(const Command& command) {
    auto fail = [&](const std::string& message) -> foundation::Result<void> {
        return foundation::fail("line " + std::to_string(command.line) + ": " + Command::name(command.kind) + ": " + message);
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
        // A donated activity comes back as it was donated (title, keywords, user info).
        application_->receiveUserActivity(ui::UserActivity::donated(command.text).value_or(ui::UserActivity{command.text, {}, {}}));
        break;
    case Command::Kind::quickAction:
        application_->receiveShortcutItem(ui::ShortcutItem{command.text, command.text, {}});
        break;
    case Command::Kind::key: sendKey(command.key); break;
    case Command::Kind::type:
        if (application_) application_->insertText(command.text);
        break;
    case Command::Kind::tap: {
        if (auto on = checkOnScreen(command, command.point); !on) return on;
        if (!touchWindow()) return fail("no window is shown");
        beginTouch(command.point);
        endTouch(command.point);
        break;
    }
    case Command::Kind::tapShown:
    case Command::Kind::holdShown: {
        // The middle of the view that shows the text (of its part inside the window); a hold stays
        // there for its seconds.
        const auto window = touchWindow();
        if (!window) return fail("no window is shown");
        bool outside = false;
        const auto frame = frameShowingText(*window, *window, command.text, outside);
        if (!frame && outside) return fail("\"" + command.text + "\" lies outside the window: it is not shown");
        if (!frame) return fail("nothing shows " + command.text);
        const gfx::Point middle{frame->origin.x + frame->size.width / 2, frame->origin.y + frame->size.height / 2};
        beginTouch(middle);
        if (command.kind == Command::Kind::holdShown) runFor(command.seconds);
        endTouch(middle);
        break;
    }
    // A finger put down and lifted in separate lines, or held still: bursts and long presses.
    case Command::Kind::press:
        if (auto on = checkOnScreen(command, command.point); !on) return on;
        if (!touchWindow()) return fail("no window is shown");
        beginTouch(command.point);
        break;
    case Command::Kind::release:
        if (auto on = checkOnScreen(command, command.point); !on) return on;
        if (!touch_) return fail("no finger is down (press first)");
        if (command.point.x != touch_->locationInWindow().x || command.point.y != touch_->locationInWindow().y)
            moveTouch(command.point);
        endTouch(command.point);
        break;
    case Command::Kind::hold:
        if (auto on = checkOnScreen(command, command.point); !on) return on;
        if (!touchWindow()) return fail("no window is shown");
        beginTouch(command.point);
        runFor(command.seconds);
        endTouch(command.point);
        break;
    case Command::Kind::drag: {
        if (auto on = checkOnScreen(command, command.point); !on) return on;
        if (auto on = checkOnScreen(command, command.endPoint); !on) return on;
        if (!touchWindow()) return fail("no window is shown");
        beginTouch(command.point);
        const double lifted = sweep(command.seconds, [&](double t, double timestamp) {
            moveTouch({command.point.x + (command.endPoint.x - command.point.x) * t,
                       command.point.y + (command.endPoint.y - command.point.y) * t},
                      timestamp);
        });
        endTouch(command.endPoint, lifted);
        break;
    }
    case Command::Kind::pinch: {
        // Two fingers side by side about the point, moving apart (or together) in one event per frame.
        const double first = Command::kPinchStartSpan / 2, last = first * command.scale;
        const auto at = [&](double half, double side) { return gfx::Point{command.point.x + side * half, command.point.y}; };
        for (const double side : {-1.0, 1.0}) {
            if (auto on = checkOnScreen(command, at(first, side)); !on) return on;
            if (auto on = checkOnScreen(command, at(last, side)); !on) return on;
        }
        const auto window = touchWindow();
        if (!window) return fail("no window is shown");
        if (touch_ && touchWindow_) touchWindow_->touchCancelled(touch_);
        touch_.reset();
        auto left = window->touchBegan(at(first, -1));
        auto right = window->touchBegan(at(first, 1));
        const double lifted = sweep(command.seconds, [&](double t, double timestamp) {
            const double half = first + (last - first) * t;
            left->update(at(half, -1), ui::TouchPhase::moved, timestamp);
            right->update(at(half, 1), ui::TouchPhase::moved, timestamp);
            window->sendTouches({left, right}, timestamp);
        });
        window->touchEnded(at(last, -1), left, lifted);
        window->touchEnded(at(last, 1), right, lifted);
        break;
    }
    case Command::Kind::button:
        if (!device::HardwareButtons::press(command.button)) {
            foundation::logMessage(foundation::LogLevel::Info,
                                   std::string("button ") + Command::name(command.button) + ": nothing handles it");
        }
        break;
    case Command::Kind::watch: {
        const auto message = foundation::JsonReader::read(command.text, Command::kMaxMessageDepth);
        if (!message) return fail("the message is not valid JSON (" + message.error() + ")");
        if (!message->ifDictionary()) return fail("the message must be a JSON object");
        if (device::PairedWatch::send(*message->ifDictionary()) == 0) {
            foundation::logMessage(foundation::LogLevel::Info, "watch: nothing receives the message");
        }
        break;
    }
    case Command::Kind::state: application_->setState(applicationState(command.state)); break;
    case Command::Kind::orient: {
        // The device turns whether or not the screen shown follows: its motion sensors (and so
        // its cameras) feel the turn.
        motion::SimulatedMotionSource::shared().setGravity(gravityWhenHeld(command.orientation));
        const auto wanted = static_cast<ui::InterfaceOrientation>(static_cast<int>(command.orientation));
        if (application_->interfaceOrientation() != wanted && !application_->setInterfaceOrientation(wanted)) {
            foundation::logMessage(foundation::LogLevel::Info,
                                   std::string("orient ") + Command::name(command.orientation) +
                                       ": the screen shown does not turn that way");
        }
        break;
    }
    case Command::Kind::appearance:
        ui::Screen::main()->setUserInterfaceStyle(command.appearance == Command::Appearance::dark
                                                      ? ui::UserInterfaceStyle::dark
                                                      : ui::UserInterfaceStyle::light);
        break;
    case Command::Kind::reduceTransparency: ui::Screen::main()->setReduceTransparencyEnabled(command.enabled); break;
    case Command::Kind::increaseContrast: ui::Screen::main()->setIncreaseContrastEnabled(command.enabled); break;
    case Command::Kind::textSize: ui::Screen::main()->setPreferredContentSizeCategory(command.textSize); break;
    case Command::Kind::wait: runFor(command.seconds); return {};
    case Command::Kind::waitUntil: return waitUntil(command);
    case Command::Kind::snapshot: {
        auto window = application_->keyWindow();
        if (!window) return fail("no window is shown");
        // What cannot take a picture (a folder, a device, a link) is refused at once; the write
        // looks again before it renames its file into place.
        if (auto refusal = foundation::FileSystem::replacementRefusal(command.text)) {
            return fail(*refusal);
        }
        // One file is written at a time, in the order asked.
        settleSnapshots();
        auto image = window->snapshot(ui::Screen::main()->scale());
        // The screen is drawn now; its file is compressed and written on a worker while the run
        // goes on. It appears whole (written aside and renamed), before the next snapshot or
        // dump is written and before the process ends.
        snapshotWrite_ = std::async(std::launch::async, [image = std::move(image), path = command.text,
                                                         prefix = "line " + std::to_string(command.line) + ": " +
                                                                  Command::name(command.kind) + ": "] {
            const auto written = image.writePNG(path);
            return written ? std::string() : prefix + written.error();
        });
        return {};
    }
    case Command::Kind::dump: {
        // A dump is written after the snapshots asked before it.
        settleSnapshots();
        if (const auto written = foundation::FileSystem::writeAtomically(command.text, dumpText()); !written)
            return fail(written.error());
        return {};
    }
    case Command::Kind::quit: quitRequested_ = true; return {};
    case Command::Kind::monkey: {
        // Each step on the screen the one before left; a step the screen cannot take (a touch
        // with no window shown) is skipped. The steps go to the log, to replay a run.
        Monkey monkey(command.seed);
        for (int step = 0; step < command.count && !windowClosed_ && !terminationRequested && !quitRequested_; ++step) {
            const auto window = touchWindow();
            Command action = monkey.next(window.get());
            action.line = command.line;
            foundation::logDebug("monkey ", step + 1, ": ", action.description());
            (void)execute(action);
            runFor(monkey.pause());
        }
        return {};
    }
    }
    // What the command set off on the main queue runs before the next one.
    runFor(0);
    return {};
}

std::optional<std::string> Host::unmetCondition(const Command& command) {
    switch (command.condition) {
    case Command::Condition::idle: {
        std::string busy;
        // A capture waits on the clock between its steps, where no queue holds it.
        if (const int captures = capture::PhotoOutput::capturesInFlight(); captures > 0)
            busy = std::to_string(captures) + (captures == 1 ? " photo capture" : " photo captures") + " in flight";
        for (const auto& label : dispatch::SerialQueue::busyLabels())
            if (isSessionQueue(label)) busy += (busy.empty() ? "" : ", ") + label;
        // The global queues carry the library's completions, thumbnails and the location's
        // hand-overs between the session's queues and the main queue.
        for (const auto qos : kGlobalQueues) {
            const auto global = std::dynamic_pointer_cast<dispatch::ConcurrentQueue>(dispatch::Queue::global(qos));
            if (global && global->isBusy()) busy += (busy.empty() ? "" : ", ") + global->label();
        }
        if (busy.empty()) return std::nullopt;
        return "busy: " + busy;
    }
    case Command::Condition::located: {
        if (!location::SimulatedLocationSource::shared().hasDeliveredLocation())
            return std::string("no position has reached the application");
        Command idle = command;
        idle.condition = Command::Condition::idle;
        return unmetCondition(idle);
    }
    case Command::Condition::cameraReady: {
        if (application_->applicationState() != ui::ApplicationState::active) return "the application is not active";
        const auto window = application_->keyWindow();
        const auto preview = window ? findPreviewLayer(window->layer()) : nullptr;
        if (!preview) return "no camera preview is shown";
        const auto session = preview->session();
        if (!session || !session->isRunning()) return "the camera session is not running";
        if (shownFrames_.count(*preview) == 0) return "the preview has shown no frame";
        if (awaitsFirstPicture(*preview)) return "the filtered preview has shown no frame";
        Command idle = command;
        idle.condition = Command::Condition::idle;
        return unmetCondition(idle);
    }
    case Command::Condition::settled: {
        Command ready = command;
        ready.condition = Command::Condition::cameraReady;
        if (auto unmet = unmetCondition(ready)) return unmet;
        // The camera the running session shows: its metering has reached the scene.
        const auto window = application_->keyWindow();
        const auto preview = window ? findPreviewLayer(window->layer()) : nullptr;
        const auto session = preview ? preview->session() : nullptr;
        if (!session) return std::string("no camera preview is shown");
        for (const auto& input : session->inputs()) {
            const auto deviceInput = std::dynamic_pointer_cast<capture::DeviceInput>(input);
            const auto device = deviceInput ? deviceInput->device() : nullptr;
            if (!device || !device->hasMediaType(capture::MediaType::video)) continue;
            const char* adjusting = device->isAdjustingFocus()          ? "the camera is adjusting its focus"
                                    : device->isAdjustingExposure()     ? "the camera is adjusting its exposure"
                                    : device->isAdjustingWhiteBalance() ? "the camera is adjusting its white balance"
                                                                        : nullptr;
            if (adjusting) {
                settledAtFrame_.reset();
                return std::string(adjusting);
            }
        }
        // The preview lags the camera by the frame being rendered: a frame begun before the camera
        // settled can still show it moving (a slow build shows that frame for a long time). The
        // camera counts as settled once a frame begun after it settled is shown: the second frame
        // to arrive after it was first found settled.
        const auto frames = shownFrames_.count(*preview);
        if (!settledAtFrame_ || frames < *settledAtFrame_) settledAtFrame_ = frames;
        if (frames < *settledAtFrame_ + 2) return std::string("the preview has not yet shown the settled camera");
        return std::nullopt;
    }
    case Command::Condition::libraryCount: {
        const auto library = photos::Library::shared();
        const auto access = library->authorizationStatus(photos::AccessLevel::readWrite);
        if (access != photos::AuthorizationStatus::authorized && access != photos::AuthorizationStatus::limited)
            return "no access to the library";
        const int count = static_cast<int>(library->fetchAssets().count());
        bool met = false;
        switch (command.comparison) {
        case Command::Comparison::atLeast: met = count >= command.count; break;
        case Command::Comparison::atMost: met = count <= command.count; break;
        case Command::Comparison::equal: met = count == command.count; break;
        case Command::Comparison::more: met = count > command.count; break;
        case Command::Comparison::less: met = count < command.count; break;
        }
        if (met) return std::nullopt;
        return "the library holds " + std::to_string(count);
    }
    case Command::Condition::presented: {
        const auto window = application_->keyWindow();
        const auto root = window ? window->rootViewController() : nullptr;
        const auto top = root ? root->topmostPresentedViewController() : nullptr;
        // Met once the controller is on top and its presentation has finished: a tap made while
        // it still moves in would find the controllers refusing to dismiss.
        if (top && sameClass(className(*top), command.text)) {
            const auto presenter = top->presentingViewController();
            if (!top->isBeingPresented() && !top->transitionCoordinator() && !(presenter && presenter->transitionCoordinator()))
                return std::nullopt;
            return "on top: " + className(*top) + ", still moving in";
        }
        return top ? "on top: " + className(*top) : std::string("no controller is shown");
    }
    case Command::Condition::still: {
        if (auto moving = screenMovement(*application_)) return moving;
        Command idle = command;
        idle.condition = Command::Condition::idle;
        return unmetCondition(idle);
    }
    case Command::Condition::shown: {
        const auto window = application_->keyWindow();
        if (window && showsText(*window, *window, command.text)) return std::nullopt;
        return std::string("not shown");
    }
    }
    return std::nullopt;
}

foundation::Result<void> Host::waitUntil(const Command& command) {
    const double deadline = dispatch::Clock::now() + command.seconds;
    settledAtFrame_.reset();
    // Other threads hand their work on between queues: the queues must be found idle on two
    // looks a frame apart, so that a block caught between two of them does not pass for idleness.
    const int looksNeeded = command.condition == Command::Condition::libraryCount || command.condition == Command::Condition::presented ||
                              command.condition == Command::Condition::shown
                          ? 1
                          : 2;
    int looks = 0;
    while (true) {
        runFor(0);
        const auto unmet = unmetCondition(command);
        looks = unmet ? 0 : looks + 1;
        if (looks >= looksNeeded) return {};
        // SIGTERM ends the run at once, as `quit` would: the wait is given up without a failure.
        if (terminationRequested) return {};
        if (windowClosed_ || dispatch::Clock::now() >= deadline) {
            return foundation::fail("line " + std::to_string(command.line) + ": " + command.description() +
                                    ": not met within " + describe(command.seconds) + " s" +
                                    (unmet ? " (" + *unmet + ")" : std::string()));
        }
        // On the virtual clock a frame passes in no real time: the other threads get a moment of
        // their own to move on.
        if (dispatch::Clock::isVirtual()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        runFor(kFrameInterval);
    }
}

std::string Host::dumpText() {
    std::string out = "state " + std::string(stateName(application_->applicationState())) + "\n";
    const int orientationRaw = static_cast<int>(application_->interfaceOrientation());
    out += "orientation " +
           std::string(orientationRaw >= 1 && orientationRaw <= 4
                           ? Command::name(static_cast<Command::Orientation>(orientationRaw))
                           : "unknown") +
           "\n";
    // What the window has drawn again so far (a still screen adds nothing).
    if (screenWindow_)
        out += "window drawn " + std::to_string(windowAreasDrawn_) + " areas " + std::to_string(windowPixelsDrawn_) +
               " pixels\n";

    // The standard settings as one line of JSON.
    std::string settings = "{}";
    if (const auto text = foundation::FileSystem::readText(defaults::UserDefaults::standard()->filePath())) {
        const auto values = defaults::SuiteFile::decode(*text);
        settings = values ? defaults::SuiteFile::encode(*values) : "unreadable";
        while (!settings.empty() && settings.back() == '\n') settings.pop_back();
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

    // The URLs handed to other applications (the settings page among them), in order.
    std::string opened;
    for (const auto& url : application_->openedURLs()) opened += (opened.empty() ? "" : " ") + url;
    out += "opened " + opened + "\n";

    const auto window = application_->keyWindow();
    std::string presented;
    for (auto controller = window ? window->rootViewController() : nullptr; controller;
         controller = controller->presentedViewController())
        presented += (presented.empty() ? "" : " > ") + className(*controller);
    out += "controllers " + presented + "\n";
    // What this process keeps in its temporary folder (shares stage their files there).
    {
        std::string kept;
        std::error_code code;
        const auto temporary = foundation::FileSystem::temporaryDirectory();
        for (auto it = std::filesystem::recursive_directory_iterator(temporary, code);
             !code && it != std::filesystem::recursive_directory_iterator(); it.increment(code)) {
            const auto name = std::filesystem::relative(it->path(), temporary, code).string();
            if (name != ".owner") kept += (kept.empty() ? "" : " ") + name;
        }
        out += "temporary " + kept + "\n";
    }

    // The camera the preview shows, the URLs handed to the system and the idle timer.
    if (const auto camera = currentCamera(window)) out += cameraLine(*camera);
    std::string urls;
    for (const auto& url : application_->openedURLs()) urls += (urls.empty() ? "" : " ") + url;
    out += "opened-urls " + urls + "\n";
    out += std::string("idle-timer ") + (application_->isIdleTimerDisabled() ? "disabled" : "enabled") + "\n";
    // The activity made current last, and every one donated (voice shortcuts, search, predictions).
    const auto current = ui::UserActivity::current();
    out += "activity " + (current ? current->activityType + " \"" + current->title + "\"" : std::string()) + "\n";
    std::string donated;
    for (const auto& each : ui::UserActivity::donated()) donated += (donated.empty() ? "" : ", ") + each.activityType;
    out += "donated " + donated + "\n";
    // The mails sent, one line each: the subject, then the recipients.
    for (const auto& sent : mail::MailOutbox::sent()) {
        std::string to;
        for (const auto& recipient : sent.recipients) to += (to.empty() ? "" : ", ") + recipient;
        out += "mail-sent " + quoted(sent.subject) + " to " + to + "\n";
    }
    if (window) describeViews(*window, *window, 0, out);
    return out;
}

double Host::sweep(double seconds, const std::function<void(double, double)>& moveTo) {
    // One move a frame, each a frame's share of the way, as a finger sends them. When a frame
    // runs slow (a sanitizer's build on a busy machine) the finger goes on meanwhile: the moves it
    // made are delivered together after the frame, each with the time it was made, as late
    // touches are, so that neither a recogniser's timer (a long press) nor a speed (a flick)
    // sees the frame's slowness. Yet no frame catches up more than a quarter of the way: what
    // follows the finger on the clock (a view pulled by an attachment) needs frames of its own
    // while the finger is down.
    const int frames = std::max(1, static_cast<int>(std::ceil(seconds / kFrameInterval - 1e-9)));
    const double step = 1.0 / frames;
    const double longestCatchUp = 1.0 / std::min(frames, kFewestSweepFrames);
    const double start = dispatch::Clock::now();
    double t = 0;
    double timestamp = start;
    do {
        runFor(std::min(kFrameInterval, std::max(0.0, start + seconds - dispatch::Clock::now())));
        const double now = dispatch::Clock::now();
        const double elapsed = now - start;
        // A microsecond short counts as there: the clock's date is too large a number to come
        // nearer than that.
        const double due = seconds > 0 && elapsed < seconds - 1e-6 ? elapsed / seconds : 1.0;
        double target = std::max(std::min(due, t + longestCatchUp), std::min(1.0, t + step));
        if (target > 1 - 1e-9) target = 1;
        while (t + step < target - 1e-9) {
            t += step;
            moveTo(t, start + t * seconds);
        }
        t = target;
        timestamp = std::min(now, start + t * seconds);
        moveTo(t, timestamp);
    } while (t < 1 && !windowClosed_ && !terminationRequested);
    return timestamp;
}

void Host::runFor(double seconds) {
    auto& loop = dispatch::RunLoop::main();
    const double end = dispatch::Clock::now() + std::max(0.0, seconds);
    const bool virtualTime = dispatch::Clock::isVirtual();
    do {
        pollWindow();
        // On the virtual clock the time moves a frame at a time, each after the workers' catching up.
        const double slice = screenWindow_ || virtualTime ? std::min(end, dispatch::Clock::now() + kFrameInterval) : end;
        if (virtualTime) letWorkersCatchUp();
        loop.runUntilDate(slice);
        drawWindow();
    } while (dispatch::Clock::now() < end && !windowClosed_ && !terminationRequested);
}

void Host::letWorkersCatchUp() {
    // A frame passes in no real time on the virtual clock, while what the workers do (a photo
    // processed, the library writing, a thumbnail drawn) takes real time: before the clock moves
    // on they finish what they have in hand, as a device would within a frame, with the main
    // queue served meanwhile (a worker may wait on it). A worker that stays busy (one that waits
    // for the clock itself) is given up on after kWorkerCatchUp of real time.
    auto& loop = dispatch::RunLoop::main();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWorkerCatchUp);
    while (workersBusy() && std::chrono::steady_clock::now() < giveUp && !terminationRequested) {
        loop.runDue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool Host::workersBusy() {
    for (const auto& label : dispatch::SerialQueue::busyLabels())
        if (isSessionQueue(label) || isFrameQueue(label)) return true;
    for (const auto qos : kGlobalQueues) {
        const auto global = std::dynamic_pointer_cast<dispatch::ConcurrentQueue>(dispatch::Queue::global(qos));
        if (global && global->isBusy()) return true;
    }
    return false;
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
        // On the virtual clock the steps of a capture wait on a clock that only the host moves:
        // it moves on, a frame at a time, while the work runs (for the grace at most).
        if (dispatch::Clock::isVirtual()) {
            const double until = dispatch::Clock::now() + kBackgroundGrace;
            while (ui::BackgroundTask::count() > 0 && dispatch::Clock::now() < until && !terminationRequested)
                runFor(kFrameInterval);
        }
        // A deletion question still up goes with the application, unanswered: not allowed.
        DeletionAnswer::declineOpen();
        finishBackgroundWork();
        application_->terminate();
    }
    if (volumeButtonsHandler_) device::HardwareButtons::removeHandler(*volumeButtonsHandler_);
    volumeButtonsHandler_.reset();
    screenWindow_.reset();
    settleSnapshots();
}

void Host::finishBackgroundWork() {
    // Work the application asked to finish (photos being saved) is waited for as long as it
    // moves on. A short wait passes in silence; a longer one says what it waits for and how it
    // ended, with the photos the library gained meanwhile.
    if (ui::BackgroundTask::finishAll(kQuietWait)) return;
    const auto photoCount = []() -> std::optional<std::size_t> {
        const auto library = photos::Library::shared();
        const auto access = library->authorizationStatus(photos::AccessLevel::readWrite);
        if (access != photos::AuthorizationStatus::authorized && access != photos::AuthorizationStatus::limited)
            return std::nullopt;
        return library->fetchAssets().count();
    };
    const auto names = [] {
        std::string all;
        for (const auto& name : ui::BackgroundTask::names()) all += (all.empty() ? "" : ", ") + name;
        return all;
    };
    const auto before = photoCount();
    std::fprintf(stderr, "orvela: waiting for background work before ending: %s\n", names().c_str());
    std::fflush(stderr);
    const bool finished = ui::BackgroundTask::finishAll(kBackgroundGrace);
    const auto after = photoCount();
    std::string saved;
    // Without access before the first save, the application saw none of the library's photos.
    if (after && *after >= before.value_or(0))
        saved = "; photos saved meanwhile: " + std::to_string(*after - before.value_or(0));
    if (finished) {
        std::fprintf(stderr, "orvela: background work finished%s\n", saved.c_str());
    } else {
        std::fprintf(stderr, "orvela: ending with background work unfinished after %s s without progress: %s%s\n",
                     describe(kBackgroundGrace).c_str(), names().c_str(), saved.c_str());
        backgroundWorkUnfinished_ = true;
    }
    std::fflush(stderr);
}

void Host::settleSnapshots() {
    if (!snapshotWrite_.valid()) return;
    const std::string message = snapshotWrite_.get();
    if (message.empty()) return;
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    ++failedSnapshots_;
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

void Host::moveTouch(gfx::Point point, double timestamp) {
    if (touch_ && touchWindow_) touchWindow_->touchMoved(point, touch_, timestamp);
}

void Host::endTouch(gfx::Point point, double timestamp) {
    if (touch_ && touchWindow_) touchWindow_->touchEnded(point, touch_, timestamp);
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
    // Only what changed since the last frame is drawn and sent to the display; a still screen
    // costs a look at its layers.
    window->layoutIfNeededForDisplay();
    // Drawn in the window's own picture where it can be: no copy of each part drawn. A former
    // one is let go of before the window makes its new one.
    const bool lost = screenWindow_->lostPicture();
    if (lost) windowDamage_.drawIn(nullptr, {}, 0);
    const double scale = screenWindow_->pixelScale();
    ui::Screen::setShownScale(scale);
    if (lost) windowDamage_.drawIn(screenWindow_->pictureInPlace(), window->layer()->bounds().size, scale);
    // Layer colours resolve in the window's appearance, as in its snapshots.
    const ui::CurrentTraits traits(window->traitCollection());
    for (const auto& area : windowDamage_.collect(*window->layer(), scale)) {
        const gfx::Bitmap& picture = windowDamage_.draw(*window->layer(), area, scale);
        const gfx::Rect pixels{area.minX() * scale, area.minY() * scale, area.width() * scale, area.height() * scale};
        if (picture.isEmpty()) screenWindow_->drewInPlace(pixels);
        else screenWindow_->drawPart(picture, pixels);
        ++windowAreasDrawn_;
        windowPixelsDrawn_ += std::uint64_t(std::lround(pixels.width())) * std::uint64_t(std::lround(pixels.height()));
    }
    screenWindow_->show();
}

}  // namespace host
