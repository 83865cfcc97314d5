/*
 * Gives the manual screens their shared behaviour: taking a delegate from the parent controller,
 * hiding or dimming their own buttons, blocking drags, turning with the interface and moving
 * rulers. The code here decides when something happens, and hooks such as onboardingButtons(),
 * adoptDelegate() and finishTurn() let a screen say what it means for its own views. On a notched
 * phone the screen's own buttons are left alone and highlights go to the control strip instead.
 * Deferred blocks that need the screen hold it weakly and check it again when they run, since it
 * may have been taken away by then.
 */
#include "manual_screens/ManualScreenVC.h"

#include "camera_screen/PreviewScreenButton.h"
#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "common/OrientationMapping.h"
#include "manual_screens/OnboardingButtonsAnimation.h"
#include "manual_screens/RestrictionPan.h"
#include "manual_screens/ScreenPulse.h"
#include "manual_screens/StripButtons.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace manual_screen_vc {
constexpr const char* kFontName = "SofiaSansSemiCondensed-Regular_Bold";
}  // namespace manual_screen_vc

ManualScreenVC::ManualScreenVC(bool isNotchPhone, bool canTakeStatusUpdates)
    : isNotchPhone_(isNotchPhone),
      canTakeStatusUpdates_(canTakeStatusUpdates),
      settings_(defaults::UserDefaults::standard()) {}

ManualScreenVC::~ManualScreenVC() = default;

// Asks through viewIfLoaded(), so the question itself never causes the view to be loaded.
bool ManualScreenVC::isInWindow() const {
    const auto shown = viewIfLoaded();
    return shown && shown->window();
}

// ---- Place in the camera controller ------------------------------------------------------------

void ManualScreenVC::didMove(const std::shared_ptr<ui::ViewController>& parent) {
    ui::ViewController::didMove(parent);
    adoptDelegate(parent);
}

// Joining takes the delegate before the move, and didMove takes it again after. Leaving runs
// prepareForLeaving() ahead of the base call, while the old parent is still set; a screen that
// never had a parent skips it.
void ManualScreenVC::willMove(const std::shared_ptr<ui::ViewController>& parent) {
    if (parent) adoptDelegate(parent);
    if (!parent && this->parent()) prepareForLeaving();
    ui::ViewController::willMove(parent);
}

// ---- Quick guide ---------------------------------------------------------------------------------

void ManualScreenVC::hideButtonsForOnboarding() {
    if (isNotchPhone_) return;
    OnboardingButtonsAnimation::hide(onboardingButtons(), onboardingFadedViews(), onboardingHiddenViews(),
                                     hidesOnboardingButtonsOnPlainCurve());
}

// The buttons come back after every step of the guide, but only the final one goes on to settle
// the controls, and only for screens that ask for it. That second part runs on a notched phone
// too.
void ManualScreenVC::showButtonsForOnboarding(bool isFinal) {
    if (!isNotchPhone_) OnboardingButtonsAnimation::show(onboardingButtons(), onboardingFadedViews(), onboardingHiddenViews());
    if (!isFinal || !settlesControlsAfterGuide()) return;
    const std::weak_ptr<ManualScreenVC> weakSelf = selfAs<ManualScreenVC>();
    // The wait of 0.7 seconds is long enough for the screen to be closed, hence the window check
    // before animating.
    dispatch::Queue::main()->after(0.7, [weakSelf] {
        const auto screen = weakSelf.lock();
        if (!screen || !screen->isInWindow()) return;
        ui::View::animate(0.2, [weakSelf] {
            if (const auto inner = weakSelf.lock()) inner->controlsBackAfterGuide();
        });
    });
}

// ---- Self-timer countdown ------------------------------------------------------------------------

