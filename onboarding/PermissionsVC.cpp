#include "onboarding/PermissionsVC.h"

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

namespace {

gfx::Color named(const char* name, const gfx::Color& fallback) { return gfx::Color::named(name).value_or(fallback); }

gfx::Font appFont(const char* name, double size) {
    return gfx::Font::named(name, size).value_or(gfx::Font::systemFont(size));
}

bool isPhone() { return ui::Device::current()->userInterfaceIdiom() == ui::UserInterfaceIdiom::phone; }

void impact() {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::medium);
    app::hapticImpact(generator);
}

int photoStatus() {
    return static_cast<int>(photos::Library::shared()->authorizationStatus(photos::AccessLevel::readWrite));
}

int cameraStatus() { return static_cast<int>(capture::Authorization::authorizationStatus(capture::MediaType::video)); }

// The row's answer symbol cross-fades when it changes.
void fadeNextChange(ui::ImageView& indicator) {
    auto fade = layers::Transition::make(layers::TransitionType::fade);
    fade->duration = 0.3;
    fade->timingFunction = layers::MediaTimingFunction::easeIn();
    indicator.layer()->add(fade, "transition");
}

struct RowLook {
    PermissionsButton::ButtonKind kind;
    const char* symbol;
    ui::Image::SymbolConfiguration configuration;
    gfx::Rect pictureFrame;
    const char* title;
    const char* comment;
};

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
    row.type = look.kind;
    auto picture = std::make_shared<ui::ImageView>(ui::Image::systemImage(look.symbol, look.configuration));
    picture->setTintColor(named("Orange", gfx::Color{1, 0.58, 0, 1}));
    picture->setContentMode(ui::ContentMode::scaleAspectFit);
    picture->setFrame(look.pictureFrame);
    row.addSubview(picture);
    row.setClipsToBounds(true);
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
    label->setNumberOfLines(2);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    row.setContentHorizontalAlignment(ui::Button::ContentHorizontalAlignment::left);
    row.setContentEdgeInsets({0, 8, 0, 8});
    row.setImageEdgeInsets({0, 8, 0, 0});
    row.setTitleEdgeInsets({0, 48, 0, 38});
    row.setBackgroundColor(gfx::Color::fromWhite(1, 0.1));
    row.setExclusiveTouch(true);
    row.setTranslatesAutoresizingMaskIntoConstraints(false);
}

}  // namespace

PermissionsVC::PermissionsVC()
    : iconView(std::make_shared<IconView>()),
      mainPermissionsStack(ui::StackView::make()),
      cameraPermissionButton(std::make_shared<PermissionsButton>()),
      photoPermissionButton(std::make_shared<PermissionsButton>()),
      locationPermissionButton(std::make_shared<PermissionsButton>()),
      nextButton(std::make_shared<PermissionsButton>()),
      cameraPermissionIndicator(std::make_shared<ui::ImageView>()),
      photosPermissionIndicator(std::make_shared<ui::ImageView>()),
      locationPermissionIndicator(std::make_shared<ui::ImageView>()) {}

PermissionsVC::~PermissionsVC() { foundation::logDebug("PERMISSIONS DEINIT"); }

unsigned PermissionsVC::supportedInterfaceOrientations() const { return ui::interfaceOrientationMaskPortrait; }

void PermissionsVC::show(ui::ImageView& indicator, Answer answer) const {
    switch (answer) {
        case Answer::open:
            indicator.setImage(ui::Image::systemImage("circle", imageConfig));
            indicator.setTintColor(named("Grey", gfx::Color::fromWhite(0.55)));
            break;
        case Answer::granted:
            indicator.setImage(ui::Image::systemImage("checkmark", imageConfig));
            indicator.setTintColor(named("Green", gfx::Color{0.2, 0.78, 0.35, 1}));
            break;
        case Answer::refused:
            indicator.setImage(ui::Image::systemImage("xmark", imageConfig));
            indicator.setTintColor(named("Red", gfx::Color{1, 0.23, 0.19, 1}));
            break;
    }
}

