#pragma once
// The table of the full metadata card: a "GENERAL" header and one header per nested dictionary,
// a key and its value on each row, rows as tall as their texts. Kept apart from the card's own
// file because the table's and the collection's index paths do not share one header.

#include "camera_roll/FullExifTableModel.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace FullExifTable {

// What the card hears of a pull on its table: the table scrolled (with its vertical content
// offset, below 0 when pulled past its top), and the finger lifted after a drag.
struct PullHandlers {
    std::function<void(double offsetY)> didScroll;
    std::function<void()> willEndDragging;
};

// The table view, keeping its rows' source alive for as long as it lives; it may be pulled down
// past its top. Its separators are vibrant over the blur of the card's appearance.
std::shared_ptr<ui::View> make(const FullExifTableModel& model, PullHandlers handlers = {}, bool dark = false);
// The separators' effect for the appearance: vibrancy over the shared dark or light blur.
void applySeparatorEffect(ui::View& table, bool dark);

}  // namespace FullExifTable
