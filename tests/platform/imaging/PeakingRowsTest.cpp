// The integer rows of focus peaking and the clipping preview against their per-pixel definitions, on random rows of every
// width around the vector steps (so that each row's vector part and both of its ends are checked)
// and on the extremes (a black-to-white step, the largest gradient).
#include "platform/imaging/FilterRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace peaking_rows_tests {

using namespace imaging;

namespace {

int lumaOfPixel(const std::uint8_t* p) { return (19 * p[0] + 183 * p[1] + 54 * p[2] + 128) >> 8; }

std::int32_t squareAt(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& m,
                      const std::vector<std::int16_t>& b, int x) {
    const int w = static_cast<int>(a.size());
    const int l = std::max(0, x - 1), r = std::min(w - 1, x + 1);
    const int gx = (a[r] + 2 * m[r] + b[r]) - (a[l] + 2 * m[l] + b[l]);
    const int gy = (b[l] + 2 * b[x] + b[r]) - (a[l] + 2 * a[x] + a[r]);
    return gx * gx + gy * gy;
}

struct Rows {
    std::vector<std::uint8_t> bgra[3];
    std::vector<std::int16_t> luma[3];
};

Rows randomRows(int width, std::mt19937& random, bool extremes) {
    Rows rows;
    std::uniform_int_distribution<int> byte(0, 255);
    for (int k = 0; k < 3; ++k) {
        rows.bgra[k].resize(static_cast<std::size_t>(width) * 4);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) {
                // The extremes: black and white in a checkerboard, the steepest gradients there are.
                const int v = extremes ? ((x + k) % 2 ? 255 : 0) : byte(random);
                rows.bgra[k][static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(v);
            }
        rows.luma[k].resize(static_cast<std::size_t>(width));
    }
    return rows;
}

TEST(PeakingRows, EveryRowMatchesItsPerPixelDefinition) {
    std::mt19937 random(44);
    std::vector<std::uint32_t> glow(418);
    for (std::size_t i = 0; i < glow.size(); ++i) glow[i] = static_cast<std::uint32_t>(std::min<std::size_t>(255, i));
    for (const bool extremes : {false, true})
        for (int width = 1; width <= 70; ++width) {
            SCOPED_TRACE(testing::Message() << "width " << width << (extremes ? ", extremes" : ""));
            Rows rows = randomRows(width, random, extremes);
            for (int k = 0; k < 3; ++k) {
                lumaBytesRow(rows.bgra[k].data(), width, rows.luma[k].data());
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(rows.luma[k][static_cast<std::size_t>(x)],
                              lumaOfPixel(rows.bgra[k].data() + static_cast<std::size_t>(x) * 4))
                        << "luma at " << x;
            }
            const auto& [a, m, b] = rows.luma;
            // The squares capped low (a table's last index) and as high as they go in 16 bits.
            std::vector<std::uint16_t> cappedLow(static_cast<std::size_t>(width)), cappedHigh(static_cast<std::size_t>(width));
            const std::int32_t gate = extremes ? 1'000'000 : 20'000, cap = static_cast<std::int32_t>(glow.size()) - 1;
            sobelCappedRow(a.data(), m.data(), b.data(), width, static_cast<std::int16_t>(cap), cappedLow.data());
            sobelCappedRow(a.data(), m.data(), b.data(), width, 32767, cappedHigh.data());
            // Each row's share of the gradient, and peaking from the three shares, with a table that
            // grades the glow below the gate, one that grades it above, one that marks at a single
            // strength and one that marks at full strength.
            std::vector<std::int16_t> across[3], smoothed[3];
            for (int k = 0; k < 3; ++k) {
                across[k].resize(static_cast<std::size_t>(width));
                smoothed[k].resize(static_cast<std::size_t>(width));
                sobelAcrossRow(rows.luma[k].data(), width, across[k].data(), smoothed[k].data());
            }
            const SobelShares shares{across[0].data(), across[1].data(), across[2].data(), smoothed[0].data(), smoothed[2].data()};
            const std::vector<std::uint32_t> single(2, 200), full(2, 255);
            std::vector<std::uint32_t> graded(60'001);
            for (std::size_t i = 0; i < graded.size(); ++i) graded[i] = static_cast<std::uint32_t>(i * 255 / 60'000);
            struct Glow {
                PeakingGlow glow;
                const char* name;
            };
            for (const Glow& g : {Glow{{gate, glow.data(), cap}, "small table"}, Glow{{100, graded.data(), 60'000}, "graded"},
                                  Glow{{gate, single.data(), 1}, "single"}, Glow{{gate, full.data(), 1}, "full"}}) {
                SCOPED_TRACE(g.name);
                std::vector<std::uint8_t> overlaid(rows.bgra[1].size());
                peakingRow(shares, width, g.glow, rows.bgra[1].data(), overlaid.data());
                for (int x = 0; x < width; ++x) {
                    const auto i = static_cast<std::size_t>(x);
                    const std::int32_t square = squareAt(a, m, b, x);
                    ASSERT_EQ(cappedLow[i], std::min(square, cap)) << "square at " << x;
                    ASSERT_EQ(cappedHigh[i], std::min(square, 32767)) << "square at " << x;
                    const std::uint32_t amount = square < g.glow.gate ? 0 : g.glow.table[std::min(square, g.glow.brightest)];
                    const std::uint8_t* p = rows.bgra[1].data() + i * 4;
                    const std::uint8_t* q = overlaid.data() + i * 4;
                    for (int c = 0; c < 2; ++c) {
                        const int light = (255 - p[c]) * static_cast<int>(amount) + 128;
                        ASSERT_EQ(q[c], p[c] + ((light + (light >> 8)) >> 8)) << "channel " << c << " at " << x;
                    }
                    ASSERT_EQ(q[2], p[2]) << "red at " << x;
                    ASSERT_EQ(q[3], 255) << "alpha at " << x;
                }
                // The step down the picture, from the shares above and at the row and the pixels below
                // it: the same shares of the row below and the same bytes.
                const auto w = static_cast<std::size_t>(width);
                std::vector<std::int16_t> ringRows(7 * w + 2);
                PeakingRing ring{{ringRows.data(), ringRows.data() + w, ringRows.data() + 2 * w},
                                 {ringRows.data() + 3 * w, ringRows.data() + 4 * w, ringRows.data() + 5 * w},
                                 ringRows.data() + 6 * w};
                for (int k = 0; k < 2; ++k) {
                    std::copy(across[k].begin(), across[k].end(), ring.across[k]);
                    std::copy(smoothed[k].begin(), smoothed[k].end(), ring.smoothed[k]);
                }
                // The row below's luma worked out from its pixels, or given.
                const std::int16_t* const belowLumas[] = {nullptr, rows.luma[2].data()};
                for (const std::int16_t* belowLuma : belowLumas) {
                    std::fill(ring.across[2], ring.across[2] + w, 0);
                    std::fill(ring.smoothed[2], ring.smoothed[2] + w, 0);
                    std::vector<std::uint8_t> stepped(rows.bgra[1].size());
                    peakingStep(rows.bgra[2].data(), belowLuma, width, ring, g.glow, rows.bgra[1].data(), stepped.data());
                    ASSERT_TRUE(std::equal(across[2].begin(), across[2].end(), ring.across[2])) << "shares across below";
                    ASSERT_TRUE(std::equal(smoothed[2].begin(), smoothed[2].end(), ring.smoothed[2])) << "smoothed shares below";
                    ASSERT_EQ(stepped, overlaid) << "stepped row" << (belowLuma ? ", luma given" : "");
                }
            }
        }
}

// Clipping against its definition at every width around the vector step, on random pixels and on
// pixels whose luma lies at each threshold and one either side of it; and on runs of one colour
// each, every colour against thresholds at, above and below its luma.
TEST(ClippingRow, EveryPixelMatchesItsDefinition) {
    std::mt19937 random(45);
    std::uniform_int_distribution<int> byte(0, 255);
    const auto lumaOf = [](const std::uint8_t* p) { return 722u * p[0] + 7152u * p[1] + 2126u * p[2]; };
    for (int width = 1; width <= 40; ++width) {
        std::vector<std::uint8_t> source(static_cast<std::size_t>(width) * 4), target(source.size());
        for (auto& v : source) v = static_cast<std::uint8_t>(byte(random));
        // A grey of 230 has luma 2300000 and one of 2 luma 20000: thresholds at, just above and just
        // below them meet pixels exactly on them.
        source[0] = source[1] = source[2] = 230;
        if (width > 9) source[36] = source[37] = source[38] = 2;
        for (const auto& [highlight, shadow] : {std::pair<std::uint32_t, std::uint32_t>{2'300'000, 20'000},
                                                {2'300'001, 19'999}, {2'299'999, 20'001}, {0, 0}, {4'000'000'000u, 4'000'000'000u}}) {
            clippingRow(source.data(), target.data(), width, highlight, shadow);
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = source.data() + static_cast<std::size_t>(x) * 4;
                const std::uint32_t luma = lumaOf(p);
                std::uint32_t expected, got;
                std::memcpy(&expected, p, 4);
                if (luma >= highlight)
                    expected = 0xFFFF1A1Au;
                else if (luma <= shadow)
                    expected = 0xFF001AFFu;
                std::memcpy(&got, target.data() + static_cast<std::size_t>(x) * 4, 4);
                ASSERT_EQ(got, expected) << "width " << width << ", pixel " << x << ", thresholds " << highlight << ", " << shadow;
            }
        }
    }
    // Runs of one grey, one pure blue or one pure red each: whole runs that the vector path may
    // copy at once, up to either threshold.
    for (int channel : {-1, 0, 2}) {
        std::vector<std::uint8_t> runs(256 * 32 * 4, 0), target(runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i)
            if (channel < 0 ? i % 4 != 3 : static_cast<int>(i % 4) == channel) runs[i] = static_cast<std::uint8_t>(i / (32 * 4));
        for (std::uint32_t value = 0; value < 256; ++value) {
            const std::uint32_t at = lumaOf(runs.data() + value * 32 * 4);
            for (const std::uint32_t luma : {at - 1, at, at + 1})
                for (const auto& [highlight, shadow] : {std::pair<std::uint32_t, std::uint32_t>{luma, 20'000}, {2'300'000, luma}}) {
                    clippingRow(runs.data(), target.data(), 256 * 32, highlight, shadow);
                    for (std::size_t x = 0; x < 256 * 32; ++x) {
                        const std::uint32_t l = lumaOf(runs.data() + x * 4);
                        std::uint32_t expected, got;
                        std::memcpy(&expected, runs.data() + x * 4, 4);
                        if (l >= highlight)
                            expected = 0xFFFF1A1Au;
                        else if (l <= shadow)
                            expected = 0xFF001AFFu;
                        std::memcpy(&got, target.data() + x * 4, 4);
                        ASSERT_EQ(got, expected) << "channel " << channel << ", value " << x / 32 << ", thresholds " << highlight
                                                 << ", " << shadow;
                    }
                }
        }
    }
}

}  // namespace

}  // namespace peaking_rows_tests