void PermissionsVC::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setTintColor(gfx::Color::white());
    root->setMultipleTouchEnabled(false);
    root->setBackgroundColor(gfx::Color::black());
    const bool phone = isPhone();
    const double spacing = phone ? 8 : 20;
    const double bottomOffset = phone ? 8 : 20;

    iconView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(iconView);
    mainPermissionsStack->setAxis(ui::LayoutConstraintAxis::vertical);
    mainPermissionsStack->setAlignment(ui::StackView::Alignment::fill);
    mainPermissionsStack->setDistribution(ui::StackView::Distribution::equalSpacing);
    mainPermissionsStack->setSpacing(spacing);
    mainPermissionsStack->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(mainPermissionsStack);

    std::weak_ptr<PermissionsVC> weak = std::static_pointer_cast<PermissionsVC>(sharedThis());
    const auto action = [weak](void (PermissionsVC::*pressed)()) {
        return [weak, pressed](ui::Control&) {
            if (const auto self = weak.lock()) ((*self).*pressed)();
        };
    };
    const std::shared_ptr<PermissionsButton> rows[] = {cameraPermissionButton, photoPermissionButton,
                                                       locationPermissionButton};
    const std::shared_ptr<ui::ImageView> indicators[] = {cameraPermissionIndicator, photosPermissionIndicator,
                                                         locationPermissionIndicator};
    void (PermissionsVC::*const pressed[])() = {&PermissionsVC::cameraPermissionPressed,
                                                 &PermissionsVC::photosPermissionPressed,
                                                 &PermissionsVC::locationPermissionPressed};
    for (int i = 0; i < 3; ++i) {
        styleRow(*rows[i], kRows[i]);
        rows[i]->addTarget(action(pressed[i]), ui::ControlEvent::touchUpInside);
        mainPermissionsStack->addArrangedSubview(rows[i]);
        indicators[i]->setUserInteractionEnabled(false);
        indicators[i]->setContentMode(ui::ContentMode::scaleAspectFit);
        indicators[i]->setTranslatesAutoresizingMaskIntoConstraints(false);
        rows[i]->addSubview(indicators[i]);
    }

    // CONTINUE stays transparent, and so untouchable, until every question is answered.
    nextButton->setAlpha(0);
    nextButton->setExclusiveTouch(true);
    nextButton->setClipsToBounds(true);
    nextButton->layer()->setCornerRadius(12);
    nextButton->setTitle(resources::localizedString("CONTINUE", "Permission continue button title"));
    nextButton->setTitleColor(gfx::Color::black());
    nextButton->setContentEdgeInsets({0, 20, 0, 20});
    nextButton->setBackgroundColor(named("Orange", gfx::Color{1, 0.58, 0, 1}));
    nextButton->layer()->setBorderWidth(1);
    nextButton->layer()->setBorderColor(gfx::Color::fromWhite(1, 0.2));
    const auto& nextLabel = nextButton->titleLabel();
    nextLabel->setFont(appFont("SofiaSansSemiCondensed-Regular_Bold", 16), ui::TextStyle::headline);
    nextLabel->setAdjustsFontForContentSizeCategory(true);
    nextLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    nextLabel->setAdjustsFontSizeToFitWidth(true);
    nextLabel->setMinimumScaleFactor(0.5);
    nextButton->addTarget(action(&PermissionsVC::nextPressed), ui::ControlEvent::touchUpInside);
    nextButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(nextButton);

    // The screen's shorter side: the view takes the whole screen once presented.
    const auto screen = ui::Screen::main()->bounds();
    const double stackWidth = phone ? std::min(screen.width(), screen.height()) - 64 : 360;
    // The stack keeps at least 316 points where there is room; on a narrow phone it yields.
    auto minimumWidth = mainPermissionsStack->widthAnchor().constraintGreaterThanOrEqualToConstant(316);
    minimumWidth->setPriority(ui::layoutPriorityDefaultHigh);
    auto exactWidth = mainPermissionsStack->widthAnchor().constraintEqualToConstant(stackWidth);
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints = {
        iconView->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        iconView->centerYAnchor().constraintEqualTo(root->centerYAnchor(), -156),
        iconView->widthAnchor().constraintEqualToConstant(128),
        iconView->heightAnchor().constraintEqualToConstant(128),
        exactWidth,
        minimumWidth,
        mainPermissionsStack->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        mainPermissionsStack->centerYAnchor().constraintEqualTo(root->centerYAnchor(), 80),
        nextButton->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        nextButton->heightAnchor().constraintEqualToConstant(48),
        nextButton->bottomAnchor().constraintEqualTo(root->layoutMarginsGuide()->bottomAnchor(), -bottomOffset),
    };
    for (int i = 0; i < 3; ++i) {
        constraints.push_back(rows[i]->heightAnchor().constraintEqualToConstant(64));
        constraints.push_back(indicators[i]->widthAnchor().constraintEqualToConstant(20));
        constraints.push_back(indicators[i]->heightAnchor().constraintEqualToConstant(20));
        constraints.push_back(indicators[i]->centerYAnchor().constraintEqualTo(rows[i]->centerYAnchor()));
        constraints.push_back(indicators[i]->rightAnchor().constraintEqualTo(rows[i]->rightAnchor(), -18));
    }
    ui::LayoutConstraint::activate(constraints);
}

void PermissionsVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setMinimumContentSizeCategory(ui::ContentSizeCategory::small);
    view()->setMaximumContentSizeCategory(ui::ContentSizeCategory::extraExtraExtraLarge);
    show(*cameraPermissionIndicator, Answer::open);
    show(*locationPermissionIndicator, Answer::open);
    switch (photoStatus()) {
        case 3:
            show(*photosPermissionIndicator, Answer::granted);
            photoPermissionButton->setUserInteractionEnabled(false);
            break;
        case 2:
            show(*photosPermissionIndicator, Answer::refused);
            photoPermissionButton->setUserInteractionEnabled(false);
            break;
        default: show(*photosPermissionIndicator, Answer::open); break;
    }
    // Tablets: the pointer highlights the four buttons.
    if (ui::Device::current()->userInterfaceIdiom() == ui::UserInterfaceIdiom::pad) {
        for (const auto& button : {nextButton, cameraPermissionButton, photoPermissionButton, locationPermissionButton})
            button->setPointerInteractionEnabled(true);
    }
}

void PermissionsVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    iconView->layer()->setOpacity(0);
}

void PermissionsVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    std::weak_ptr<PermissionsVC> weak = std::static_pointer_cast<PermissionsVC>(sharedThis());
    const auto icon = iconView;
    ui::View::animate(
        0.5, 0.5, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseOut,
        [icon] { icon->setAlpha(1); },
        [weak](bool) {
            const auto self = weak.lock();
            if (!self || !self->viewIfLoaded() || !self->viewIfLoaded()->window()) return;
            self->iconView->revealIconShapes();
            self->iconView->animateIconShapes();
        });
}

void PermissionsVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // Landscape on a phone: the rows to the right, the icon to their left, CONTINUE under them.
    if (view()->traitCollection().verticalSizeClass != ui::UserInterfaceSizeClass::compact) return;
    const auto bounds = view()->bounds();
    const double y = bounds.midY() - 32;
    mainPermissionsStack->setCenter({bounds.width() * 2 / 3, y});
    if (iconView->superview()) iconView->setCenter({mainPermissionsStack->frame().minX() / 2, y});
    nextButton->setCenter({mainPermissionsStack->center().x, nextButton->center().y});
}

