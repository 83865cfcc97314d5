/*
 * Shows one photo's or video's summary in a fixed arrangement of labels, badge layers and a boxed
 * strip. make() constructs the cell and then builds its view tree; after that configure() gets the
 * texts from ExifSummaryTexts and hands each slot to apply(). A slot without a value leaves its
 * label or badge untouched, so prepareForReuse() has to blank them between two items. The layers
 * take fixed colours, which are worked out again when the interface style changes, and
 * layoutSubviews() places everything from the cell's width and height.
 */
#include "camera_roll/ExifSummaryCell.h"

#include "common/Font+Features.h"
#include "camera_roll/ExifCardStyle.h"
#include "platform/gfx/AttributedString.h"
#include "platform/layers/Transaction.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Screen.h"

namespace exif_summary_cell {

// UTF-16 units of a UTF-8 text, as attributed-text ranges count.
std::size_t utf16Length(const std::string& text) {
    // Continuation bytes (10xxxxxx) add nothing, and a lead byte from F0 up starts a character
    // outside the basic plane, which takes two units. A no-break space, C2 A0, thus counts as one
    // unit although it is two bytes long.
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) units += (c >= 0xF0) ? 2 : 1;
    }
    return units;
}

}  // namespace exif_summary_cell

std::string videoDurationText(double seconds) { return ExifSummaryTexts::videoDurationText(seconds); }

ExifSummaryCell::ExifSummaryCell()
    : dividerLine_(std::make_shared<layers::Layer>()), deviceLabel_(std::make_shared<ui::Label>()),
      lensLabel_(std::make_shared<ui::Label>()), focalLegthLabel_(std::make_shared<ui::Label>()),
      apertureLabel_(std::make_shared<ui::Label>()), isoLabel_(std::make_shared<ui::Label>()),
      durationLabel_(std::make_shared<ui::Label>()), whiteBalanceBadge_(std::make_shared<ExifAssetLayer>()),
      flashFiredBadge_(std::make_shared<ExifAssetLayer>()), colorSpaceLabelBadge_(std::make_shared<ExifAssetLayer>()),
      resolutionLabel_(std::make_shared<ui::Label>()), fileSizeLabel_(std::make_shared<ui::Label>()),
      shotSettingsLayer_(std::make_shared<layers::Layer>()), shotSettingsDivider_(std::make_shared<layers::Layer>()),
      stackView_(std::make_shared<ui::StackView>()),
      regularFont_(exif_card::namedFont("SofiaSansSemiCondensed-Regular_Medium", 16)),
      mediumFont_(exif_card::namedFont("SofiaSansSemiCondensed-Regular_SemiBold", 16)) {}

