#include "camera_roll/BasicInfoCell.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "artwork/MetadataBadges.h"
#include "camera_roll/ExifCardStyle.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transaction.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/ViewAnimation.h"

#include <algorithm>
#include <cctype>

namespace {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

void softImpact() {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
    app::hapticImpact(generator);
}

void selectionTick() {
    ui::SelectionFeedbackGenerator generator;
    app::hapticSelection(generator);
}

std::shared_ptr<ui::Image> depthMapsImage() {
    return ui::Image::withBitmap(gfx::renderImage({40, 28}, ui::Screen::main()->scale(), false, [] { drawExifDepthMapsButtonIcon(); }))
        ->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
}

}  // namespace

BasicInfoCell::BasicInfoCell()
    : dateLabel(std::make_shared<ui::Label>()), fileTypeBadge1(std::make_shared<ExifAssetLayer>()),
      fileTypeBadge2(std::make_shared<ExifAssetLayer>()), depthMapsButton(ExifButton::make()), depthButton(ExifButton::make()),
      dividerLine(std::make_shared<layers::Layer>()), grabber(std::make_shared<layers::Layer>()) {}

std::shared_ptr<BasicInfoCell> BasicInfoCell::make() {
    auto cell = std::make_shared<BasicInfoCell>();
    cell->build();
    return cell;
}

// Built once the cell is owned, so that its views know their superviews.
void BasicInfoCell::build() {
    const double scale = ui::Screen::main()->scale();
    const auto content = contentView();
    setClipsToBounds(true);
    setInsetsLayoutMarginsFromSafeArea(false);
    grabber->setContentsScale(scale);
    grabber->setBackgroundColor(gfx::Color::label().withAlphaComponent(0.3));
    grabber->setCornerRadius(2.5);
    grabber->setFrame({0, 0, 72, 5});
    content->layer()->addSublayer(grabber);
    dividerLine->setContentsScale(scale);
    dividerLine->setBackgroundColor(exif_card::hairlineColor(traitCollection()));
    content->layer()->addSublayer(dividerLine);
    dateLabel->setFont(ui::FontMetrics(ui::TextStyle::body).scaledFont(exif_card::namedFont("SofiaSansSemiCondensed-Regular_Medium", 17)));
    dateLabel->setAdjustsFontForContentSizeCategory(true);
    dateLabel->setTextColor(gfx::Color::label().withAlphaComponent(0.6));
    dateLabel->setTextAlignment(ui::TextAlignment::left);
    dateLabel->setAdjustsFontSizeToFitWidth(true);
    dateLabel->setMinimumScaleFactor(0.6);
    content->addSubview(dateLabel);
    for (const auto& b : {depthMapsButton, depthButton}) {
        b->setTintColor(gfx::Color::secondaryLabel());
        b->setEnabled(false);
        content->addSubview(b);
    }
    depthMapsButton->setAccessibilityLabel("Depth Maps");
    depthButton->setAccessibilityLabel("Depth Editor");
    for (const auto& badge : {fileTypeBadge1, fileTypeBadge2}) {
        badge->setContentsScale(scale);
        badge->setFrame({0, 0, 40, 20});
        content->layer()->addSublayer(badge);
    }
}

BasicInfoCell::~BasicInfoCell() {
    foundation::logMessage(foundation::LogLevel::Debug, "EXIF DEINIT");
    if (depthEditorView) {
        depthEditorView->delegate.reset();
        depthEditorView->removeFromSuperview();
    }
}

void BasicInfoCell::updateDateAndBadges(std::optional<foundation::Date> date, const std::optional<FileTypes>& fileTypes) {
    if (!date) {
        dateLabel->setText("");
    } else {
        foundation::DateFormatter formatter;
        formatter.setDateStyle(bounds().size.width > 324 ? foundation::DateFormatter::Style::Medium
                                                         : foundation::DateFormatter::Style::Short);
        formatter.setTimeStyle(foundation::DateFormatter::Style::Short);
        formatter.setDoesRelativeDateFormatting(true);
        dateLabel->setText(formatter.string(*date));
    }
    if (!fileTypes) {
        for (const auto& badge : {fileTypeBadge1, fileTypeBadge2}) {
            badge->iconNumber = 0;
            badge->string.reset();
            badge->setNeedsDisplay();
        }
        return;
    }
    if (!fileTypes->first) {
        fileTypeBadge1->iconNumber = 4;
    } else {
        fileTypeBadge1->iconNumber = 1;
        fileTypeBadge1->string = upper(*fileTypes->first);
    }
    fileTypeBadge1->setNeedsDisplay();
    if (!fileTypes->second) {
        fileTypeBadge2->iconNumber = 0;
        fileTypeBadge2->string.reset();
    } else if (*fileTypes->second == "LP") {
        fileTypeBadge2->iconNumber = 8;
        fileTypeBadge2->string.reset();
    } else {
        fileTypeBadge2->iconNumber = 1;
        fileTypeBadge2->string = upper(*fileTypes->second);
    }
    fileTypeBadge2->setNeedsDisplay();
    setNeedsLayout();
}

