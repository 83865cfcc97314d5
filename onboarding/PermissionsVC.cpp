/*
 * Asks for camera, photo and location access, one row each, and lets the user go on once the three
 * questions count as answered. A tap locks its row and starts the system's request; the answer
 * returns on the main queue for camera and photos, and through locationPermissionStatus for
 * location. Each path ends in revealIfAllAnswered, which reads the system's own statuses and
 * brings in CONTINUE. Its tap hands the camera answer to the delegate. The views are members made
 * in the constructor, laid out in loadView and taken out by tearDown.
 */
#include "onboarding/PermissionsVC.h"

#include "common/CatalogColors.h"
#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "onboarding/IconView.h"
#include "onboarding/PermissionsButton.h"
#include "platform/capture/Authorization.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/Transition.h"
#include "platform/location/LocationManager.h"
#include "platform/photos/Library.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Device.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <vector>

namespace permissions_vc {

gfx::Color named(const char* name, const gfx::Color& fallback) { return gfx::Color::named(name).value_or(fallback); }

// Falls back to the system font at the same size, so a font that can't be found changes the look
// of the text but not its presence.
gfx::Font appFont(const char* name, double size) {
    return gfx::Font::named(name, size).value_or(gfx::Font::systemFont(size));
}

// Read-write access is the level photosPermissionPressed requests, so the check and the request
// speak of the same permission. Callers compare the raw number: 0 is still unanswered, 2 refused,
// 3 full access.
int photoStatus() {
    return static_cast<int>(photos::Library::shared()->authorizationStatus(photos::AccessLevel::readWrite));
}

int cameraStatus() { return static_cast<int>(capture::Authorization::authorizationStatus(capture::MediaType::video)); }

// The row's answer symbol cross-fades when it changes.
void fadeNextChange(ui::ImageView& indicator) {
    // A transition blends from what the layer shows now to the next change, so callers must add it
    // before they set the new image. Adding it afterwards would leave the symbol to jump.
    auto fade = layers::Transition::make(layers::TransitionType::fade);
    fade->duration = 0.3;
    fade->timingFunction = layers::MediaTimingFunction::easeIn();
    indicator.layer()->add(fade, "transition");
}

// What differs between the rows; styleRow supplies the rest. The picture's frame is in the row's
// own coordinates, and comment is the translators' note that goes with the title.
struct RowLook {
    PermissionsButton::ButtonKind kind;
    const char* symbol;
    ui::Image::SymbolConfiguration configuration;
    gfx::Rect pictureFrame;
    const char* title;
    const char* comment;
};

// The order is a contract with loadView, which pairs these entries by index with its arrays of
// buttons, indicators and handlers. The frames centre each picture on the 64-point row: 18 + 28 /
// 2 = 32 for the first two, 21.5 + 21 / 2 = 32 for the smaller location symbol, all about 28
// points from the left.
const RowLook kRows[] = {
    {PermissionsButton::ButtonKind::cameraPermission, "camera.fill",
     {12, gfx::FontWeight::light, ui::Image::SymbolScale::medium}, {14, 18, 28, 28}, "Camera Access to Take Photos",
     "Permission for camera access title."},
    {PermissionsButton::ButtonKind::photoPermission, "photo.fill",
     {12, gfx::FontWeight::light, ui::Image::SymbolScale::medium}, {14.5, 18, 28, 28}, "Photos Access to Save Photos",
     "Permission for photos access title."},
    {PermissionsButton::ButtonKind::locationPermission, "location.fill",
     {14, gfx::FontWeight::medium, ui::Image::SymbolScale::medium}, {18, 21.5, 21, 21}, "Location Access to Tag Photos",
     "Permission for location access title."},
};

void styleRow(PermissionsButton& row, const RowLook& look) {
    row.setType(look.kind);
    auto picture = std::make_shared<ui::ImageView>(ui::Image::systemImage(look.symbol, look.configuration));
    picture->setTintColor(app::orange());
    picture->setContentMode(ui::ContentMode::scaleAspectFit);
    picture->setFrame(look.pictureFrame);
    row.addSubview(picture);
    row.setClipsToBounds(true);
    row.layer()->setCornerCurve(layers::CornerCurve::continuous);
    row.layer()->setCornerRadius(16);
    row.layer()->setBorderWidth(1);
    row.layer()->setBorderColor(gfx::Color::fromWhite(1, 0.15));
    row.setTitle(resources::localizedString(look.title, look.comment));
    row.setTitleColor(gfx::Color::white());
    const auto& label = row.titleLabel();
    label->setFont(appFont("SofiaSansSemiCondensed-Regular_Medium", 16), ui::TextStyle::headline);
    label->setAdjustsFontForContentSizeCategory(true);
    label->setTextAlignment(ui::TextAlignment::left);
    label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    // Long translations and large text sizes first wrap onto a second line, then shrink to as
    // little as half the font size, because the row's height is fixed.
    label->setNumberOfLines(2);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    row.setContentHorizontalAlignment(ui::Button::ContentHorizontalAlignment::left);
    row.setContentEdgeInsets({0, 8, 0, 8});
    row.setImageEdgeInsets({0, 8, 0, 0});
    // Keeps the title clear of its neighbours. The picture ends at 14 + 28 = 42 points, inside the
    // 48 on the left; the indicator is 20 wide and stands 18 from the right edge, which makes the
    // 38.
    row.setTitleEdgeInsets({0, 48, 0, 38});
    row.setBackgroundColor(gfx::Color::fromWhite(1, 0.1));
    // Keeps two rows from being pressed at the same time, which would raise two system questions
    // together.
    row.setExclusiveTouch(true);
    row.setTranslatesAutoresizingMaskIntoConstraints(false);
}

}  // namespace permissions_vc

