/*
 * Builds the camera specifications page and its PDF from the same three parallel arrays. Loading
 * the view discovers the cameras and appends, for each one listed, its row names, its values and
 * its title at the same index; the table and the PDF only read them afterwards. A value is either
 * a bool, shown as a green tick or a red cross, or finished text, shown in blue. Section 0 holds
 * the intro cell, so camera n stands in section n + 1. The export button writes the PDF to a
 * temporary file, hands it to a share sheet and removes it when the sheet is done.
 */
#include "settings/DeviceInfoVC.h"

#include "common/CatalogColors.h"
#include "settings/SettingsPageInsets.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "common/Font+Features.h"
#include "artwork/DeviceInfoDetailIcons.h"
#include "platform/capture/DiscoverySession.h"
#include "platform/capture/FocusMode.h"
#include "platform/capture/ExposureMode.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/PdfRenderer.h"
#include "platform/gfx/TextRenderer.h"
#include "platform/resources/Localization.h"
#include "platform/resources/Resources.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "common/SharedBlurEffects.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/Device.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VibrancyEffect.h"
#include "platform/ui/Window.h"
#include "settings/CameraHeader.h"
#include "settings/DeviceInfoCell.h"
#include "settings/DeviceModelName.h"
#include "settings/IntroCell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace device_info_vc {

constexpr const char* kWebAddress = "orvela.app";
// The fixed coordinates of the drawing code assume this size: 36 stays free on either side, so
// lines and columns end at 792 - 36 = 756. A new size has to be carried into those numbers by
// hand.
constexpr gfx::Size kPageSize{792, 612};
// Stands on both sides of the dash in a range, so that a text such as "34 - 2176" is not broken
// there in a narrow column.
constexpr const char* kNoBreakSpace = "\u00a0";

std::string info(const char* text) { return resources::localizedString(text, "Device information title."); }

gfx::Font namedFont(const char* name, double size) {
    return gfx::Font::named(name, size).value_or(gfx::Font::systemFont(size));
}

gfx::Color named(const char* name, gfx::Color fallback) { return gfx::Color::named(name).value_or(fallback); }

// Text drawn as it stands, in a rectangle, with a font, colour and alignment.
void drawText(gfx::Context& ctx, const std::string& text, const gfx::Rect& rect, const gfx::Font& font,
              const gfx::Color& color, gfx::TextAlignment alignment) {
    gfx::TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = color;
    attributes.alignment = alignment;
    ctx.drawText(gfx::AttributedString(text, attributes), rect);
}

// Draws a grey line from margin to margin. The saved state keeps its stroke colour from reaching
// whatever is drawn next.
void strokeLine(gfx::Context& ctx, double y) {
    ctx.saveGState();
    gfx::Path line;
    line.moveTo({36, y});
    line.lineTo({756, y});
    line.lineWidth = 1;
    line.lineCapStyle = gfx::LineCap::round;
    ctx.setStrokeColor(gfx::Color::fromWhite(1.0 / 3.0));
    ctx.strokePath(line);
    ctx.restoreGState();
}


}  // namespace device_info_vc

// The row numbers follow the order in which appendCamera adds its entries: 0 is the aperture, 6
// the ISO range, 11 the torch. Adding, removing or moving an entry there shifts the icons unless
// these cases move with it.
SettingsIconViewIconType deviceInfoRowIcon(int row) {
    using I = SettingsIconViewIconType;
    switch (row) {
        case 0: case 4: case 5: return I::deviceInfoExposure;
        case 1: case 2: case 3: return I::deviceInfoFocus;
        case 6: return I::deviceInfoISO;
        case 7: return I::deviceInfoDuration;
        case 8: return I::deviceInfoWhiteBalance;
        case 9: case 10: return I::deviceInfoFlash;
        case 11: return I::deviceInfoFlashTorch;
        default: return I::none;
    }
}

DeviceInfoVC::DeviceInfoVC()
    : ui::TableViewController(ui::TableView::Style::grouped), blurEffectView_(std::make_shared<ui::VisualEffectView>()) {
    setTitle(resources::localizedString("Camera Specifications", "Settings row title label."));
}

