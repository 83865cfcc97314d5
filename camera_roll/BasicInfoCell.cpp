/*
 * Shows the date, up to two file type badges and two depth buttons in one header row, and hosts
 * the depth editor that slides in over it. The two update methods fill the row; layoutSubviews
 * then places everything from the width, the second badge's icon number and editorOpen_. That flag
 * has to change before layout runs, since it decides whether the header stands in place or 58
 * points higher. Presses and editor values leave through send as a kind and a number.
 */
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

namespace basic_info_cell {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

void selectionTick() {
    ui::SelectionFeedbackGenerator generator;
    app::hapticSelection(generator);
}

std::shared_ptr<ui::Image> depthMapsImage() {
    // Drawn at 40 by 28 points, the size layoutSubviews gives the button. As a template it takes
    // its colour from the button's tint.
    return ui::Image::withBitmap(gfx::renderImage({40, 28}, ui::Screen::main()->scale(), false, [] { drawExifDepthMapsButtonIcon(); }))
        ->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
}

}  // namespace basic_info_cell

BasicInfoCell::BasicInfoCell()
    : dateLabel_(std::make_shared<ui::Label>()), fileTypeBadge1_(std::make_shared<ExifAssetLayer>()),
      fileTypeBadge2_(std::make_shared<ExifAssetLayer>()), depthMapsButton_(ExifButton::make()), depthButton_(ExifButton::make()),
      dividerLine_(std::make_shared<layers::Layer>()), grabber_(std::make_shared<layers::Layer>()) {}

// Cells have to come from here: besides running build, it puts the cell under a shared pointer,
// without which shared_from_this in showDepthEditor and closeEditor would throw.
std::shared_ptr<BasicInfoCell> BasicInfoCell::make() {
    auto cell = std::make_shared<BasicInfoCell>();
    cell->build();
    return cell;
}

// Built once the cell is owned, so that its views know their superviews.
void BasicInfoCell::build() {
    const double scale = ui::Screen::main()->scale();
    const auto content = contentView();
    // Clipping is what hides the raised header. With the editor open the badges are centred at y =
    // 34 - 58 = -24 and the date ends at -5, both above the cell's top edge.
    setClipsToBounds(true);
    setInsetsLayoutMarginsFromSafeArea(false);
    grabber_->setContentsScale(scale);
    grabber_->setBackgroundColor(gfx::Color::tertiaryLabel());
    grabber_->setCornerRadius(2.5);
    // Only the size counts here, as layoutSubviews sets the position. The radius of 2.5 is half
    // the height, which rounds the ends fully.
    grabber_->setFrame({0, 0, 72, 5});
    content->layer()->addSublayer(grabber_);
    dividerLine_->setContentsScale(scale);
    dividerLine_->setBackgroundColor(exif_card::hairlineColor(traitCollection()));
    content->layer()->addSublayer(dividerLine_);
    dateLabel_->setFont(exif_card::namedFont("SofiaSansSemiCondensed-Regular_Medium", 17), ui::TextStyle::body);
    dateLabel_->setAdjustsFontForContentSizeCategory(true);
    dateLabel_->setTextColor(gfx::Color::label().withAlphaComponent(0.6));
    dateLabel_->setTextAlignment(ui::TextAlignment::left);
    dateLabel_->setAdjustsFontSizeToFitWidth(true);
    // A long date may shrink to 60 percent, so from 17 to about 10 points at the standard text
    // size.
    dateLabel_->setMinimumScaleFactor(0.6);
    content->addSubview(dateLabel_);
    for (const auto& b : {depthMapsButton_, depthButton_}) {
        b->setTintColor(gfx::Color::secondaryLabel());
        // Both buttons stay off until updateDepthButtons gives them an image and an action.
        b->setEnabled(false);
        content->addSubview(b);
    }
    depthMapsButton_->setAccessibilityLabel("Depth Maps");
    depthButton_->setAccessibilityLabel("Depth Editor");
    for (const auto& badge : {fileTypeBadge1_, fileTypeBadge2_}) {
        badge->setContentsScale(scale);
        badge->setFrame({0, 0, 40, 20});
        content->layer()->addSublayer(badge);
    }
}

BasicInfoCell::~BasicInfoCell() {
    foundation::logMessage(foundation::LogLevel::Debug, "EXIF DEINIT");
    // The editor is taken down directly because closeEditor needs shared_from_this, which no
    // longer works once destruction has begun.
    if (depthEditorView_) {
        depthEditorView_->setDelegate({});
        depthEditorView_->removeFromSuperview();
    }
}

