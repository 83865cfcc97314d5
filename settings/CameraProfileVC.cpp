/*
 * Lays out one camera's data sheet: an icon, a name and a line of lens figures over a grid of
 * capabilities. The headings are set at construction, while the figures are read from the device
 * when the view loads, so anything that alters them has to be set before that. Positions are
 * worked out anew at each layout from the rectangle last given, or else from the view's own
 * bounds. The RAW badges arrive separately and take the grid's last cell. The sheet also tells the
 * pager which camera button its device stands for and turns the lens picker to it.
 */
#include "settings/CameraProfileVC.h"

#include "common/CatalogColors.h"
#include "common/CurrentDevice.h"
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

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace camera_profile_vc {

constexpr const char* kNoBreakSpace = "\u00a0";
using D = capture::DeviceType;

// The system font stands in at the same size when the named one can't be found, so callers need no
// check.
gfx::Font namedFont(const char* name, double size) {
    return gfx::Font::named(name, size).value_or(gfx::Font::systemFont(size));
}

gfx::Color named(const char* name, gfx::Color fallback) { return gfx::Color::named(name).value_or(fallback); }

// The camera line's font at the default text size; its label scales it for the footnote style.
gfx::Font subtitleFont() { return namedFont("SofiaSansSemiCondensed-Regular_Medium", 16); }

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

bool storedTrue(const SettingsKey<bool>& key) {
    const auto store = defaults::UserDefaults::standard();
    return store && key.read(*store);
}

// A label's height: its slot's at the default text size, growing with the text it holds where
// the reader chose larger text.
double heightFor(const ui::Label& label, double slot, ui::TextStyle style) {
    // The larger value wins, so a small text size never pulls a label below its slot: a 24-point
    // slot scaled to 20 stays 24, while one scaled to 30 becomes 30.
    return std::max(slot, ui::FontMetrics(style).scaledValue(slot, label.traitCollection()));
}

// Sets a label's frame to its slot, grown about the slot's middle as its text grows.
void placeAround(ui::Label& label, const gfx::Rect& slot, ui::TextStyle style) {
    const double height = heightFor(label, slot.size.height, style);
    // The middle stays put: a slot from 150 to 174 that grows to 30 points runs from 147 to 177.
    label.setFrame({slot.origin.x, slot.midY() - height / 2, slot.size.width, height});
}

}  // namespace camera_profile_vc