// The order matters here. The formatter needs its minimum of one fraction digit before the cameras
// are read, because their texts are made once and kept: an aperture of 2 becomes "f/2.0". The cell
// and header types have to be registered before the reload at the end asks for them.
void DeviceInfoVC::loadView() {
    ui::TableViewController::loadView();
    numberFormatter_.setMinimumFractionDigits(1);
    navigationItem()->largeTitleDisplayMode = ui::NavigationItem::LargeTitleDisplayMode::never;
    applyAppearance();
    const auto table = tableView();
    table->setContentInset({16, 0, 36, 0});
    table->setAutomaticallyAdjustsScrollIndicatorInsets(false);
    const double scale = ui::Screen::main()->scale();
    auto image = ui::Image::withBitmap(gfx::renderImage({32, 32}, scale, false, [] { drawDeviceInfoPDFIcon({0, 0, 32, 32}); }));
    // The page owns the button and the button owns this handler, so a strong reference would keep
    // the page alive for good.
    std::weak_ptr<DeviceInfoVC> weak = std::static_pointer_cast<DeviceInfoVC>(sharedThis());
    sharePDFButton_ = ui::BarButtonItem::withImage(image, [weak](ui::BarButtonItem&) {
        if (const auto self = weak.lock()) self->sharePDFButtonPressed();
    });
    navigationItem()->rightBarButtonItem = sharePDFButton_;
    table->registerHeaderFooter(CameraHeader::kReuseIdentifier, [] { return CameraHeader::make(); });
    table->registerCell(IntroCell::kReuseIdentifier, [] { return IntroCell::make(); });
    table->registerCell(DeviceInfoCell::kReuseIdentifier, [] { return DeviceInfoCell::make(); });
    loadCameraSpecifications();
}

void DeviceInfoVC::viewDidLoad() {}

// From here on headers may tick. Those laid out before the page has appeared stay silent, and so
// do those that change once it starts to leave.
void DeviceInfoVC::viewDidAppear(bool animated) {
    ui::TableViewController::viewDidAppear(animated);
    viewHasAppeared_ = true;
}

void DeviceInfoVC::viewWillDisappear(bool animated) {
    ui::TableViewController::viewWillDisappear(animated);
    viewHasAppeared_ = false;
}

// A falling offset means the content moves down, a rising one that it moves up. An equal offset
// keeps the last direction, so the scroll callback and the header callbacks can report the same
// position one after the other without disturbing it.
void DeviceInfoVC::noteScroll(double offsetY) {
    if (offsetY < lastScrollContentOffset_) scrollDirection_ = ScrollDirection::down;
    if (offsetY > lastScrollContentOffset_) scrollDirection_ = ScrollDirection::up;
    lastScrollContentOffset_ = offsetY;
}

void DeviceInfoVC::didScroll(ui::TableView& table) { noteScroll(table.contentOffset().y); }

void DeviceInfoVC::tickForHeader() {
    ui::SelectionFeedbackGenerator generator;
    app::hapticSelection(generator);
}

// The table lays its headers out before it reports the scroll that moved them: the offset is
// taken here first, so the header is judged by the way the list is moving now.
void DeviceInfoVC::willDisplayHeaderView(ui::TableView& table, ui::View&, int) {
    noteScroll(table.contentOffset().y);
    // While the content moves down, new headers come in at the top edge. Headers that come in at
    // the bottom, while it moves up, do not tick here.
    if (viewHasAppeared_ && scrollDirection_ == ScrollDirection::down) tickForHeader();
}

// The counterpart for upward movement: a header that leaves then goes out over the top edge.
// Together the two callbacks give one tick for a header crossing the top, in either direction, and
// none at the bottom.
void DeviceInfoVC::didEndDisplayingHeaderView(ui::TableView& table, ui::View&, int) {
    noteScroll(table.contentOffset().y);
    if (viewHasAppeared_ && scrollDirection_ == ScrollDirection::up) tickForHeader();
}

