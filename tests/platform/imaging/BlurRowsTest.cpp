// The masked blur's rows against their per-pixel definitions, on random rows of every width
// around the vector steps (so that each row's vector part, its overlapping last step and both of
// its ends are checked) and on the extremes (black and white in turn); and the whole blur's
// roundings, which must not brighten or darken a picture.
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/FilterRows.h"
#include "platform/imaging/Filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace blur_rows_tests {

using namespace imaging;

namespace {

int up(int a, int b) { return (a + b + 1) >> 1; }
int down(int a, int b) { return (a + b) >> 1; }

std::vector<std::uint8_t> randomBytes(std::size_t count, std::mt19937& random, bool extremes) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(extremes ? ((i / 4 + random() % 2) % 2 ? 255 : 0) : byte(random));
    return bytes;
}

std::vector<std::uint8_t> complemented(std::vector<std::uint8_t> bytes) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>(255 - b);
    return bytes;
}

// Component c of pixel x of a BGRA row, the row's ends repeated.
int at(const std::vector<std::uint8_t>& row, int x, int c) {
    const int width = static_cast<int>(row.size() / 4);
    return row[static_cast<std::size_t>(std::clamp(x, 0, width - 1)) * 4 + static_cast<std::size_t>(c)];
}

// A row with `before` copies of its first pixel in front and `after` of its last behind.
template <typename T>
std::vector<T> padded(const std::vector<T>& row, int before, int after) {
    const int width = static_cast<int>(row.size() / 4);
    std::vector<T> out;
    for (int x = -before; x < width + after; ++x)
        for (int c = 0; c < 4; ++c) out.push_back(row[static_cast<std::size_t>(std::clamp(x, 0, width - 1)) * 4 + static_cast<std::size_t>(c)]);
    return out;
}

class BlurRows : public testing::TestWithParam<bool> {
protected:
    std::mt19937 random{44};
    bool extremes() const { return GetParam(); }
};

TEST_P(BlurRows, UpsamplingMatchesItsPerPixelDefinition) {
    for (int width = 1; width <= 70; ++width) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        const int halfWidth = (width + 1) / 2;
        // Across: each full-size pixel 3/4 of the way to its own half-size pixel, the inner average
        // rounded up and the outer one down, held complemented.
        const auto half = randomBytes(static_cast<std::size_t>(halfWidth) * 4, random, extremes());
        std::vector<std::uint8_t> across(static_cast<std::size_t>(width) * 4);
        upsampleAcrossRow(half.data(), halfWidth, width, across.data());
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) {
                const int i = x / 2, centre = at(half, i, c), other = at(half, x % 2 ? i + 1 : i - 1, c);
                ASSERT_EQ(255 - across[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(c)], down(centre, up(centre, other)))
                    << x << "," << c;
            }
        // Down: from the complemented rows, 3/4 of the way to the nearer one, the inner average
        // rounded down and the outer one up.
        const auto nearer = randomBytes(static_cast<std::size_t>(width) * 4, random, extremes());
        const auto farther = randomBytes(static_cast<std::size_t>(width) * 4, random, extremes());
        std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * 4);
        upsampleDownRow(complemented(nearer).data(), complemented(farther).data(), width, out.data());
        for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], up(nearer[i], down(nearer[i], farther[i]))) << i;
    }
}

