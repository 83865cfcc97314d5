#include "settings/CameraProfileVC.h"

#include "common/Font+Features.h"
#include "artwork/LensIcons.h"
#include "artwork/QuickSettingsFileFormatTiles.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/capture/DeviceType.h"
#include "platform/capture/FocusMode.h"
#include "platform/capture/ExposureMode.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transaction.h"
#include "platform/layers/Transition.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Device.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "settings/CameraProfilePCDelegate.h"
#include "settings/CellBackgroundLayer.h"
#include "common/SettingsKey.h"
#include "settings/SubtitleLabel.h"
#include "settings/TitleLabel.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kNoBreakSpace = "\u00a0";
using D = capture::DeviceType;

double screenScale() { return ui::Screen::main() ? ui::Screen::main()->scale() : 1.0; }

gfx::Font namedFont(const char* name, double size) {
    return gfx::Font::named(name, size).value_or(gfx::Font::systemFont(size));
}

gfx::Color named(const char* name, gfx::Color fallback) { return gfx::Color::named(name).value_or(fallback); }

gfx::Font subtitleFont() {
    return ui::FontMetrics(ui::TextStyle::footnote).scaledFont(namedFont("SofiaSansSemiCondensed-Regular_Medium", 16));
}

// "✓" in green or "✗" in red.
gfx::AttributedString checkText(bool yes) {
    gfx::TextAttributes attributes;
    attributes.font = gfx::Font::systemFont(17, gfx::FontWeight::medium);
    attributes.foregroundColor = yes ? named("Green", gfx::Color(0, 1, 0, 1)) : named("Red", gfx::Color(1, 0, 0, 1));
    return gfx::AttributedString(yes ? "\u2713" : "\u2717", attributes);
}

std::string profileTitle(const char* text) { return resources::localizedString(text, "Camera Profiles title."); }
std::string cameraName(const char* text) { return resources::localizedString(text, "Camera type title."); }

// UTF-16 length of a UTF-8 text.
std::size_t utf16Length(const std::string& text) { return gfx::AttributedString(text).length(); }

bool storedTrue(std::string_view key) {
    const auto store = defaults::UserDefaults::standard();
    return store && store->boolValue(key).value_or(false);
}

}  // namespace

CameraProfileVC::CameraProfileVC(std::shared_ptr<capture::Device> camera, int index, std::optional<gfx::Rect> bounds)
    : selfBounds(bounds),
      device(std::move(camera)),
      deviceIndex(index),
      cameraIcon(std::make_shared<layers::Layer>()),
      cameraTitle(std::make_shared<ui::Label>()),
      cameraSubtitle(std::make_shared<ui::Label>()),
      dividerLine(std::make_shared<layers::Layer>()),
      manualFocusTitle(TitleLabel::make()),
      manualFocusSubtitle(SubtitleLabel::make()),
      focusRangeTitle(TitleLabel::make()),
      focusRangeSubtitle(SubtitleLabel::make()),
      tapToFocusTitle(TitleLabel::make()),
      tapToFocusSubtitle(SubtitleLabel::make()),
      customExposureTitle(TitleLabel::make()),
      customExposureSubTitle(SubtitleLabel::make()),
      isoTitle(TitleLabel::make()),
      isoSubtitle(SubtitleLabel::make()),
      durationTitle(TitleLabel::make()),
      durationSubtitle(SubtitleLabel::make()),
      customWbTitle(TitleLabel::make()),
      customWbSubtitle(SubtitleLabel::make()),
      grayCardTitle(TitleLabel::make()),
      grayCardWBSubtitle(SubtitleLabel::make()),
      rawImage(std::make_shared<layers::Layer>()),
      proRawImage(std::make_shared<layers::Layer>()) {
    for (auto& cell : backgroundCells) cell = CellBackgroundLayer::make();
    const double scale = screenScale();
    for (const auto& layer : {cameraIcon, rawImage, proRawImage, dividerLine}) {
        layer->setContentsScale(scale);
        layer->setContentsGravity(layers::ContentsGravity::resizeAspect);
    }
    cameraIcon->setBounds({0, 0, 64, 64});
    rawImage->setBounds({0, 0, 56, 56});
    rawImage->setOpacity(0);
    proRawImage->setOpacity(0);
    proRawImage->setBounds({0, 0, 56, 56});
    dividerLine->setBackgroundColor(gfx::Color::fromWhite(1, 0.2));
    dividerLine->setBounds({0, 0, 320, 1 / scale});

    cameraTitle->setFont(ui::FontMetrics(ui::TextStyle::body).scaledFont(namedFont("SofiaSans-Regular_Medium", 16)));
    cameraTitle->setTextColor(gfx::Color::fromWhite(0.6, 0.9));
    cameraTitle->setTextAlignment(ui::TextAlignment::center);
    cameraTitle->setAdjustsFontSizeToFitWidth(true);
    cameraTitle->setAdjustsFontForContentSizeCategory(true);
    cameraSubtitle->setFont(subtitleFont());
    cameraSubtitle->setTextColor(gfx::Color::white());
    cameraSubtitle->setTextAlignment(ui::TextAlignment::center);
    cameraSubtitle->setNumberOfLines(1);
    cameraSubtitle->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    cameraSubtitle->setAdjustsFontSizeToFitWidth(true);
    cameraSubtitle->setAdjustsFontForContentSizeCategory(true);

    manualFocusTitle->setText(profileTitle("MANUAL FOCUS"));
    tapToFocusTitle->setText(profileTitle("TAP-TO-FOCUS"));
    focusRangeTitle->setText(profileTitle("FOCUS RANGE"));
    customExposureTitle->setText(profileTitle("MANUAL EXPOSURE"));
    isoTitle->setText(profileTitle("ISO"));
    durationTitle->setText(profileTitle("DURATION"));
    customWbTitle->setText(profileTitle("MANUAL WB"));
    grayCardTitle->setText(profileTitle("GRAY CARD WB"));
}

