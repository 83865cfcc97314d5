#pragma once
// A controller whose view is a collection view with a flow layout, and which is that view's data
// source and delegate.

#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {

class CollectionViewController : public ViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate {
public:
    explicit CollectionViewController(std::shared_ptr<CollectionViewFlowLayout> layout = nullptr);

    // The collection view (loads the view).
    std::shared_ptr<CollectionView> collectionView();
    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }

    void loadView() override;
    int numberOfItems(CollectionView&, int) override { return 0; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, const IndexPath&) override { return nullptr; }

private:
    std::shared_ptr<CollectionViewFlowLayout> layout_;
};

}  // namespace ui
