#include "camera_screen/CameraRollButton.h"

#include "platform/foundation/CFormat.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Transform3D.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr const char* kWaitingAnimationKey = "waitingAnimation";
constexpr double kBadgeSide = 20;

// The turn that shows a picture upright in the interface orientation of the first window.
double interfaceAngle() {
    const auto app = ui::Application::shared();
    const auto windows = app->windows();
    const auto orientation =
        !windows.empty() && windows.front() ? windows.front()->interfaceOrientation() : app->interfaceOrientation();
    switch (orientation) {
        case ui::InterfaceOrientation::portraitUpsideDown: return std::numbers::pi;
        case ui::InterfaceOrientation::landscapeLeft: return std::numbers::pi / 2;
        case ui::InterfaceOrientation::landscapeRight: return -std::numbers::pi / 2;
        default: return 0;
    }
}

gfx::Color orange() { return gfx::Color::named("Orange").value_or(gfx::Color(1, 0.58, 0)); }

}  // namespace

CameraRollButton::CameraRollButton() : ui::View(gfx::Rect{}), imageLayer(std::make_shared<layers::Layer>()) {
    // Until a thumbnail arrives the square shows an even dark grey.
    setBackgroundColor(gfx::Color::fromWhite(0.2, 1.0));
    layer()->setBorderWidth(1);
    layer()->setBorderColor(gfx::Color::fromWhite(1, 0.15));
    imageLayer->setContentsGravity(layers::ContentsGravity::resizeAspectFill);
    imageLayer->setMasksToBounds(true);
    layer()->addSublayer(imageLayer);
}

void CameraRollButton::loadLastPhotoThumbnail() {}

void CameraRollButton::setThumbnail(std::shared_ptr<const gfx::Bitmap> image, int badgeNumber) {
    imageLayer->setContents(image);
    imageLayer->setTransform(layers::Transform3D::rotation(interfaceAngle(), 0, 0, 1));
    if (image) {
        auto fade = layers::BasicAnimation::make("opacity");
        fade->fromValue = 0.0;
        auto grow = layers::BasicAnimation::make("transform.scale");
        grow->fromValue = 0.1;
        auto group = layers::AnimationGroup::make();
        group->animations = {fade, grow};
        group->duration = 0.2;
        imageLayer->add(group, "thumbnailAnimation");
    }

    badgeNumber_ = badgeNumber;
    if (badgeNumber == 0) {
        if (numberLabel) numberLabel->removeFromSuperview();
        numberLabel.reset();
        return;
    }
    if (!numberLabel) {
        numberLabel = ui::Label::make();
        numberLabel->setTextAlignment(gfx::TextAlignment::center);
        numberLabel->setTextColor(gfx::Color::white());
        numberLabel->setBackgroundColor(orange());
        numberLabel->setClipsToBounds(true);
        numberLabel->layer()->setCornerRadius(kBadgeSide / 2);
        addSubview(numberLabel);
    }
    numberLabel->setText(foundation::CFormat::format("%d", badgeNumber));
    setNeedsLayout();
}

void CameraRollButton::setWaitingAnimation(bool waiting) {
    if (!waiting) {
        imageLayer->removeAnimation(kWaitingAnimationKey);
        return;
    }
    imageLayer->setContents(layers::Contents{});
    auto scale = layers::BasicAnimation::make("transform.scale");
    scale->fromValue = 1.0;
    scale->toValue = 0.9;
    auto tint = layers::BasicAnimation::make("backgroundColor");
    tint->fromValue = gfx::Color::fromWhite(0.2, 1.0);
    tint->toValue = gfx::Color::fromWhite(0.4, 1.0);
    auto pulse = layers::AnimationGroup::make();
    pulse->animations = {scale, tint};
    pulse->duration = 0.5;
    pulse->autoreverses = true;
    pulse->repeatCount = std::numeric_limits<double>::infinity();
    imageLayer->add(pulse, kWaitingAnimationKey);
}

bool CameraRollButton::isWaiting() const { return imageLayer->animationForKey(kWaitingAnimationKey) != nullptr; }

void CameraRollButton::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto area = bounds();
    imageLayer->setBounds({{0, 0}, area.size});
    imageLayer->setPosition({area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2});
    if (numberLabel) numberLabel->setFrame({{area.size.width - kBadgeSide, 0}, {kBadgeSide, kBadgeSide}});
}