CameraProfileVC::~CameraProfileVC() = default;

void CameraProfileVC::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setClipsToBounds(true);
    root->setBackgroundColor(gfx::Color::clear());
    root->layer()->addSublayer(cameraIcon);
    root->addSubview(cameraTitle);
    root->addSubview(cameraSubtitle);
    for (const auto& cell : backgroundCells) root->layer()->addSublayer(cell);
    for (const auto& label : std::initializer_list<std::shared_ptr<ui::Label>>{
             focusRangeTitle, focusRangeSubtitle, tapToFocusTitle, tapToFocusSubtitle, manualFocusTitle,
             manualFocusSubtitle, customExposureTitle, customExposureSubTitle, isoTitle, isoSubtitle, durationTitle,
             durationSubtitle, customWbTitle, customWbSubtitle, grayCardTitle, grayCardWBSubtitle})
        root->addSubview(label);
    root->layer()->addSublayer(rawImage);
    root->layer()->addSublayer(proRawImage);
    root->layer()->addSublayer(dividerLine);
    fillContent();
}

void CameraProfileVC::fillContent() {
    if (!device || device->formats().empty()) return;
    numberFormatter = foundation::NumberFormatter();
    numberFormatter.setMinimumFractionDigits(1);
    const auto& first = *device->formats().front();
    const auto& last = *device->formats().back();
    const auto active = device->activeFormat() ? device->activeFormat() : device->formats().front();

    std::string fovText = std::to_string(static_cast<long long>(active->videoFieldOfView())) + "\u00ba" +
                          kNoBreakSpace + "fov";
    const auto still = first.highResolutionStillImageDimensions();
    const double megapixels =
        std::round(static_cast<double>(static_cast<std::int64_t>(still.width) * still.height) / 1'000'000.0 * 10.0) /
        10.0;
    std::string megapixelText = numberFormatter.string(megapixels) + kNoBreakSpace + "mp";

    const auto type = device->deviceType();
    const bool back = device->position() == capture::DevicePosition::back;
    std::string name;
    std::string focal;
    void (*icon)(const gfx::Rect&, bool) = nullptr;
    const auto mm = [](int value) { return std::to_string(value) + kNoBreakSpace + "mm"; };
    if (type == D::builtInTelephotoCamera()) {
        name = cameraName("TELEPHOTO CAMERA");
        icon = drawControlCenterCameraChangeTeleIcon;
        const double fov = first.videoFieldOfView();
        focal = mm(fov < 17 ? 120 : fov < 25 ? 77 : fov < 35 ? 65 : 52);
    } else if (type == D::builtInWideAngleCamera() && back && isSecondaryTele) {
        name = cameraName("TELEPHOTO CAMERA");
        icon = drawControlCenterCameraChangeSecondTeleIcon;
        focal = mm(last.videoFieldOfView() > 68 ? 48 : 52);
        fovText = std::string("40\u00ba") + kNoBreakSpace + "fov";
        megapixelText = numberFormatter.string(12.2) + kNoBreakSpace + "mp";
    } else if (type == D::builtInWideAngleCamera() && back) {
        name = cameraName("WIDE ANGLE CAMERA");
        icon = drawControlCenterCameraChangeWideIcon;
        focal = mm(last.videoFieldOfView() > 68 ? 24 : 26);
        if (storedTrue(settings_key::maxResolutionEnabled))
            megapixelText = numberFormatter.string(48.8) + kNoBreakSpace + "mp";
    } else if (type == D::builtInWideAngleCamera()) {
        name = cameraName("SELFIE CAMERA");
        icon = drawControlCenterCameraChangeFrontIcon;
        focal = mm(first.videoFieldOfView() > 70 ? 23 : 32);
    } else if (type == D::builtInUltraWideCamera()) {
        name = cameraName("ULTRA WIDE CAMERA");
        icon = drawControlCenterCameraChangeUltraWideIcon;
        focal = mm(13);
    } else if (type == D::builtInTrueDepthCamera()) {
        name = cameraName("SELFIE CAMERA");
        icon = drawControlCenterCameraChangeFrontIcon;
    }
    if (icon) {
        cameraIcon->setContents(gfx::renderImage({64, 64}, screenScale(), false, [icon] { icon({0, 0, 64, 64}, true); }));
    }
    cameraTitle->setText(name);

    numberFormatter.setMinimumFractionDigits(1);
    numberFormatter.setMaximumFractionDigits(2);
    std::string aperture = numberFormatter.string(device->lensAperture());
    if (utf16Length(aperture) == 1) aperture += ".0";
    const std::string gap(9, ' ');
    cameraSubtitleString = focal + gap + fovText + gap + "f/" + aperture + gap + megapixelText;
    gfx::TextAttributes plain;
    plain.font = subtitleFont();
    gfx::AttributedString line(*cameraSubtitleString, plain);
    gfx::TextAttributes small;
    small.font = app::withSmallCaps(subtitleFont());
    if (line.length() >= 2) line.addAttributes(small, {line.length() - 2, 2});
    if (const auto f = cameraSubtitleString->find('f'); f != std::string::npos)
        line.addAttributes(small, {utf16Length(cameraSubtitleString->substr(0, f)), 3});
    cameraSubtitleAString = line;

    manualFocusSubtitle->setAttributedText(checkText(device->isLockingFocusWithCustomLensPositionSupported()));
    tapToFocusSubtitle->setAttributedText(checkText(device->isFocusPointOfInterestSupported()));
    const auto blue = named("Blue", gfx::Color(0, 0.5, 1, 1));
    focusRangeSubtitle->setTextColor(blue);
    if (ui::Device::current()->isSystemVersionAtLeast(15) && device->isFocusModeSupported(capture::FocusMode::autoFocus)) {
        // An unknown distance (reported as -1) reads as 0.
        const long long centimetres = std::max(0LL, static_cast<long long>(device->minimumFocusDistance()) / 10);
        focusRangeSubtitle->setText(std::to_string(centimetres) + " cm - \u221e");
    } else {
        focusRangeSubtitle->setText("\u2014 \u2014");
    }
    customExposureSubTitle->setAttributedText(checkText(device->isExposureModeSupported(capture::ExposureMode::custom)));

    foundation::NumberFormatter whole = numberFormatter;
    whole.setMinimumFractionDigits(0);
    whole.setMaximumFractionDigits(0);
    isoSubtitle->setTextColor(blue);
    isoSubtitle->setText(std::to_string(static_cast<long long>(active->minISO())) + kNoBreakSpace + "-" +
                         kNoBreakSpace + whole.string(active->maxISO()));
    durationSubtitle->setTextColor(blue);
    durationSubtitle->setFont(app::withSmallCaps(durationSubtitle->font()));
    durationSubtitle->setText(durationString(active->minExposureDuration()) + kNoBreakSpace + "-" + kNoBreakSpace +
                              durationString(active->maxExposureDuration()) + kNoBreakSpace + "sec");
    const bool customWB = device->isLockingWhiteBalanceWithCustomDeviceGainsSupported();
    customWbSubtitle->setAttributedText(checkText(customWB));
    grayCardWBSubtitle->setAttributedText(checkText(customWB));
}