// Creating the views here rather than in loadView lets the other methods use them without null
// checks, even when an answer such as locationPermissionStatus arrives before the view is loaded.
PermissionsVC::PermissionsVC()
    : iconView_(std::make_shared<IconView>()),
      mainPermissionsStack_(ui::StackView::make()),
      cameraPermissionButton_(std::make_shared<PermissionsButton>()),
      photoPermissionButton_(std::make_shared<PermissionsButton>()),
      locationPermissionButton_(std::make_shared<PermissionsButton>()),
      nextButton_(std::make_shared<PermissionsButton>()),
      cameraPermissionIndicator_(std::make_shared<ui::ImageView>()),
      photosPermissionIndicator_(std::make_shared<ui::ImageView>()),
      locationPermissionIndicator_(std::make_shared<ui::ImageView>()) {}

PermissionsVC::~PermissionsVC() { foundation::logDebug("PERMISSIONS DEINIT"); }

unsigned PermissionsVC::supportedInterfaceOrientations() const { return ui::interfaceOrientationMaskPortrait; }

// Sets symbol and tint together, so the two can't disagree. The change is immediate; a caller that
// wants it to fade calls fadeNextChange on the same indicator first.
void PermissionsVC::show(ui::ImageView& indicator, Answer answer) const {
    switch (answer) {
        case Answer::open:
            indicator.setImage(ui::Image::systemImage("circle", imageConfig_));
            indicator.setTintColor(permissions_vc::named("Grey", gfx::Color::fromWhite(0.55)));
            break;
        case Answer::granted:
            indicator.setImage(ui::Image::systemImage("checkmark", imageConfig_));
            indicator.setTintColor(permissions_vc::named("Green", gfx::Color{0.2, 0.78, 0.35, 1}));
            break;
        case Answer::refused:
            indicator.setImage(ui::Image::systemImage("xmark", imageConfig_));
            indicator.setTintColor(permissions_vc::named("Red", gfx::Color{1, 0.23, 0.19, 1}));
            break;
    }
}