CameraProfileVC::CameraProfileVC(std::shared_ptr<capture::Device> camera, int index, std::optional<gfx::Rect> bounds)
    : selfBounds_(bounds),
      device_(std::move(camera)),
      deviceIndex_(index),
      cameraIcon_(std::make_shared<layers::Layer>()),
      cameraTitle_(std::make_shared<ui::Label>()),
      cameraSubtitle_(std::make_shared<ui::Label>()),
      dividerLine_(std::make_shared<layers::Layer>()),
      manualFocusTitle_(TitleLabel::make()),
      manualFocusSubtitle_(SubtitleLabel::make()),
      focusRangeTitle_(TitleLabel::make()),
      focusRangeSubtitle_(SubtitleLabel::make()),
      tapToFocusTitle_(TitleLabel::make()),
      tapToFocusSubtitle_(SubtitleLabel::make()),
      customExposureTitle_(TitleLabel::make()),
      customExposureSubTitle_(SubtitleLabel::make()),
      isoTitle_(TitleLabel::make()),
      isoSubtitle_(SubtitleLabel::make()),
      durationTitle_(TitleLabel::make()),
      durationSubtitle_(SubtitleLabel::make()),
      customWbTitle_(TitleLabel::make()),
      customWbSubtitle_(SubtitleLabel::make()),
      grayCardTitle_(TitleLabel::make()),
      grayCardWBSubtitle_(SubtitleLabel::make()),
      rawImage_(std::make_shared<layers::Layer>()),
      proRawImage_(std::make_shared<layers::Layer>()) {
    for (auto& cell : backgroundCells_) cell = CellBackgroundLayer::make();
    // The digits the duration texts use; filling in the content starts the formatter afresh.
    numberFormatter_.setMinimumFractionDigits(1);
    numberFormatter_.setMaximumFractionDigits(2);
    const double scale = app::screenScale();
    for (const auto& layer : {cameraIcon_, rawImage_, proRawImage_, dividerLine_}) {
        layer->setContentsScale(scale);
        layer->setContentsGravity(layers::ContentsGravity::resizeAspect);
    }
    cameraIcon_->setBounds({0, 0, 64, 64});
    rawImage_->setBounds({0, 0, 56, 56});
    // Zero opacity is also how setRAWAvailability recognises a badge that isn't shown, so both
    // badges have to start with it.
    rawImage_->setOpacity(0);
    proRawImage_->setOpacity(0);
    proRawImage_->setBounds({0, 0, 56, 56});
    dividerLine_->setBackgroundColor(gfx::Color::fromWhite(1, 0.2));
    // One point divided by the screen scale is one device pixel, for example a third of a point at
    // scale 3.
    dividerLine_->setBounds({0, 0, 320, 1 / scale});

    // Both keep their text styles, so they scale to the text size they find in the window.
    cameraTitle_->setFont(camera_profile_vc::namedFont("SofiaSans-Regular_Medium", 16), ui::TextStyle::body);
    cameraTitle_->setTextColor(gfx::Color::fromWhite(0.6, 0.9));
    cameraTitle_->setTextAlignment(ui::TextAlignment::center);
    // Both shrink to stay on their line when a larger text size would run them out of it.
    cameraTitle_->setAdjustsFontSizeToFitWidth(true);
    cameraTitle_->setMinimumScaleFactor(0.5);
    cameraTitle_->setAdjustsFontForContentSizeCategory(true);
    cameraSubtitle_->setFont(camera_profile_vc::subtitleFont(), ui::TextStyle::footnote);
    cameraSubtitle_->setTextColor(gfx::Color::white());
    cameraSubtitle_->setTextAlignment(ui::TextAlignment::center);
    cameraSubtitle_->setNumberOfLines(1);
    cameraSubtitle_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    cameraSubtitle_->setAdjustsFontSizeToFitWidth(true);
    cameraSubtitle_->setMinimumScaleFactor(0.5);
    cameraSubtitle_->setAdjustsFontForContentSizeCategory(true);

    manualFocusTitle_->setText(camera_profile_vc::profileTitle("MANUAL FOCUS"));
    tapToFocusTitle_->setText(camera_profile_vc::profileTitle("TAP-TO-FOCUS"));
    focusRangeTitle_->setText(camera_profile_vc::profileTitle("FOCUS RANGE"));
    customExposureTitle_->setText(camera_profile_vc::profileTitle("MANUAL EXPOSURE"));
    isoTitle_->setText(camera_profile_vc::profileTitle("ISO"));
    durationTitle_->setText(camera_profile_vc::profileTitle("DURATION"));
    customWbTitle_->setText(camera_profile_vc::profileTitle("MANUAL WB"));
    grayCardTitle_->setText(camera_profile_vc::profileTitle("GRAY CARD WB"));
}

CameraProfileVC::~CameraProfileVC() = default;

void CameraProfileVC::layOutWithin(gfx::Rect bounds) {
    // The stored rectangle wins over the view's own bounds at every later layout. Before the view
    // is loaded it is only stored, and the first layout picks it up.
    selfBounds_ = bounds;
    if (viewIfLoaded()) view()->setNeedsLayout();
}

void CameraProfileVC::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setClipsToBounds(true);
    root->setBackgroundColor(gfx::Color::clear());
    root->layer()->addSublayer(cameraIcon_);
    root->addSubview(cameraTitle_);
    root->addSubview(cameraSubtitle_);
    // Layers stack in the order they are added, so the cells go in before the labels they lie
    // behind, and the badges after.
    for (const auto& cell : backgroundCells_) root->layer()->addSublayer(cell);
    for (const auto& label : std::initializer_list<std::shared_ptr<ui::Label>>{
             focusRangeTitle_, focusRangeSubtitle_, tapToFocusTitle_, tapToFocusSubtitle_, manualFocusTitle_,
             manualFocusSubtitle_, customExposureTitle_, customExposureSubTitle_, isoTitle_, isoSubtitle_, durationTitle_,
             durationSubtitle_, customWbTitle_, customWbSubtitle_, grayCardTitle_, grayCardWBSubtitle_})
        root->addSubview(label);
    root->layer()->addSublayer(rawImage_);
    root->layer()->addSublayer(proRawImage_);
    root->layer()->addSublayer(dividerLine_);
    fillContent();
}