void ManualScreenVC::restButtonsForCountdown(bool resting) {
    if (isNotchPhone_) return;
    if (resting) {
        // A second call while already resting must stop here: it would record the dimmed alpha and
        // disabled touches as the state to restore.
        if (!restingButtons_.empty()) return;
        std::vector<std::shared_ptr<ui::View>> buttons;
        for (const auto& button : onboardingButtons()) {
            if (!button) continue;
            // The button is kept with its alpha and touch setting from before the dimming, because
            // a button may already be hidden or disabled for other reasons.
            restingButtons_.push_back({button, button->alpha(), button->isUserInteractionEnabled()});
            button->setUserInteractionEnabled(false);
            buttons.push_back(button);
        }
        // A button the screen keeps out of sight stays out of sight.
        ui::View::animate(0.2, 0, ui::ViewAnimationOptions::beginFromCurrentState, [buttons] {
            // Taking the smaller value only ever dims: a button at 1 goes to 0.2, while one at 0
            // stays at 0.
            for (const auto& button : buttons) button->setAlpha(std::min(button->alpha(), 0.2));
        });
        return;
    }
    // Emptying the list first lets the next countdown record afresh. With nothing recorded, the
    // rest does nothing.
    const auto rested = std::exchange(restingButtons_, {});
    // Touches return at once, each to its recorded setting, while the alpha fades back over 0.2
    // seconds.
    for (const auto& each : rested)
        if (const auto button = each.button.lock()) button->setUserInteractionEnabled(each.tookTouches);
    ui::View::animate(0.2, 0, ui::ViewAnimationOptions::beginFromCurrentState, [rested] {
        for (const auto& each : rested)
            if (const auto button = each.button.lock()) button->setAlpha(each.alpha);
    });
}

// ---- Restriction ---------------------------------------------------------------------------------

void ManualScreenVC::endTouchesInProgress() {
    for (const auto& recognizer : adjustingGestures()) {
        if (!recognizer) continue;
        const bool enabled = recognizer->isEnabled();
        // Disabling a recognizer cancels the gesture it is tracking. The earlier setting is then
        // put back, so one that was already off stays off.
        recognizer->setEnabled(false);
        recognizer->setEnabled(enabled);
    }
}

// Alpha and touches change together, so a hidden button cannot take a tap and a visible one does
// not ignore it.
void ManualScreenVC::setButtonAvailable(const std::shared_ptr<ui::View>& button, bool available) {
    if (!button) return;
    button->setAlpha(available ? 1 : 0);
    button->setUserInteractionEnabled(available);
}

void ManualScreenVC::adjusterRestrictionPop(bool adding) {
    if (!adding) {
        manual_screens::removeRestrictionPan(adjusterRestrictPanGesture_, viewIfLoaded().get());
        return;
    }
    // Only one blocking pan is laid at a time; repeated calls with true change nothing.
    if (adjusterRestrictPanGesture_) return;
    const std::weak_ptr<ManualScreenVC> weakSelf = selfAs<ManualScreenVC>();
    adjusterRestrictPanGesture_ = manual_screens::makeRestrictionPan([weakSelf] {
        const auto screen = weakSelf.lock();
        if (!screen) return;
        // The camera controller's notice plays the warning itself.
        if (screen->restrictionAction_) {
            // The message is read when the drag happens, from the screen's own override. Without
            // an action set, the screen falls to restrictedWithoutAction().
            screen->restrictionAction_(screen->restrictionMessage());
            return;
        }
        screen->restrictedWithoutAction();
    });
    view()->addGestureRecognizer(adjusterRestrictPanGesture_);
}

// ---- The turning interface -----------------------------------------------------------------------

ui::InterfaceOrientation ManualScreenVC::sceneOrientation() {
    // Only the first window is asked; with no application or window the answer is unknown.
    const auto app = ui::Application::shared();
    const auto windows = app ? app->windows() : std::vector<std::shared_ptr<ui::Window>>{};
    if (windows.empty() || !windows.front()) return ui::InterfaceOrientation::unknown;
    return windows.front()->interfaceOrientation();
}

std::optional<double> ManualScreenVC::counterRotationAngle(ui::InterfaceOrientation orientation) {
    return orientation_mapping::screenAngle(orientation);
}

void ManualScreenVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (const auto root = viewIfLoaded()) orientation_mapping::turnInPlace(*root, sceneOrientation());
}

// The camera controller turns the screen alongside a rotation and frames it to the preview's
// bounds; a frame leaves a turned view's sides as they were, so a quarter-turned screen that came
// out portrait-shaped over its portrait preview takes the swapped sides back.
void ManualScreenVC::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    const auto root = viewIfLoaded();
    const auto container = root ? root->superview() : nullptr;
    if (!container || !orientation_mapping::isQuarterTurn(root->transform())) return;
    const auto size = root->bounds().size;
    // A square has no sides to swap. For a container of 390 by 844, a quarter-turned root also
    // measuring 390 by 844 becomes 844 by 390, which then covers the container once turned. The
    // sizes now differ, so the next layout pass leaves it alone.
    if (size.width == size.height || !(size == container->bounds().size)) return;
    root->setBounds({0, 0, size.height, size.width});
}

