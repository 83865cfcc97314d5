#pragma once
// The metadata panel in the least form the photo pager needs to host it: a rounded sheet with its
// drag recogniser, its three buttons and a scrolling body where the metadata cards go. The cards
// themselves belong to the metadata viewer.

#include "camera_roll/ExifViewVCDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>

class ExifViewVC : public ui::ViewController {
public:
    ExifViewVC();

    std::weak_ptr<ExifViewVCDelegate> delegate;
    std::shared_ptr<ui::PanGestureRecognizer> panGestureRecognizer = std::make_shared<ui::PanGestureRecognizer>();
    std::shared_ptr<ui::Button> closeButton;
    std::shared_ptr<ui::Button> deleteButton;
    std::shared_ptr<ui::Button> darkrooomButton;
    // The cards below the first are shown (after the first drag up).
    bool shouldDisplayCells = false;
    // The scrolling body of the cards.
    std::shared_ptr<ui::ScrollView> collectionView;
    int reloadCount = 0;

    void loadView() override;
    void viewDidLayoutSubviews() override;

    void reloadData();
    void hideButtons();
    void showButtons();
    void refreshHistogramAndFullExifCells() {}
    void updateBasicInfoCell() {}
};