void CameraProfileVC::fillContent() {
    // Without a device or formats the headings stay and the values are left blank. Past this point
    // the front and back of the format list can be read.
    if (!device_ || device_->formats().empty()) return;
    numberFormatter_ = foundation::NumberFormatter();
    numberFormatter_.setMinimumFractionDigits(1);
    const auto& first = *device_->formats().front();
    const auto& last = *device_->formats().back();
    const auto active = device_->activeFormat() ? device_->activeFormat() : device_->formats().front();

    // The cast cuts the fraction off, so 73.8 degrees reads as 73.
    std::string fovText = std::to_string(static_cast<long long>(active->videoFieldOfView())) + "\u00ba" +
                          camera_profile_vc::kNoBreakSpace + "fov";
    const auto still = first.highResolutionStillImageDimensions();
    // The width is widened to 64 bits before multiplying, so a large picture can't overflow a
    // 32-bit product. Scaling by 10 around the rounding keeps one decimal: 4032 by 3024 is
    // 12,192,768 pixels, or 12.2.
    const double megapixels =
        std::round(static_cast<double>(static_cast<std::int64_t>(still.width) * still.height) / 1'000'000.0 * 10.0) /
        10.0;
    std::string megapixelText = numberFormatter_.string(megapixels) + camera_profile_vc::kNoBreakSpace + "mp";

    const auto type = device_->deviceType();
    const bool back = device_->position() == capture::DevicePosition::back;
    std::string name;
    std::string focal;
    // Stays null for a device type that no branch below handles; then no icon is drawn and the
    // title is empty.
    void (*icon)(const gfx::Rect&, bool) = nullptr;
    const auto mm = [](int value) { return std::to_string(value) + camera_profile_vc::kNoBreakSpace + "mm"; };
    if (type == camera_profile_vc::D::builtInTelephotoCamera()) {
        name = camera_profile_vc::cameraName("TELEPHOTO CAMERA");
        icon = drawControlCenterCameraChangeTeleIcon;
        const double fov = first.videoFieldOfView();
        // The limits are tried from the narrowest view upwards, so their order matters: 30 degrees
        // fails the first two tests, passes the third and gives 65 mm.
        focal = mm(fov < 17 ? 120 : fov < 25 ? 77 : fov < 35 ? 65 : 52);
    } else if (type == camera_profile_vc::D::builtInWideAngleCamera() && back && isSecondaryTele_) {
        // This page holds the wide camera's device but gives twice its focal length, 48 for 24 and
        // 52 for 26. The field of view and resolution read from the device are those of the wide
        // lens, so fixed figures replace both. The branch has to come before the plain back-wide
        // one, which would match the same device.
        name = camera_profile_vc::cameraName("TELEPHOTO CAMERA");
        icon = drawControlCenterCameraChangeSecondTeleIcon;
        focal = mm(last.videoFieldOfView() > 68 ? 48 : 52);
        fovText = std::string("40\u00ba") + camera_profile_vc::kNoBreakSpace + "fov";
        megapixelText = numberFormatter_.string(12.2) + camera_profile_vc::kNoBreakSpace + "mp";
    } else if (type == camera_profile_vc::D::builtInWideAngleCamera() && back) {
        name = camera_profile_vc::cameraName("WIDE ANGLE CAMERA");
        icon = drawControlCenterCameraChangeWideIcon;
        focal = mm(last.videoFieldOfView() > 68 ? 24 : 26);
        if (camera_profile_vc::storedTrue(settings_key::maxResolutionEnabled))
            megapixelText = numberFormatter_.string(48.8) + camera_profile_vc::kNoBreakSpace + "mp";
    } else if (type == camera_profile_vc::D::builtInWideAngleCamera()) {
        name = camera_profile_vc::cameraName("SELFIE CAMERA");
        icon = drawControlCenterCameraChangeFrontIcon;
        focal = mm(first.videoFieldOfView() > 70 ? 23 : 32);
    } else if (type == camera_profile_vc::D::builtInUltraWideCamera()) {
        name = camera_profile_vc::cameraName("ULTRA WIDE CAMERA");
        icon = drawControlCenterCameraChangeUltraWideIcon;
        focal = mm(13);
    } else if (type == camera_profile_vc::D::builtInTrueDepthCamera()) {
        name = camera_profile_vc::cameraName("SELFIE CAMERA");
        icon = drawControlCenterCameraChangeFrontIcon;
    }
    if (icon) {
        cameraIcon_->setContents(gfx::renderImage({64, 64}, app::screenScale(), false, [icon] { icon({0, 0, 64, 64}, true); }));
    }
    cameraTitle_->setText(name);

    numberFormatter_.setMinimumFractionDigits(1);
    numberFormatter_.setMaximumFractionDigits(2);
    std::string aperture = numberFormatter_.string(device_->lensAperture());
    if (camera_profile_vc::utf16Length(aperture) == 1) aperture += ".0";
    const std::string gap(9, ' ');
    // The order of the parts matters to the ranges below, which expect the line to end in "mp" and
    // its first "f" to open "fov".
    cameraSubtitleString_ = focal + gap + fovText + gap + "f/" + aperture + gap + megapixelText;
    // The "mp" and the "fov" are set in small capitals of the label's font when the line is laid
    // out, at the size the label then has; the rest keeps the label's font.
    gfx::AttributedString line(*cameraSubtitleString_);
    subtitleSmallCaps_.clear();
    if (line.length() >= 2) subtitleSmallCaps_.push_back({line.length() - 2, 2});
    // The search counts UTF-8 bytes while the ranges count UTF-16 units, so the text before the
    // match is measured again. In a line that starts with 24 mm, nine spaces and 73º fov, the "f"
    // is at byte 21 but at unit 18, because the º and the two no-break spaces before it take two
    // bytes each.
    if (const auto f = cameraSubtitleString_->find('f'); f != std::string::npos)
        subtitleSmallCaps_.push_back({camera_profile_vc::utf16Length(cameraSubtitleString_->substr(0, f)), 3});
    cameraSubtitleAString_ = line;

    manualFocusSubtitle_->setAttributedText(camera_profile_vc::checkText(device_->isLockingFocusWithCustomLensPositionSupported()));
    tapToFocusSubtitle_->setAttributedText(camera_profile_vc::checkText(device_->isFocusPointOfInterestSupported()));
    const auto blue = camera_profile_vc::named("Blue", gfx::Color(0, 0.5, 1, 1));
    focusRangeSubtitle_->setTextColor(blue);
    // The minimum focus distance can be read from system version 15 on, and a camera without
    // autofocus gets dashes instead. The distance is in millimetres, so 155 is divided by ten and
    // cut to 15 cm.
    if (ui::Device::current()->isSystemVersionAtLeast(15) && device_->isFocusModeSupported(capture::FocusMode::autoFocus)) {
        // An unknown distance (reported as -1) reads as 0.
        const long long centimetres = std::max(0LL, static_cast<long long>(device_->minimumFocusDistance()) / 10);
        focusRangeSubtitle_->setText(std::to_string(centimetres) + " cm - \u221e");
    } else {
        focusRangeSubtitle_->setText("\u2014 \u2014");
    }
    customExposureSubTitle_->setAttributedText(camera_profile_vc::checkText(device_->isExposureModeSupported(capture::ExposureMode::custom)));

    // Whole numbers are set on a copy, because durationString reads numberFormatter_ a few lines
    // below and needs its one to two decimals.
    foundation::NumberFormatter whole = numberFormatter_;
    whole.setMinimumFractionDigits(0);
    whole.setMaximumFractionDigits(0);
    isoSubtitle_->setTextColor(blue);
    isoSubtitle_->setText(std::to_string(static_cast<long long>(active->minISO())) + camera_profile_vc::kNoBreakSpace + "-" +
                         camera_profile_vc::kNoBreakSpace + whole.string(active->maxISO()));
    durationSubtitle_->setTextColor(blue);
    durationSubtitle_->setFont(app::withSmallCaps(SubtitleLabel::baseFont()), ui::TextStyle::body);
    durationSubtitle_->setText(durationString(active->minExposureDuration()) + camera_profile_vc::kNoBreakSpace + "-" + camera_profile_vc::kNoBreakSpace +
                              durationString(active->maxExposureDuration()) + camera_profile_vc::kNoBreakSpace + "sec");
    // One answer from the device fills both white-balance cells, so they always agree.
    const bool customWB = device_->isLockingWhiteBalanceWithCustomDeviceGainsSupported();
    customWbSubtitle_->setAttributedText(camera_profile_vc::checkText(customWB));
    grayCardWBSubtitle_->setAttributedText(camera_profile_vc::checkText(customWB));
}

