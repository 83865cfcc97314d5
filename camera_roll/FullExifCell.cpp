/*
 * Swaps a card between a list button and a scrollable table laid over the same content view.
 * Opening tells the delegate first, then builds the rows from the stored dictionary and adds the
 * table with its close button. The close button, a long enough pull and reuse of the cell each
 * tell the delegate and then end in removeFullExifTable. The shared state is tableView_: while it
 * is set the card is open, and showFullExifTable and closeFullExifIfOpen test it before acting.
 */
#include "camera_roll/FullExifCell.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "camera_roll/ExifCardStyle.h"
#include "camera_roll/FullExifTable.h"
#include "platform/layers/Layer.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/SelectionFeedbackGenerator.h"

#include <algorithm>
#include <cctype>

FullExifCell::FullExifCell() : fullExifButton_(ExifButton::make()) {}

std::shared_ptr<FullExifCell> FullExifCell::make() {
    auto cell = std::make_shared<FullExifCell>();
    cell->build();
    return cell;
}

// Built once the cell is owned, so that its views know their superviews.
void FullExifCell::build() {
    setClipsToBounds(true);
    setInsetsLayoutMarginsFromSafeArea(false);
    fullExifButton_->setBackgroundColor(gfx::Color::label().withAlphaComponent(0.1));
    fullExifButton_->setTintColor(gfx::Color::label());
    fullExifButton_->layer()->setCornerCurve(layers::CornerCurve::continuous);
    fullExifButton_->layer()->setCornerRadius(8);
    fullExifButton_->setImage(ui::Image::systemImage("list.dash", ui::Image::SymbolConfiguration{17, gfx::FontWeight::medium}));
    fullExifButton_->setAccessibilityLabel("Full Metadata");
    FullExifCell* self = this;
    // The cell holds the button and the button holds this action, so a shared pointer captured
    // here would form a cycle.
    fullExifButton_->setDidPressCloseButton([self] { self->fullExifButtonPressed(); });
    contentView()->addSubview(fullExifButton_);
}

// The delegate is held weakly: with none set, or once it is gone, the notice is dropped and the
// card still opens and closes.
void FullExifCell::toggled(bool open) {
    if (const auto d = delegate_.lock()) d->fullExifCellToggled(open);
}

void FullExifCell::fullExifButtonPressed() {
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
    if (tableView_) return;
    // The delegate hears of the opening before tableView_ is set, so a closeFullExifIfOpen called
    // from within that notice would do nothing.
    toggled(true);
    showFullExifTable();
}

void FullExifCell::showFullExifTable() {
    if (tableView_) return;
    model_ = FullExifTableModel::load(exifDictionary_ ? &*exifDictionary_ : nullptr);
    std::weak_ptr<FullExifCell> weak = std::static_pointer_cast<FullExifCell>(shared_from_this());
    FullExifTable::PullHandlers pull;
    pull.didScroll = [weak](double y) {
        if (const auto cell = weak.lock()) cell->tableViewDidScroll(y);
    };
    pull.willEndDragging = [weak] {
        if (const auto cell = weak.lock()) cell->tableViewWillEndDragging();
    };
    // The table works on its own copy of the rows, so a dictionary set while it is open shows at
    // the next opening.
    tableView_ = FullExifTable::make(model_, std::move(pull), exif_card::isDark(traitCollection()));
    tableView_->setFrame(contentView()->bounds());
    contentView()->addSubview(tableView_);

    tableViewCloseButton_ = ui::Button::make(ui::ButtonType::custom);
    tableViewCloseButton_->setImage(ui::Image::systemImage("xmark.circle.fill"));
    tableViewCloseButton_->setTintColor(gfx::Color::secondaryLabel());
    tableViewCloseButton_->setBackgroundColor(gfx::Color::clear());
    tableViewCloseButton_->setAccessibilityLabel("Close Full Metadata");
    // The cell holds its button: the button's action holds the cell weakly, or an open table would
    // keep the cell alive for good.
    tableViewCloseButton_->addTarget(
        [weak](ui::Control&) {
            if (const auto cell = weak.lock()) cell->tableViewCloseButtonPressed();
        },
        ui::ControlEvent::touchUpInside);
    // Added after the table, so that it lies on top of it; its frame comes from the layout pass
    // requested below.
    contentView()->addSubview(tableViewCloseButton_);
    fullExifButton_->setHidden(true);
    setNeedsLayout();
}