// The separators' vibrancy has to be made from the same blur effect that lies behind the table, so
// both are replaced together. In dark mode the table's own colour is fully clear and the blur
// alone shows; in light mode a 70% white lies over it.
void DeviceInfoVC::applyAppearance() {
    const bool dark = traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
    const auto blur = dark ? app::darkBlurEffect() : app::lightBlurEffect();
    blurEffectView_->setEffect(blur);
    const auto table = tableView();
    table->setBackgroundColor(dark ? gfx::Color::fromWhite(0, 0) : gfx::Color::fromWhite(1, 0.7));
    table->setBackgroundView(blurEffectView_);
    table->setSeparatorEffect(ui::VibrancyEffect::effectForBlurEffect(blur));
}

void DeviceInfoVC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    // Other trait changes, such as the text size, leave the blur as it is. Without previous traits
    // the appearance is applied in any case.
    if (previous && previous->userInterfaceStyle == traitCollection().userInterfaceStyle) return;
    applyAppearance();
}

void DeviceInfoVC::viewSafeAreaInsetsDidChange() {
    SettingsPageInsets::apply(*this);
}

// Turns seconds into a shutter time. Zero, negative, infinite and NaN input gives "- -"; NaN is
// caught because it fails x > 0. From one second up the plain number is used, below that a
// fraction, and from 1/1000 down a fraction counted in thousands.
std::string DeviceInfoVC::formattedExposureDuration(double x) const {
    if (!(x > 0) || !std::isfinite(x)) return "- -";
    if (x >= 1) return numberFormatter_.string(x);
    // Only durations from a tenth of a second up get a decimal. For 0.3 the logarithm is about
    // -0.52, its floor -1, the precision 1 and the text "1/3.3"; for 0.05 the floor is -2, the
    // precision 0 and the text "1/20".
    const int precision = std::max(0, static_cast<int>(std::floor(std::log10(x))) + 2);
    const double inverse = 1 / x;
    char buffer[64];
    if (inverse < 1000) {
        std::snprintf(buffer, sizeof buffer, "1/%.*f", precision, inverse);
        std::string text = buffer;
        // snprintf's point is swapped for the formatter's separator, so that fractions match the
        // durations of a second or more: "1/3.3" becomes "1/3,3" where a comma is used.
        const auto separator = numberFormatter_.decimalSeparator();
        std::string out;
        for (char c : text) out += c == '.' ? separator : std::string(1, c);
        return out;
    }
    // Durations this short always have precision 0, so there is no decimal point to swap: 1/8000
    // gives 8 and "1/8k".
    std::snprintf(buffer, sizeof buffer, "1/%.*fk", precision, inverse / 1000);
    return buffer;
}