std::string CameraProfileVC::durationString(double seconds) {
    std::string text;
    if (seconds < 1) {
        // Times from 0.1 second up get one decimal and shorter ones none. For 0.3 the logarithm is
        // about -0.52, floored to -1, so the precision is 1 and the text 1/3.3; 0.05 floors to -2
        // and the precision is 0.
        const int precision = std::max(0, static_cast<int>(std::floor(std::log10(seconds))) + 2);
        const double inverse = 1 / seconds;
        char buffer[64];
        if (inverse < 1000)
            std::snprintf(buffer, sizeof buffer, "1/%.*f", precision, inverse);
        else
            std::snprintf(buffer, sizeof buffer, "1/%.*fk", precision, inverse / 1000);
        text = buffer;
    } else {
        text = numberFormatter_.string(seconds);
    }
    const auto separator = numberFormatter_.decimalSeparator();
    // The fractions are printed with a point, which is changed here to the formatter's separator.
    // Each search goes on from behind the inserted text, or a separator that is itself a point
    // would be found again for ever.
    for (std::size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + separator.size()))
        text.replace(at, 1, separator);
    return text;
}

void CameraProfileVC::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    const auto area = selfBounds_.value_or(viewIfLoaded() ? view()->bounds() : gfx::Rect{});
    const double W = area.size.width;
    const double H = area.size.height;
    const double midX = area.midX();
    // The top margin drops in steps as the height shrinks. The icon, name and lens line move by a,
    // but the grid by twice a, so a low sheet also closes the gap between them.
    const double a = H > 400 ? 24 : H > 370 ? 14 : 2;
    const double m = W < 395 ? 4 : 8;
    // The six margins are two at each side and one in each gap between the columns. At a width of
    // 390, m is 4 and c is (390 - 24) / 3 = 122; the columns start at 8, 134 and 260, and the last
    // ends at 382, which leaves 8 on the right as well.
    const double c = (W - 6 * m) / 3;
    const std::array<double, 3> x{2 * m, 3 * m + c, 4 * m + 2 * c};
    const double A = 2 * a;

    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    cameraIcon_->setPosition({midX, a + 40});
    dividerLine_->setPosition({W / 2, a + 88});
    // The remainder gives the column and the quotient the row. Rows are 54 apart and 46 high,
    // which leaves 8 between them; with a at 24 they start at 178, 232 and 286.
    for (int i = 0; i < 9; ++i) backgroundCells_[i]->setFrame({x[i % 3], A + 130 + 54 * (i / 3), c, 46});
    layers::Transaction::commit();

    cameraTitle_->setBounds({0, 0, 318, camera_profile_vc::heightFor(*cameraTitle_, 24, ui::TextStyle::body)});
    cameraTitle_->setCenter({midX, a + 73});
    cameraSubtitle_->setBounds({0, 0, 312, camera_profile_vc::heightFor(*cameraSubtitle_, 22, ui::TextStyle::footnote)});
    cameraSubtitle_->setCenter({midX, a + 104});
    // The pairs run left to right and then down, and each index has to match its background cell.
    // The ninth cell has no pair, because the badges use it.
    const std::array<std::pair<std::shared_ptr<ui::Label>, std::shared_ptr<ui::Label>>, 8> cells{{
        {manualFocusTitle_, manualFocusSubtitle_},
        {tapToFocusTitle_, tapToFocusSubtitle_},
        {focusRangeTitle_, focusRangeSubtitle_},
        {customExposureTitle_, customExposureSubTitle_},
        {isoTitle_, isoSubtitle_},
        {durationTitle_, durationSubtitle_},
        {customWbTitle_, customWbSubtitle_},
        {grayCardTitle_, grayCardWBSubtitle_},
    }};
    for (int i = 0; i < 8; ++i) {
        const double row = 54 * (i / 3);
        // In a cell that starts at A + 130, the heading's slot begins 6 points down and the
        // value's slot runs from 20 to 44, so 2 of the 46 points remain below.
        camera_profile_vc::placeAround(*cells[i].first, {x[i % 3] + 2, A + 136 + row, c - 4, 13}, ui::TextStyle::footnote);
        camera_profile_vc::placeAround(*cells[i].second, {x[i % 3] + 2, A + 150 + row, c - 4, 24}, ui::TextStyle::body);
    }
    // This reads the ninth cell's frame, so it has to follow the loop that sets the cells.
    placeBadges();
    if (cameraSubtitleAString_) {
        // The stored line holds no fonts, so each layout works on a fresh copy and derives the
        // small capitals from the label's font at its present size. Fonts fixed earlier would keep
        // the units at the old size after a change of text size.
        gfx::AttributedString line = *cameraSubtitleAString_;
        gfx::TextAttributes small;
        small.font = app::withSmallCaps(cameraSubtitle_->font());
        for (const auto range : subtitleSmallCaps_) line.addAttributes(small, range);
        cameraSubtitle_->setAttributedText(line);
    }
    cameraSubtitle_->setTextColor(app::orange());
}

