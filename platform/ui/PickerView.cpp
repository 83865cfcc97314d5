/*
 * Keeps one scroll position, offset_, in points along the wheel, which applyOffset turns into the
 * column's center and a transform and alpha for each slot. A drag writes offset_ directly; a
 * lifted finger, a tap and an animated selectRow go through settle, which animates to a row's
 * exact position. Whatever starts or replaces a movement raises generation_, so the completion of
 * an overtaken animation finds a newer number and does nothing. Rows exist only after a reload,
 * and the sizes are asked from the delegate again at layout.
 */
#include "platform/ui/PickerView.h"

#include "platform/gfx/Path.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace picker_view {

// How far the glide carries on after the finger lifts, per point per second of its speed.
constexpr double kGlidePerVelocity = 0.2;
// How long the wheel takes to come to rest on a row, at least and at most.
constexpr double kShortestSettle = 0.25;
constexpr double kLongestSettle = 0.6;
constexpr double kQuarterTurn = 1.5707963267948966;

}  // namespace picker_view

// Lets the wheel's own recognisers work beside any other recogniser on the wheel.
class PickerView::RecognizerDelegate : public GestureRecognizerDelegate {
public:
    // The wheel's pan and tap get no leave to run together, nor does a recogniser attached to
    // another view, such as an enclosing one.
    bool shouldRecognizeSimultaneouslyWith(GestureRecognizer& recognizer, GestureRecognizer& other) override {
        return recognizer.view() == other.view() && !isOwn(other);
    }
    bool isOwn(const GestureRecognizer& recognizer) const { return &recognizer == pan || &recognizer == tap; }
    // Set by setUp once the recognisers exist, and used only to compare addresses.
    const GestureRecognizer* pan = nullptr;
    const GestureRecognizer* tap = nullptr;
};

PickerView::PickerView() : PickerView(gfx::Rect{}) {}

PickerView::PickerView(const gfx::Rect& frame) : View(frame) { setUp(); }

std::shared_ptr<PickerView> PickerView::make(const gfx::Rect& frame) { return std::make_shared<PickerView>(frame); }

PickerView::~PickerView() = default;

void PickerView::setUp() {
    setClipsToBounds(true);
    content_ = View::make();
    content_->setUserInteractionEnabled(false);
    band_ = layers::ShapeLayer::make();
    band_->setFillColor(std::nullopt);
    band_->setStrokeColor(gfx::Color::fromWhite(0.5, 0.5));
    band_->setLineWidth(0.5);

    recognizerDelegate_ = std::make_shared<RecognizerDelegate>();
    pan_ = std::make_shared<PanGestureRecognizer>();
    pan_->addTarget([this](GestureRecognizer&) { panned(); });
    tap_ = std::make_shared<TapGestureRecognizer>();
    tap_->addTarget([this](GestureRecognizer&) { tapped(); });
    recognizerDelegate_->pan = pan_.get();
    recognizerDelegate_->tap = tap_.get();
    for (const std::shared_ptr<GestureRecognizer>& recognizer :
         {std::shared_ptr<GestureRecognizer>(pan_), std::shared_ptr<GestureRecognizer>(tap_)}) {
        recognizer->setDelegate(recognizerDelegate_);
        recognizer->setCancelsTouchesInView(false);
    }
}

// Does its work once: after the first time the pan has a view, so a later move to another
// superview returns early.
void PickerView::didMoveToSuperview() {
    // The rows' column and the recognisers join once the wheel is owned, when it can be shared
    // with them. The band lies over the column as the second sublayer.
    if (!superview() || pan_->view()) return;
    band_->removeFromSuperlayer();
    insertSubview(content_, 0);
    layer()->insertSublayer(band_, 1);
    addGestureRecognizer(pan_);
    addGestureRecognizer(tap_);
}

int PickerView::numberOfRowsInComponent(int component) const {
    return component == 0 ? static_cast<int>(rows_.size()) : 0;
}

int PickerView::selectedRowInComponent(int component) const { return component == 0 ? selected_ : -1; }