std::string CameraProfileVC::durationString(double seconds) {
    std::string text;
    if (seconds < 1) {
        const int precision = std::max(0, static_cast<int>(std::floor(std::log10(seconds))) + 2);
        const double inverse = 1 / seconds;
        char buffer[64];
        if (inverse < 1000)
            std::snprintf(buffer, sizeof buffer, "1/%.*f", precision, inverse);
        else
            std::snprintf(buffer, sizeof buffer, "1/%.*fk", precision, inverse / 1000);
        text = buffer;
    } else {
        text = numberFormatter.string(seconds);
    }
    const auto separator = numberFormatter.decimalSeparator();
    for (std::size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + separator.size()))
        text.replace(at, 1, separator);
    return text;
}

void CameraProfileVC::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    const auto area = selfBounds.value_or(viewIfLoaded() ? view()->bounds() : gfx::Rect{});
    const double W = area.size.width;
    const double H = area.size.height;
    const double midX = area.midX();
    const double a = H > 400 ? 24 : H > 370 ? 14 : 2;
    const double m = W < 395 ? 4 : 8;
    const double c = (W - 6 * m) / 3;
    const std::array<double, 3> x{2 * m, 3 * m + c, 4 * m + 2 * c};
    const double A = 2 * a;

    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    cameraIcon->setPosition({midX, a + 40});
    dividerLine->setPosition({W / 2, a + 88});
    for (int i = 0; i < 9; ++i) backgroundCells[i]->setFrame({x[i % 3], A + 130 + 54 * (i / 3), c, 46});
    layers::Transaction::commit();

    cameraTitle->setBounds({0, 0, 318, 24});
    cameraTitle->setCenter({midX, a + 73});
    cameraSubtitle->setBounds({0, 0, 312, 22});
    cameraSubtitle->setCenter({midX, a + 104});
    const std::array<std::pair<std::shared_ptr<ui::Label>, std::shared_ptr<ui::Label>>, 8> cells{{
        {manualFocusTitle, manualFocusSubtitle},
        {tapToFocusTitle, tapToFocusSubtitle},
        {focusRangeTitle, focusRangeSubtitle},
        {customExposureTitle, customExposureSubTitle},
        {isoTitle, isoSubtitle},
        {durationTitle, durationSubtitle},
        {customWbTitle, customWbSubtitle},
        {grayCardTitle, grayCardWBSubtitle},
    }};
    for (int i = 0; i < 8; ++i) {
        const double row = 54 * (i / 3);
        cells[i].first->setFrame({x[i % 3] + 2, A + 136 + row, c - 4, 13});
        cells[i].second->setFrame({x[i % 3] + 2, A + 150 + row, c - 4, 24});
    }
    placeBadges();
    if (cameraSubtitleAString) cameraSubtitle->setAttributedText(*cameraSubtitleAString);
    cameraSubtitle->setTextColor(named("Orange", gfx::Color(1, 0.6, 0, 1)));
}