void ManualScreenVC::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::ViewController::viewWillTransition(size, coordinator);
    const auto root = viewIfLoaded();
    if (!root) return;
    // Touches stop before willTurn(), so no new gesture starts on views that are about to move.
    root->setUserInteractionEnabled(false);
    willTurn();
    // Without a coordinator no completion will ever be called, so the turn is finished right here.
    if (!coordinator) {
        finishTurn();
        return;
    }
    const std::weak_ptr<ManualScreenVC> weakSelf = selfAs<ManualScreenVC>();
    // Read now and captured by value, so the animation block does not depend on the coordinator's
    // later state.
    const bool quarter = orientation_mapping::isQuarterTurn(coordinator->targetTransform());
    coordinator->animate(
        [weakSelf, quarter](ui::TransitionCoordinator&) {
            if (const auto screen = weakSelf.lock()) screen->turnAlongside(quarter);
        },
        [weakSelf](ui::TransitionCoordinator&) {
            if (const auto screen = weakSelf.lock(); screen && screen->isInWindow()) screen->finishTurn();
        });
    // With no animation to carry the layout along, it is forced at once.
    if (!coordinator->isAnimated()) root->layoutIfNeeded();
}

// ---- Buttons and looks ---------------------------------------------------------------------------

std::shared_ptr<PreviewScreenButton> ManualScreenVC::makeButton(PreviewButtonType type) {
    auto button = PreviewScreenButton::make();
    button->buttonType = type;
    button->setUp();
    return button;
}

void ManualScreenVC::highlightButton(const std::shared_ptr<PreviewScreenButton>& button, bool highlighted) {
    if (!button) return;
    // The flag is set immediately, so it is already right for code that reads it while the
    // background is still fading.
    button->isHighlighted = highlighted;
    if (highlighted) foundation::logDebug("highlight");
    ui::View::animate(0.2, [button, highlighted] {
        if (highlighted) {
            button->setHighlightedBackground();
        } else {
            button->setNormalBackground();
        }
    });
}

void ManualScreenVC::setText(const std::shared_ptr<layers::TextLayer>& layer, const std::string& text,
                             const gfx::TextAttributes& attributes) {
    if (layer) layer->setAttributedString(gfx::AttributedString(text, attributes));
}

std::string ManualScreenVC::textOf(const std::shared_ptr<layers::TextLayer>& layer) {
    return layer && layer->attributedString() ? layer->attributedString()->string() : std::string();
}

void ManualScreenVC::selectionHaptic() { app::hapticSelection(); }

void ManualScreenVC::softImpact() { app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::soft); }

void ManualScreenVC::setButtonHighlighted(PreviewButtonType type, bool highlighted) {
    if (isNotchPhone_) {
        manual_screens::highlightStripButton(controlStrip(), type, highlighted);
        return;
    }
    highlightButton(ownButton(type), highlighted);
}

bool ManualScreenVC::isPhone() { return app::isPhone(); }

gfx::Color ManualScreenVC::asset(const char* name) { return gfx::Color::named(name).value_or(gfx::Color::white()); }

gfx::Font ManualScreenVC::screenFont(double size) {
    return gfx::Font::named(manual_screen_vc::kFontName, size).value_or(gfx::Font::systemFont(size,
        gfx::FontWeight::bold));
}

// The comparison is strict: extraLarge itself still counts as normal text.
bool ManualScreenVC::largeText(const ui::TraitCollection& traits) {
    return traits.preferredContentSizeCategory > ui::ContentSizeCategory::extraLarge;
}

std::shared_ptr<layers::GradientLayer> ManualScreenVC::fadeMask(gfx::Rect frame, bool vertical) {
    auto mask = std::make_shared<layers::GradientLayer>();
    mask->setFrame(frame);
    mask->setStartPoint(vertical ? gfx::Point{0.5, 0} : gfx::Point{0, 0.5});
    mask->setEndPoint(vertical ? gfx::Point{0.5, 1} : gfx::Point{1, 0.5});
    mask->setColors({gfx::Color::fromWhite(1, 0), gfx::Color::fromWhite(1, 1), gfx::Color::fromWhite(1, 1),
                     gfx::Color::fromWhite(1, 0)});
    // The mask is clear at both ends and opaque between 20% and 80% of its length: over 300
    // points, the first and last 60 fade.
    mask->setLocations({0, 0.2, 0.8, 1});
    return mask;
}

void ManualScreenVC::showPulse(gfx::Point point) {
    manual_screens::showPulse(*view(), point, std::static_pointer_cast<layers::AnimationDelegate>(selfAs<ManualScreenVC>()));
}

