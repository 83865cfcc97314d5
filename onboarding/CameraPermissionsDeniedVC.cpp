/*
 * Builds a view of an icon, two labels and a button, and leads the user from the button to the
 * system settings. The constructor makes the four views and fills in their texts; loadView later
 * styles them, adds them to the root and ties them together with constraints. The button's touch
 * comes back through a weak pointer to systemPermissionsButtonPressed, which plays the impact and
 * opens the settings address. The order inside loadView matters: each view joins the root before
 * the constraints that relate it to the root are activated.
 */
#include "onboarding/CameraPermissionsDeniedVC.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "platform/foundation/URL.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGuide.h"
#include "artwork/SettingsIconView.h"

#include <utility>

namespace camera_permissions_denied_vc {

// Falls back to the system font at the same size, so a missing font changes the look but leaves
// the text in place.
gfx::Font appFont(const char* name, double size) {
    return gfx::Font::named(name, size).value_or(gfx::Font::systemFont(size));
}

}  // namespace camera_permissions_denied_vc

// The views exist from construction on, so the accessors hand out real views before loadView has
// run. A missing title or message becomes empty text, while the button takes the optional as it
// is.
CameraPermissionsDeniedVC::CameraPermissionsDeniedVC(std::optional<std::string> title,
                                                     std::optional<std::string> message,
                                                     std::optional<std::string> buttonTitle)
    : cameraIcon_(std::make_shared<SettingsIconView>()),
      titleLabel_(ui::Label::make()),
      messageLabel_(ui::Label::make()),
      systemPermissionButton_(ui::Button::make()) {
    cameraIcon_->iconType = SettingsIconViewIconType::permissionsCamera;
    cameraIcon_->setNeedsDisplay();
    titleLabel_->setText(title.value_or(""));
    messageLabel_->setText(message.value_or(""));
    systemPermissionButton_->setTitle(std::move(buttonTitle));
}

CameraPermissionsDeniedVC::CameraPermissionsDeniedVC()
    : CameraPermissionsDeniedVC(std::nullopt, std::nullopt, std::nullopt) {}

void CameraPermissionsDeniedVC::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setBackgroundColor(gfx::Color::clear());

    // Needed here and on the other three views: left on, the autoresizing mask would add
    // constraints of its own that clash with those activated below.
    cameraIcon_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(cameraIcon_);

    // The labels are always added, texts or not, so that the layout below always holds.
    titleLabel_->setFont(camera_permissions_denied_vc::appFont("SofiaSansSemiCondensed-Regular_SemiBold", 20), ui::TextStyle::headline);
    titleLabel_->setAdjustsFontForContentSizeCategory(true);
    titleLabel_->setTextAlignment(ui::TextAlignment::center);
    titleLabel_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    titleLabel_->setNumberOfLines(1);
    // A title too wide for its 304 points stays on its one line and shrinks, down to half its
    // size: 20 points may become 10.
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    titleLabel_->setMinimumScaleFactor(0.5);
    titleLabel_->setTextColor(gfx::Color::white());
    titleLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(titleLabel_);

    messageLabel_->setFont(camera_permissions_denied_vc::appFont("SofiaSansSemiCondensed-Regular",
        17), ui::TextStyle::body);
    messageLabel_->setAdjustsFontForContentSizeCategory(true);
    messageLabel_->setTextAlignment(ui::TextAlignment::center);
    messageLabel_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    // Zero lifts the line limit: the message wraps onto as many lines as it needs and moves the
    // button down, since the button hangs from its bottom edge.
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setTextColor(gfx::Color::named("Grey").value_or(gfx::Color::fromWhite(0.56)));
    messageLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(messageLabel_);

    const auto& buttonLabel = systemPermissionButton_->titleLabel();
    buttonLabel->setFont(camera_permissions_denied_vc::appFont("SofiaSansSemiCondensed-Regular_SemiBold", 16), ui::TextStyle::headline);
    buttonLabel->setAdjustsFontForContentSizeCategory(true);
    buttonLabel->setTextAlignment(ui::TextAlignment::center);
    buttonLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    systemPermissionButton_->setTitleColor(gfx::Color::white());
    systemPermissionButton_->setContentEdgeInsets({12, 12, 12, 12});
    systemPermissionButton_->setBackgroundColor(
        gfx::Color::named("Grey").value_or(gfx::Color::fromWhite(0.56)).withAlphaComponent(0.2));
    systemPermissionButton_->layer()->setBorderWidth(1);
    systemPermissionButton_->layer()->setBorderColor(gfx::Color::fromHSB(0.583, 0.1, 0.627, 0.2));
    systemPermissionButton_->setClipsToBounds(true);
    systemPermissionButton_->layer()->setCornerCurve(layers::CornerCurve::continuous);
    systemPermissionButton_->layer()->setCornerRadius(10);
    // The controller owns the button and the button holds this closure, so a strong pointer here
    // would keep them all alive in a cycle.
    std::weak_ptr<CameraPermissionsDeniedVC> weak = std::static_pointer_cast<CameraPermissionsDeniedVC>(sharedThis());
    systemPermissionButton_->addTarget(
        [weak](ui::Control&) {
            if (const auto self = weak.lock()) self->systemPermissionsButtonPressed();
        },
        ui::ControlEvent::touchUpInside);
    systemPermissionButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(systemPermissionButton_);

    // Only the icon is placed against the root's vertical middle; the rest hang from it in a
    // chain. Its centre is 96 above the middle and half its height is 24, so its bottom lies 72
    // above and the title's top 48 above. The text and button widths are upper limits, so short
    // texts stay narrow and centred. The button must end at least 20 points above the safe area's
    // bottom.
    ui::LayoutConstraint::activate({
        cameraIcon_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        cameraIcon_->centerYAnchor().constraintEqualTo(root->centerYAnchor(), -96),
        cameraIcon_->widthAnchor().constraintEqualToConstant(48),
        cameraIcon_->heightAnchor().constraintEqualToConstant(48),
        titleLabel_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        titleLabel_->widthAnchor().constraintLessThanOrEqualToConstant(304),
        titleLabel_->topAnchor().constraintEqualTo(cameraIcon_->bottomAnchor(), 24),
        messageLabel_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        messageLabel_->widthAnchor().constraintLessThanOrEqualToConstant(304),
        messageLabel_->topAnchor().constraintEqualTo(titleLabel_->bottomAnchor(), 24),
        systemPermissionButton_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        systemPermissionButton_->widthAnchor().constraintLessThanOrEqualToConstant(300),
        systemPermissionButton_->topAnchor().constraintEqualTo(messageLabel_->bottomAnchor(), 30),
        systemPermissionButton_->bottomAnchor().constraintLessThanOrEqualTo(root->safeAreaLayoutGuide()->bottomAnchor(),
                                                                          -20),
    });
    // Text sizes stop at extra-extra-extra-large where the system can hold them there.
    if (ui::Device::current()->isSystemVersionAtLeast(15)) {
        root->setMinimumContentSizeCategory(ui::ContentSizeCategory::small);
        root->setMaximumContentSizeCategory(ui::ContentSizeCategory::extraExtraExtraLarge);
    }
}

void CameraPermissionsDeniedVC::systemPermissionsButtonPressed() {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::medium);
    app::hapticImpact(generator);
    // The address is a text that has to parse first; if it does not, the press ends with the
    // impact alone.
    if (const auto url = foundation::URL::parse(ui::Application::openSettingsURLString))
        ui::Application::shared()->open(*url);
}
