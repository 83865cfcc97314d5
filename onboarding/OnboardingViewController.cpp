/*
 * Runs the quick guide of one camera screen as an overlay and leads the user through its three
 * steps. Once the overlay has appeared, it is laid out for phone or tablet, the marked button
 * fades in and loadPage puts the page in the container. From there the next and previous buttons
 * move currentPageNumber_ between 1 and 3, play the page's exit and entry animations and tell the
 * delegate when to show or hide the camera's own buttons. Timed callbacks join these steps and
 * hold the overlay weakly, so one that fires late finds nothing to do. Closing fades the overlay
 * out and ends in endGuide, which has the delegate restore its controls and remove the overlay.
 */
#include "onboarding/OnboardingViewController.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "common/OrientationMapping.h"
#include "artwork/QuickGuideButtons.h"
#include "artwork/QuickGuideIllustrations.h"
#include "onboarding/OnboardingPageContentVC.h"
#include "onboarding/OnboardingStoryboard.h"
#include "platform/ui/ScreenStep.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Layer.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace onboarding_view_controller {

// The interface's turn from portrait: none for portrait (and unknown), half a turn upside down,
// a quarter turn either way in landscape.
double orientationAngle() { return orientation_mapping::screenAngleOrZero(ui::Application::shared()->interfaceOrientation()); }

// An unknown orientation counts as portrait, in step with orientationAngle giving no turn for it;
// otherwise a phone could show the rotate message unturned.
bool isPortrait() {
    const auto orientation = ui::Application::shared()->interfaceOrientation();
    return orientation == ui::InterfaceOrientation::portrait || orientation == ui::InterfaceOrientation::unknown;
}

// Renders a vector drawing into a bitmap at the screen's scale, so its edges stay sharp. An empty
// size gives no image, which leaves the view without a picture.
std::shared_ptr<ui::Image> drawn(gfx::Size size, const std::function<void(const gfx::Rect&)>& draw) {
    if (size.width <= 0 || size.height <= 0) return nullptr;
    const double scale = ui::Screen::main()->scale();
    return ui::Image::withBitmap(gfx::renderImage(size, scale, false, [&] { draw({0, 0, size.width, size.height}); }));
}

// The overlay's buttons sink under the finger and come back, keeping the turn they were given.
class OnboardingButton : public ui::Button {
public:
    OnboardingButton() : ui::Button(ui::ButtonType::custom) {}

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override {
        ui::Button::touchesBegan(touches, event);
        scaleTo(0.9, 0.2);
    }
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override {
        ui::Button::touchesEnded(touches, event);
        scaleTo(1, 0.3);
    }
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override {
        ui::Button::touchesCancelled(touches, event);
        scaleTo(1, 0.1);
    }

private:
    // Setting a transform replaces the old one, so the present turn is read from the layer first
    // and joined to the new scale. Starting from the current state lets a quick tap reverse
    // halfway through the press without a jump.
    void scaleTo(double scale, double duration) {
        const double turn = layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
        const auto self = std::static_pointer_cast<OnboardingButton>(sharedView());
        ui::View::animate(duration, 0,
                          ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseOut,
                          [self, turn, scale] {
                              self->setTransform(gfx::AffineTransform::scaling(scale, scale)
                                                     .concatenating(gfx::AffineTransform::rotation(turn)));
                          });
    }
};

// The step-2 delay before the buttons come back, by screen.
double stepTwoDelay(std::int64_t screen, bool comingBack) {
    // These seconds count from the press, while entryAnimation2 starts 0.5 s after it: with 5.3
    // the captions of screen 4 have 4.8 s before the buttons work again. A page given more
    // captions or a slower entry needs a longer delay here.
    switch (screen) {
        case 0: return comingBack ? 4.0 : 2.7;
        case 3: return 2.7;
        case 4: return 5.3;
        default: return 4.0;
    }
}

}  // namespace onboarding_view_controller

