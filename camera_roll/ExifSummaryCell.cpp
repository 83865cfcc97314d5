#include "camera_roll/ExifSummaryCell.h"

#include "common/Font+Features.h"
#include "camera_roll/ExifCardStyle.h"
#include "platform/gfx/AttributedString.h"
#include "platform/layers/Transaction.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Screen.h"

namespace {

// UTF-16 units of a UTF-8 text, as attributed-text ranges count.
std::size_t utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) units += (c >= 0xF0) ? 2 : 1;
    }
    return units;
}

gfx::Font scaled(const gfx::Font& font, ui::TextStyle style) { return ui::FontMetrics(style).scaledFont(font); }

}  // namespace

std::string videoDurationText(double seconds) { return ExifSummaryTexts::videoDurationText(seconds); }

ExifSummaryCell::ExifSummaryCell()
    : dividerLine(std::make_shared<layers::Layer>()), deviceLabel(std::make_shared<ui::Label>()),
      lensLabel(std::make_shared<ui::Label>()), focalLegthLabel(std::make_shared<ui::Label>()),
      apertureLabel(std::make_shared<ui::Label>()), isoLabel(std::make_shared<ui::Label>()),
      durationLabel(std::make_shared<ui::Label>()), whiteBalanceBadge(std::make_shared<ExifAssetLayer>()),
      flashFiredBadge(std::make_shared<ExifAssetLayer>()), colorSpaceLabelBadge(std::make_shared<ExifAssetLayer>()),
      resolutionLabel(std::make_shared<ui::Label>()), fileSizeLabel(std::make_shared<ui::Label>()),
      shotSettingsLayer(std::make_shared<layers::Layer>()), shotSettingsDivider(std::make_shared<layers::Layer>()),
      stackView(std::make_shared<ui::StackView>()),
      regularFont(exif_card::namedFont("SofiaSansSemiCondensed-Regular_Medium", 16)),
      mediumFont(exif_card::namedFont("SofiaSansSemiCondensed-Regular_SemiBold", 16)) {}

std::shared_ptr<ExifSummaryCell> ExifSummaryCell::make() {
    auto cell = std::make_shared<ExifSummaryCell>();
    cell->build();
    return cell;
}

// Built once the cell is owned, so that its views know their superviews.
void ExifSummaryCell::build() {
    const double scale = ui::Screen::main()->scale();
    const auto content = contentView();
    setInsetsLayoutMarginsFromSafeArea(false);
    dividerLine->setContentsScale(scale);
    content->layer()->addSublayer(dividerLine);

    const gfx::Color label = gfx::Color::label();
    for (const auto& l : {deviceLabel, lensLabel, resolutionLabel, fileSizeLabel}) l->setTextColor(label.withAlphaComponent(0.6));
    for (const auto& l : {focalLegthLabel, apertureLabel, isoLabel, durationLabel}) l->setTextColor(label);
    deviceLabel->setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
    lensLabel->setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
    for (const auto& l : {deviceLabel, lensLabel, focalLegthLabel, apertureLabel, isoLabel, durationLabel, resolutionLabel,
                          fileSizeLabel})
        l->setAdjustsFontForContentSizeCategory(true);
    deviceLabel->setFont(scaled(regularFont, ui::TextStyle::footnote));
    lensLabel->setFont(scaled(regularFont, ui::TextStyle::footnote));
    focalLegthLabel->setFont(scaled(mediumFont, ui::TextStyle::body));
    apertureLabel->setFont(scaled(mediumFont, ui::TextStyle::body));
    isoLabel->setFont(scaled(app::withSmallCaps(mediumFont), ui::TextStyle::body));
    durationLabel->setFont(scaled(app::withSmallCaps(mediumFont), ui::TextStyle::body));
    resolutionLabel->setFont(scaled(app::withSmallCaps(regularFont), ui::TextStyle::footnote));
    fileSizeLabel->setFont(scaled(app::withSmallCaps(regularFont), ui::TextStyle::footnote));
    for (const auto& l : {focalLegthLabel, apertureLabel, isoLabel, durationLabel}) l->setTextAlignment(ui::TextAlignment::center);
    fileSizeLabel->setTextAlignment(ui::TextAlignment::right);

    for (const auto& badge : {whiteBalanceBadge, flashFiredBadge, colorSpaceLabelBadge}) badge->setContentsScale(scale);
    whiteBalanceBadge->setBounds({0, 0, 80, 18});
    flashFiredBadge->setBounds({0, 0, 36, 18});
    colorSpaceLabelBadge->setBounds({0, 0, 110, 18});
    fileSizeLabel->setFrame({0, 0, 100, 20});

    shotSettingsLayer->setContentsScale(scale);
    shotSettingsLayer->setCornerCurve(layers::CornerCurve::continuous);
    shotSettingsLayer->setCornerRadius(8);
    shotSettingsLayer->setBorderColor(label.withAlphaComponent(0.03));
    shotSettingsLayer->setBorderWidth(1);
    content->layer()->addSublayer(shotSettingsLayer);
    shotSettingsDivider->setContentsScale(scale);
    content->layer()->addSublayer(shotSettingsDivider);
    applyColors();

    for (const auto& l : {focalLegthLabel, apertureLabel, isoLabel, durationLabel}) stackView->addArrangedSubview(l);
    stackView->setAxis(ui::LayoutConstraintAxis::horizontal);
    stackView->setAlignment(ui::StackView::Alignment::center);
    stackView->setDistribution(ui::StackView::Distribution::equalSpacing);
    stackView->setSpacing(4);
    content->addSubview(stackView);
    content->addSubview(deviceLabel);
    content->addSubview(lensLabel);
    for (const auto& badge : {whiteBalanceBadge, flashFiredBadge, colorSpaceLabelBadge}) content->layer()->addSublayer(badge);
    content->addSubview(resolutionLabel);
    content->addSubview(fileSizeLabel);
    numberFormatter.setLocale(foundation::Locale::current());
}