std::shared_ptr<View> PickerView::viewForRow(int row, int component) const {
    if (component != 0 || row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    return rows_[static_cast<std::size_t>(row)];
}

// Asks the delegate on each call and keeps the answer in height_, which drumRadius and shownOffset
// read without asking. Without a delegate the last height stays, 44 at first. The floor of 1
// matters because panned and tapped divide by the height.
double PickerView::rowHeight() {
    if (const auto source = delegate()) height_ = std::max(1.0, source->rowHeightForComponent(*this, 0));
    return height_;
}

void PickerView::reloadComponent(int component) {
    if (component == 0) reloadAllComponents();
}

void PickerView::reloadAllComponents() {
    // Silences a settle still running, so the delegate is not told of a row from the old set.
    ++generation_;
    settling_ = false;
    for (const auto& slot : slots_) slot->removeFromSuperview();
    slots_.clear();
    rows_.clear();
    rowsSizedHere_.clear();
    const auto source = dataSource();
    const auto rowsDelegate = delegate();
    const int count = source ? std::max(0, source->numberOfRowsInComponent(*this, 0)) : 0;
    const double height = rowHeight();
    const double width = rowsDelegate ? rowsDelegate->widthForComponent(*this, 0) : bounds().size.width;
    content_->setBounds({{0, 0}, {width, height * count}});
    for (int row = 0; row < count; ++row) {
        auto view = rowsDelegate ? rowsDelegate->viewForRow(*this, row, 0, nullptr) : nullptr;
        if (!view) view = View::make({{0, 0}, {width, height}});
        // A row view made without a size (a bare label) takes the row's.
        const bool sizeless = view->bounds().size.width <= 0 && view->bounds().size.height <= 0;
        if (sizeless) view->setBounds({{0, 0}, {width, height}});
        auto slot = View::make({{0, 0}, {width, height}});
        slot->setUserInteractionEnabled(false);
        // Slots are stacked by their centers: with a height of 44, row 2 is centered at 88 + 22 =
        // 110.
        slot->setCenter({width / 2, height * row + height / 2});
        view->setCenter({width / 2, height / 2});
        slot->addSubview(view);
        content_->addSubview(slot);
        slots_.push_back(slot);
        rows_.push_back(view);
        rowsSizedHere_.push_back(sizeless);
    }
    // The first reload with rows lifts the initial -1 to row 0. With row 7 selected, a reload to 5
    // rows selects row 4, and a reload to none gives -1.
    selected_ = count == 0 ? -1 : std::clamp(selected_, 0, count - 1);
    offset_ = std::max(0, selected_) * height;
    View::performWithoutAnimation([this] { applyOffset(offset_); });
}

bool PickerView::selectRow(int row, int component, bool animated) {
    if (component != 0 || row < 0 || row >= static_cast<int>(rows_.size())) return false;
    if (animated) {
        settle(row, 0.3, false);
    } else {
        // Also drops the report of a tap or drag still settling, since the owner's choice replaces
        // it.
        ++generation_;
        settling_ = false;
        selected_ = row;
        offset_ = row * rowHeight();
        View::performWithoutAnimation([this] { applyOffset(offset_); });
    }
    return true;
}

void PickerView::layoutSubviews() {
    View::layoutSubviews();
    const auto area = bounds();
    const double height = rowHeight();
    const double middle = area.size.height / 2;
    gfx::Path lines;
    lines.moveTo({0, middle - height / 2});
    lines.lineTo({area.size.width, middle - height / 2});
    lines.moveTo({0, middle + height / 2});
    lines.lineTo({area.size.width, middle + height / 2});
    band_->setFrame(area);
    band_->setPath(lines);
    // The column follows the width the delegate gives now.
    const auto listener = delegate();
    const double width = listener ? listener->widthForComponent(*this, 0) : area.size.width;
    View::performWithoutAnimation([&] {
        content_->setBounds({{0, 0}, {width, height * static_cast<double>(rows_.size())}});
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            if (rowsSizedHere_[row]) rows_[row]->setBounds({{0, 0}, {width, height}});
            slots_[row]->setBounds({{0, 0}, {width, height}});
            slots_[row]->setCenter({width / 2, height * static_cast<double>(row) + height / 2});
            rows_[row]->setCenter({width / 2, height / 2});
        }
        // While settling, offset_ already holds the end position and the running animation has
        // been given it, so the slots are left to it.
        if (!settling_) applyOffset(offset_);
    });
}

// The lower bound of one row keeps the radius above zero even when the wheel has no height, as
// applyOffset and tapped divide by it.
double PickerView::drumRadius() const { return std::max(bounds().size.height / 2, height_); }

void PickerView::applyOffset(double offset) {
    const auto area = bounds();
    const auto size = content_->bounds().size;
    // Puts the point offset + half a row of the column in the middle of the wheel. For a wheel 200
    // high with ten rows of 44 and an offset of 88, the center is 100 - 22 - 88 + 220 = 210; the
    // column's top is then at -10 and row 2 spans 78 to 122, around 100.
    content_->setCenter({area.size.width / 2, area.size.height / 2 - rowHeight() / 2 - offset + size.height / 2});
    // The rows lie on a drum: a row `d` points along the wheel from the middle is seen at
    // R sin(d / R), squeezed by cos(d / R) and dimmed with it; past a quarter turn it is out of sight.
    const double radius = drumRadius();
    for (std::size_t row = 0; row < slots_.size(); ++row) {
        const double along = height_ * static_cast<double>(row) - offset;
        const double angle = along / radius;
        // Beyond a quarter turn the cosine is negative and would flip the row over. With a radius
        // of 100 the limit is about 157 points, so with rows of 44 the third row from the middle
        // still shows and the fourth does not.
        if (std::fabs(angle) >= picker_view::kQuarterTurn) {
            slots_[row]->setAlpha(0);
            continue;
        }
        const double squeeze = std::cos(angle);
        // The slot's center already lies `along` points from the middle, so the shift takes that
        // off again. At a radius of 100 a row 44 points along has an angle of 0.44: it is seen
        // 42.6 points from the middle, at 0.90 of its height and alpha.
        slots_[row]->setTransform(gfx::AffineTransform::scaling(1, squeeze)
                                      .concatenating(gfx::AffineTransform::translation(0, radius * std::sin(angle) - along)));
        slots_[row]->setAlpha(squeeze);
    }
}