// Stores what the camera screen knows about its own buttons. The frames and centres serve phones;
// on a tablet layOutPad places the overlay's buttons itself and overwrites the marked button's
// frame.
OnboardingViewController::OnboardingViewController(std::int64_t screen, bool notchPhone, double cornerRadius,
                                                   gfx::Rect focusFrame, gfx::Rect exposureFrame, gfx::Rect wbFrame,
                                                   gfx::Rect quickSettings, gfx::Point prevCenter,
                                                   gfx::Point closeCenter, gfx::Point nextCenter)
    : containerView_(std::make_shared<ui::View>()),
      prevButton_(std::make_shared<onboarding_view_controller::OnboardingButton>()),
      closeButton_(std::make_shared<onboarding_view_controller::OnboardingButton>()),
      nextButton_(std::make_shared<onboarding_view_controller::OnboardingButton>()),
      highlightButton_(std::make_shared<ui::ImageView>()),
      cornerRadius_(cornerRadius) {
    screenNumber_ = screen;
    isNotchPhone_ = notchPhone;
    if (app::isPhone()) {
        highlightButton_->layer()->setCornerRadius(cornerRadius);
        // On a phone the three buttons are rounded 2 points more than the marked button: a radius
        // of 12 gives them 14.
        for (const auto& button : {prevButton_, closeButton_, nextButton_}) button->layer()->setCornerRadius(cornerRadius + 2);
        buttonBackgroundColor_ = gfx::Color::fromWhite(1, 0.1);
    } else {
        highlightButton_->layer()->setCornerRadius(cornerRadius);
        for (const auto& button : {prevButton_, closeButton_, nextButton_}) button->layer()->setCornerRadius(cornerRadius);
        buttonBackgroundColor_ = gfx::Color::fromWhite(1, 0.2);
    }
    focusButtonFrame_ = focusFrame;
    exposureButtonFrame_ = exposureFrame;
    wbButtonFrame_ = wbFrame;
    quickSettingsFrame_ = quickSettings;
    prevButtonCenter_ = prevCenter;
    closeButtonCenter_ = closeCenter;
    nextButtonCenter_ = nextCenter;
}

OnboardingViewController::OnboardingViewController()
    : OnboardingViewController(0, false, 0, {}, {}, {}, {}, {}, {}, {}) {}

OnboardingViewController::~OnboardingViewController() {
    currentViewController_.reset();
    delegate_.reset();
}

std::shared_ptr<OnboardingViewController> OnboardingViewController::sharedOverlay() {
    return std::static_pointer_cast<OnboardingViewController>(sharedThis());
}

// Delayed steps ask this before they touch the page, because the overlay may have left the screen
// while they waited. Using viewIfLoaded keeps the question itself from loading the view.
bool OnboardingViewController::inWindow() const {
    const auto root = viewIfLoaded();
    return root && root->window();
}

unsigned OnboardingViewController::supportedInterfaceOrientations() const { return ui::interfaceOrientationMaskPortrait; }

// Picks the camera-screen button that the final step marks. Screen 2 shares the quick-settings
// button with screen 0, as the final caption of its page is about quick settings.
std::optional<gfx::Rect> OnboardingViewController::screenButtonFrame() const {
    switch (screenNumber_) {
        case 0:
        case 2: return quickSettingsFrame_;
        case 1: return focusButtonFrame_;
        case 3: return exposureButtonFrame_;
        case 4: return wbButtonFrame_;
        default: return std::nullopt;
    }
}

// ---- Building ---------------------------------------------------------------------------------------

