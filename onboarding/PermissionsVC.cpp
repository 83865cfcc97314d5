#include "onboarding/PermissionsVC.h"

#include "platform/capture/Authorization.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/layers/Layer.h"
#include "platform/location/LocationManager.h"
#include "platform/photos/Library.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace {

enum class Answer { open, granted, refused };

gfx::Color named(const char* name, const gfx::Color& fallback) { return gfx::Color::named(name).value_or(fallback); }

void show(ui::ImageView& indicator, Answer answer) {
    const ui::Image::SymbolConfiguration config{12, gfx::FontWeight::semibold, ui::Image::SymbolScale::small};
    switch (answer) {
        case Answer::open:
            indicator.setImage(ui::Image::systemImage("circle", config));
            indicator.setTintColor(named("Grey", gfx::Color::fromWhite(0.55)));
            break;
        case Answer::granted:
            indicator.setImage(ui::Image::systemImage("checkmark", config));
            indicator.setTintColor(named("Green", gfx::Color{0.2, 0.78, 0.35, 1}));
            break;
        case Answer::refused:
            indicator.setImage(ui::Image::systemImage("xmark", config));
            indicator.setTintColor(named("Red", gfx::Color{1, 0.23, 0.19, 1}));
            break;
    }
}

// Haptics stay silent when the user switched them off.
bool hapticsOn() {
    const auto stored = defaults::UserDefaults::standard()->boolValue("settingHapticFeedback");
    return !stored || *stored;
}

void impact() {
    if (!hapticsOn()) return;
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::medium);
    generator.impactOccurred();
}

void success() {
    if (!hapticsOn()) return;
    ui::NotificationFeedbackGenerator generator;
    generator.notificationOccurred(ui::NotificationFeedbackGenerator::FeedbackType::success);
}

int photoStatus() {
    return static_cast<int>(photos::Library::shared()->authorizationStatus(photos::AccessLevel::readWrite));
}

int cameraStatus() { return static_cast<int>(capture::Authorization::authorizationStatus(capture::MediaType::video)); }

std::shared_ptr<ui::Button> makeRow(const char* symbol, const char* title, const char* comment) {
    auto row = ui::Button::make();
    row->setTitle(resources::localizedString(title, comment));
    row->setTitleColor(gfx::Color::white());
    row->setImage(ui::Image::systemImage(symbol, ui::Image::SymbolConfiguration{12, gfx::FontWeight::light,
                                                                                ui::Image::SymbolScale::medium}));
    row->setTintColor(named("Orange", gfx::Color{1, 0.58, 0, 1}));
    row->setBackgroundColor(gfx::Color::fromWhite(1, 0.1));
    row->layer()->setCornerRadius(16);
    row->layer()->setBorderWidth(1);
    row->layer()->setBorderColor(gfx::Color::fromWhite(1, 0.15));
    row->setClipsToBounds(true);
    row->setExclusiveTouch(true);
    return row;
}

}  // namespace

PermissionsVC::PermissionsVC()
    : mainPermissionsStack(std::make_shared<ui::View>()),
      cameraPermissionButton(makeRow("camera.fill", "Camera Access to Take Photos", "Permission for camera access title.")),
      photoPermissionButton(makeRow("photo.fill", "Photos Access to Save Photos", "Permission for photos access title.")),
      locationPermissionButton(
          makeRow("location.fill", "Location Access to Tag Photos", "Permission for location access title.")),
      nextButton(ui::Button::make()),
      cameraPermissionIndicator(std::make_shared<ui::ImageView>()),
      photosPermissionIndicator(std::make_shared<ui::ImageView>()),
      locationPermissionIndicator(std::make_shared<ui::ImageView>()) {}

PermissionsVC::~PermissionsVC() { foundation::logDebug("PERMISSIONS DEINIT"); }

unsigned PermissionsVC::supportedInterfaceOrientations() const { return ui::interfaceOrientationMaskPortrait; }

void PermissionsVC::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setTintColor(gfx::Color::white());
    root->setMultipleTouchEnabled(false);
    root->setBackgroundColor(gfx::Color::black());
    root->addSubview(mainPermissionsStack);

    std::weak_ptr<PermissionsVC> weak = std::static_pointer_cast<PermissionsVC>(sharedThis());
    const auto action = [weak](void (PermissionsVC::*pressed)()) {
        return [weak, pressed](ui::Control&) {
            if (const auto self = weak.lock()) ((*self).*pressed)();
        };
    };
    const std::pair<std::shared_ptr<ui::Button>, std::shared_ptr<ui::ImageView>> rows[] = {
        {cameraPermissionButton, cameraPermissionIndicator},
        {photoPermissionButton, photosPermissionIndicator},
        {locationPermissionButton, locationPermissionIndicator},
    };
    for (const auto& [row, indicator] : rows) {
        indicator->setUserInteractionEnabled(false);
        indicator->setContentMode(ui::ContentMode::scaleAspectFit);
        row->addSubview(indicator);
        mainPermissionsStack->addSubview(row);
    }
    cameraPermissionButton->addTarget(action(&PermissionsVC::cameraPermissionPressed), ui::ControlEvent::touchUpInside);
    photoPermissionButton->addTarget(action(&PermissionsVC::photosPermissionPressed), ui::ControlEvent::touchUpInside);
    locationPermissionButton->addTarget(action(&PermissionsVC::locationPermissionPressed),
                                        ui::ControlEvent::touchUpInside);

    // CONTINUE stays transparent, and so untouchable, until every question is answered.
    nextButton->setAlpha(0);
    nextButton->setExclusiveTouch(true);
    nextButton->setClipsToBounds(true);
    nextButton->layer()->setCornerRadius(12);
    nextButton->setTitle(resources::localizedString("CONTINUE", "Permission continue button title"));
    nextButton->setTitleColor(gfx::Color::black());
    nextButton->setBackgroundColor(named("Orange", gfx::Color{1, 0.58, 0, 1}));
    nextButton->layer()->setBorderWidth(1);
    nextButton->layer()->setBorderColor(gfx::Color::fromWhite(1, 0.2));
    nextButton->addTarget(action(&PermissionsVC::nextPressed), ui::ControlEvent::touchUpInside);
    root->addSubview(nextButton);
}

void PermissionsVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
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
}

void PermissionsVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto bounds = view()->bounds();
    const bool phone = ui::Device::current()->userInterfaceIdiom() == ui::UserInterfaceIdiom::phone;
    const double spacing = phone ? 8 : 20;
    const double width = phone ? std::max(316.0, std::min(bounds.width(), bounds.height()) - 64) : 360;
    const double rowHeight = 64;
    const double stackHeight = 3 * rowHeight + 2 * spacing;
    mainPermissionsStack->setFrame(
        {bounds.midX() - width / 2, bounds.midY() + 80 - stackHeight / 2, width, stackHeight});
    const std::pair<std::shared_ptr<ui::Button>, std::shared_ptr<ui::ImageView>> rows[] = {
        {cameraPermissionButton, cameraPermissionIndicator},
        {photoPermissionButton, photosPermissionIndicator},
        {locationPermissionButton, locationPermissionIndicator},
    };
    double y = 0;
    for (const auto& [row, indicator] : rows) {
        if (row->superview()) row->setFrame({0, y, width, rowHeight});
        indicator->setFrame({width - 18 - 20, (rowHeight - 20) / 2, 20, 20});
        y += rowHeight + spacing;
    }
    const double bottom = bounds.maxY() - view()->layoutMargins().bottom - (phone ? 8 : 20);
    const double nextWidth = std::max(120.0, nextButton->intrinsicContentSize().width + 40);
    nextButton->setBounds({0, 0, nextWidth, 48});
    nextButton->setCenter({bounds.midX(), bottom - 24});
}

void PermissionsVC::cameraPermissionPressed() {
    cameraPermissionButton->setUserInteractionEnabled(false);
    ui::View::animate(0.5, [row = cameraPermissionButton] { row->setBackgroundColor(gfx::Color::clear()); });
    impact();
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
    // The answer comes back through the camera controller, the manager's delegate.
    if (locationManager) locationManager->requestWhenInUseAuthorization();
}

void PermissionsVC::applyCameraAnswer(bool granted) {
    cameraPermission = granted ? 3 : 2;
    show(*cameraPermissionIndicator, granted ? Answer::granted : Answer::refused);
    if (photoStatus() != 0 && locationStatus() != 0) revealNextButton();
}

void PermissionsVC::applyPhotoAnswer(int status) {
    // Limited access counts as refused here: the application saves whole photos.
    show(*photosPermissionIndicator, status == 3 ? Answer::granted : Answer::refused);
    if (cameraStatus() != 0 && locationStatus() != 0) revealNextButton();
}

void PermissionsVC::locationPermissionStatus(int status) {
    if (status == 1 || status == 2 || status == 3 || status == 4) {
        locationPermissionButton->setUserInteractionEnabled(false);
        show(*locationPermissionIndicator, status >= 3 ? Answer::granted : Answer::refused);
    }
    if (cameraStatus() != 0 && photoStatus() != 0) revealNextButton();
}

int PermissionsVC::locationStatus() const {
    if (locationManager) return static_cast<int>(locationManager->authorizationStatus());
    return static_cast<int>(location::LocationManager::make()->authorizationStatus());
}

void PermissionsVC::revealNextButton() {
    nextButton->setNeedsDisplay();
    nextButton->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
    nextButton->setAlpha(1);
    const auto button = nextButton;
    ui::View::animate(0.4, 0, 0.7, 1, ui::ViewAnimationOptions::none,
                      [button] { button->setTransform(gfx::AffineTransform::identity()); });
}

void PermissionsVC::nextPressed() {
    success();
    if (const auto target = delegate.lock()) target->permissionsFinished(static_cast<int>(cameraPermission));
}

void PermissionsVC::tearDown() {
    locationManager.reset();
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             cameraPermissionButton, photoPermissionButton, locationPermissionButton, nextButton,
             cameraPermissionIndicator, photosPermissionIndicator, locationPermissionIndicator})
        part->removeFromSuperview();
}
