#include "onboarding/CameraPermissionsDeniedVC.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "platform/foundation/URL.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGuide.h"
#include "artwork/SettingsIconView.h"

#include <utility>

namespace {

gfx::Font appFont(const char* name, double size) {
    return gfx::Font::named(name, size).value_or(gfx::Font::systemFont(size));
}

}  // namespace

CameraPermissionsDeniedVC::CameraPermissionsDeniedVC(std::optional<std::string> title,
                                                     std::optional<std::string> message,
                                                     std::optional<std::string> buttonTitle)
    : cameraIcon(std::make_shared<SettingsIconView>()),
      titleLabel(ui::Label::make()),
      messageLabel(ui::Label::make()),
      systemPermissionButton(ui::Button::make()) {
    cameraIcon->iconType = SettingsIconViewIconType::permissionsCamera;
    cameraIcon->setNeedsDisplay();
    titleLabel->setText(title.value_or(""));
    messageLabel->setText(message.value_or(""));
    systemPermissionButton->setTitle(std::move(buttonTitle));
}

CameraPermissionsDeniedVC::CameraPermissionsDeniedVC()
    : CameraPermissionsDeniedVC(std::nullopt, std::nullopt, std::nullopt) {}

void CameraPermissionsDeniedVC::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setBackgroundColor(gfx::Color::clear());

    cameraIcon->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(cameraIcon);

    // The labels are always added, texts or not, so that the layout below always holds.
    titleLabel->setFont(appFont("SofiaSansSemiCondensed-Regular_SemiBold", 20), ui::TextStyle::headline);
    titleLabel->setAdjustsFontForContentSizeCategory(true);
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    titleLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    titleLabel->setNumberOfLines(1);
    titleLabel->setAdjustsFontSizeToFitWidth(true);
    titleLabel->setMinimumScaleFactor(0.5);
    titleLabel->setTextColor(gfx::Color::white());
    titleLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(titleLabel);

    messageLabel->setFont(appFont("SofiaSansSemiCondensed-Regular", 17), ui::TextStyle::body);
    messageLabel->setAdjustsFontForContentSizeCategory(true);
    messageLabel->setTextAlignment(ui::TextAlignment::center);
    messageLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    messageLabel->setNumberOfLines(0);
    messageLabel->setTextColor(gfx::Color::named("Grey").value_or(gfx::Color::fromWhite(0.56)));
    messageLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(messageLabel);

    const auto& buttonLabel = systemPermissionButton->titleLabel();
    buttonLabel->setFont(appFont("SofiaSansSemiCondensed-Regular_SemiBold", 16), ui::TextStyle::headline);
    buttonLabel->setAdjustsFontForContentSizeCategory(true);
    buttonLabel->setTextAlignment(ui::TextAlignment::center);
    buttonLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    systemPermissionButton->setTitleColor(gfx::Color::white());
    systemPermissionButton->setContentEdgeInsets({12, 12, 12, 12});
    systemPermissionButton->setBackgroundColor(
        gfx::Color::named("Grey").value_or(gfx::Color::fromWhite(0.56)).withAlphaComponent(0.2));
    systemPermissionButton->layer()->setBorderWidth(1);
    systemPermissionButton->layer()->setBorderColor(gfx::Color::fromHSB(0.583, 0.1, 0.627, 0.2));
    systemPermissionButton->setClipsToBounds(true);
    systemPermissionButton->layer()->setCornerRadius(10);
    std::weak_ptr<CameraPermissionsDeniedVC> weak = std::static_pointer_cast<CameraPermissionsDeniedVC>(sharedThis());
    systemPermissionButton->addTarget(
        [weak](ui::Control&) {
            if (const auto self = weak.lock()) self->systemPermissionsButtonPressed();
        },
        ui::ControlEvent::touchUpInside);
    systemPermissionButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(systemPermissionButton);

    ui::LayoutConstraint::activate({
        cameraIcon->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        cameraIcon->centerYAnchor().constraintEqualTo(root->centerYAnchor(), -96),
        cameraIcon->widthAnchor().constraintEqualToConstant(48),
        cameraIcon->heightAnchor().constraintEqualToConstant(48),
        titleLabel->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        titleLabel->widthAnchor().constraintLessThanOrEqualToConstant(304),
        titleLabel->topAnchor().constraintEqualTo(cameraIcon->bottomAnchor(), 24),
        messageLabel->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        messageLabel->widthAnchor().constraintLessThanOrEqualToConstant(304),
        messageLabel->topAnchor().constraintEqualTo(titleLabel->bottomAnchor(), 24),
        systemPermissionButton->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        systemPermissionButton->widthAnchor().constraintLessThanOrEqualToConstant(300),
        systemPermissionButton->topAnchor().constraintEqualTo(messageLabel->bottomAnchor(), 30),
        systemPermissionButton->bottomAnchor().constraintLessThanOrEqualTo(root->safeAreaLayoutGuide()->bottomAnchor(),
                                                                          -20),
    });
    // Text sizes stop at extra-extra-extra-large.
    root->setMinimumContentSizeCategory(ui::ContentSizeCategory::small);
    root->setMaximumContentSizeCategory(ui::ContentSizeCategory::extraExtraExtraLarge);
}

void CameraPermissionsDeniedVC::systemPermissionsButtonPressed() {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::medium);
    app::hapticImpact(generator);
    if (const auto url = foundation::URL::parse(ui::Application::openSettingsURLString))
        ui::Application::shared()->open(*url);
}