void OnboardingViewController::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    // The container goes in first, so the marked button and the three buttons lie above the page
    // and stay within reach.
    root->addSubview(containerView_);

    highlightButton_->setClipsToBounds(true);
    highlightButton_->layer()->setCornerCurve(layers::CornerCurve::continuous);
    highlightButton_->setAlpha(0);
    highlightButton_->layer()->setBorderWidth(1);
    // Without the named colour the border keeps the layer's own default.
    if (const auto orange = gfx::Color::named("Orange")) highlightButton_->layer()->setBorderColor(orange->withAlphaComponent(0.04));
    highlightButton_->setUserInteractionEnabled(false);
    root->addSubview(highlightButton_);

    // The buttons keep their actions and the overlay keeps the buttons, so a strong pointer in an
    // action would close a circle and the overlay would never be freed.
    std::weak_ptr<OnboardingViewController> weak = sharedOverlay();
    const auto action = [weak](void (OnboardingViewController::*pressed)()) {
        return [weak, pressed](ui::Control&) {
            if (const auto self = weak.lock()) ((*self).*pressed)();
        };
    };
    const std::pair<std::shared_ptr<ui::Button>, void (*)(const gfx::Rect&)> buttons[] = {
        {prevButton_, drawOnboardingPrevButtonIcon},
        {closeButton_, drawOnboardingCloseButtonIcon},
        {nextButton_, drawOnboardingNextButtonIcon}};
    for (const auto& [button, icon] : buttons) {
        button->setImage(onboarding_view_controller::drawn({64, 64}, icon));
        button->setBackgroundColor(buttonBackgroundColor_);
        button->setClipsToBounds(true);
        button->layer()->setCornerCurve(layers::CornerCurve::continuous);
        button->layer()->setBorderWidth(1);
        button->layer()->setBorderColor(gfx::Color::fromWhite(1, 0.03));
        // The buttons start unseen and dead; viewDidAppear and loadPage bring them in once there
        // is a page to control.
        button->setAlpha(0);
        button->setEnabled(false);
        root->addSubview(button);
    }
    prevButton_->addTarget(action(&OnboardingViewController::prevButtonPressed), ui::ControlEvent::touchUpInside);
    closeButton_->addTarget(action(&OnboardingViewController::closeButtonPressed), ui::ControlEvent::touchUpInside);
    nextButton_->addTarget(action(&OnboardingViewController::nextButtonPressed), ui::ControlEvent::touchUpInside);

    // Tablets leave early and never get the rotate message, since their overlay turns with the
    // interface. That is why later code tests rotateMessageView_ before using it.
    if (!app::isPhone()) {
        // Tablets: the marked button's picture at 60 x 60, and its frame beside the panel.
        highlightButton_->setImage(
            onboarding_view_controller::drawn({60, 60},
                                              [this](const gfx::Rect& frame) { drawOnboardingHighlightButton(static_cast<int>(screenNumber_), frame); }));
        return;
    }
    const auto frame = screenButtonFrame();
    // These two screens draw a fixed 64 by 64 picture, and layOutPhone gives the view the same
    // size, so the picture is not stretched. The other screens draw at the size of the real
    // button.
    if (screenNumber_ == 0 || screenNumber_ == 2) {
        highlightButton_->setImage(onboarding_view_controller::drawn({64, 64},
            drawOnboardingQuickSettingsButton));
    } else if (frame) {
        highlightButton_->setImage(onboarding_view_controller::drawn(frame->size,
            [this](const gfx::Rect& box) {
            drawOnboardingHighlightButton(static_cast<int>(screenNumber_), box);
        }));
    }
    rotateMessageView_ = std::make_shared<ui::View>();
    rotateMessageView_->setBackgroundColor(gfx::Color::clear());
    rotateMessageView_->setClipsToBounds(true);
    rotateMessageView_->setHidden(true);
    rotateImage_ = std::make_shared<ui::ImageView>(onboarding_view_controller::drawn({96, 96},
        drawOnboardingRotateIllustration));
    rotateMessageView_->addSubview(rotateImage_);
    auto message = ui::Label::make();
    message->setNumberOfLines(0);
    message->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    message->setText(resources::localizedString("Please rotate the device to portrait orientation to view Quick Guides.",
                                                "Onboarding orientation rotation message."));
    message->setFont(gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 16).value_or(gfx::Font::systemFont(16)),
                     ui::TextStyle::body);
    message->setAdjustsFontForContentSizeCategory(true);
    message->setTextAlignment(ui::TextAlignment::center);
    message->setTextColor(gfx::Color::white());
    // layOutPhone finds the label again by this tag.
    message->setTag(1);
    rotateMessageView_->addSubview(message);
    root->addSubview(rotateMessageView_);
}

// Places everything from the view's bounds, and can run again at each layout pass. The close
// button is centred and the other two stand 20 points to its sides: with bounds of 1000 by 800 it
// is {470, 700, 60, 60}, next is {550, 700, 68, 60} and previous {382, 700, 68, 60}.
void OnboardingViewController::layOutPad() {
    const auto bounds = view()->bounds();
    containerView_->setFrame(bounds);
    const double bottom = bounds.maxY() - 40;
    closeButton_->setFrame({bounds.midX() - 30, bottom - 60, 60, 60});
    nextButton_->setFrame({closeButton_->frame().maxX() + 20, bottom - 60, 68, 60});
    prevButton_->setFrame({closeButton_->frame().minX() - 20 - 68, bottom - 60, 68, 60});
    // The offsets shift the highlight from the middle of the right edge. For screen 1 in 1000 by
    // 800 the centre is (1000 - 27 - 30, 400 - 78) = (943, 322).
    double x = -27, y = 0;
    switch (screenNumber_) {
        case 1: y = -78; break;
        case 2: x = -105; break;
        case 3: y = 78; break;
        case 4: y = 145; break;
        default: break;  // the default screen: beside the panel's middle
    }
    // Size and centre are set apart from each other because they hold under any turn, while a
    // frame does not describe a turned view.
    highlightButton_->setBounds({0, 0, 60, 60});
    highlightButton_->setCenter({bounds.maxX() + x - 30, bounds.midY() + y});
    // The marked button's frame beside the panel, for the page.
    const double dy = screenNumber_ == 1 ? 36 : screenNumber_ == 2 ? -30 : screenNumber_ == 3 ? -96 : screenNumber_ == 4 ? -162 : 0;
    const gfx::Rect stored{bounds.maxX() - 183, bounds.midY() + dy, 60, 60};
    // The cases mirror screenButtonFrame, so what is stored here is what it returns; screens 0 and
    // 2 both land in the default.
    switch (screenNumber_) {
        case 1: focusButtonFrame_ = stored; break;
        case 3: exposureButtonFrame_ = stored; break;
        case 4: wbButtonFrame_ = stored; break;
        default: quickSettingsFrame_ = stored; break;
    }
}