// Restores the collapsed card without telling the delegate, which is left to the callers. Each
// part is checked for itself, so a call with nothing open does no harm.
void FullExifCell::removeFullExifTable() {
    if (tableView_) {
        tableView_->removeFromSuperview();
        tableView_.reset();
    }
    if (tableViewCloseButton_) {
        tableViewCloseButton_->removeFromSuperview();
        tableViewCloseButton_.reset();
    }
    fullExifButton_->setHidden(false);
    fullExifButton_->setEnabled(true);
    model_ = FullExifTableModel{};
}

void FullExifCell::closeFullExifIfOpen() {
    if (!tableView_) return;
    toggled(false);
    removeFullExifTable();
}

void FullExifCell::tableViewCloseButtonPressed() {
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
    toggled(false);
    removeFullExifTable();
    if (closeButtonAnimator_) {
        closeButtonAnimator_->stopAnimation(true);
        closeButtonAnimator_.reset();
    }
}

// Offsets of 0 and above are ordinary scrolling. At -30 the animator stands at -30 / -60 = 0.5; at
// -60 it is at 1.0 and the table is still open; at -61 the table closes.
void FullExifCell::tableViewDidScroll(double y) {
    if (y >= 0 || !tableView_ || !tableViewCloseButton_) return;
    if (y < -pullToCloseDistance) {
        ui::SelectionFeedbackGenerator generator;
        app::hapticSelection(generator);
        if (closeButtonAnimator_) {
            closeButtonAnimator_->stopAnimation(true);
            closeButtonAnimator_.reset();
        }
        toggled(false);
        removeFullExifTable();
        return;
    }
    if (!closeButtonAnimator_) {
        const auto button = tableViewCloseButton_;
        // The animator is bound to the button of this opening, which is why closing by pull or by
        // button also drops the animator.
        closeButtonAnimator_ = ui::PropertyAnimator::make(0.2, ui::ViewAnimationOptions::curveEaseIn, [button] {
            button->setTransform(gfx::AffineTransform::scaling(1.4, 1.4));
            button->setTintColor(gfx::Color::label());
        });
    }
    closeButtonAnimator_->setFractionComplete(std::clamp(y / -pullToCloseDistance, 0.0, 1.0));
}

void FullExifCell::tableViewWillEndDragging() {
    if (closeButtonAnimator_) {
        // The button shrinks back; the animator keeps itself until it is done.
        const auto animator = std::move(closeButtonAnimator_);
        // With the member empty, the next pull builds a fresh animator instead of driving the one
        // now running backwards.
        closeButtonAnimator_.reset();
        animator->setReversed(true);
        animator->addCompletion([animator](ui::ViewAnimatingPosition) {});
        animator->startAnimation();
    }
    if (tableViewCloseButton_) tableViewCloseButton_->setTintColor(gfx::Color::named("Grey").value_or(gfx::Color::secondaryLabel()));
}

void FullExifCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double w = bounds().size.width;
    // Centred across the card; 28 above, 36 for the button and 28 below make up the card's height
    // of 92.
    fullExifButton_->setFrame({w / 2 - 50, 28, 100, 36});
    if (tableView_) tableView_->setFrame(contentView()->bounds());
    if (tableViewCloseButton_) tableViewCloseButton_->setFrame({w - 4 - 40, 2, 40, 40});
}

void FullExifCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::CollectionViewCell::traitCollectionDidChange(previous);
    if (tableView_ && previous.userInterfaceStyle != traitCollection().userInterfaceStyle)
        FullExifTable::applySeparatorEffect(*tableView_, exif_card::isDark(traitCollection()));
}

void FullExifCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    // This must come before the delegate is dropped, or the delegate would not hear that the table
    // closed.
    closeFullExifIfOpen();
    delegate_.reset();
}
