#pragma once
// The metadata panel of the camera roll: a sheet over the lower part of the photo pager holding
// up to five cards (basic information, summary, histogram, location, full table) and three
// buttons (close, delete, the outside editor). Collapsed it shows the first card only; the pager
// pulls it up, sets shouldDisplayCells and reloads it to show them all.

#include "camera_roll/BasicInfoCell.h"
#include "camera_roll/ExifButton.h"
#include "camera_roll/ExifViewVCDelegate.h"
#include "camera_roll/FullExifCell.h"
#include "platform/foundation/URL.h"
#include "platform/ui/CollectionViewController.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/PanGestureRecognizer.h"

class ExifViewVC : public ui::CollectionViewController,
                   public ui::GestureRecognizerDelegate,
                   public BasicInfoCellDelegate,
                   public FullExifCellDelegate {
public:
    // The outside editor's URL scheme.
    static constexpr const char* rederezoScheme = "rederezo";
    // The outside editor's address: its root, or with an identifier the edit of that asset.
    static std::optional<foundation::URL> editorURL(const std::string& identifier = {});
    // Whether the outside editor is there to open.
    static bool editorPresent();

    static std::shared_ptr<ExifViewVC> make();
    ExifViewVC();
    ~ExifViewVC() override;

    // The photo pager that owns the panel.
    void setDelegate(std::weak_ptr<ExifViewVCDelegate> delegate) { delegate_ = std::move(delegate); }
    // The panel's drag, which the pager configures and follows.
    const std::shared_ptr<ui::PanGestureRecognizer>& panGestureRecognizer() const { return panGestureRecognizer_; }
    const std::shared_ptr<ExifButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ExifButton>& deleteButton() const { return deleteButton_; }
    const std::shared_ptr<ExifButton>& darkrooomButton() const { return darkrooomButton_; }
    // Whether the collection view shows all five cards (or the first only); the caller reloads it.
    bool shouldDisplayCells() const { return shouldDisplayCells_; }
    void setShouldDisplayCells(bool display) { shouldDisplayCells_ = display; }

    void refreshHistogramAndFullExifCells();
    void updateExternalEditorButton();
    void updateBasicInfoCell();
    // The page's metadata came after the cards were handed out: they are handed out again.
    void pageMetadataDidArrive();
    void hideButtons();
    void showButtons();
    void closeButtonPressed();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

    int numberOfItems(ui::CollectionView&, int) override { return shouldDisplayCells_ ? 5 : 1; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<gfx::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewFlowLayout&, const ui::IndexPath& indexPath) override;
    std::optional<double> minimumLineSpacing(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override { return 0; }

    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    bool shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer&, ui::GestureRecognizer&) override { return true; }

    void depthValueChanged(int kind, float value) override;
    void fullExifCellToggled(bool open) override;

private:
    std::weak_ptr<ExifViewVCDelegate> delegate_;
    std::shared_ptr<ui::PanGestureRecognizer> panGestureRecognizer_;
    std::shared_ptr<ExifButton> closeButton_, deleteButton_, darkrooomButton_;
    bool shouldDisplayCells_ = false;
    bool shouldDisplayFullExif_ = false;

    void applyAppearance(bool builtNow);
    void setUpButtons();
    void layOutButtons();
};