// Called from viewDidAppear and not from later layout passes. The marked button loses its turn
// here, so the caller has to set the angle again afterwards.
void OnboardingViewController::layOutPhone() {
    const auto bounds = view()->bounds();
    double m = 0;
    const auto windows = ui::Application::shared()->windows();
    if (!windows.empty()) {
        const auto insets = windows.front()->safeAreaInsets();
        // The largest of the four insets is taken because the notch's inset moves to another side
        // when the phone turns.
        m = std::max({insets.top, insets.left, insets.bottom, insets.right});
    }
    // The container has the 3 to 4 shape of a portrait picture: 390 wide gives 520 high. Insets of
    // 38 or more push it down past them, so 47 gives y 49, while 20 leaves it at the top.
    containerView_->setFrame({0, m >= 38 ? m + 2 : 0, bounds.width(), bounds.width() * 4 / 3});
    if (const auto frame = screenButtonFrame()) {
        // The turn has to go before the frame is set, as a frame is only meaningful on an unturned
        // view.
        highlightButton_->setTransform(gfx::AffineTransform::identity());
        highlightButton_->setFrame(screenNumber_ == 0 || screenNumber_ == 2 ? gfx::Rect{frame->origin, {64, 64}} : *frame);
    }
    // The overlay's buttons copy the size of the camera's focus button, so the two rows look
    // alike; 64 by 64 stands in when there is no such frame.
    const gfx::Size buttonSize = focusButtonFrame_ ? focusButtonFrame_->size : gfx::Size{64, 64};
    const std::pair<std::shared_ptr<ui::Button>, std::optional<gfx::Point>> placed[] = {
        {prevButton_, prevButtonCenter_}, {closeButton_, closeButtonCenter_}, {nextButton_, nextButtonCenter_}};
    for (const auto& [button, centre] : placed) {
        if (!centre) continue;
        button->setBounds({0, 0, buttonSize.width, buttonSize.height});
        button->setCenter(*centre);
    }
    if (rotateMessageView_) {
        const auto container = containerView_->frame();
        // Picture and text share a box 196 high. The picture ends at the box's middle, 98, and the
        // text is centred 56 below that, so a text 60 high runs from 124 to 184.
        rotateMessageView_->setBounds({0, 0, bounds.width() - 104, 196});
        rotateMessageView_->setCenter({container.midX(), container.midY()});
        const auto messageBounds = rotateMessageView_->bounds();
        rotateImage_->setFrame({messageBounds.midX() - 48, messageBounds.midY() - 48 - 48, 96, 96});
        if (const auto message = rotateMessageView_->viewWithTag(1)) {
            // The label is measured at the box's width, which lets a larger text size grow evenly
            // up and down from its centre.
            const double height = message->sizeThatFits({messageBounds.width(), 1000}).height;
            message->setFrame({0, messageBounds.midY() + 56 - height / 2, messageBounds.width(), height});
        }
    }
}

void OnboardingViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The delegate may already be gone, in which case the guide simply opens without dimming
    // anything.
    if (const auto host = delegate_.lock()) host->dimControlsForOnboarding();
    ui::NotificationFeedbackGenerator generator;
    app::hapticWarning(generator);
    // The limits on text size exist from system version 15 on; below that the text follows the
    // user's setting without bounds.
    if (ui::Device::current()->isSystemVersionAtLeast(15)) {
        view()->setMinimumContentSizeCategory(ui::ContentSizeCategory::small);
        view()->setMaximumContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge);
    }
}

void OnboardingViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // On a tablet the overlay turns its own view. The bounds are set rather than the frame, since
    // after a quarter turn the frame would be the box around the turned view.
    if (app::isPad()) {
        view()->layer()->setAffineTransform(gfx::AffineTransform::rotation(onboarding_view_controller::orientationAngle()));
        view()->setBounds(ui::Screen::main()->bounds());
    }
}

