#pragma once
// The table of the full metadata card: a "GENERAL" header and one header per nested dictionary,
// a key and its value on each row, rows as tall as their texts. Kept apart from the card's own
// file because the table's and the collection's index paths do not share one header.

#include "camera_roll/FullExifTableModel.h"
#include "platform/ui/View.h"

#include <memory>

namespace FullExifTable {

// The table view, keeping its rows' source alive for as long as it lives.
std::shared_ptr<ui::View> make(const FullExifTableModel& model);

}  // namespace FullExifTable
