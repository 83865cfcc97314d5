/*
 * Builds the collection view in loadView around the layout held since construction, and hooks the
 * controller up to it as data source and delegate.
 */
#include "platform/ui/CollectionViewController.h"

#include "platform/ui/Screen.h"

namespace ui {

CollectionViewController::CollectionViewController(std::shared_ptr<CollectionViewFlowLayout> layout)
    : layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {}

std::shared_ptr<CollectionView> CollectionViewController::collectionView() {
    // The cast is unchecked, so an override of loadView must still install a CollectionView.
    return std::static_pointer_cast<CollectionView>(view());
}

void CollectionViewController::loadView() {
    // With no main screen the view starts with an empty frame.
    const gfx::Rect frame = Screen::main() ? gfx::Rect{{0, 0}, Screen::main()->bounds().size} : gfx::Rect{};
    const auto view = CollectionView::make(frame, layout_);
    setView(view);
    const auto self = std::static_pointer_cast<CollectionViewController>(sharedThis());
    view->setDataSource(self);
    view->setDelegate(self);
}

}  // namespace ui
