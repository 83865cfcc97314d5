#pragma once
// The last card of the metadata panel: a list button that unfolds a table of every entry of the
// photo's properties (FullExifTableModel), closed by its close button, by pulling it down past
// 60 points, or when the card is reused.

#include "camera_roll/ExifButton.h"
#include "camera_roll/FullExifTableModel.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/PropertyAnimator.h"

#include <optional>

class FullExifCellDelegate {
public:
    virtual ~FullExifCellDelegate() = default;
    virtual void fullExifCellToggled(bool open) = 0;
};

class FullExifCell : public ui::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "FullExifCell";
    static constexpr double height = 92;

    FullExifCell();
    // The cell with its views; collection views make their cells this way.
    static std::shared_ptr<FullExifCell> make();

    void setDelegate(std::weak_ptr<FullExifCellDelegate> delegate) { delegate_ = std::move(delegate); }
    // The photo's properties, tabled when the list button is pressed.
    void setExifDictionary(std::optional<foundation::ValueDictionary> dictionary) { exifDictionary_ = std::move(dictionary); }

    const std::shared_ptr<ExifButton>& fullExifButton() const { return fullExifButton_; }
    // The table (see FullExifTable.h), present exactly while it is open, its close button, and the
    // rows it shows.
    const std::shared_ptr<ui::View>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& tableViewCloseButton() const { return tableViewCloseButton_; }
    const FullExifTableModel& model() const { return model_; }
    // Grows the close button while the table is pulled down; present only during a pull.
    const std::shared_ptr<ui::PropertyAnimator>& closeButtonAnimator() const { return closeButtonAnimator_; }

    void fullExifButtonPressed();
    void showFullExifTable();
    void removeFullExifTable();
    void closeFullExifIfOpen();
    void tableViewCloseButtonPressed();
    // Pull to close: a pull of the table beyond 60 points closes it; a shorter one grows the
    // close button with the pull, and shrinks it back when the finger lifts.
    static constexpr double pullToCloseDistance = 60;
    void tableViewDidScroll(double offsetY);
    void tableViewWillEndDragging();

    void layoutSubviews() override;
    void prepareForReuse() override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

private:
    std::weak_ptr<FullExifCellDelegate> delegate_;
    std::shared_ptr<ExifButton> fullExifButton_;
    std::shared_ptr<ui::View> tableView_;
    std::shared_ptr<ui::Button> tableViewCloseButton_;
    std::shared_ptr<ui::PropertyAnimator> closeButtonAnimator_;
    std::optional<foundation::ValueDictionary> exifDictionary_;
    FullExifTableModel model_;

    void build();
    void toggled(bool open);
};
