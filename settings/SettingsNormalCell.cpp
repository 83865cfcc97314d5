/*
 * Builds the cell in make, keeps its arrow pointing right whatever the open state, and stops arrow
 * animations before reuse.
 */
#include "settings/SettingsNormalCell.h"

std::shared_ptr<SettingsNormalCell> SettingsNormalCell::make() {
    auto cell = std::make_shared<SettingsNormalCell>();
    cell->build();
    return cell;
}

void SettingsNormalCell::showOpenState(bool) { arrowView_->setArrowShape(SettingsArrowView::kRight); }

void SettingsNormalCell::prepareForReuse() {
    SettingsCell::prepareForReuse();
    arrowView_->removeAnimations();
}