// Solves applyOffset's center equation for the offset, using the presentation layer's position so
// that a wheel in motion gives the place seen, not its goal. In the example there, a center of 210
// gives 100 - 22 + 220 - 210 = 88.
double PickerView::shownOffset() const {
    const auto shown = content_->layer()->presentation();
    const double centerY = shown ? shown->position().y : content_->center().y;
    return bounds().size.height / 2 - height_ / 2 + content_->bounds().size.height / 2 - centerY;
}

// Selection and offset take their final values at the start, so selectedRowInComponent names the
// target row while the wheel is still turning.
void PickerView::settle(int row, double duration, bool tellDelegate) {
    const unsigned generation = ++generation_;
    settling_ = true;
    selected_ = row;
    offset_ = row * rowHeight();
    const std::weak_ptr<View> weak = sharedView();
    View::animate(
        duration, 0, ViewAnimationOptions::curveEaseOut | ViewAnimationOptions::beginFromCurrentState,
        [this] { applyOffset(offset_); },
        [weak, this, generation, row, tellDelegate](bool) {
            // The completion may run after the wheel is gone, so the weak pointer is locked before
            // any member is read. The lock also keeps the wheel alive through the delegate's call.
            const auto alive = weak.lock();
            if (!alive || generation != generation_) return;
            // Cleared before the delegate is told, so that it sees a wheel at rest and may start a
            // new settle whose flag is not overwritten here.
            settling_ = false;
            if (!tellDelegate) return;
            if (const auto listener = delegate()) listener->didSelectRow(*this, row, 0);
        });
}

void PickerView::panned() {
    const int count = static_cast<int>(rows_.size());
    if (count == 0) return;
    const double height = rowHeight();
    switch (pan_->state()) {
        case GestureRecognizer::State::began:
            // A wheel still gliding is caught where it is.
            dragStartOffset_ = shownOffset();
            // The caught glide must not report its row; only the settle that follows this drag
            // may.
            ++generation_;
            settling_ = false;
            dragging_ = true;
            [[fallthrough]];
        case GestureRecognizer::State::changed: {
            const double moved = pan_->translation(this).y;
            // Moving the finger down lowers the offset and brings earlier rows to the middle. The
            // wheel can be pulled half a row past either end: ten rows of 44 allow -22 to 418.
            offset_ = std::clamp(dragStartOffset_ - moved, -height / 2, (count - 1) * height + height / 2);
            View::performWithoutAnimation([this] { applyOffset(offset_); });
            break;
        }
        case GestureRecognizer::State::ended:
        case GestureRecognizer::State::cancelled: {
            dragging_ = false;
            const double velocity = pan_->velocity(this).y;
            // From an offset of 100, an upward speed of 600 gives 100 + 600 * 0.2 = 220, which is
            // row 5. A velocity that is not finite counts as none.
            const double projected = offset_ - (std::isfinite(velocity) ? velocity : 0) * picker_view::kGlidePerVelocity;
            const int row = std::clamp(static_cast<int>(std::lround(projected / height)), 0, count - 1);
            const double distance = std::fabs(row * height - offset_);
            // Four rows take one second before the limits apply: 120 points at a height of 44
            // would take 0.68 s and are cut to 0.6.
            const double duration = std::clamp(distance / (height * 4), picker_view::kShortestSettle,
                                               picker_view::kLongestSettle);
            // Reports the row even when it is the one that was selected before the drag.
            settle(row, duration, true);
            break;
        }
        default: break;
    }
}

void PickerView::tapped() {
    if (tap_->state() != GestureRecognizer::State::ended || rows_.empty()) return;
    const double height = rowHeight();
    // The slot under the finger, counted from the one in the middle, seen on the drum.
    const double radius = drumRadius();
    // Undoes the drum's R sin(d / R); the clamp keeps asin within its domain for a tap beyond the
    // drum's edge. At a radius of 100 and rows of 44, a tap 90 points below the middle lies 112
    // along the wheel, so it means the third row down, where a flat count would give the second.
    const double seen = std::clamp((tap_->location(this).y - bounds().size.height / 2) / radius, -1.0, 1.0);
    const int steps = static_cast<int>(std::lround(radius * std::asin(seen) / height));
    const int row = selected_ + steps;
    // A tap on the middle row, or on the empty space past either end, does nothing and tells the
    // delegate nothing.
    if (steps == 0 || row < 0 || row >= static_cast<int>(rows_.size())) return;
    settle(row, 0.3, true);
}

}  // namespace ui