// The layout comes first because it resets the marked button's transform, and the page loads only
// when the fade has ended, about 0.4 s later. Together with the 1.2 s in loadPage, the buttons
// work some 1.6 s after the overlay appears.
void OnboardingViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (app::isPhone()) {
        layOutPhone();
    } else {
        layOutPad();
    }
    double angle = 0;
    if (app::isPhone() && !onboarding_view_controller::isPortrait()) {
        // In landscape a phone shows only the request to turn, so there is nothing for the buttons
        // to move through.
        for (const auto& button : {prevButton_, closeButton_, nextButton_}) button->setHidden(true);
        angle = onboarding_view_controller::orientationAngle();
    }
    if (rotateMessageView_) rotateMessageView_->layer()->setAffineTransform(gfx::AffineTransform::rotation(angle));
    if (currentPageNumber_ != 2)
        highlightButton_->layer()->setAffineTransform(gfx::AffineTransform::rotation(app::isPhone() ? angle : 0));
    std::weak_ptr<OnboardingViewController> weak = sharedOverlay();
    const auto highlight = highlightButton_;
    const auto next = nextButton_;
    // On screen 2 the mark stays out of sight until step 3, where nextButtonPressed fades it in.
    const bool showsHighlight = screenNumber_ != 2;
    ui::View::animate(
        0.2, 0.2, ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState,
        [highlight, next, showsHighlight] {
            if (showsHighlight) highlight->setAlpha(1);
            // This is the same dimmed look that setButtonEnabled gives a disabled button, so the
            // later change to full strength reads as the button waking up.
            next->setAlpha(0.2);
        },
        [weak](bool) {
            if (const auto self = weak.lock()) self->loadPage();
        });
}

void OnboardingViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // Drops the pointer effects and the rotate message with its picture; the null tests elsewhere
    // cover a callback that arrives after this.
    nextButtonpointer_.reset();
    prevButtonpointer_.reset();
    closeButtonpointer_.reset();
    if (rotateImage_) rotateImage_->removeFromSuperview();
    if (rotateMessageView_) rotateMessageView_->removeFromSuperview();
    rotateImage_.reset();
    rotateMessageView_.reset();
}

void OnboardingViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // A phone is laid out once, in viewDidAppear; doing it again here would undo the turn of the
    // marked button.
    if (app::isPhone()) return;
    // On a tablet the overlay turns with the camera screen and takes the screen's bounds; the
    // container, the page in it, the buttons and the marked button follow those bounds, so that a
    // guide turned to an orientation stands as one opened there.
    layOutPad();
    if (const auto page = currentViewController_ ? currentViewController_->viewIfLoaded() : nullptr)
        page->setFrame(containerView_->bounds());
}

void OnboardingViewController::viewWillTransition(gfx::Size size,
                                                  const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::ViewController::viewWillTransition(size, coordinator);
    if (!coordinator) return;
    // Before the turn, what fades back in alongside it starts out of sight.
    if (const auto root = viewIfLoaded()) {
        const auto page = currentViewController_ ? currentViewController_->viewIfLoaded() : nullptr;
        if (!app::isPhone()) {
            // The whole tablet overlay disappears for the turn, because the page's lines fit the
            // new bounds only after redrawLines in the completion block, which then fades it back
            // in.
            root->setAlpha(0);
        } else if (onboarding_view_controller::isPortrait()) {
            if (page) {
                page->setHidden(false);
                page->setAlpha(0);
            }
        } else if (rotateMessageView_) {
            rotateMessageView_->setHidden(false);
            rotateMessageView_->setAlpha(0);
        }
    }
    std::weak_ptr<OnboardingViewController> weak = sharedOverlay();
    coordinator->animate(
        [weak](ui::TransitionCoordinator&) {
            const auto self = weak.lock();
            if (!self || !self->viewIfLoaded()) return;
            const auto page = self->currentViewController_ ? self->currentViewController_->viewIfLoaded() : nullptr;
            if (!app::isPhone()) {
                const auto root = self->view();
                root->layer()->setAffineTransform(gfx::AffineTransform::rotation(onboarding_view_controller::orientationAngle()));
                root->setBounds(ui::Screen::main()->bounds());
                // The page recomputes where the controls are in its layout pass, before the lines
                // are drawn again at the end of the turn.
                root->setNeedsLayout();
                // The layout is forced now instead of at the next pass, so viewDidLayoutSubviews
                // has already resized the container and the page when the completion block runs.
                root->layoutIfNeeded();
                return;
            }
            // On a phone the page and the rotate message cross-fade during the turn: one has an
            // alpha of 1 whenever the other has 0.
            if (page) page->setAlpha(onboarding_view_controller::isPortrait() ? 1 : 0);
            if (self->rotateMessageView_) {
                self->rotateMessageView_->setAlpha(onboarding_view_controller::isPortrait() ? 0 : 1);
                self->rotateMessageView_->layer()->setAffineTransform(gfx::AffineTransform::rotation(onboarding_view_controller::orientationAngle()));
            }
            if (self->screenNumber_ != 2)
                self->highlightButton_->layer()->setAffineTransform(gfx::AffineTransform::rotation(onboarding_view_controller::orientationAngle()));
        },
        [weak](ui::TransitionCoordinator&) {
            const auto self = weak.lock();
            // The turn may finish after the overlay has been taken down, and then there is nothing
            // left to redraw.
            if (!self || !self->inWindow()) return;
            const auto page = self->currentViewController_ ? self->currentViewController_->viewIfLoaded() : nullptr;
            if (!app::isPhone()) {
                if (self->currentViewController_) self->currentViewController_->redrawLines();
                const auto root = self->view();
                ui::View::animate(0.2, [root] { root->setAlpha(1); });
                return;
            }
            const bool portrait = onboarding_view_controller::isPortrait();
            // After the fade the unseen one is hidden outright, and the buttons come and go with
            // the page.
            if (page) page->setHidden(!portrait);
            if (self->rotateMessageView_) {
                self->rotateMessageView_->setHidden(portrait);
                if (!portrait) self->rotateMessageView_->setAlpha(1);
            }
            for (const auto& button : {self->prevButton_, self->closeButton_, self->nextButton_}) button->setHidden(!portrait);
        });
    // Without an animation the lines are redrawn at once. The marked button's frame is handed over
    // first, since the final line leads to it.
    if (!coordinator->isAnimated() && currentViewController_) {
        if (screenNumber_ >= 0 && screenNumber_ <= 4) currentViewController_->setBottomButton(screenButtonFrame());
        currentViewController_->redrawLines();
    }
}

