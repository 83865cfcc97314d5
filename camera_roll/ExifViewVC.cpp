#include "camera_roll/ExifViewVC.h"

#include "platform/gfx/Color.h"
#include "platform/layers/Layer.h"
#include "platform/resources/Localization.h"

ExifViewVC::ExifViewVC() = default;

void ExifViewVC::loadView() {
    const auto view = ui::View::make({0, 0, 375, 126});
    view->setBackgroundColor(gfx::Color::named("PSBBackground").value_or(gfx::Color::fromWhite(0.17, 0.8)));
    view->layer()->setCornerRadius(20);
    view->setClipsToBounds(true);
    view->setAccessibilityLabel(resources::localizedString("Photo Info", "Metadata panel accessibility label."));
    collectionView = std::make_shared<ui::ScrollView>(view->bounds());
    collectionView->contentInsetAdjustmentBehavior = ui::ContentInsetAdjustmentBehavior::never;
    view->addSubview(collectionView);
    const auto button = [&](const char* label) {
        auto b = ui::Button::make(ui::ButtonType::custom, {0, 0, 44, 44});
        b->setAccessibilityLabel(resources::localizedString(label, "Metadata panel button."));
        view->addSubview(b);
        return b;
    };
    closeButton = button("Close");
    deleteButton = button("Delete");
    darkrooomButton = button("Edit");
    setView(view);
}

void ExifViewVC::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    collectionView->setFrame(bounds);
    double x = bounds.size.width - 16;
    for (const auto& b : {closeButton, darkrooomButton, deleteButton}) {
        x -= 44;
        b->setFrame({{x, 12}, {44, 44}});
        x -= 8;
    }
}

void ExifViewVC::reloadData() { ++reloadCount; }

void ExifViewVC::hideButtons() {
    for (const auto& b : {closeButton, deleteButton, darkrooomButton}) b->setAlpha(0);
}

void ExifViewVC::showButtons() {
    for (const auto& b : {closeButton, deleteButton, darkrooomButton}) b->setAlpha(1);
}
