#pragma once
// The depth editor: a strip over the basic information card with a close button, a horizontal
// picker of sixteen f-numbers (opening on f/2.8) and "Save". It reports to its delegate.

#include "camera_roll/ExifButton.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

class DepthEditorView2Delegate {
public:
    virtual ~DepthEditorView2Delegate() = default;
    // 1 close without saving, 2 save with this f-number, 3 preview this f-number.
    virtual void depthEditorValueChanged(int kind, float value) = 0;
};

class DepthEditorView : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static constexpr int kInitialRow = 6;

    static std::shared_ptr<DepthEditorView> make(const gfx::Rect& frame);
    DepthEditorView();

    void setDelegate(std::weak_ptr<DepthEditorView2Delegate> delegate) { delegate_ = std::move(delegate); }
    // Run by the close button after its haptic: the card's cancel-closing sequence.
    void setCloseAction(std::function<void()> action) { closeAction_ = std::move(action); }

    // The f-number of a row; 22 above the last row.
    static float aperture(int row);
    static std::string apertureText(float fNumber);
    float selectedAperture() const { return aperture(picker_->selectedRowInComponent(0)); }

    int numberOfRowsInComponent(ui::PickerView&, int) override { return 16; }
    double widthForComponent(ui::PickerView& p, int) override { return p.bounds().size.width; }
    double rowHeightForComponent(ui::PickerView&, int) override { return 64; }
    std::shared_ptr<ui::View> viewForRow(ui::PickerView&, int row, int, const std::shared_ptr<ui::View>& reusing) override;
    void didSelectRow(ui::PickerView&, int row, int) override;

    void layoutSubviews() override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

    // The picker of f-numbers and the tile that marks the chosen one.
    const std::shared_ptr<ui::PickerView>& picker() const { return picker_; }
    const std::shared_ptr<layers::Layer>& selectorTile() const { return selectorTile_; }
    const std::shared_ptr<ExifButton>& saveButton() const { return saveButton_; }
    const std::shared_ptr<ExifButton>& closeButton() const { return closeButton_; }

private:
    std::weak_ptr<DepthEditorView2Delegate> delegate_;
    std::shared_ptr<ui::PickerView> picker_;
    std::shared_ptr<ExifButton> saveButton_, closeButton_;
    std::shared_ptr<layers::Layer> selectorTile_;
    std::function<void()> closeAction_;

    void setUp();
};