void PermissionsVC::loadView() {
    // The base class goes first because it provides the root view that the rest of the method
    // fills.
    ui::ViewController::loadView();
    const auto root = view();
    root->setTintColor(gfx::Color::white());
    root->setMultipleTouchEnabled(false);
    root->setBackgroundColor(gfx::Color::black());
    const bool phone = app::isPhone();
    const double spacing = phone ? 8 : 20;
    const double bottomOffset = phone ? 8 : 20;

    iconView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(iconView_);
    mainPermissionsStack_->setAxis(ui::LayoutConstraintAxis::vertical);
    mainPermissionsStack_->setAlignment(ui::StackView::Alignment::fill);
    mainPermissionsStack_->setDistribution(ui::StackView::Distribution::equalSpacing);
    mainPermissionsStack_->setSpacing(spacing);
    mainPermissionsStack_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(mainPermissionsStack_);

    // The buttons keep their handlers and this controller keeps the buttons, so a strong reference
    // in a handler would form a cycle and the controller would never be destroyed.
    std::weak_ptr<PermissionsVC> weak = std::static_pointer_cast<PermissionsVC>(sharedThis());
    // Builds a touch handler from a member function, so the three rows and CONTINUE share one
    // weak-reference check. A tap that comes after the controller is gone does nothing.
    const auto action = [weak](void (PermissionsVC::*pressed)()) {
        return [weak, pressed](ui::Control&) {
            if (const auto self = weak.lock()) ((*self).*pressed)();
        };
    };
    // These three arrays and kRows run in step: index 1 is the photo button, its indicator, its
    // handler and its look. A new row needs an entry at the same place in each, and a higher count
    // in both loops below.
    const std::shared_ptr<PermissionsButton> rows[] = {cameraPermissionButton_, photoPermissionButton_,
                                                       locationPermissionButton_};
    const std::shared_ptr<ui::ImageView> indicators[] = {cameraPermissionIndicator_, photosPermissionIndicator_,
                                                         locationPermissionIndicator_};
    void (PermissionsVC::*const pressed[])() = {&PermissionsVC::cameraPermissionPressed,
                                                 &PermissionsVC::photosPermissionPressed,
                                                 &PermissionsVC::locationPermissionPressed};
    for (int i = 0; i < 3; ++i) {
        permissions_vc::styleRow(*rows[i], permissions_vc::kRows[i]);
        rows[i]->addTarget(action(pressed[i]), ui::ControlEvent::touchUpInside);
        mainPermissionsStack_->addArrangedSubview(rows[i]);
        // Touches on the indicator pass through to the row beneath, so the whole width of the row
        // can be tapped.
        indicators[i]->setUserInteractionEnabled(false);
        indicators[i]->setContentMode(ui::ContentMode::scaleAspectFit);
        indicators[i]->setTranslatesAutoresizingMaskIntoConstraints(false);
        rows[i]->addSubview(indicators[i]);
    }

    // CONTINUE stays transparent, and so untouchable, until every question is answered.
    nextButton_->setAlpha(0);
    nextButton_->setExclusiveTouch(true);
    nextButton_->setClipsToBounds(true);
    nextButton_->layer()->setCornerCurve(layers::CornerCurve::continuous);
    nextButton_->layer()->setCornerRadius(12);
    nextButton_->setTitle(resources::localizedString("CONTINUE", "Permission continue button title"));
    nextButton_->setTitleColor(gfx::Color::black());
    nextButton_->setContentEdgeInsets({0, 20, 0, 20});
    nextButton_->setBackgroundColor(app::orange());
    nextButton_->layer()->setBorderWidth(1);
    nextButton_->layer()->setBorderColor(gfx::Color::fromWhite(1, 0.2));
    const auto& nextLabel = nextButton_->titleLabel();
    nextLabel->setFont(permissions_vc::appFont("SofiaSansSemiCondensed-Regular_Bold", 16),
                       ui::TextStyle::headline);
    nextLabel->setAdjustsFontForContentSizeCategory(true);
    nextLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    nextLabel->setAdjustsFontSizeToFitWidth(true);
    nextLabel->setMinimumScaleFactor(0.5);
    nextButton_->addTarget(action(&PermissionsVC::nextPressed), ui::ControlEvent::touchUpInside);
    nextButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(nextButton_);

    // The screen's shorter side: the view takes the whole screen once presented.
    const auto screen = ui::Screen::main()->bounds();
    const double stackWidth = phone ? std::min(screen.width(), screen.height()) - 64 : 360;
    // The stack keeps at least 316 points where there is room; on a narrow phone it yields.
    auto minimumWidth = mainPermissionsStack_->widthAnchor().constraintGreaterThanOrEqualToConstant(316);
    minimumWidth->setPriority(ui::layoutPriorityDefaultHigh);
    // This width is required, while the minimum has a lower priority and gives way when they
    // clash. A screen 390 points wide gives 390 - 64 = 326 and meets both; one 375 wide gives 311,
    // below 316, and the stack takes 311.
    auto exactWidth = mainPermissionsStack_->widthAnchor().constraintEqualToConstant(stackWidth);
    // Icon and stack hang from the screen's centre, not from each other. On a phone the icon's
    // lower edge is at -156 + 64 = -92 and the 208-point stack's top at 80 - 104 = -24, which
    // leaves 68 points between them. A taller row or wider spacing eats into that gap from below.
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints = {
        iconView_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        iconView_->centerYAnchor().constraintEqualTo(root->centerYAnchor(), -156),
        iconView_->widthAnchor().constraintEqualToConstant(128),
        iconView_->heightAnchor().constraintEqualToConstant(128),
        exactWidth,
        minimumWidth,
        mainPermissionsStack_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        mainPermissionsStack_->centerYAnchor().constraintEqualTo(root->centerYAnchor(), 80),
        nextButton_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        nextButton_->heightAnchor().constraintEqualToConstant(48),
        nextButton_->bottomAnchor().constraintEqualTo(root->layoutMarginsGuide()->bottomAnchor(), -bottomOffset),
    };
    // The stack gets its height from its rows: 3 * 64 plus two gaps of 8 makes 208 points on a
    // phone, and two gaps of 20 make it 232 elsewhere.
    for (int i = 0; i < 3; ++i) {
        constraints.push_back(rows[i]->heightAnchor().constraintEqualToConstant(64));
        constraints.push_back(indicators[i]->widthAnchor().constraintEqualToConstant(20));
        constraints.push_back(indicators[i]->heightAnchor().constraintEqualToConstant(20));
        constraints.push_back(indicators[i]->centerYAnchor().constraintEqualTo(rows[i]->centerYAnchor()));
        constraints.push_back(indicators[i]->rightAnchor().constraintEqualTo(rows[i]->rightAnchor(), -18));
    }
    // Comes last because a constraint between two views needs a common ancestor when it is
    // activated. By now the icon, stack, rows, indicators and CONTINUE are all under root.
    ui::LayoutConstraint::activate(constraints);
}

void PermissionsVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The rows hold their text from small up to the largest size before the accessibility ones,
    // on systems that can hold a view's text size within a range.
    if (ui::Device::current()->isSystemVersionAtLeast(15)) {
        view()->setMinimumContentSizeCategory(ui::ContentSizeCategory::small);
        view()->setMaximumContentSizeCategory(ui::ContentSizeCategory::extraExtraExtraLarge);
    }
    show(*cameraPermissionIndicator_, Answer::open);
    show(*locationPermissionIndicator_, Answer::open);
    // A photo answer the system already holds is shown at once and its row locked, since a settled
    // question brings up no new prompt. This assignment has no fade, as the screen isn't visible
    // yet.
    switch (permissions_vc::photoStatus()) {
        case 3:
            show(*photosPermissionIndicator_, Answer::granted);
            photoPermissionButton_->setUserInteractionEnabled(false);
            break;
        case 2:
            show(*photosPermissionIndicator_, Answer::refused);
            photoPermissionButton_->setUserInteractionEnabled(false);
            break;
        default: show(*photosPermissionIndicator_, Answer::open); break;
    }
    // Tablets: the pointer highlights the four buttons.
    if (app::isPad()) {
        for (const auto& button : {nextButton_, cameraPermissionButton_, photoPermissionButton_, locationPermissionButton_})
            button->setPointerInteractionEnabled(true);
    }
}

void PermissionsVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Starts the icon invisible for the fade in viewDidAppear. A view's alpha and its layer's
    // opacity are the same value, so setting alpha to 1 there undoes this.
    iconView_->layer()->setOpacity(0);
}

void PermissionsVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    std::weak_ptr<PermissionsVC> weak = std::static_pointer_cast<PermissionsVC>(sharedThis());
    const auto icon = iconView_;
    // The fade waits half a second and lasts another half, so the icon's shapes start about one
    // second after the screen appears. The animation block holds only the icon, and the completion
    // holds the controller weakly.
    ui::View::animate(
        0.5, 0.5, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseOut,
        [icon] { icon->setAlpha(1); },
        [weak](bool) {
            // The screen may have been closed during that second. Without a window there is
            // nothing to show, so the shapes' animation isn't started.
            const auto self = weak.lock();
            if (!self || !self->viewIfLoaded() || !self->viewIfLoaded()->window()) return;
            self->iconView_->revealIconShapes();
            self->iconView_->animateIconShapes();
        });
}

void PermissionsVC::viewDidLayoutSubviews() {
    // Runs after the constraints have placed the views, and moves the centres on top of that
    // result. Each layout pass puts the constrained positions back, which is why the move belongs
    // here and not in a one-time step.
    ui::ViewController::viewDidLayoutSubviews();
    // Landscape on a phone: the rows to the right, the icon to their left, CONTINUE under them.
    if (view()->traitCollection().verticalSizeClass != ui::UserInterfaceSizeClass::compact) return;
    const auto bounds = view()->bounds();
    const double y = bounds.midY() - 32;
    // On bounds of 844 by 390, y is 195 - 32 = 163 and the stack's centre is at x 562.7. With a
    // width of 326 its left edge falls at 399.7, so the icon is centred at about 199.8, midway
    // between the screen's edge and the rows. The stack has to move first, because the icon and
    // CONTINUE read its new position.
    mainPermissionsStack_->setCenter({bounds.width() * 2 / 3, y});
    if (iconView_->superview()) iconView_->setCenter({mainPermissionsStack_->frame().minX() / 2, y});
    nextButton_->setCenter({mainPermissionsStack_->center().x, nextButton_->center().y});
}

void PermissionsVC::cameraPermissionPressed() {
    // Locks the row before asking, so a second tap can't send the request again. No method of this
    // class unlocks a row, so each question is put at most once per screen; the cleared background
    // shows that the row is spent.
    cameraPermissionButton_->setUserInteractionEnabled(false);
    ui::View::animate(0.5, [row = cameraPermissionButton_] { row->setBackgroundColor(gfx::Color::clear()); });
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::medium);
    // The answer holds the screen weakly: the screen stays until the question is answered.
    std::weak_ptr<PermissionsVC> weak = std::static_pointer_cast<PermissionsVC>(sharedThis());
    // The system may call back on a queue of its own, so the answer hops to the main queue before
    // it touches any view.
    capture::Authorization::requestAccess(capture::MediaType::video, [weak](bool granted) {
        dispatch::Queue::main()->async([weak, granted] {
            if (const auto self = weak.lock()) self->applyCameraAnswer(granted);
        });
    });
}

void PermissionsVC::photosPermissionPressed() {
    photoPermissionButton_->setUserInteractionEnabled(false);
    ui::View::animate(0.5, [row = photoPermissionButton_] { row->setBackgroundColor(gfx::Color::clear()); });
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::medium);
    // This request keeps the controller alive until applyPhotoAnswer has run, unlike the camera's,
    // which holds it weakly.
    const auto self = std::static_pointer_cast<PermissionsVC>(sharedThis());
    photos::Library::shared()->requestAuthorization(photos::AccessLevel::readWrite, [self](photos::AuthorizationStatus status) {
        dispatch::Queue::main()->async([self, status] { self->applyPhotoAnswer(static_cast<int>(status)); });
    });
}

void PermissionsVC::locationPermissionPressed() {
    locationPermissionButton_->setUserInteractionEnabled(false);
    ui::View::animate(0.5, [row = locationPermissionButton_] { row->setBackgroundColor(gfx::Color::clear()); });
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::medium);
    // Must be set before revealIfAllAnswered below. The system's status is normally still 0 while
    // its prompt is open, and this flag makes location count all the same: with camera and photos
    // answered, CONTINUE appears right after the tap.
    locationAsked_ = true;
    // The answer comes back through the camera controller, the manager's delegate. When there is
    // no manager, or the question stays open, the question counts as asked.
    if (locationManager_) locationManager_->requestWhenInUseAuthorization();
    revealIfAllAnswered();
}