void CameraProfileVC::placeBadges() {
    const auto cell = backgroundCells[8]->frame();
    const double y = cell.origin.y + cell.size.height / 2;
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    if (isRAWAvailable && isProRAWAvailable) {
        rawImage->setPosition({cell.origin.x + 0.3 * cell.size.width, y});
        proRawImage->setPosition({cell.origin.x + 0.7 * cell.size.width, y});
    } else {
        rawImage->setPosition({cell.midX(), y});
        proRawImage->setPosition({cell.midX(), y});
    }
    layers::Transaction::commit();
}

void CameraProfileVC::setRAWAvailability(bool rawAvailable, bool proRAWAvailable) {
    isRAWAvailable = rawAvailable;
    isProRAWAvailable = proRAWAvailable;
    const double scale = screenScale();
    const auto show = [scale](const std::shared_ptr<layers::Layer>& layer, bool on, void (*draw)(bool, const gfx::Rect&, double)) {
        // A badge that is not shown stays as it is; one that was shown fades out.
        if (!on && layer->opacity() == 0) return;
        const auto fade = layers::Transition::make(layers::TransitionType::fade);
        fade->duration = 0.2;
        layer->add(fade, "transition");
        if (on) {
            layer->setContents(gfx::renderImage({56, 56}, scale, false, [draw] { draw(false, {0, 0, 56, 56}, 8); }));
            layer->setOpacity(1);
        } else {
            layer->setOpacity(0);
        }
    };
    show(rawImage, rawAvailable, drawQuickSettingsFileFormatRAWIcon);
    show(proRawImage, proRAWAvailable, drawQuickSettingsFileFormatPRORAWIcon);
    if (rawAvailable && proRAWAvailable) placeBadges();
}

ControlCenterButtonType CameraProfileVC::cameraButtonType() const {
    using T = ControlCenterButtonType;
    if (!device) return T::cameraChangeButtonFront;
    const auto type = device->deviceType();
    if (type == D::builtInTelephotoCamera()) return T::cameraChangeButtonTele;
    if (type == D::builtInUltraWideCamera()) return T::cameraChangeButtonUltraWide;
    if (type == D::builtInTrueDepthCamera()) return T::cameraChangeButtonFront;
    if (device->position() == capture::DevicePosition::back)
        return isSecondaryTele ? T::cameraChangeButtonSecondTele : T::cameraChangeButtonWide;
    return T::cameraChangeButtonFront;
}

void CameraProfileVC::updateCameraPickerSelection() {
    const auto camera = cameraController.lock();
    if (!camera || !device) return;
    camera->selectCameraInPicker(isSecondaryTele ? "builtInSecondTelePhoto" : device->deviceType().rawValue(),
                                 device->position());
}