void BasicInfoCell::updateDateAndBadges(std::optional<foundation::Date> date, const std::optional<FileTypes>& fileTypes) {
    if (!date) {
        dateLabel_->setText("");
    } else {
        foundation::DateFormatter formatter;
        // The style follows the width at the time of the call: a cell 375 points wide gets the
        // medium date, one of 320 or exactly 324 the short one.
        formatter.setDateStyle(bounds().size.width > 324 ? foundation::DateFormatter::Style::Medium
                                                         : foundation::DateFormatter::Style::Short);
        formatter.setTimeStyle(foundation::DateFormatter::Style::Short);
        formatter.setDoesRelativeDateFormatting(true);
        dateLabel_->setText(formatter.string(*date));
    }
    if (!fileTypes) {
        for (const auto& badge : {fileTypeBadge1_, fileTypeBadge2_}) {
            badge->setIconNumber(0);
            badge->setString(std::nullopt);
            badge->setNeedsDisplay();
        }
        return;
    }
    if (!fileTypes->first) {
        fileTypeBadge1_->setIconNumber(4);
    } else {
        fileTypeBadge1_->setIconNumber(1);
        fileTypeBadge1_->setString(basic_info_cell::upper(*fileTypes->first));
    }
    fileTypeBadge1_->setNeedsDisplay();
    // Icon number 0 marks the second badge as absent, and layoutSubviews tests for it. "LP" is
    // compared before any change of case and gets an icon without text; another type such as "dng"
    // is drawn as "DNG".
    if (!fileTypes->second) {
        fileTypeBadge2_->setIconNumber(0);
        fileTypeBadge2_->setString(std::nullopt);
    } else if (*fileTypes->second == "LP") {
        fileTypeBadge2_->setIconNumber(8);
        fileTypeBadge2_->setString(std::nullopt);
    } else {
        fileTypeBadge2_->setIconNumber(1);
        fileTypeBadge2_->setString(basic_info_cell::upper(*fileTypes->second));
    }
    fileTypeBadge2_->setNeedsDisplay();
    // The depth buttons move 44 points to the left when there is a second badge, so a change of
    // type needs a new layout.
    setNeedsLayout();
}

// The order of the two blocks matters. Depth maps without a heat map first switch the maps button
// off, then the second block switches it on again with the depth button. A heat map alone leaves
// only the maps button on. The press closures hold a plain pointer, as a shared one would tie
// cell, button and closure into a cycle.
void BasicInfoCell::updateDepthButtons(bool hasDepthMaps, bool hasHeatMap) {
    BasicInfoCell* self = this;
    auto enableDepthMaps = [&] {
        depthMapsButton_->setImage(basic_info_cell::depthMapsImage());
        depthMapsButton_->setEnabled(true);
        depthMapsButton_->setDidPressCloseButton([self] { self->depthMapsButtonPressed(); });
    };
    if (hasHeatMap) {
        enableDepthMaps();
    } else {
        depthMapsButton_->setImage(nullptr);
        depthMapsButton_->setEnabled(false);
    }
    if (hasDepthMaps) {
        depthButton_->setImage(ui::Image::systemImage("cube.fill", ui::Image::SymbolConfiguration{20, gfx::FontWeight::regular,
                                                                                                  ui::Image::SymbolScale::medium}));
        depthButton_->setEnabled(true);
        depthButton_->setDidPressCloseButton([self] { self->depthButtonPressed(); });
        enableDepthMaps();
    } else {
        depthButton_->setImage(nullptr);
        depthButton_->setEnabled(false);
    }
    setNeedsLayout();
}

// Kinds sent out: 1 for the maps button, 2 for a value that is saved, 3 for a value while the
// editor is open, 4 for an editor closed without saving. They differ from the kinds coming in from
// the editor, where 1 asks to close.
void BasicInfoCell::send(int kind, float value) {
    if (const auto d = delegate_.lock()) d->depthValueChanged(kind, value);
}

// `local` has to be in the content view's coordinates, like the button frames. A disabled button
// does not block a drag, but the editor does until its closing animation has ended and
// takeDownEditor has cleared the pointer.
bool BasicInfoCell::panelDragMayBeginAt(gfx::Point local) const {
    if (depthEditorView_) return false;
    if (depthButton_->isEnabled() && depthButton_->frame().contains(local)) return false;
    if (depthMapsButton_->isEnabled()) return !depthMapsButton_->frame().contains(local);
    return true;
}

void BasicInfoCell::depthButtonPressed() {
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
    showDepthEditor();
}

void BasicInfoCell::depthMapsButtonPressed() {
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
    send(1, 0);
}

void BasicInfoCell::showDepthEditor() {
    // Also ignores a press while an earlier editor is still sliding away, since the pointer is
    // cleared only afterwards.
    if (depthEditorView_) return;
    depthEditorView_ = DepthEditorView::make(bounds());
    depthEditorView_->setDelegate(std::static_pointer_cast<BasicInfoCell>(shared_from_this()));
    std::weak_ptr<BasicInfoCell> weak = std::static_pointer_cast<BasicInfoCell>(shared_from_this());
    depthEditorView_->setCloseAction([weak] {
        if (const auto self = weak.lock()) self->closeEditor(false);
    });
    depthEditorView_->setTransform(gfx::AffineTransform::translation(0, 58));
    contentView()->addSubview(depthEditorView_);
    // Set before the animation so that the layoutSubviews call inside the block computes the
    // raised positions, and the date and buttons move up while the editor slides in.
    editorOpen_ = true;
    ui::View::animate(0.4, 0, 0.8, 0, ui::ViewAnimationOptions::curveEaseOut, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        self->layoutSubviews();
        if (self->depthEditorView_) self->depthEditorView_->setTransform(gfx::AffineTransform::identity());
    }, [weak](bool) {
        const auto self = weak.lock();
        if (!self || !self->window() || !self->depthEditorView_) return;
        basic_info_cell::selectionTick();
        // Reports the aperture the editor opens with, so the delegate has a value before the user
        // touches anything. A cell that has left its window by then reports nothing.
        self->depthEditorValueChanged(3, self->depthEditorView_->selectedAperture());
    });
}