void PermissionsVC::cameraPermissionPressed() {
    cameraPermissionButton->setUserInteractionEnabled(false);
    ui::View::animate(0.5, [row = cameraPermissionButton] { row->setBackgroundColor(gfx::Color::clear()); });
    impact();
    // The answer holds the screen weakly: the screen stays until the question is answered.
    std::weak_ptr<PermissionsVC> weak = std::static_pointer_cast<PermissionsVC>(sharedThis());
    capture::Authorization::requestAccess(capture::MediaType::video, [weak](bool granted) {
        dispatch::Queue::main()->async([weak, granted] {
            if (const auto self = weak.lock()) self->applyCameraAnswer(granted);
        });
    });
}

void PermissionsVC::photosPermissionPressed() {
    photoPermissionButton->setUserInteractionEnabled(false);
    ui::View::animate(0.5, [row = photoPermissionButton] { row->setBackgroundColor(gfx::Color::clear()); });
    impact();
    const auto self = std::static_pointer_cast<PermissionsVC>(sharedThis());
    photos::Library::shared()->requestAuthorization(photos::AccessLevel::readWrite, [self](photos::AuthorizationStatus status) {
        dispatch::Queue::main()->async([self, status] { self->applyPhotoAnswer(static_cast<int>(status)); });
    });
}

void PermissionsVC::locationPermissionPressed() {
    locationPermissionButton->setUserInteractionEnabled(false);
    ui::View::animate(0.5, [row = locationPermissionButton] { row->setBackgroundColor(gfx::Color::clear()); });
    impact();
    locationAsked_ = true;
    // The answer comes back through the camera controller, the manager's delegate. When there is
    // no manager, or the question stays open, the question counts as asked.
    if (locationManager) locationManager->requestWhenInUseAuthorization();
    revealIfAllAnswered();
}

void PermissionsVC::applyCameraAnswer(bool granted) {
    fadeNextChange(*cameraPermissionIndicator);
    if (granted) {
        show(*cameraPermissionIndicator, Answer::granted);
        cameraPermission = 3;
    } else {
        cameraPermission = 2;
        show(*cameraPermissionIndicator, Answer::refused);
    }
    revealIfAllAnswered();
}

void PermissionsVC::applyPhotoAnswer(int status) {
    fadeNextChange(*photosPermissionIndicator);
    // Limited access counts as refused here: the application saves to the whole library.
    show(*photosPermissionIndicator, status == 3 ? Answer::granted : Answer::refused);
    revealIfAllAnswered();
}

void PermissionsVC::locationPermissionStatus(int status) {
    if (status >= 1 && status <= 4) {
        locationPermissionButton->setUserInteractionEnabled(false);
        show(*locationPermissionIndicator, status >= 3 ? Answer::granted : Answer::refused);
    }
    revealIfAllAnswered();
}

int PermissionsVC::locationStatus() const {
    if (locationManager) return static_cast<int>(locationManager->authorizationStatus());
    return static_cast<int>(location::LocationManager::make()->authorizationStatus());
}

void PermissionsVC::revealIfAllAnswered() {
    if (cameraStatus() != 0 && photoStatus() != 0 && (locationStatus() != 0 || locationAsked_)) revealNextButton();
}

void PermissionsVC::revealNextButton() {
    nextButton->setNeedsDisplay();
    nextButton->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
    nextButton->setAlpha(1);
    const auto button = nextButton;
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
    if (const auto target = delegate.lock()) target->permissionsFinished(static_cast<int>(cameraPermission));
}

void PermissionsVC::tearDown() {
    locationManager.reset();
    iconView->layer()->removeAllAnimations();
    iconView->removeIconLayers();
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             iconView, cameraPermissionButton, photoPermissionButton, locationPermissionButton, nextButton,
             cameraPermissionIndicator, photosPermissionIndicator, locationPermissionIndicator})
        part->removeFromSuperview();
}
