#pragma once
// The place of an item in a table or a collection view: its section and its index within the
// section. A table calls that index the row, a collection view the item; both are one number.

#include <compare>

namespace ui {

struct IndexPath {
    int section = 0;
    int item = 0;
    int row() const { return item; }
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

}  // namespace ui