// ---- Pages --------------------------------------------------------------------------------------------

void OnboardingViewController::loadPage() {
    // Runs from the end of the opening fade, by which time the overlay may already have been
    // removed.
    if (!inWindow()) return;
    // A screen number outside 0 to 4 names no page, and the method ends before any state changes
    // or any timer starts.
    const auto page = OnboardingStoryboard::instantiateViewController(OnboardingStoryboard::pageIdentifier(screenNumber_));
    if (!page) return;
    currentViewController_ = page;
    // This comes before the first call of view(), which loads the page's view, so the page knows
    // about the notch from its first layout on.
    page->setNotchPhone(isNotchPhone_);
    // The order is that of any child controller: join the parent, add the view, then report the
    // move as done. removeCurrentPage undoes it in reverse.
    addChild(page);
    page->view()->setFrame(containerView_->bounds());
    containerView_->addSubview(page->view());
    page->didMove(sharedThis());
    if (screenNumber_ >= 0 && screenNumber_ <= 4) page->setBottomButton(screenButtonFrame());
    if (app::isPhone() && !onboarding_view_controller::isPortrait()) {
        if (rotateMessageView_) {
            rotateMessageView_->setHidden(false);
            rotateMessageView_->setAlpha(1);
            rotateMessageView_->layer()->setAffineTransform(gfx::AffineTransform::rotation(onboarding_view_controller::orientationAngle()));
        }
        // Only the view is hidden; the timers below still start, so the page has entered step 1 by
        // the time the phone is turned upright.
        page->view()->setHidden(true);
    }
    std::weak_ptr<OnboardingViewController> weak = sharedOverlay();
    ui::ScreenStep::after(0.8, [weak] {
        const auto self = weak.lock();
        if (self && self->inWindow() && self->currentViewController_) self->currentViewController_->entryAnimation();
    });
    // The camera's own buttons are out of sight in steps 1 and 3 and shown in step 2, when the
    // lines point at them. Each change of step keeps to this pattern.
    if (const auto host = delegate_.lock()) host->hideScreenButtonsForOnboarding(static_cast<int>(screenNumber_));
    ui::ScreenStep::after(1.2, [weak] {
        const auto self = weak.lock();
        if (!self || !self->inWindow()) return;
        // The previous button stays off, as there is no step before the first.
        self->setNextButtonEnabled(true);
        self->setCloseButtonEnabled(true);
    });
}

void OnboardingViewController::removeCurrentPage() {
    // The local pointer keeps the page alive until the end, after the member has let go of it. A
    // second call finds no page and does nothing.
    const auto page = currentViewController_;
    if (!page) return;
    page->willMove(nullptr);
    if (const auto pageView = page->viewIfLoaded()) pageView->removeFromSuperview();
    page->removeFromParent();
    page->setView(nullptr);
    currentViewController_.reset();
}

// ---- Buttons ------------------------------------------------------------------------------------------

void OnboardingViewController::setButtonEnabled(ui::Button& button, std::shared_ptr<ui::PointerInteraction>& pointer,
                                                bool enabled) {
    // Does the work for the three setters below. The pointer interaction comes in by reference, so
    // one made here is stored in the member that belongs to that button.
    if (enabled) {
        const auto shared = std::static_pointer_cast<ui::Button>(button.sharedView());
        ui::View::animate(0.2, [shared] { shared->setAlpha(1); });
        // The button takes touches at once, while its look still needs 0.2 s to reach full
        // strength.
        button.setEnabled(true);
        if (app::isPad()) {
            // The interaction is made at the first enabling and only attached again after that.
            if (!pointer) pointer = ui::PointerInteraction::make(sharedOverlay());
            pointer->setView(button.sharedView());
        }
    } else {
        button.setEnabled(false);
        // The dimming is immediate, unlike the way back. A caller that wants the button gone
        // starts its own fade from 0.2 to 0 after this.
        button.setAlpha(0.2);
        // Kept for the next time the button is enabled.
        if (app::isPad() && pointer) pointer->setView(nullptr);
    }
}