void BasicInfoCell::depthEditorValueChanged(int kind, float value) {
    if (kind == 3) {
        send(3, value);
    } else if (kind == 2) {
        // The value goes out before the editor closes, and closing as saved sends no kind 4 after
        // it.
        send(2, value);
        closeEditor(true);
    } else if (kind == 1) {
        closeEditor(false);
    }
}

// The blocks hold the cell weakly, as it may be gone before the animation ends. Saved, the editor
// is simply taken down. Unsaved, kind 4 is sent first, but only while the cell is in a window;
// otherwise the editor stays and prepareForReuse does both.
void BasicInfoCell::closeEditor(bool saved) {
    std::weak_ptr<BasicInfoCell> weak = std::static_pointer_cast<BasicInfoCell>(shared_from_this());
    editorOpen_ = false;
    ui::View::animate(0.2, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        self->layoutSubviews();
        if (self->depthEditorView_) self->depthEditorView_->setTransform(gfx::AffineTransform::translation(0, 58));
    }, [weak, saved](bool) {
        const auto self = weak.lock();
        if (!self) return;
        if (saved) {
            basic_info_cell::selectionTick();
            self->takeDownEditor();
            return;
        }
        if (!self->window()) return;
        basic_info_cell::selectionTick();
        self->send(4, 0);
        self->takeDownEditor();
    });
}

void BasicInfoCell::takeDownEditor() {
    if (!depthEditorView_) return;
    // The delegate is dropped first so that the editor cannot call back into the cell while it is
    // being detached.
    depthEditorView_->setDelegate({});
    depthEditorView_->removeFromSuperview();
    depthEditorView_.reset();
}

void BasicInfoCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double w = bounds().size.width;
    const double up = editorOpen_ ? 58 : 0;
    const bool second = fileTypeBadge2_->iconNumber() != 0;
    layers::Transaction::begin();
    // Layers without a view animate position changes by themselves; with actions off they jump
    // straight to their place at each layout.
    layers::Transaction::setDisableActions(true);
    grabber_->setPosition({w / 2, 9 - up});
    // The divider stays at y = 57 while the header rises, and only loses its 16-point margins.
    dividerLine_->setFrame(editorOpen_ ? gfx::Rect{0, 57, w, exif_card::onePixel()} : gfx::Rect{16, 57, w - 32, exif_card::onePixel()});
    fileTypeBadge1_->setPosition({w - 36, 34 - up});
    fileTypeBadge2_->setPosition({w - 80, 34 - up});
    layers::Transaction::commit();
    if (depthEditorView_) depthEditorView_->setFrame(bounds());
    // Open, the date sits one point higher than the rest of the raised header.
    dateLabel_->setFrame({16, editorOpen_ ? -45.0 : 14.0, w / 2 - 16, 40});
    depthMapsButton_->setBounds({0, 0, 40, 28});
    depthButton_->setBounds({0, 0, 36, 28});
    // With a width of 375 and two badges, the second badge spans 275 to 315 and this button 225 to
    // 265. Without the second badge it is centred at 289 and ends at 309, again 10 points before
    // the next badge.
    depthMapsButton_->setCenter({second ? w - 130 : w - 86, 34 - up});
    depthButton_->setCenter({second ? w - (editorOpen_ ? 168 : 170) : w - (editorOpen_ ? 124 : 126), 34 - up});
}

void BasicInfoCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    if (depthEditorView_) {
        // Sent before the delegate is cleared below, or it would reach nobody. There is no
        // animation here, because the cell is about to show other content.
        send(4, 0);
        takeDownEditor();
        editorOpen_ = false;
        grabber_->setOpacity(1);
    }
    delegate_.reset();
}

void BasicInfoCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::CollectionViewCell::traitCollectionDidChange(previous);
    // A layer keeps the colour it was given for the old style, so the colours are set again and
    // the badges redrawn, but only when the style has really changed.
    if (previous.userInterfaceStyle != traitCollection().userInterfaceStyle) {
        dividerLine_->setBackgroundColor(exif_card::hairlineColor(traitCollection()));
        grabber_->setBackgroundColor(gfx::Color::tertiaryLabel());
        fileTypeBadge1_->setNeedsDisplay();
        fileTypeBadge2_->setNeedsDisplay();
    }
}