// Adds one camera to the three arrays, which have to grow together. Each camera gets the same
// twelve entries in the same order, whatever it supports; the icons go by that order, and the PDF
// prints the first camera's names beside the values of all of them.
void DeviceInfoVC::appendCamera(const capture::Device& device) {
    std::vector<std::string> keys;
    std::vector<Value> values;
    auto add = [&](const char* title, Value value) {
        keys.push_back(device_info_vc::info(title));
        values.push_back(std::move(value));
    };
    add("Lense Aperture", "f/" + numberFormatter_.string(static_cast<double>(static_cast<float>(device.lensAperture()))));
    add("Tap to Focus", device.isFocusPointOfInterestSupported());
    add("Manual Focus", device.isLockingFocusWithCustomLensPositionSupported());
    std::string focusRange = "- -";
    // Without autofocus or on an older system the range stays "- -". Otherwise millimetres are cut
    // down to whole centimetres: 125 gives "12 cm - ∞".
    if (ui::Device::current()->isSystemVersionAtLeast(15) && device.isFocusModeSupported(capture::FocusMode::autoFocus)) {
        const auto millimetres = device.minimumFocusDistance();
        focusRange = std::to_string(static_cast<long long>(std::trunc(millimetres / 10))) + " cm - ∞";
    }
    add("Focus Range", focusRange);
    add("Tap to Expose", device.isExposurePointOfInterestSupported());
    add("Custom Exposure", device.isExposureModeSupported(capture::ExposureMode::custom));
    const auto format = device.activeFormat();
    const std::string dash = std::string(device_info_vc::kNoBreakSpace) + "-" + device_info_vc::kNoBreakSpace;
    // Texts from data are kept as they are: never used as a format.
    add("ISO", format ? std::to_string(static_cast<long long>(format->minISO())) + dash +
                            std::to_string(static_cast<long long>(format->maxISO()))
                      : std::string("- -"));
    add("Exposure Duration", format ? formattedExposureDuration(format->minExposureDuration()) + dash +
                                          formattedExposureDuration(format->maxExposureDuration()) + device_info_vc::kNoBreakSpace + "sec"
                                    : std::string("- -"));
    add("Custom White Balance", device.isLockingWhiteBalanceWithCustomDeviceGainsSupported());
    add("Flash", device.hasFlash());
    add("Flash Operational", device.isFlashAvailable());
    add("Torch", device.isTorchAvailable());
    keyArrays_.push_back(std::move(keys));
    valueArrays_.push_back(std::move(values));

    // The title is put together from two localized pieces, the second of which brings its own
    // leading space: "Back" and " Telephoto Camera". A type outside the three below leaves the
    // position alone as the title.
    std::string title = resources::localizedString(device.position() == capture::DevicePosition::back ? "Back" : "Front",
                                                   "Camera position title.");
    const auto& type = device.deviceType();
    if (type == capture::DeviceType::builtInTelephotoCamera()) {
        title += resources::localizedString(" Telephoto Camera", "Camera type title.");
    } else if (type == capture::DeviceType::builtInWideAngleCamera()) {
        title += resources::localizedString(" Wide Angle Camera", "Camera type title.");
    } else if (type == capture::DeviceType::builtInUltraWideCamera()) {
        title += resources::localizedString(" Ultra Wide Angle Camera", "Camera type title.");
    }
    sectionHeaderTitleArray_.push_back(title);
}

// Appends without clearing, so a second call would list each camera twice. Back cameras come
// first, then front ones, and this order becomes that of the sections and the PDF columns. The
// virtual cameras are only counted for the intro text and get no section.
void DeviceInfoVC::loadCameraSpecifications() {
    using capture::DeviceType;
    const capture::DiscoverySession back({DeviceType::builtInTelephotoCamera(), DeviceType::builtInWideAngleCamera(),
                                          DeviceType::builtInUltraWideCamera()},
                                         capture::MediaType::video, capture::DevicePosition::back);
    const capture::DiscoverySession front({DeviceType::builtInTelephotoCamera(), DeviceType::builtInWideAngleCamera()},
                                          capture::MediaType::video, capture::DevicePosition::front);
    const capture::DiscoverySession virtuals({DeviceType::builtInDualWideCamera(), DeviceType::builtInDualCamera(),
                                              DeviceType::builtInTripleCamera()},
                                             capture::MediaType::video, capture::DevicePosition::back);
    noOfPhysicalCameras_ = static_cast<int>(back.devices().size());
    noOfVirtualCameras_ = static_cast<int>(virtuals.devices().size());
    for (const auto& device : back.devices()) appendCamera(*device);
    for (const auto& device : front.devices()) appendCamera(*device);
    tableView()->reloadData();
}

// With fewer than two back cameras the virtual ones go unmentioned and the second line stays
// empty. Three back cameras and one virtual give "3 Back Cameras" over "1 Virtual Camera".
std::string DeviceInfoVC::camerasText() const {
    const auto text = [](const char* s) { return resources::localizedString(s, "Camera type title."); };
    if (noOfPhysicalCameras_ < 2) return std::to_string(noOfPhysicalCameras_) + text(" Back Camera") + "\n";
    return std::to_string(noOfPhysicalCameras_) + text(" Back Cameras") + "\n" + std::to_string(noOfVirtualCameras_) +
           text(noOfVirtualCameras_ < 2 ? " Virtual Camera" : " Virtual Cameras");
}

// The extra section is the intro, which is there even when no camera was found.
int DeviceInfoVC::numberOfSections(ui::TableView&) { return static_cast<int>(sectionHeaderTitleArray_.size()) + 1; }