// The constructor alone gives a cell whose labels and layers belong to no view and whose formatter
// has no locale set, so cells have to be made here.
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
    dividerLine_->setContentsScale(scale);
    content->layer()->addSublayer(dividerLine_);

    const gfx::Color label = gfx::Color::label();
    for (const auto& l : {deviceLabel_, lensLabel_, resolutionLabel_, fileSizeLabel_}) l->setTextColor(label.withAlphaComponent(0.6));
    for (const auto& l : {focalLegthLabel_, apertureLabel_, isoLabel_, durationLabel_}) l->setTextColor(label);
    deviceLabel_->setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
    lensLabel_->setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
    for (const auto& l : {deviceLabel_, lensLabel_, focalLegthLabel_, apertureLabel_, isoLabel_, durationLabel_, resolutionLabel_,
                          fileSizeLabel_})
        l->setAdjustsFontForContentSizeCategory(true);
    deviceLabel_->setFont(regularFont_, ui::TextStyle::footnote);
    lensLabel_->setFont(regularFont_, ui::TextStyle::footnote);
    focalLegthLabel_->setFont(mediumFont_, ui::TextStyle::body);
    apertureLabel_->setFont(mediumFont_, ui::TextStyle::body);
    isoLabel_->setFont(app::withSmallCaps(mediumFont_), ui::TextStyle::body);
    durationLabel_->setFont(app::withSmallCaps(mediumFont_), ui::TextStyle::body);
    resolutionLabel_->setFont(app::withSmallCaps(regularFont_), ui::TextStyle::footnote);
    fileSizeLabel_->setFont(app::withSmallCaps(regularFont_), ui::TextStyle::footnote);
    for (const auto& l : {focalLegthLabel_, apertureLabel_, isoLabel_, durationLabel_}) l->setTextAlignment(ui::TextAlignment::center);
    fileSizeLabel_->setTextAlignment(ui::TextAlignment::right);

    for (const auto& badge : {whiteBalanceBadge_, flashFiredBadge_, colorSpaceLabelBadge_}) badge->setContentsScale(scale);
    whiteBalanceBadge_->setBounds({0, 0, 80, 18});
    flashFiredBadge_->setBounds({0, 0, 36, 18});
    colorSpaceLabelBadge_->setBounds({0, 0, 110, 18});
    fileSizeLabel_->setFrame({0, 0, 100, 20});

    shotSettingsLayer_->setContentsScale(scale);
    shotSettingsLayer_->setCornerCurve(layers::CornerCurve::continuous);
    shotSettingsLayer_->setCornerRadius(8);
    shotSettingsLayer_->setBorderColor(label.withAlphaComponent(0.03));
    shotSettingsLayer_->setBorderWidth(1);
    // The box and its middle line go in before the stack view and the badges, so that these are
    // drawn on top of them.
    content->layer()->addSublayer(shotSettingsLayer_);
    shotSettingsDivider_->setContentsScale(scale);
    content->layer()->addSublayer(shotSettingsDivider_);
    applyColors();

    for (const auto& l : {focalLegthLabel_, apertureLabel_, isoLabel_, durationLabel_}) stackView_->addArrangedSubview(l);
    stackView_->setAxis(ui::LayoutConstraintAxis::horizontal);
    stackView_->setAlignment(ui::StackView::Alignment::center);
    // Each label keeps the width of its text and the gaps between them share what is left, with 4
    // points as the least gap.
    stackView_->setDistribution(ui::StackView::Distribution::equalSpacing);
    stackView_->setSpacing(4);
    content->addSubview(stackView_);
    content->addSubview(deviceLabel_);
    content->addSubview(lensLabel_);
    for (const auto& badge : {whiteBalanceBadge_, flashFiredBadge_, colorSpaceLabelBadge_}) content->layer()->addSublayer(badge);
    content->addSubview(resolutionLabel_);
    content->addSubview(fileSizeLabel_);
    // The locale also decides the decimal separator in exposure times, so it has to be set before
    // the first configure().
    numberFormatter_.setLocale(foundation::Locale::current());
}

// A layer's background does not follow the interface style by itself as a label's text colour
// does. The label colour is therefore resolved for the current style, and this must run again
// whenever the style changes.
void ExifSummaryCell::applyColors() {
    const auto traits = traitCollection();
    const auto style = exif_card::isDark(traits) ? gfx::InterfaceStyle::dark : gfx::InterfaceStyle::light;
    const gfx::Color label = gfx::Color::label().resolved(style);
    dividerLine_->setBackgroundColor(exif_card::hairlineColor(traits));
    shotSettingsDivider_->setBackgroundColor(label.withAlphaComponent(0.2));
    shotSettingsLayer_->setBackgroundColor(label.withAlphaComponent(0.1));
}

std::string ExifSummaryCell::exposureTimeText(double seconds) const {
    return ExifSummaryTexts::exposureTimeText(seconds, numberFormatter_);
}

// An absent slot keeps what the label shows, while a slot with an empty text clears it. A tail of
// 0 means plain text; otherwise the last boldTail UTF-16 units are set in a small bold font, as
// with the unit in "59.9 FPS".
void ExifSummaryCell::apply(const ExifSummaryTexts::Slot& slot, ui::Label& label) {
    if (!slot) return;
    if (slot->boldTail == 0) {
        label.setText(slot->text);
        return;
    }
    // The label's own font and colour become the base attributes, so that the part before the tail
    // looks like the plain labels.
    gfx::TextAttributes own;
    own.font = label.font();
    own.foregroundColor = label.textColor();
    gfx::AttributedString text(slot->text, own);
    const std::size_t length = exif_summary_cell::utf16Length(slot->text);
    // The tail is limited to the text's length, or the unsigned subtraction below would wrap
    // around. "59.9 FPS" has 8 units, so a tail of 3 gives the range from 5 on, 3 long.
    const std::size_t tail = std::min<std::size_t>(length, static_cast<std::size_t>(slot->boldTail));
    gfx::TextAttributes bold;
    bold.font = gfx::Font::monospacedDigitSystemFont(11, gfx::FontWeight::bold);
    text.addAttributes(bold, {length - tail, tail});
    label.setAttributedText(text);
}

// Follows the same rule for an absent value. A badge with number 0 is an empty one and also loses
// its string; the layer is then marked for redrawing so that the change appears.
void ExifSummaryCell::apply(const ExifSummaryTexts::Badge& badge, ExifAssetLayer& layer) {
    if (!badge) return;
    layer.setIconNumber(badge->iconNumber);
    layer.setString(badge->iconNumber == 0 ? std::nullopt : std::optional<std::string>(badge->string));
    layer.setNeedsDisplay();
}

