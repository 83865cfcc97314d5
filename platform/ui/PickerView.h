// A spinning wheel of rows, one component: the rows come from the delegate's viewForRow (never
// a reused view: each reload builds every row anew), as real subviews of the wheel, each centred
// in its slot of the delegate's row height. The selected row rests in the middle, under the
// wheel's selection band, which is the second sublayer of the wheel's layer. The rows are seen as
// on a drum: squeezed and dimmed away from the middle, out of sight past a quarter turn.
//
// A finger drags the rows; on lifting, the wheel glides on with the finger's speed and settles on
// the nearest row. A tap on another row turns the wheel to it. Either way, once the wheel has
// settled, the delegate's didSelectRow is told once, even when interaction was switched off
// meanwhile. selectRow (the owner's choice) never tells the delegate. The drag is measured in the
// wheel's own coordinates, so a turned or scaled wheel follows the finger. Other recognisers on
// the wheel may recognise at the same time as its own. Time runs on the dispatch clock. Main thread
// only.
#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace layers {
class ShapeLayer;
}

namespace ui {

class PanGestureRecognizer;
class PickerView;
class TapGestureRecognizer;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfRowsInComponent(PickerView& picker, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    // The width of the rows' column (centred in the wheel) and the height of one row.
    virtual double widthForComponent(PickerView& picker, int component) = 0;
    virtual double rowHeightForComponent(PickerView& picker, int component) = 0;
    // The view of a row; `reusing` is always empty here.
    virtual std::shared_ptr<View> viewForRow(PickerView& picker, int row, int component,
                                             const std::shared_ptr<View>& reusing) = 0;
    virtual void didSelectRow(PickerView& /*picker*/, int /*row*/, int /*component*/) {}
};

class PickerView : public View {
public:
    PickerView();
    explicit PickerView(const gfx::Rect& frame);
    static std::shared_ptr<PickerView> make(const gfx::Rect& frame = {});
    ~PickerView() override;

    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PickerViewDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<PickerViewDataSource>& source) { dataSource_ = source; }

    int numberOfComponents() const { return 1; }
    // The rows of the last reload.
    int numberOfRowsInComponent(int component) const;
    // The selected row, -1 when there are no rows.
    int selectedRowInComponent(int component) const;
    // Turns the wheel to the row (over 0.3 s when animated) without telling the delegate. A row
    // out of range (−1 included) or a component other than 0 is refused: false, nothing changes.
    bool selectRow(int row, int component, bool animated);
    // Asks the data source and the delegate again for the rows; the selection stays, clamped to
    // the new rows.
    void reloadAllComponents();
    void reloadComponent(int component);
    // The view shown for the row, if built.
    std::shared_ptr<View> viewForRow(int row, int component) const;
    // The band that marks the middle slot.
    const std::shared_ptr<layers::ShapeLayer>& selectionBand() const { return band_; }
    // Whether the wheel is being dragged or is gliding to rest.
    bool isMoving() const { return dragging_ || settling_; }

    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    class RecognizerDelegate;
    void setUp();
    double rowHeight();
    // Places the rows' column for a scroll position (0 = row 0 in the middle).
    void applyOffset(double offset);
    // The radius of the drum the rows are seen on: half the wheel's height, at least a row.
    double drumRadius() const;
    // The scroll position shown now, mid-animation included.
    double shownOffset() const;
    void settle(int row, double duration, bool tellDelegate);
    void panned();
    void tapped();

    std::weak_ptr<PickerViewDelegate> delegate_;
    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::shared_ptr<View> content_;
    std::shared_ptr<layers::ShapeLayer> band_;
    // Each row sits in a slot of the column, which carries the drum's squeeze and shade, so that
    // the row's own transform and alpha stay its owner's.
    std::vector<std::shared_ptr<View>> slots_;
    std::vector<std::shared_ptr<View>> rows_;
    std::vector<bool> rowsSizedHere_;  // rows made without a size, which follow the row size
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    std::shared_ptr<RecognizerDelegate> recognizerDelegate_;
    int selected_ = -1;
    double offset_ = 0;
    double dragStartOffset_ = 0;
    double height_ = 44;
    bool dragging_ = false;
    bool settling_ = false;
    unsigned generation_ = 0;
};

}  // namespace ui