void CameraProfileVC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    ui::ViewController::traitCollectionDidChange(previous);
    // The labels rescale themselves; the camera line's small capitals follow at the next layout.
    if (viewIfLoaded() && previous &&
        previous->preferredContentSizeCategory != view()->traitCollection().preferredContentSizeCategory)
        view()->setNeedsLayout();
}

void CameraProfileVC::placeBadges() {
    const auto cell = backgroundCells_[8]->frame();
    const double y = cell.origin.y + cell.size.height / 2;
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    if (isRAWAvailable_ && isProRAWAvailable_) {
        // With both badges on, their centres go to three and seven tenths of the cell: for one
        // that starts at 260 and is 122 wide, 296.6 and 345.4. Otherwise both take the middle.
        rawImage_->setPosition({cell.origin.x + 0.3 * cell.size.width, y});
        proRawImage_->setPosition({cell.origin.x + 0.7 * cell.size.width, y});
    } else {
        rawImage_->setPosition({cell.midX(), y});
        proRawImage_->setPosition({cell.midX(), y});
    }
    layers::Transaction::commit();
}

void CameraProfileVC::setRAWAvailability(bool rawAvailable, bool proRAWAvailable) {
    isRAWAvailable_ = rawAvailable;
    isProRAWAvailable_ = proRAWAvailable;
    const double scale = app::screenScale();
    const auto show = [scale](const std::shared_ptr<layers::Layer>& layer, bool on, void (*draw)(bool, const gfx::Rect&, double)) {
        // A badge that is not shown stays as it is; one that was shown fades out.
        if (!on && layer->opacity() == 0) return;
        const auto fade = layers::Transition::make(layers::TransitionType::fade);
        fade->duration = 0.2;
        // A fade added under the same key replaces one still running, so quick changes don't pile
        // up.
        layer->add(fade, "transition");
        if (on) {
            layer->setContents(gfx::renderImage({56, 56}, scale, false, [draw] { draw(false, {0, 0, 56, 56}, 8); }));
            layer->setOpacity(1);
        } else {
            layer->setOpacity(0);
        }
    };
    show(rawImage_, rawAvailable, drawQuickSettingsFileFormatRAWIcon);
    show(proRawImage_, proRAWAvailable, drawQuickSettingsFileFormatPRORAWIcon);
    // Two badges can't share the middle of the cell, so they are moved apart at once and not at
    // the next layout.
    if (rawAvailable && proRAWAvailable) placeBadges();
}