void OnboardingViewController::setPrevButtonEnabled(bool enabled) { setButtonEnabled(*prevButton_, prevButtonpointer_, enabled); }
void OnboardingViewController::setCloseButtonEnabled(bool enabled) { setButtonEnabled(*closeButton_, closeButtonpointer_, enabled); }
void OnboardingViewController::setNextButtonEnabled(bool enabled) { setButtonEnabled(*nextButton_, nextButtonpointer_, enabled); }

void OnboardingViewController::stepOneExit() {
    if (currentViewController_) currentViewController_->exitAnimation();
}

// Moves one step forward in a fixed order: disable the buttons, play the exit, switch the camera's
// buttons, then let timers start the next entry and enable the buttons again. At step 3 neither
// branch applies and only the haptic tap is felt.
void OnboardingViewController::nextButtonPressed() {
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    std::weak_ptr<OnboardingViewController> weak = sharedOverlay();
    const auto host = delegate_.lock();
    const auto page = currentViewController_;
    if (currentPageNumber_ == 1) {
        // The buttons stay off until the entry has played, because a second press in between would
        // start another exit and leave two sets of timers running against each other.
        setPrevButtonEnabled(false);
        setCloseButtonEnabled(false);
        setNextButtonEnabled(false);
        stepOneExit();
        if (host) host->showScreenButtonsForOnboarding(static_cast<int>(screenNumber_), false);
        // The wait leaves the old step time to fade before the new one enters.
        ui::ScreenStep::after(0.5, [weak] {
            const auto self = weak.lock();
            if (self && self->inWindow() && self->currentViewController_) self->currentViewController_->entryAnimation2();
        });
        // The step changes at once, not when its entry starts, so whatever reads the number during
        // the wait already sees where the guide is heading.
        currentPageNumber_ = 2;
        ui::ScreenStep::after(onboarding_view_controller::stepTwoDelay(screenNumber_, false),
                              [weak] {
            const auto self = weak.lock();
            if (!self || !self->inWindow()) return;
            self->setPrevButtonEnabled(true);
            self->setCloseButtonEnabled(true);
            self->setNextButtonEnabled(true);
        });
    } else if (currentPageNumber_ == 2) {
        setPrevButtonEnabled(false);
        setCloseButtonEnabled(false);
        setNextButtonEnabled(false);
        if (page) page->exitAnimation2();
        if (host) host->hideScreenButtonsForOnboarding(static_cast<int>(screenNumber_));
        ui::ScreenStep::after(0.7, [weak] {
            const auto self = weak.lock();
            if (self && self->inWindow() && self->currentViewController_) self->currentViewController_->entryAnimation3();
        });
        currentPageNumber_ = 3;
        ui::ScreenStep::after(2.0, [weak] {
            const auto self = weak.lock();
            if (!self || !self->inWindow()) return;
            // Only these two return, since step 3 is the last. The next button fades away entirely
            // just below.
            self->setCloseButtonEnabled(true);
            self->setPrevButtonEnabled(true);
        });
        const auto next = nextButton_;
        const auto highlight = highlightButton_;
        // Screen 2 first shows its marked button here, together with the final caption; on the
        // other screens it has been visible since the start.
        const bool marks = screenNumber_ == 2;
        ui::View::animate(0.2, [next, highlight, marks] {
            next->setAlpha(0);
            if (marks) highlight->setAlpha(1);
        });
    }
}

