/*
 * Turns raw Bayer rows into a small colour picture without demosaicing: each 2 × 2 cell becomes
 * one pixel, toned through a lookup curve. The cells go either through a row reducer or, when make
 * gets no reducer, straight into a BGRA buffer. Callers pass the rows in pairs from the top down,
 * then call finish, which gives nothing until every cell row has come.
 */
#include "platform/imaging/MosaicBinner.h"

#include "platform/imaging/PixelOperations.h"

#include <algorithm>

namespace imaging {

std::unique_ptr<MosaicBinner> MosaicBinner::make(int width, int height, const BayerLayout& layout, int maxPixelSize) {
    if (width < 2 || height < 2 || width > PixelBuffer::kMaxSide || height > PixelBuffer::kMaxSide) return nullptr;
    // An odd last column or row is dropped: a width of 5 gives 2 cells.
    const int cellsWide = width / 2, cellsHigh = height / 2;
    auto reducer = RowReducer::make(cellsWide, cellsHigh, std::max(1, maxPixelSize), RowReducer::Samples::rgb8);
    std::shared_ptr<PixelBuffer> fitting;
    if (!reducer) {
        // The cells fit: one pixel each, every byte written as its row comes.
        fitting = PixelBuffer::makeForOverwrite(cellsWide, cellsHigh, PixelFormat::bgra8);
        if (!fitting) return nullptr;
    }
    return std::make_unique<MosaicBinner>(width, height, layout, std::move(reducer), std::move(fitting));
}

MosaicBinner::MosaicBinner(int width, int height, const BayerLayout& layout, std::unique_ptr<RowReducer> reducer,
                           std::shared_ptr<PixelBuffer> fitting)
    : cellsWide_(width / 2), cellsHigh_(height / 2), reducer_(std::move(reducer)), fitting_(std::move(fitting)),
      curve_(sensorToSRGBCurve(layout)) {
    // A 2 × 2 pattern has one red site, two green and one blue.
    bool firstGreen = true;
    // Sites are numbered across, then down: 0 and 1 in the top row, 2 and 3 in the bottom. With
    // red at 0 and blue at 3, the greens are 1 and 2.
    for (int k = 0; k < 4; ++k) {
        switch (layout.colorAt(k % 2, k / 2)) {
        case 0: red_ = k; break;
        case 2: blue_ = k; break;
        default:
            (firstGreen ? green1_ : green2_) = k;
            firstGreen = false;
        }
    }
    if (reducer_) cells_.resize(std::size_t(cellsWide_) * 3);
}

// Exactly one of reducer_ and fitting_ is set, which make ensures.
int MosaicBinner::outputWidth() const { return reducer_ ? reducer_->outputWidth() : fitting_->width(); }
int MosaicBinner::outputHeight() const { return reducer_ ? reducer_->outputHeight() : fitting_->height(); }

void MosaicBinner::addCells(const std::uint16_t* top, const std::uint16_t* bottom) {
    // Surplus rows are ignored, so the buffer is never written past its last row.
    if (cellRow_ >= cellsHigh_) return;
    const auto site = [&](int k) { return (k < 2 ? top : bottom) + (k % 2); };
    const std::uint16_t* red = site(red_);
    const std::uint16_t* green1 = site(green1_);
    const std::uint16_t* green2 = site(green2_);
    const std::uint16_t* blue = site(blue_);
    const std::uint8_t* curve = curve_->data();
    const int count = cellsWide_;
    if (reducer_) {
        std::uint8_t* out = cells_.data();
        for (int x = 0; x < count; ++x, out += 3) {
            const std::size_t at = std::size_t(x) * 2;
            out[0] = curve[red[at]];
            // The greens are averaged as sensor values, before the curve, rounding down: 100 and
            // 103 look up entry 101.
            out[1] = curve[(unsigned(green1[at]) + green2[at]) >> 1];
            out[2] = curve[blue[at]];
        }
        reducer_->addRow(cells_.data());
    } else {
        std::uint8_t* out = fitting_->row(cellRow_);
        for (int x = 0; x < count; ++x, out += 4) {
            const std::size_t at = std::size_t(x) * 2;
            out[0] = curve[blue[at]];
            out[1] = curve[(unsigned(green1[at]) + green2[at]) >> 1];
            out[2] = curve[red[at]];
            out[3] = 255;
        }
    }
    ++cellRow_;
}

std::shared_ptr<PixelBuffer> MosaicBinner::finish() {
    if (cellRow_ < cellsHigh_) return nullptr;
    auto picture = reducer_ ? reducer_->finish() : fitting_;
    if (picture) picture->setOpaque(true);
    return picture;
}

}  // namespace imaging