int DeviceInfoVC::numberOfRows(ui::TableView&, int section) {
    if (section == 0) return 1;
    const auto index = static_cast<std::size_t>(section - 1);
    return index < keyArrays_.size() ? static_cast<int>(keyArrays_[index].size()) : 0;
}

std::shared_ptr<ui::View> DeviceInfoVC::viewForHeader(ui::TableView& table, int section) {
    if (section == 0) return nullptr;
    const auto header = std::dynamic_pointer_cast<CameraHeader>(table.dequeueReusableHeaderFooterView(CameraHeader::kReuseIdentifier));
    if (!header) return nullptr;
    std::string title = sectionHeaderTitleArray_.at(static_cast<std::size_t>(section - 1));
    // The parameter is an unsigned char because toupper is undefined for negative values, which
    // bytes of a non-ASCII title can be where char is signed.
    std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    header->showTitle(title);
    return header;
}

std::shared_ptr<ui::TableViewCell> DeviceInfoVC::cellForRow(ui::TableView& table, ui::IndexPath indexPath) {
    if (indexPath.section == 0) {
        const auto cell = std::dynamic_pointer_cast<IntroCell>(table.dequeueReusableCell(IntroCell::kReuseIdentifier));
        if (!cell) return nullptr;
        cell->showDevice(deviceModelName(), camerasText());
        return cell;
    }
    const auto cell = std::dynamic_pointer_cast<DeviceInfoCell>(table.dequeueReusableCell(DeviceInfoCell::kReuseIdentifier));
    if (!cell) return nullptr;
    // Undoes the shift by the intro section. The checked at() calls below throw if the table asks
    // for a camera or row that the arrays do not hold.
    const auto camera = static_cast<std::size_t>(indexPath.section - 1);
    const auto row = static_cast<std::size_t>(indexPath.row());
    const auto& name = keyArrays_.at(camera).at(row);
    const auto& value = valueArrays_.at(camera).at(row);
    if (const auto* flag = std::get_if<bool>(&value)) {
        cell->showRow(deviceInfoRowIcon(indexPath.row()), name, *flag ? "✓" : "✗",
                      gfx::Font::systemFont(18, gfx::FontWeight::medium),
                      *flag ? device_info_vc::named("Green", gfx::Color(0.2, 0.78,
                          0.35)) : device_info_vc::named("Red", gfx::Color(1, 0.23, 0.19)));
    } else {
        const auto& text = std::get<std::string>(value);
        auto font = device_info_vc::namedFont("SofiaSansSemiCondensed-Regular_Medium", 18);
        // Of the texts, only an exposure duration with a known format contains "sec", so the unit
        // is what picks out the row for small capitals.
        if (text.find("sec") != std::string::npos) font = app::withSmallCaps(font);
        cell->showRow(deviceInfoRowIcon(indexPath.row()), name, text, font,
                      device_info_vc::named("Blue", gfx::Color(0, 0.48, 1)));
    }
    return cell;
}

// Returns nothing when there is no camera to list, and otherwise whatever the renderer yields; a
// failed rendering is logged here, so callers only have to test the result.
std::optional<std::vector<std::uint8_t>> DeviceInfoVC::specificationsPDF() {
    if (keyArrays_.empty() || keyArrays_.front().empty()) return std::nullopt;
    gfx::PdfRenderer renderer(device_info_vc::kPageSize, {"Camera Specifications",
                                                          device_info_vc::kWebAddress, "Orvela"});
    const auto data = renderer.pdfData([this](const gfx::PdfRenderer::BeginPage& begin) {
        drawSpecificationsPage(begin, {0, 0, device_info_vc::kPageSize.width,
                                       device_info_vc::kPageSize.height});
    });
    if (!data) foundation::logMessage(foundation::LogLevel::Warning, "the specifications PDF failed: " + renderer.error());
    return data;
}