void ManualScreenVC::showFadingPulse(ui::View& host, gfx::Point point) {
    manual_screens::showPulse(host, point, std::static_pointer_cast<layers::AnimationDelegate>(selfAs<ManualScreenVC>()));
}

// Ends what showPulse() and showFadingPulse() began, as both name this screen as the animation's
// delegate. Whether the animation ran to its end makes no difference.
void ManualScreenVC::animationDidStop(const layers::Animation& animation, bool) {
    if (isInWindow()) manual_screens::removePulseLayer(animation);
}

// ---- Ruler physics -------------------------------------------------------------------------------

double ManualScreenVC::rubberBand(double position, double low, double high) {
    // Past a limit only the square root of the overshoot counts, so the ruler drags ever more
    // heavily: 100 points beyond `high` shows as 10. At the limit itself both formulas agree, so
    // there is no jump.
    if (position < low) return low - std::sqrt(low - position);
    if (position > high) return high + std::sqrt(position - high);
    return position;
}

double ManualScreenVC::crownTarget(double centre, double crownDelta, double low, double high, bool& hitEdge) {
    // A positive delta moves the ruler up, 140 points per unit: 0.5 takes a centre of 200 to 130.
    const double next = centre - 140 * crownDelta;
    // Judged before clamping, since the clamped value can no longer show an overshoot. Landing
    // exactly on a limit is not a hit.
    hitEdge = next < low || next > high;
    return std::clamp(next, low, high);
}

void ManualScreenVC::moveRuler(const std::shared_ptr<ui::View>& ruler, double y) {
    ui::View::animate(0.2, 0, ui::ViewAnimationOptions::allowUserInteraction | ui::ViewAnimationOptions::beginFromCurrentState,
                      [ruler, y] { ruler->setCenter({ruler->center().x, y}); });
}

void ManualScreenVC::stepRulerWithCrown(const std::shared_ptr<ui::View>& ruler, double crownDelta, double length,
                                        bool& listening) {
    // The centre may run half a length beyond either end: for a length of 400, from -200 to 600.
    const double low = -0.5 * length, high = 1.5 * length;
    bool hitEdge = false;
    const double next = crownTarget(ruler->center().y, crownDelta, low, high, hitEdge);
    if (hitEdge) crownDidHitEdge();
    // The order matters: the device is locked before listening starts and unlocked only after it
    // stops, so anything that reacts to the move while listening does so under the lock.
    lockDeviceForRuler(true);
    listening = true;
    moveRuler(ruler, next);
    listening = false;
    lockDeviceForRuler(false);
}

bool ManualScreenVC::pinchZooms(FileFormat format, ShootingMode mode) {
    return !file_format::isBayerRaw(format) && !shooting_mode::takesDualCamera(mode);
}

void ManualScreenVC::updateZoomPinch(ZoomPinch& pinch, ui::PinchGestureRecognizer& recognizer, const ZoomPinch::Camera& zoom) {
    pinch.update(recognizer, view(), zoom, screenFont(52), orange());
}

// Lets a ruler run on after a flick. `landed` may be empty, but `follow` must be callable, as it
// is queued without a check.
void ManualScreenVC::glideRuler(std::function<void()> move, bool vertical, double distance, double velocity,
                                std::function<void()> landed, std::function<void()> follow,
                                std::shared_ptr<ui::PropertyAnimator>* holder) {
    ui::SpringTimingParameters spring;
    // A damping ratio of 1 settles without swinging past the target. The spring takes its initial
    // velocity relative to the distance, so 800 points a second over 200 points gives 4; a zero
    // distance gives 0 instead of a division by zero.
    spring.dampingRatio = 1;
    (vertical ? spring.initialVelocityY : spring.initialVelocityX) = distance == 0 ? 0 : velocity / distance;
    auto animator = std::make_shared<ui::PropertyAnimator>(0.5, spring, std::move(move));
    animator->setManualHitTestingEnabled(true);
    animator->setUserInteractionEnabled(true);
    animator->addCompletion([landed = std::move(landed)](ui::ViewAnimatingPosition) {
        if (landed) landed();
    });
    // Stored before the start, so the caller already has the animator in hand to interrupt the
    // glide.
    if (holder) *holder = animator;
    animator->startAnimation();
    // Four calls spread through the half-second glide let the caller keep up with the moving
    // ruler. They are not cancelled when the animator is stopped early, so `follow` must cope with
    // running after that.
    for (const double delay : {0.1, 0.2, 0.3, 0.4}) dispatch::Queue::main()->after(delay, follow);
}
