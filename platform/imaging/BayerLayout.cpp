#include "platform/imaging/BayerLayout.h"

namespace imaging {

std::optional<CfaPattern> cfaPatternFromRaw(int raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<CfaPattern>(raw);
}

int BayerLayout::colorAt(int x, int y) const {
    // The colours of the 2 x 2 cell, row by row.
    static constexpr int kCells[4][4] = {{0, 1, 1, 2}, {1, 0, 2, 1}, {1, 2, 0, 1}, {2, 1, 1, 0}};
    return kCells[static_cast<int>(pattern)][(y & 1) * 2 + (x & 1)];
}

}  // namespace imaging