// Draws everything on a single page: a black ground, the device name, row names on the left, one
// column for each camera and a footer. Rows and columns share out a fixed area, so more cameras
// mean narrower columns and not a second page.
void DeviceInfoVC::drawSpecificationsPage(const gfx::PdfRenderer::BeginPage& context, gfx::Rect bounds) {
    // The row height divides by the first camera's row count, the column width by the cameras'.
    if (keyArrays_.empty() || keyArrays_.front().empty() || valueArrays_.empty()) return;
    const auto& titles = keyArrays_.front();
    const auto& columns = valueArrays_;
    const auto& cameraTitles = sectionHeaderTitleArray_;
    const auto deviceName = deviceModelName();
    // Calling the context begins the page, so the checks above come first and leave no empty page
    // behind.
    const auto ctx = context();
    if (!ctx) return;
    ctx->saveGState();
    ctx->setFillColor(gfx::Color::black());
    ctx->fillRect(bounds);
    ctx->restoreGState();
    const auto regular12 = device_info_vc::namedFont("SofiaSansSemiCondensed-Regular", 12);
    device_info_vc::drawText(*ctx, deviceName, {356, 54, 400, 40},
                             device_info_vc::namedFont("SofiaSansSemiCondensed-Regular", 16),
             gfx::Color::fromWhite(2.0 / 3.0), gfx::TextAlignment::right);
    // The rows fill the height from 140 to 520. Twelve of them are about 31.7 high each, so the
    // last one starts near 488.
    const double h = 380.0 / static_cast<double>(titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const double y = 140 + static_cast<double>(i) * h;
        device_info_vc::drawText(*ctx, titles[i], {36, y + 8, 168, h - 4}, regular12,
                                 gfx::Color::white(), gfx::TextAlignment::right);
        device_info_vc::strokeLine(*ctx, y);
    }
    // The columns fill the width from 208 to 756. With four cameras each is 137 wide and they
    // start at 208, 345, 482 and 619.
    const double w = 548.0 / static_cast<double>(columns.size());
    const auto titleFont = device_info_vc::namedFont("SofiaSansSemiCondensed-Regular_Medium", 13);
    for (std::size_t j = 0; j < columns.size(); ++j) {
        const double x = 208 + static_cast<double>(j) * w;
        gfx::TextAttributes attributes;
        attributes.font = titleFont;
        attributes.alignment = gfx::TextAlignment::center;
        // The height is measured first so that a title can stand on its lower edge, 8 above the
        // table, however many lines it wraps to: one 32 high starts at 100, one 16 high at 116,
        // and both end at 132.
        const double t = std::ceil(gfx::measureText(gfx::AttributedString(cameraTitles[j], attributes), w - 16).size.height);
        device_info_vc::drawText(*ctx, cameraTitles[j], {x + 8, 132 - t, w - 16, t}, titleFont,
                                 app::orange(),
                 gfx::TextAlignment::center);
        // The row names come from the first camera, so the second test guards against a column
        // that is shorter than that list.
        for (std::size_t i = 0; i < titles.size() && i < columns[j].size(); ++i) {
            const double y = 140 + static_cast<double>(i) * h;
            const gfx::Rect cellRect{x, y + 8, w, h - 4};
            if (const auto* flag = std::get_if<bool>(&columns[j][i])) {
                device_info_vc::drawText(*ctx, *flag ? "✓" : "✗", cellRect,
                                         gfx::Font::systemFont(12, gfx::FontWeight::medium),
                         *flag ? device_info_vc::named("Green", gfx::Color(0.2, 0.78,
                             0.35)) : device_info_vc::named("Red", gfx::Color(1, 0.23, 0.19)),
                         gfx::TextAlignment::center);
            } else {
                device_info_vc::drawText(*ctx, std::get<std::string>(columns[j][i]), cellRect,
                                         app::withMonospacedDigits(regular12),
                         device_info_vc::named("Blue", gfx::Color(0, 0.48,
                             1)), gfx::TextAlignment::center);
            }
        }
    }
    device_info_vc::strokeLine(*ctx, 140);
    device_info_vc::strokeLine(*ctx, 520);
    device_info_vc::drawText(*ctx, std::string("Orvela \n ") + device_info_vc::kWebAddress, {356,
        540, 400, 40}, device_info_vc::namedFont("SofiaSansSemiCondensed-Regular", 10),
             gfx::Color::fromWhite(1.0 / 3.0), gfx::TextAlignment::right);
    // An icon file that cannot be read is simply left out; the rest of the page does not depend on
    // it.
    if (const auto icon = gfx::Bitmap::readPNG(resources::resourceDirectory() / "images" / "Icon Image@3x.png"))
        ctx->drawImage(*icon, {100, 54, 36, 36});
}

