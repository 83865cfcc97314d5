/*
 * Builds a horizontal strip of f-numbers from a vertical picker: the picker is turned a quarter
 * one way and each row's label a quarter back, so the text reads upright. make() creates the view
 * and then runs setUp(), which wires the picker and both buttons; layoutSubviews() places them.
 * Settling on a row reports its f-number as a preview, while the save button reports whichever row
 * is selected at the tap. Both go through a weakly held delegate, and nothing is reported once it
 * is gone.
 */
#include "camera_roll/DepthEditorView.h"

#include "camera_roll/ExifCardStyle.h"
#include "platform/foundation/CFormat.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/resources/Localization.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <numbers>

namespace depth_editor_view {
constexpr float kApertures[16] = {1.0f, 1.2f, 1.4f, 1.6f, 2.0f, 2.4f, 2.8f, 3.2f, 4.0f, 4.8f, 5.6f, 6.4f, 8.0f, 11, 16, 22};
}  // namespace depth_editor_view

// A negative row gives 22 as well, so a picker's "no selection" value never indexes the table.
float DepthEditorView::aperture(int row) { return row >= 0 && row < 16 ? depth_editor_view::kApertures[row] : 22; }

std::string DepthEditorView::apertureText(float f) {
    // One decimal below 10 and none from there on: 2 becomes "f/2.0" and 11 becomes "f/11".
    return f < 10 ? foundation::CFormat::format("f/%.1f", static_cast<double>(f))
                  : foundation::CFormat::format("f/%.0f", static_cast<double>(f));
}

DepthEditorView::DepthEditorView()
    : picker_(ui::PickerView::make()), saveButton_(ExifButton::make()), closeButton_(ExifButton::make()),
      selectorTile_(std::make_shared<layers::Layer>()) {}

std::shared_ptr<DepthEditorView> DepthEditorView::make(const gfx::Rect& frame) {
    auto view = std::make_shared<DepthEditorView>();
    view->setFrame(frame);
    // setUp() calls shared_from_this(), which needs a shared_ptr to own the view already, so this
    // can't move into the constructor.
    view->setUp();
    return view;
}

void DepthEditorView::setUp() {
    setInsetsLayoutMarginsFromSafeArea(false);
    const auto self = std::static_pointer_cast<DepthEditorView>(shared_from_this());
    picker_->setTransform(gfx::AffineTransform::rotation(-std::numbers::pi / 2));
    picker_->setDelegate(self);
    picker_->setDataSource(self);
    picker_->setTintColor(gfx::Color::named("White").value_or(gfx::Color::white()));
    addSubview(picker_);

    const auto saveTitle = saveButton_->titleLabel();
    saveTitle->setFont(exif_card::namedFont("SofiaSansSemiCondensed-Regular_Bold", 17), ui::TextStyle::body);
    saveTitle->setAdjustsFontForContentSizeCategory(true);
    saveTitle->setAdjustsFontSizeToFitWidth(true);
    saveTitle->setLineBreakMode(ui::LineBreakMode::byTruncatingMiddle);
    saveButton_->setTitle(resources::localizedString("Save", "Save edited image."));
    saveButton_->setTitleColor(gfx::Color::secondaryLabel());
    saveButton_->setAccessibilityLabel("Save");
    // The view owns the buttons and they keep these closures, so a strong capture would be a cycle
    // that keeps the view alive.
    std::weak_ptr<DepthEditorView> weak = self;
    saveButton_->setDidPressCloseButton([weak] {
        ui::ImpactFeedbackGenerator(ui::ImpactFeedbackGenerator::FeedbackStyle::rigid).impactOccurred();
        const auto s = weak.lock();
        if (!s) return;
        if (const auto d = s->delegate_.lock()) d->depthEditorValueChanged(2, s->selectedAperture());
    });
    addSubview(saveButton_);

    closeButton_->setImage(ui::Image::systemImage(
        "xmark.circle.fill", ui::Image::SymbolConfiguration{16, gfx::FontWeight::regular, ui::Image::SymbolScale::large}));
    closeButton_->setTintColor(gfx::Color::secondaryLabel());
    closeButton_->setAccessibilityLabel("Close Depth Editor");
    closeButton_->setDidPressCloseButton([weak] {
        ui::ImpactFeedbackGenerator(ui::ImpactFeedbackGenerator::FeedbackStyle::soft).impactOccurred();
        const auto s = weak.lock();
        // Closing sends the delegate no value from here; it runs the close action, and only while
        // a delegate still exists.
        if (s && !s->delegate_.expired() && s->closeAction_) s->closeAction_();
    });
    addSubview(closeButton_);

    selectorTile_->setContentsScale(ui::Screen::main()->scale());
    selectorTile_->setBackgroundColor(gfx::Color::clear());
    selectorTile_->setBorderColor(gfx::Color::secondaryLabel());
    selectorTile_->setBorderWidth(1);
    selectorTile_->setBounds({0, 0, 66, 42});
    selectorTile_->setCornerCurve(layers::CornerCurve::continuous);
    selectorTile_->setCornerRadius(8);
    // Index 0 puts the tile beneath the picker and the buttons, so the chosen number is drawn over
    // it.
    layer()->insertSublayer(selectorTile_, 0);
    picker_->reloadAllComponents();
    // Row 6 is f/2.8 in the table; a change to the table's order has to move kInitialRow with it.
    picker_->selectRow(kInitialRow, 0, false);
}

std::shared_ptr<ui::View> DepthEditorView::viewForRow(ui::PickerView&, int row, int, const std::shared_ptr<ui::View>& reusing) {
    if (reusing) return reusing;
    auto label = std::make_shared<ui::Label>();
    label->setText(apertureText(aperture(row)));
    label->setTextColor(gfx::Color::label());
    label->setFont(exif_card::namedFont("SofiaSansSemiCondensed-Regular_Bold", 16), ui::TextStyle::body);
    label->setAdjustsFontForContentSizeCategory(true);
    label->setTextAlignment(ui::TextAlignment::center);
    label->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
    return label;
}

void DepthEditorView::didSelectRow(ui::PickerView&, int row, int) {
    if (const auto d = delegate_.lock()) d->depthEditorValueChanged(3, aperture(row));
}

void DepthEditorView::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::View::traitCollectionDidChange(previous);
    if (previous.userInterfaceStyle == traitCollection().userInterfaceStyle) return;
    // The rows and the tile are drawn again in the new appearance's colours.
    selectorTile_->setBorderColor(gfx::Color::secondaryLabel());
    picker_->reloadAllComponents();
}

void DepthEditorView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    // The tile follows the view's middle, while the picker and buttons are centred 29 from the
    // top; they line up when the view is 58 high.
    selectorTile_->setPosition({w / 2, h / 2});
    // The picker is turned a quarter: its own width runs along the strip, between the close and
    // the save buttons, so that no row is drawn under either.
    picker_->setBounds({0, 0, 50, std::max(0.0, w - 152)});
    // The buttons cover 16 to 76 and w - 76 to w - 16, hence the 152: at w = 390 the picker is 238
    // long, from 76 to 314. It is placed by bounds and centre because a frame isn't meaningful on
    // a rotated view.
    picker_->setCenter({w / 2, 4 + 25});
    saveButton_->setFrame({w - 76, 4, 60, 50});
    closeButton_->setFrame({16, 4, 60, 50});
    picker_->selectionBand()->setOpacity(0);
}
