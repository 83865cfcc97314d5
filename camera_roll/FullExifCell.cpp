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

namespace {

void softImpact() {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
    app::hapticImpact(generator);
}


}  // namespace

FullExifCell::FullExifCell() : fullExifButton(ExifButton::make()) {}

std::shared_ptr<FullExifCell> FullExifCell::make() {
    auto cell = std::make_shared<FullExifCell>();
    cell->build();
    return cell;
}

// Built once the cell is owned, so that its views know their superviews.
void FullExifCell::build() {
    setClipsToBounds(true);
    setInsetsLayoutMarginsFromSafeArea(false);
    fullExifButton->setBackgroundColor(gfx::Color::label().withAlphaComponent(0.1));
    fullExifButton->setTintColor(gfx::Color::label());
    fullExifButton->layer()->setCornerCurve(layers::CornerCurve::continuous);
    fullExifButton->layer()->setCornerRadius(8);
    fullExifButton->setImage(ui::Image::systemImage("list.dash", ui::Image::SymbolConfiguration{17, gfx::FontWeight::medium}));
    fullExifButton->setAccessibilityLabel("Full Metadata");
    FullExifCell* self = this;
    fullExifButton->didPressCloseButton = [self] { self->fullExifButtonPressed(); };
    contentView()->addSubview(fullExifButton);
}

void FullExifCell::toggled(bool open) {
    if (const auto d = delegate.lock()) d->fullExifCellToggled(open);
}

void FullExifCell::fullExifButtonPressed() {
    softImpact();
    if (tableView) return;
    toggled(true);
    showFullExifTable();
}

void FullExifCell::showFullExifTable() {
    if (tableView) return;
    model = FullExifTableModel::load(exifDictionary ? &*exifDictionary : nullptr);
    std::weak_ptr<FullExifCell> weak = std::static_pointer_cast<FullExifCell>(shared_from_this());
    FullExifTable::PullHandlers pull;
    pull.didScroll = [weak](double y) {
        if (const auto cell = weak.lock()) cell->tableViewDidScroll(y);
    };
    pull.willEndDragging = [weak] {
        if (const auto cell = weak.lock()) cell->tableViewWillEndDragging();
    };
    tableView = FullExifTable::make(model, std::move(pull));
    tableView->setFrame(contentView()->bounds());
    contentView()->addSubview(tableView);

    tableViewCloseButton = ui::Button::make(ui::ButtonType::custom);
    tableViewCloseButton->setImage(ui::Image::systemImage("xmark.circle.fill"));
    tableViewCloseButton->setTintColor(gfx::Color::secondaryLabel());
    tableViewCloseButton->setBackgroundColor(gfx::Color::clear());
    tableViewCloseButton->setAccessibilityLabel("Close Full Metadata");
    // The cell holds its button: the button's action holds the cell weakly, or an open table would
    // keep the cell alive for good.
    tableViewCloseButton->addTarget(
        [weak](ui::Control&) {
            if (const auto cell = weak.lock()) cell->tableViewCloseButtonPressed();
        },
        ui::ControlEvent::touchUpInside);
    contentView()->addSubview(tableViewCloseButton);
    fullExifButton->setHidden(true);
    setNeedsLayout();
}

void FullExifCell::removeFullExifTable() {
    if (tableView) {
        tableView->removeFromSuperview();
        tableView.reset();
    }
    if (tableViewCloseButton) {
        tableViewCloseButton->removeFromSuperview();
        tableViewCloseButton.reset();
    }
    fullExifButton->setHidden(false);
    fullExifButton->setEnabled(true);
    model = FullExifTableModel{};
}

void FullExifCell::closeFullExifIfOpen() {
    if (!tableView) return;
    toggled(false);
    removeFullExifTable();
}

void FullExifCell::tableViewCloseButtonPressed() {
    softImpact();
    toggled(false);
    removeFullExifTable();
    if (closeButtonAnimator) {
        closeButtonAnimator->stopAnimation(true);
        closeButtonAnimator.reset();
    }
}

void FullExifCell::tableViewDidScroll(double y) {
    if (y >= 0 || !tableView || !tableViewCloseButton) return;
    if (y < -pullToCloseDistance) {
        ui::SelectionFeedbackGenerator generator;
        app::hapticSelection(generator);
        if (closeButtonAnimator) {
            closeButtonAnimator->stopAnimation(true);
            closeButtonAnimator.reset();
        }
        toggled(false);
        removeFullExifTable();
        return;
    }
    if (!closeButtonAnimator) {
        const auto button = tableViewCloseButton;
        closeButtonAnimator = ui::PropertyAnimator::make(0.2, ui::ViewAnimationOptions::curveEaseIn, [button] {
            button->setTransform(gfx::AffineTransform::scaling(1.4, 1.4));
            button->setTintColor(gfx::Color::label());
        });
    }
    closeButtonAnimator->setFractionComplete(std::clamp(y / -pullToCloseDistance, 0.0, 1.0));
}

void FullExifCell::tableViewWillEndDragging() {
    if (closeButtonAnimator) {
        // The button shrinks back; the animator keeps itself until it is done.
        const auto animator = std::move(closeButtonAnimator);
        closeButtonAnimator.reset();
        animator->setReversed(true);
        animator->addCompletion([animator](ui::ViewAnimatingPosition) {});
        animator->startAnimation();
    }
    if (tableViewCloseButton) tableViewCloseButton->setTintColor(gfx::Color::named("Grey").value_or(gfx::Color::secondaryLabel()));
}

void FullExifCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double w = bounds().size.width;
    fullExifButton->setFrame({w / 2 - 50, 28, 100, 36});
    if (tableView) tableView->setFrame(contentView()->bounds());
    if (tableViewCloseButton) tableViewCloseButton->setFrame({w - 4 - 40, 2, 40, 40});
}

void FullExifCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    closeFullExifIfOpen();
    delegate.reset();
}