std::filesystem::path DeviceInfoVC::exportPath(const std::string& deviceName) {
    // The name comes from the device: nothing in it may lead out of the temporary folder.
    std::string safe;
    // The cast matters where char is signed: the bytes of an accented letter would be negative
    // there, count as below 0x20 and turn into dashes.
    for (char c : deviceName) safe += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '-' : c;
    while (!safe.empty() && (safe.front() == '.' || safe.front() == ' ')) safe.erase(safe.begin());
    // Leading dots and spaces are gone by now, so "../Desk" has become "-Desk". A name that still
    // holds two dots in a row, such as "a..b", or that has nothing left is replaced as a whole.
    if (safe.find("..") != std::string::npos || safe.empty()) safe = "Device";
    return foundation::FileSystem::temporaryDirectory() / (safe + " Camera Specifications.pdf");
}

// The button is disabled for the length of an export, which keeps a second press from starting
// another one. Every way out below has to enable it again: the failure helper, the branch for a
// busy presenter and the completion of the presentation.
void DeviceInfoVC::sharePDFButtonPressed() {
    if (!sharePDFButton_ || !sharePDFButton_->isEnabled()) return;
    sharePDFButton_->setEnabled(false);
    if (const auto navigation = navigationController()) navigation->navigationBar()->setNeedsLayout();
    std::weak_ptr<DeviceInfoVC> weak = std::static_pointer_cast<DeviceInfoVC>(sharedThis());
    // Captures this directly, which holds because it is called only while this method is still
    // running.
    auto fail = [this](const std::string& message) {
        foundation::logMessage(foundation::LogLevel::Warning, message);
        sharePDFButton_->setEnabled(true);
        auto alert = ui::AlertController::make(resources::localizedString("The PDF could not be made.", "Alert title."),
                                               message, ui::AlertController::Style::alert);
        alert->addAction(ui::AlertAction::make(resources::localizedString("OK", "Alert button title."), ui::AlertAction::Style::standard));
        present(alert, true);
    };
    const auto data = specificationsPDF();
    if (!data) {
        fail(resources::localizedString("This device has no camera to describe.", "Alert message."));
        return;
    }
    const auto path = exportPath(ui::Device::current()->name());
    if (const auto written = foundation::FileSystem::writeAtomically(path, std::span<const std::uint8_t>(*data)); !written) {
        fail(written.error());
        return;
    }
    auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<std::filesystem::path>{path});
    sheet->excludedActivityTypes = {"saveToCameraRoll"};
    // Where the sheet stands as a popover (a tablet), it stands beside the export button.
    if (const auto navigation = navigationController()) sheet->popoverSourceView = navigation->viewForBarButtonItem(sharePDFButton_);
    // The file has to outlast this method, since the sheet works from its path, so it is removed
    // only when the sheet reports its end, shared or cancelled. The handler holds the path alone
    // and works even if the page is gone by then. The error code overload keeps a failed removal
    // from throwing.
    sheet->completionWithItemsHandler = [path](std::optional<std::string>, bool) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    };
    const auto presenter = navigationController() ? std::static_pointer_cast<ui::ViewController>(navigationController())
                                                  : sharedThis();
    // With something else already presented the sheet is not shown and its completion handler
    // would never run, so the file is removed here instead.
    if (presenter->presentedViewController()) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        sharePDFButton_->setEnabled(true);
        return;
    }
    // The presentation may finish after the page has gone, hence the weak reference.
    presenter->present(sheet, true, [weak] {
        if (const auto self = weak.lock()) self->sharePDFButton_->setEnabled(true);
    });
}