ControlCenterButtonType CameraProfileVC::cameraButtonType() const {
    using T = ControlCenterButtonType;
    if (!device_) return T::cameraChangeButtonFront;
    const auto type = device_->deviceType();
    // Telephoto, ultra-wide and TrueDepth cameras are told by type alone. A wide camera also needs
    // its position, and at the back the second-telephoto mark, because two pages can share that
    // device.
    if (type == camera_profile_vc::D::builtInTelephotoCamera()) return T::cameraChangeButtonTele;
    if (type == camera_profile_vc::D::builtInUltraWideCamera()) return T::cameraChangeButtonUltraWide;
    if (type == camera_profile_vc::D::builtInTrueDepthCamera()) return T::cameraChangeButtonFront;
    if (device_->position() == capture::DevicePosition::back)
        return isSecondaryTele_ ? T::cameraChangeButtonSecondTele : T::cameraChangeButtonWide;
    return T::cameraChangeButtonFront;
}

void CameraProfileVC::updateCameraPickerSelection() {
    const auto camera = cameraController_.lock();
    if (!camera || !device_) return;
    // The second telephoto's page holds the wide camera, whose raw type would turn the picker to
    // the wide lens, so a name of its own is passed instead.
    camera->selectCameraInPicker(isSecondaryTele_ ? "builtInSecondTelePhoto" : device_->deviceType().rawValue(),
                                 device_->position());
}