TEST_P(BlurRows, HalvingsMatchTheirPerPixelDefinitions) {
    // The inner averages rounded one way, the outer one the other.
    const auto narrow = [](int a, int b, int c, int d, const auto& inner, const auto& outer) {
        return outer(inner(inner(a, b), inner(c, d)), inner(b, c));
    };
    for (int width = 1; width <= 70; ++width) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        const auto bytes = static_cast<std::size_t>(width) * 4;
        const int half = (width + 1) / 2;
        std::vector<std::vector<std::uint8_t>> rows;
        for (int k = 0; k < 6; ++k) rows.push_back(randomBytes(bytes, random, extremes()));
        const std::uint8_t* r[6] = {rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data(), rows[4].data(), rows[5].data()};

        // The first halving: (1 3 3 1) / 8 by averages, down with the inner ones rounded up (held
        // complemented), across at the even pixels with the inner ones rounded down.
        std::vector<std::uint8_t> downRow(bytes);
        halvingDownRow4(r, width, downRow.data());
        for (std::size_t i = 0; i < bytes; ++i)
            ASSERT_EQ(255 - downRow[i], narrow(r[0][i], r[1][i], r[2][i], r[3][i], up, down)) << "down " << i;
        const auto plain = rows[4];
        const auto padded4 = padded(complemented(plain), 1, 2);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(half) * 4);
        halvingAcrossRow4(padded4.data(), width, out.data());
        for (int o = 0; o < half; ++o)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(out[static_cast<std::size_t>(o) * 4 + static_cast<std::size_t>(c)],
                          narrow(at(plain, 2 * o - 1, c), at(plain, 2 * o, c), at(plain, 2 * o + 1, c), at(plain, 2 * o + 2, c), down, up))
                    << "across " << o << "," << c;

        // The later halvings: (1 5 10 10 5 1) / 32, down in 16 bits quartered, across rounded to bytes.
        std::vector<std::uint16_t> sums(bytes);
        halvingColumnsRow(r, width, sums.data());
        for (std::size_t i = 0; i < bytes; ++i)
            ASSERT_EQ(sums[i], (r[0][i] + 5 * r[1][i] + 10 * r[2][i] + 10 * r[3][i] + 5 * r[4][i] + r[5][i] + 2) >> 2) << "columns " << i;
        // Sums up to the largest (2040) where the extremes are asked for.
        std::vector<std::uint16_t> words(bytes);
        std::uniform_int_distribution<int> word(0, 2040);
        for (std::size_t i = 0; i < bytes; ++i) words[i] = static_cast<std::uint16_t>(extremes() ? ((i / 4) % 2 ? 2040 : 0) : word(random));
        const auto padded6 = padded(words, 2, 3);
        halvingAcrossRow(padded6.data(), width, out.data());
        const auto wordAt = [&words, width](int x, int c) {
            return words[static_cast<std::size_t>(std::clamp(x, 0, width - 1)) * 4 + static_cast<std::size_t>(c)];
        };
        for (int o = 0; o < half; ++o)
            for (int c = 0; c < 4; ++c) {
                const int x = 2 * o;
                const int sum = wordAt(x - 2, c) + 5 * wordAt(x - 1, c) + 10 * wordAt(x, c) + 10 * wordAt(x + 1, c) +
                                5 * wordAt(x + 2, c) + wordAt(x + 3, c);
                ASSERT_EQ(out[static_cast<std::size_t>(o) * 4 + static_cast<std::size_t>(c)], (sum + 128) >> 8) << "across " << o << "," << c;
            }
    }
}

TEST_P(BlurRows, BlendMatchesItsPerPixelDefinition) {
    for (int width = 1; width <= 70; ++width) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        const auto bytes = static_cast<std::size_t>(width) * 4;
        const auto source = randomBytes(bytes, random, extremes());
        const auto blurred = randomBytes(bytes, random, extremes());
        // Weights at random, or the ends and the middle in turn.
        auto weights = randomBytes(static_cast<std::size_t>(width), random, false);
        if (extremes())
            for (std::size_t x = 0; x < weights.size(); ++x) weights[x] = std::array<std::uint8_t, 3>{0, 128, 255}[x % 3];
        std::vector<std::uint8_t> out(bytes);
        blendRow(source.data(), blurred.data(), weights.data(), out.data(), width);
        for (std::size_t i = 0; i < bytes; ++i) {
            const int w = weights[i / 4] + (weights[i / 4] >> 7);
            ASSERT_EQ(out[i], (source[i] * (256 - w) + blurred[i] * w + 128) >> 8) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RandomAndExtremes, BlurRows, testing::Bool());

// The roundings up and down cancel: a picture blurred all over keeps its mean brightness within
// a fraction of a level, at every strength (a blur that rounded one way only would drift by a
// good part of a level for every size it passes through).
TEST(MaskedBlurRounding, TheMeanBrightnessStays) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    gfx::Bitmap in(384, 256);
    double sum = 0;
    for (int y = 0; y < in.pixelHeight(); ++y)
        for (int x = 0; x < in.pixelWidth(); ++x) {
            const auto v = static_cast<std::uint8_t>(byte(random));
            in.setPixel(x, y, {v, v, v, 255});
            sum += v;
        }
    const double mean = sum / (in.pixelWidth() * in.pixelHeight());
    for (const float radius : {0.5f, 2.0f, 6.0f, 20.0f}) {
        SCOPED_TRACE(radius);
        gfx::Bitmap out(in.pixelWidth(), in.pixelHeight());
        ASSERT_TRUE(maskedVariableBlur(viewOf(in), FloatPlane(in.pixelWidth(), in.pixelHeight(), 1.0f), mutableViewOf(out), radius));
        double blurred = 0;
        for (int y = 0; y < out.pixelHeight(); ++y)
            for (int x = 0; x < out.pixelWidth(); ++x) blurred += out.pixel(x, y).g;
        EXPECT_NEAR(blurred / (out.pixelWidth() * out.pixelHeight()), mean, 0.25);
    }
}

}  // namespace

}  // namespace blur_rows_tests