// Nothing is cleared beforehand: a file size that is unknown, for example, keeps the text already
// shown, which is blank only in a new or a reused cell.
void ExifSummaryCell::configure(const foundation::ValueDictionary* metadata, std::int64_t fileSize, bool fileSizeUnknown,
                                bool isPhoto) {
    const auto slots = ExifSummaryTexts::summary(metadata, fileSize, fileSizeUnknown, isPhoto, numberFormatter_);
    apply(slots.device, *deviceLabel_);
    apply(slots.lens, *lensLabel_);
    apply(slots.focalLength, *focalLegthLabel_);
    apply(slots.aperture, *apertureLabel_);
    apply(slots.iso, *isoLabel_);
    apply(slots.duration, *durationLabel_);
    apply(slots.whiteBalance, *whiteBalanceBadge_);
    apply(slots.flash, *flashFiredBadge_);
    apply(slots.colorSpace, *colorSpaceLabelBadge_);
    apply(slots.resolution, *resolutionLabel_);
    apply(slots.fileSize, *fileSizeLabel_);
    // New texts have new widths, so the gaps of the strip must be worked out again.
    stackView_->setNeedsLayout();
}

// The box spans 77 to 149, with its line at 113 in the middle: the strip lies in the upper half,
// the badges in the lower. The outer badges end 28 points from the cell's sides, in line with the
// strip, as in 68 - 80 / 2 = 28.
void ExifSummaryCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    layers::Transaction::begin();
    // Frame changes of standalone layers animate by default; without this the lines and badges
    // would trail behind the labels when the cell is resized.
    layers::Transaction::setDisableActions(true);
    dividerLine_->setFrame({16, h - 1, w - 32, exif_card::onePixel()});
    shotSettingsLayer_->setFrame({16, 77, w - 32, 72});
    shotSettingsDivider_->setFrame({24, 113, w - 48, exif_card::onePixel()});
    whiteBalanceBadge_->setPosition({68, 132});
    flashFiredBadge_->setPosition({w / 2, 132});
    colorSpaceLabelBadge_->setPosition({w - 83, 132});
    layers::Transaction::commit();
    deviceLabel_->setFrame({24, 19, w - 48, 20});
    lensLabel_->setFrame({24, 43, w - 48, 20});
    stackView_->setFrame({28, 85, w - 56, 20});
    fileSizeLabel_->setBounds({0, 0, 100, 20});
    // At a width of 390 the centre is 316 and the label runs from 266 to 366. The resolution label
    // ends at 24 + 238 = 262, so the two do not overlap.
    fileSizeLabel_->setCenter({w - 74, 173});
    resolutionLabel_->setFrame({24, 163, w - 152, 20});
}

// The attributed text goes as well as the plain one, so that no bold tail of a video is left when
// the cell next shows a photo.
void ExifSummaryCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    for (const auto& l : {deviceLabel_, lensLabel_, focalLegthLabel_, apertureLabel_, isoLabel_, durationLabel_, resolutionLabel_,
                          fileSizeLabel_}) {
        l->setAttributedText(std::nullopt);
        l->setText("");
    }
    for (const auto& badge : {whiteBalanceBadge_, flashFiredBadge_, colorSpaceLabelBadge_}) {
        badge->setIconNumber(0);
        badge->setNeedsDisplay();
    }
}

void ExifSummaryCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::CollectionViewCell::traitCollectionDidChange(previous);
    const auto traits = traitCollection();
    if (previous.preferredContentSizeCategory != traits.preferredContentSizeCategory) {
        isoLabel_->setFont(app::withSmallCaps(mediumFont_), ui::TextStyle::body);
        durationLabel_->setFont(app::withSmallCaps(mediumFont_), ui::TextStyle::body);
        resolutionLabel_->setFont(app::withSmallCaps(regularFont_), ui::TextStyle::body);
        fileSizeLabel_->setFont(app::withSmallCaps(regularFont_), ui::TextStyle::body);
    }
    // The layers were given colours resolved for the old style and the badges hold contents
    // already drawn, so both are renewed here.
    if (previous.userInterfaceStyle != traits.userInterfaceStyle) {
        applyColors();
        for (const auto& badge : {whiteBalanceBadge_, flashFiredBadge_, colorSpaceLabelBadge_}) badge->setNeedsDisplay();
    }
}