void BasicInfoCell::updateDepthButtons(bool hasDepthMaps, bool hasHeatMap) {
    BasicInfoCell* self = this;
    auto enableDepthMaps = [&] {
        depthMapsButton->setImage(depthMapsImage());
        depthMapsButton->setEnabled(true);
        depthMapsButton->didPressCloseButton = [self] { self->depthMapsButtonPressed(); };
    };
    if (hasHeatMap) {
        enableDepthMaps();
    } else {
        depthMapsButton->setImage(nullptr);
        depthMapsButton->setEnabled(false);
    }
    if (hasDepthMaps) {
        depthButton->setImage(ui::Image::systemImage("cube.fill", ui::Image::SymbolConfiguration{20, gfx::FontWeight::regular,
                                                                                                  ui::Image::SymbolScale::medium}));
        depthButton->setEnabled(true);
        depthButton->didPressCloseButton = [self] { self->depthButtonPressed(); };
        enableDepthMaps();
    } else {
        depthButton->setImage(nullptr);
        depthButton->setEnabled(false);
    }
    setNeedsLayout();
}

void BasicInfoCell::send(int kind, float value) {
    if (const auto d = delegate.lock()) d->depthValueChanged(kind, value);
}

void BasicInfoCell::depthButtonPressed() {
    softImpact();
    showDepthEditor();
}

void BasicInfoCell::depthMapsButtonPressed() {
    softImpact();
    send(1, 0);
}

void BasicInfoCell::showDepthEditor() {
    if (depthEditorView) return;
    depthEditorView = DepthEditorView::make(bounds());
    depthEditorView->delegate = std::static_pointer_cast<BasicInfoCell>(shared_from_this());
    std::weak_ptr<BasicInfoCell> weak = std::static_pointer_cast<BasicInfoCell>(shared_from_this());
    depthEditorView->closeAction = [weak] {
        if (const auto self = weak.lock()) self->closeEditor(false);
    };
    depthEditorView->setTransform(gfx::AffineTransform::translation(0, 58));
    contentView()->addSubview(depthEditorView);
    editorOpen_ = true;
    ui::View::animate(0.4, 0, 0.8, 0, ui::ViewAnimationOptions::curveEaseOut, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        self->layoutSubviews();
        if (self->depthEditorView) self->depthEditorView->setTransform(gfx::AffineTransform::identity());
    }, [weak](bool) {
        const auto self = weak.lock();
        if (!self || !self->window() || !self->depthEditorView) return;
        selectionTick();
        self->depthEditorValueChanged(3, self->depthEditorView->selectedAperture());
    });
}

void BasicInfoCell::depthEditorValueChanged(int kind, float value) {
    if (kind == 3) {
        send(3, value);
    } else if (kind == 2) {
        send(2, value);
        closeEditor(true);
    } else if (kind == 1) {
        closeEditor(false);
    }
}

void BasicInfoCell::closeEditor(bool saved) {
    std::weak_ptr<BasicInfoCell> weak = std::static_pointer_cast<BasicInfoCell>(shared_from_this());
    editorOpen_ = false;
    ui::View::animate(0.2, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        self->layoutSubviews();
        if (self->depthEditorView) self->depthEditorView->setTransform(gfx::AffineTransform::translation(0, 58));
    }, [weak, saved](bool) {
        const auto self = weak.lock();
        if (!self) return;
        if (saved) {
            selectionTick();
            self->takeDownEditor();
            return;
        }
        if (!self->window()) return;
        selectionTick();
        self->send(4, 0);
        self->takeDownEditor();
    });
}

void BasicInfoCell::takeDownEditor() {
    if (!depthEditorView) return;
    depthEditorView->delegate.reset();
    depthEditorView->removeFromSuperview();
    depthEditorView.reset();
}

void BasicInfoCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double w = bounds().size.width;
    const double up = editorOpen_ ? 58 : 0;
    const bool second = fileTypeBadge2->iconNumber != 0;
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    grabber->setPosition({w / 2, 9 - up});
    dividerLine->setFrame(editorOpen_ ? gfx::Rect{0, 57, w, exif_card::onePixel()} : gfx::Rect{16, 57, w - 32, exif_card::onePixel()});
    fileTypeBadge1->setPosition({w - 36, 34 - up});
    fileTypeBadge2->setPosition({w - 80, 34 - up});
    layers::Transaction::commit();
    if (depthEditorView) depthEditorView->setFrame(bounds());
    dateLabel->setFrame({16, 14 - up, w / 2 - 16, 40});
    depthMapsButton->setBounds({0, 0, 40, 28});
    depthButton->setBounds({0, 0, 36, 28});
    depthMapsButton->setCenter({second ? w - 130 : w - 86, 34 - up});
    depthButton->setCenter({second ? w - (editorOpen_ ? 168 : 170) : w - (editorOpen_ ? 124 : 126), 34 - up});
}

void BasicInfoCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    if (depthEditorView) {
        send(4, 0);
        takeDownEditor();
        editorOpen_ = false;
        grabber->setOpacity(1);
    }
    delegate.reset();
}

void BasicInfoCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::CollectionViewCell::traitCollectionDidChange(previous);
    if (previous.userInterfaceStyle != traitCollection().userInterfaceStyle) {
        dividerLine->setBackgroundColor(exif_card::hairlineColor(traitCollection()));
        fileTypeBadge1->setNeedsDisplay();
        fileTypeBadge2->setNeedsDisplay();
    }
}