// The mirror of nextButtonPressed, from 3 to 2 or from 2 to 1. At step 1 neither branch applies.
void OnboardingViewController::prevButtonPressed() {
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    std::weak_ptr<OnboardingViewController> weak = sharedOverlay();
    const auto host = delegate_.lock();
    const auto page = currentViewController_;
    if (currentPageNumber_ == 3) {
        setPrevButtonEnabled(false);
        setCloseButtonEnabled(false);
        setNextButtonEnabled(false);
        if (page) page->exitAnimation3();
        if (host) host->showScreenButtonsForOnboarding(static_cast<int>(screenNumber_), false);
        ui::ScreenStep::after(0.5, [weak] {
            const auto self = weak.lock();
            if (self && self->currentViewController_) self->currentViewController_->entryAnimation2();
        });
        currentPageNumber_ = 2;
        // On screen 0 the way back takes 4.0 s where the way forward takes 2.7; the other screens
        // use the same delay both ways.
        ui::ScreenStep::after(onboarding_view_controller::stepTwoDelay(screenNumber_, true),
                              [weak] {
            const auto self = weak.lock();
            if (!self) return;
            self->setPrevButtonEnabled(true);
            self->setCloseButtonEnabled(true);
            self->setNextButtonEnabled(true);
        });
        // The next button turns back in with its picture, and the mark follows the step.
        const auto next = nextButton_;
        const auto highlight = highlightButton_;
        const bool hidesMark = screenNumber_ == 2;
        // The next button had faded out at step 3. It flips back in at the dimmed strength set
        // above and becomes fully visible when the timer enables it. On screen 2 the mark
        // disappears again, as it belongs to step 3 there.
        ui::View::transition(nextButton_, 0.2, ui::ViewAnimationOptions::transitionFlipFromLeft, [next, highlight, hidesMark] {
            next->setImage(onboarding_view_controller::drawn({64, 64},
                drawOnboardingNextButtonIcon));
            highlight->setAlpha(hidesMark ? 0 : 1);
        });
    } else if (currentPageNumber_ == 2) {
        setPrevButtonEnabled(false);
        setCloseButtonEnabled(false);
        setNextButtonEnabled(false);
        if (page) page->exitAnimation2();
        if (host) host->hideScreenButtonsForOnboarding(static_cast<int>(screenNumber_));
        ui::ScreenStep::after(0.5, [weak] {
            // Step 1 is entered through the same entryAnimation that loadPage first used, so that
            // method has to work more than once on one page.
            const auto self = weak.lock();
            if (self && self->currentViewController_) self->currentViewController_->entryAnimation();
        });
        currentPageNumber_ = 1;
        ui::ScreenStep::after(1.5, [weak] {
            if (const auto self = weak.lock()) self->setNextButtonEnabled(true);
        });
        const auto prev = prevButton_;
        // The button was dimmed to 0.2 a moment ago; now it leaves altogether, as step 1 has
        // nothing before it.
        ui::View::animate(0.2, [prev] { prev->setAlpha(0); });
    }
}

void OnboardingViewController::closeButtonPressed() {
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    // The buttons are switched off directly rather than through setButtonEnabled, which would make
    // them drop to 0.2 before the fade below.
    prevButton_->setEnabled(false);
    nextButton_->setEnabled(false);
    closeButton_->setEnabled(false);
    if (const auto page = currentViewController_) {
        // Just the step on screen has something to take away, so the exit is chosen by the current
        // number.
        if (currentPageNumber_ == 3) page->exitAnimation3();
        else if (currentPageNumber_ == 2) page->exitAnimation2();
        else if (currentPageNumber_ == 1) page->exitAnimation();
    }
    std::weak_ptr<OnboardingViewController> weak = sharedOverlay();
    // The page's exit gets a head start of 0.2 s and the fade takes 0.3, so endGuide runs about
    // half a second after the press.
    ui::ScreenStep::after(0.2, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        const std::vector<std::shared_ptr<ui::View>> fading = {self->prevButton_, self->nextButton_, self->closeButton_,
                                                               self->highlightButton_, self->rotateMessageView_};
        ui::View::animate(
            0.3, 0, ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
            [fading] {
                for (const auto& each : fading)
                    if (each) each->setAlpha(0);
            },
            [weak](bool) {
                if (const auto again = weak.lock()) again->endGuide();
            });
    });
}

void OnboardingViewController::endGuide() {
    // Once the overlay is out of its window the guide has already ended, and the delegate must not
    // be asked to restore its controls a second time.
    if (!inWindow()) return;
    const auto host = delegate_.lock();
    if (host) {
        // The closing call is the one that passes true; the calls between steps pass false.
        host->showScreenButtonsForOnboarding(static_cast<int>(screenNumber_), true);
        // The animation blocks hold the delegate weakly, so a camera screen that closes meanwhile
        // is not kept alive by them.
        std::weak_ptr<OnboardingViewControllerDelegate> weakHost = host;
        ui::View::animate(
            0.3, 0, ui::ViewAnimationOptions::curveEaseIn,
            [weakHost] {
                if (const auto h = weakHost.lock()) h->restoreControlsAfterOnboarding();
            },
            [weakHost](bool) {
                // The overlay is removed only when the controls have faded back, 0.3 s later, so
                // the two do not swap abruptly.
                if (const auto h = weakHost.lock()) h->removeOnboarding();
            });
    }
    // The page goes at once, without waiting for that animation and even when there is no
    // delegate; its own exit has been running since the press.
    removeCurrentPage();
}