void PermissionsVC::applyCameraAnswer(bool granted) {
    // Added before show changes the symbol, or the change would not fade.
    permissions_vc::fadeNextChange(*cameraPermissionIndicator_);
    if (granted) {
        show(*cameraPermissionIndicator_, Answer::granted);
        // Kept for nextPressed, which passes it on: 3 for granted, 2 for refused.
        // revealIfAllAnswered doesn't read it but asks the system again.
        cameraPermission_ = 3;
    } else {
        cameraPermission_ = 2;
        show(*cameraPermissionIndicator_, Answer::refused);
    }
    revealIfAllAnswered();
}

void PermissionsVC::applyPhotoAnswer(int status) {
    // As with the camera's answer, the fade has to be on the layer before the symbol changes.
    permissions_vc::fadeNextChange(*photosPermissionIndicator_);
    // Limited access counts as refused here: the application saves to the whole library.
    show(*photosPermissionIndicator_, status == 3 ? Answer::granted : Answer::refused);
    revealIfAllAnswered();
}

// Takes the system's raw location status: 1 and 2 give the cross, 3 and 4 the checkmark, and both
// lock the row. With 0 the question is still open, so the row stays as it is. The check for
// CONTINUE runs in either case.
void PermissionsVC::locationPermissionStatus(int status) {
    if (status >= 1 && status <= 4) {
        locationPermissionButton_->setUserInteractionEnabled(false);
        show(*locationPermissionIndicator_, status >= 3 ? Answer::granted : Answer::refused);
    }
    revealIfAllAnswered();
}

// The status is read from an instance, so without a manager, as after tearDown, a temporary one is
// made just for the reading.
int PermissionsVC::locationStatus() const {
    if (locationManager_) return static_cast<int>(locationManager_->authorizationStatus());
    return static_cast<int>(location::LocationManager::make()->authorizationStatus());
}

// Any status but 0 is an answer, so refusals don't hold the user back. Camera 3, photos 2 and
// location 0 keep CONTINUE hidden until the location row is tapped; then locationAsked_ stands in
// for the missing status.
void PermissionsVC::revealIfAllAnswered() {
    if (permissions_vc::cameraStatus() != 0 && permissions_vc::photoStatus() != 0 && (locationStatus() != 0 || locationAsked_)) revealNextButton();
}

void PermissionsVC::revealNextButton() {
    nextButton_->setNeedsDisplay();
    // Shrinks the button before it turns opaque, so it grows from a point instead of flashing at
    // full size. The scale is 0.01 and not 0 because a zero scale has no inverse.
    nextButton_->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
    // Set outside the animation: from here on the button can take touches, while only its size
    // springs into place.
    nextButton_->setAlpha(1);
    const auto button = nextButton_;
    std::weak_ptr<PermissionsVC> weak = std::static_pointer_cast<PermissionsVC>(sharedThis());
    ui::View::animate(
        0.4, 0, 0.7, 1, ui::ViewAnimationOptions::none, [button] { button->setTransform(gfx::AffineTransform::identity()); },
        [weak, button](bool) {
            const auto self = weak.lock();
            if (self && self->viewIfLoaded() && self->viewIfLoaded()->window()) button->setNeedsDisplay();
        });
}

void PermissionsVC::nextPressed() {
    ui::NotificationFeedbackGenerator generator;
    app::hapticSuccess(generator);
    // The delegate is held weakly; if it is gone, the tap gives its haptic and nothing more. Only
    // the camera's answer is handed over, as the value applyCameraAnswer stored.
    if (const auto target = delegate_.lock()) target->permissionsFinished(static_cast<int>(cameraPermission_));
}

// Takes the screen apart before it is dropped. The icon's animations and shape layers go before
// its view does. The views leave the hierarchy but stay members, so an answer that arrives late
// still has an indicator to write to, and viewDidLayoutSubviews skips the icon once it has no
// superview.
void PermissionsVC::tearDown() {
    locationManager_.reset();
    iconView_->layer()->removeAllAnimations();
    iconView_->removeIconLayers();
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             iconView_, cameraPermissionButton_, photoPermissionButton_, locationPermissionButton_, nextButton_,
             cameraPermissionIndicator_, photosPermissionIndicator_, locationPermissionIndicator_})
        part->removeFromSuperview();
}