void ExifSummaryCell::applyColors() {
    const auto traits = traitCollection();
    const auto style = exif_card::isDark(traits) ? gfx::InterfaceStyle::dark : gfx::InterfaceStyle::light;
    const gfx::Color label = gfx::Color::label().resolved(style);
    dividerLine->setBackgroundColor(exif_card::hairlineColor(traits));
    shotSettingsDivider->setBackgroundColor(label.withAlphaComponent(0.2));
    shotSettingsLayer->setBackgroundColor(label.withAlphaComponent(0.1));
}

std::string ExifSummaryCell::exposureTimeText(double seconds) const {
    return ExifSummaryTexts::exposureTimeText(seconds, numberFormatter);
}

void ExifSummaryCell::apply(const ExifSummaryTexts::Slot& slot, ui::Label& label) {
    if (!slot) return;
    if (slot->boldTail == 0) {
        label.setText(slot->text);
        return;
    }
    gfx::TextAttributes own;
    own.font = label.font();
    own.foregroundColor = label.textColor();
    gfx::AttributedString text(slot->text, own);
    const std::size_t length = utf16Length(slot->text);
    const std::size_t tail = std::min<std::size_t>(length, static_cast<std::size_t>(slot->boldTail));
    gfx::TextAttributes bold;
    bold.font = gfx::Font::monospacedDigitSystemFont(11, gfx::FontWeight::bold);
    text.addAttributes(bold, {length - tail, tail});
    label.setAttributedText(text);
}

void ExifSummaryCell::apply(const ExifSummaryTexts::Badge& badge, ExifAssetLayer& layer) {
    if (!badge) return;
    layer.iconNumber = badge->iconNumber;
    layer.string = badge->iconNumber == 0 ? std::nullopt : std::optional<std::string>(badge->string);
    layer.setNeedsDisplay();
}

void ExifSummaryCell::configure(const foundation::ValueDictionary* metadata, std::int64_t fileSize, bool fileSizeUnknown,
                                bool isPhoto) {
    const auto slots = ExifSummaryTexts::summary(metadata, fileSize, fileSizeUnknown, isPhoto, numberFormatter);
    apply(slots.device, *deviceLabel);
    apply(slots.lens, *lensLabel);
    apply(slots.focalLength, *focalLegthLabel);
    apply(slots.aperture, *apertureLabel);
    apply(slots.iso, *isoLabel);
    apply(slots.duration, *durationLabel);
    apply(slots.whiteBalance, *whiteBalanceBadge);
    apply(slots.flash, *flashFiredBadge);
    apply(slots.colorSpace, *colorSpaceLabelBadge);
    apply(slots.resolution, *resolutionLabel);
    apply(slots.fileSize, *fileSizeLabel);
    stackView->setNeedsLayout();
}

void ExifSummaryCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    dividerLine->setFrame({16, h - 1, w - 32, exif_card::onePixel()});
    shotSettingsLayer->setFrame({16, 77, w - 32, 72});
    shotSettingsDivider->setFrame({24, 113, w - 48, exif_card::onePixel()});
    whiteBalanceBadge->setPosition({68, 132});
    flashFiredBadge->setPosition({w / 2, 132});
    colorSpaceLabelBadge->setPosition({w - 83, 132});
    layers::Transaction::commit();
    deviceLabel->setFrame({24, 19, w - 48, 20});
    lensLabel->setFrame({24, 43, w - 48, 20});
    stackView->setFrame({28, 85, w - 56, 20});
    fileSizeLabel->setBounds({0, 0, 100, 20});
    fileSizeLabel->setCenter({w - 74, 173});
    resolutionLabel->setFrame({24, 163, w - 152, 20});
}

void ExifSummaryCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    for (const auto& l : {deviceLabel, lensLabel, focalLegthLabel, apertureLabel, isoLabel, durationLabel, resolutionLabel,
                          fileSizeLabel}) {
        l->setAttributedText(std::nullopt);
        l->setText("");
    }
    for (const auto& badge : {whiteBalanceBadge, flashFiredBadge, colorSpaceLabelBadge}) {
        badge->iconNumber = 0;
        badge->setNeedsDisplay();
    }
}

void ExifSummaryCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::CollectionViewCell::traitCollectionDidChange(previous);
    const auto traits = traitCollection();
    if (previous.preferredContentSizeCategory != traits.preferredContentSizeCategory) {
        isoLabel->setFont(scaled(app::withSmallCaps(mediumFont), ui::TextStyle::body));
        durationLabel->setFont(scaled(app::withSmallCaps(mediumFont), ui::TextStyle::body));
        resolutionLabel->setFont(scaled(app::withSmallCaps(regularFont), ui::TextStyle::body));
        fileSizeLabel->setFont(scaled(app::withSmallCaps(regularFont), ui::TextStyle::body));
    }
    if (previous.userInterfaceStyle != traits.userInterfaceStyle) {
        applyColors();
        for (const auto& badge : {whiteBalanceBadge, flashFiredBadge, colorSpaceLabelBadge}) badge->setNeedsDisplay();
    }
}
