// The live-preview filters: edges, monochrome, screen blend, invert, mirroring, bicubic scale,
// Gaussian and masked variable blur, depth as disparity, colour kernels, the render target and
// the row-parallel runner they share.
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/ColorKernel.h"
#include "platform/imaging/Filters.h"
#include "platform/imaging/Float16.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/RenderTarget.h"
#include "platform/imaging/RowParallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace preview_filters_tests {

using namespace imaging;

namespace {

// Calls the colour function once per pixel, row by row, so a test can state its input as a formula
// of x and y and work out the expected result from the same coordinates.
gfx::Bitmap picture(int width, int height, const std::function<gfx::RGBA8(int, int)>& colour) {
    gfx::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.setPixel(x, y, colour(x, y));
    return bitmap;
}

// The cast keeps the low eight bits, so v has to be within 0 to 255; 256 would wrap round to
// black. Alpha is full, which makes premultiplied and plain values the same.
gfx::RGBA8 grey(int v) {
    const auto b = static_cast<std::uint8_t>(v);
    return {b, b, b, 255};
}

// Integer division turns a pixel into its square's column and row, and an odd sum is white. With
// squares of 4, pixel (5, 2) lies in square (1, 0) and is white. The square size must not be zero.
gfx::Bitmap checkerboard(int width, int height, int square) {
    return picture(width, height, [square](int x, int y) { return grey(((x / square + y / square) % 2) ? 255 : 0); });
}

// The rectangle is half-open: x1 and y1 lie just outside it. It must hold at least one pixel,
// since the sum is divided by its area.
double meanGreen(const gfx::Bitmap& bitmap, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += bitmap.pixel(x, y).g;
    return sum / ((x1 - x0) * (y1 - y0));
}

// Difference between the brightest and darkest green in a half-open rectangle: 0 for a flat area,
// 255 where both black and white occur. The start values are the reverse extremes, so an empty
// rectangle would give -255 and pass any upper limit.
int spreadGreen(const gfx::Bitmap& bitmap, int x0, int y0, int x1, int y1) {
    int low = 255, high = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            low = std::min<int>(low, bitmap.pixel(x, y).g);
            high = std::max<int>(high, bitmap.pixel(x, y).g);
        }
    return high - low;
}

// Saves a result for looking at by eye. A failed PNG write is ignored on purpose by the cast to
// void, but a folder that can't be created throws and fails the test.
void writePicture(const gfx::Bitmap& bitmap, const std::string& name) {
    const auto folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "imaging-filters";
    std::filesystem::create_directories(folder);
    (void)bitmap.writePNG(folder / (name + ".png"));
}

TEST(PreviewFilters, EdgesShowOnlyWhereThePictureChanges) {
    // A flat grey field with one white square: edges along its border, nothing elsewhere, and
    // nothing along the picture's own border (beyond it the edge pixels repeat).
    const auto in = picture(32, 24, [](int x, int y) { return x >= 10 && x < 20 && y >= 8 && y < 16 ? grey(255) : grey(100); });
    gfx::Bitmap out(32, 24);
    ASSERT_TRUE(edges(viewOf(in), mutableViewOf(out), 1.0f));
    writePicture(out, "edges");
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            // The square covers columns 10 to 19 and rows 8 to 15. This box is one pixel larger on
            // each side and the next one a pixel smaller, so what lies between them is the
            // two-pixel ring where a pixel and some neighbour differ.
            const bool nearBorder = x >= 9 && x <= 20 && y >= 7 && y <= 16;
            const bool inside = x >= 11 && x <= 18 && y >= 9 && y <= 14;
            // The square's outer corners touch it only diagonally.
            const bool outerCorner = (x == 9 || x == 20) && (y == 7 || y == 16);
            const auto p = out.pixel(x, y);
            EXPECT_EQ(p.a, 255);
            if (nearBorder && !inside)
                EXPECT_GT(p.g, outerCorner ? 40 : 60) << x << "," << y;
            else
                EXPECT_EQ(p.g, 0) << x << "," << y;
        }
    // A full step from black to white at unit intensity gives the full value, per component.
    const auto step = picture(8, 4, [](int x, int) { return x < 4 ? gfx::RGBA8{0, 0, 0, 255} : gfx::RGBA8{255, 0, 0, 255}; });
    gfx::Bitmap stepEdges(8, 4);
    edges(viewOf(step), mutableViewOf(stepEdges), 1.0f);
    // The step lies between columns 3 and 4, so both pixels beside it show it in full. Green is 0
    // on both sides and stays 0, and column 2, with black on either side, must show nothing.
    for (const int x : {3, 4}) {
        EXPECT_EQ(stepEdges.pixel(x, 2).r, 255);
        EXPECT_EQ(stepEdges.pixel(x, 2).g, 0);
    }
    EXPECT_EQ(stepEdges.pixel(2, 2).r, 0);
}

TEST(PreviewFilters, MonochromeScreenAndInvertWorkPerPixel) {
    struct Case {
        const char* name;
        gfx::RGBA8 in;
        std::function<bool(const gfx::Bitmap&, const gfx::Bitmap&)> run;
        gfx::RGBA8 expected;
    };
    const auto mono = [](float intensity) {
        return [intensity](const gfx::Bitmap& a, const gfx::Bitmap& b) {
            // The output comes in as a const reference to fit the signature shared by the cases.
            // Casting that away is allowed because the bitmap passed in the loop below is itself
            // not const.
            return colorMonochrome(viewOf(a), mutableViewOf(const_cast<gfx::Bitmap&>(b)), {0, 1, 1}, intensity);
        };
    };
    const auto invert = [](const gfx::Bitmap& a, const gfx::Bitmap& b) {
        return colorInvert(viewOf(a), mutableViewOf(const_cast<gfx::Bitmap&>(b)));
    };
    // Monochrome is luma times intensity times colour, cut off at 255: grey 2 at intensity 50
    // gives 100, and grey 200 at 50 stops at 255. Red stays 0 because the colour has none. Invert
    // takes each component from 255, so 10 becomes 245 and alpha is kept.
    const Case cases[] = {
        {"monochrome keeps the luma in the colour", grey(100), mono(1), {0, 100, 100, 255}},
        {"monochrome brings faint light up", grey(2), mono(50), {0, 100, 100, 255}},
        {"monochrome stops at the full colour", grey(200), mono(50), {0, 255, 255, 255}},
        {"monochrome leaves black black", grey(0), mono(500), {0, 0, 0, 255}},
        {"invert", {10, 200, 255, 255}, invert, {245, 55, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto in = picture(3, 2, [&](int, int) { return c.in; });
        gfx::Bitmap out(3, 2);
        ASSERT_TRUE(c.run(in, out));
        EXPECT_EQ(out.pixel(2, 1), c.expected);
    }
    // Invert of a half-transparent pixel stays within its alpha (premultiplied).
    gfx::Bitmap half(1, 1), halfOut(1, 1);
    half.data()[0] = 0x80200000u;  // alpha 128, red 32 premultiplied
    colorInvert(viewOf(half), mutableViewOf(halfOut));
    // With premultiplied colour each component is taken from alpha, not from 255: red is 0x80 -
    // 0x20 = 0x60, green and blue are 0x80 - 0 = 0x80. Taking them from 255 would leave colour
    // larger than alpha.
    EXPECT_EQ(halfOut.data()[0], 0x80608080u);

    // Screen: black on top leaves the background, white makes white, greys lighten.
    struct Blend {
        int top, background, expected;
    };
    // Screen is a + b - a * b / 255, rounded: 128 over 128 is 256 - 64.25 = 191.75, so 192; 51
    // over 102 is 153 - 20.4 = 132.6, so 133.
    for (const Blend& b : {Blend{0, 77, 77}, Blend{255, 77, 255}, Blend{128, 128, 192}, Blend{51, 102, 133}}) {
        const auto top = picture(2, 2, [&](int, int) { return grey(b.top); });
        const auto background = picture(2, 2, [&](int, int) { return grey(b.background); });
        gfx::Bitmap out(2, 2);
        ASSERT_TRUE(screenBlend(viewOf(top), viewOf(background), mutableViewOf(out)));
        EXPECT_EQ(out.pixel(1, 1).g, b.expected) << b.top << " over " << b.background;
    }
    // Sizes that do not match write nothing.
    gfx::Bitmap small(2, 2), other(3, 3);
    EXPECT_FALSE(screenBlend(viewOf(small), viewOf(other), mutableViewOf(other)));
    EXPECT_FALSE(edges(viewOf(small), mutableViewOf(other), 1));
    EXPECT_FALSE(colorInvert(ImageView{}, mutableViewOf(other)));
}

TEST(PreviewFilters, MirroringMovesEveryColumnToItsOpposite) {
    // Width 1 has nothing to swap, 6 swaps its columns in pairs, and 7 has a middle column that
    // must stay where it is.
    for (const int width : {1, 6, 7}) {
        // Red records the column and green the row, so after mirroring in place each pixel still
        // tells where it came from. At width 6, column 0 must then read red 5 with its green
        // unchanged.
        auto bitmap = picture(width, 3, [](int x, int y) { return gfx::RGBA8{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255}; });
        mirrorHorizontally(mutableViewOf(bitmap));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
                EXPECT_EQ(bitmap.pixel(x, y).r, width - 1 - x);
                EXPECT_EQ(bitmap.pixel(x, y).g, y);
            }
    }
}

TEST(PreviewFilters, GaussianBlurSoftensAndKeepsTheMean) {
    const auto in = checkerboard(64, 48, 4);
    gfx::Bitmap out(64, 48);
    ASSERT_TRUE(gaussianBlur(viewOf(in), mutableViewOf(out), 3.0f));
    writePicture(out, "gaussian");
    EXPECT_NEAR(meanGreen(out, 0, 0, 64, 48), meanGreen(in, 0, 0, 64, 48), 1.0);
    // The rectangle keeps 16 pixels away from each side, so how the blur treats the picture's
    // border plays no part in the spread.
    EXPECT_LT(spreadGreen(out, 16, 16, 48, 32), 20);
    // A small bright square spreads symmetrically and keeps its total light (but for rounding).
    const auto dot = picture(41, 41, [](int x, int y) { return std::abs(x - 20) <= 1 && std::abs(y - 20) <= 1 ? grey(255) : grey(0); });
    gfx::Bitmap spread(41, 41);
    gaussianBlur(viewOf(dot), mutableViewOf(spread), 2.0f);
    // Mean times pixel count gives back the sum, which should be that of the nine white pixels,
    // 2295. The slack of 30 is for rounding over 1681 pixels.
    EXPECT_NEAR(meanGreen(spread, 0, 0, 41, 41) * 41 * 41, 9 * 255, 30);
    // The dot is centred on (20, 20), so columns 18 and 22 are both two pixels away, and rows 17
    // and 23 below are both three away.
    EXPECT_EQ(spread.pixel(18, 20), spread.pixel(22, 20));
    EXPECT_EQ(spread.pixel(20, 17), spread.pixel(20, 23));
    EXPECT_GT(spread.pixel(20, 20).g, spread.pixel(21, 20).g);
    // No blur copies.
    gfx::Bitmap copy(64, 48);
    gaussianBlur(viewOf(in), mutableViewOf(copy), 0);
    // Comparing in one go takes the rows to be packed without gaps, at 4 bytes a pixel.
    EXPECT_EQ(std::memcmp(copy.data(), in.data(), 64 * 48 * 4), 0);
}

TEST(PreviewFilters, BicubicScalingKeepsFlatAreasAndPlaces) {
    // Flat colour stays exactly flat at any size.
    const auto flat = picture(10, 8, [](int, int) { return gfx::RGBA8{30, 140, 250, 255}; });
    // Bicubic weights can be negative, so a flat colour survives exactly only if the weights
    // behind each output pixel add up to one, whether shrinking, copying or enlarging.
    for (const double scale : {0.3, 1.0, 2.0, 2.5}) {
        const auto size = bicubicScaledSize(10, 8, scale);
        gfx::Bitmap out(size.width, size.height);
        ASSERT_TRUE(bicubicScale(viewOf(flat), mutableViewOf(out)));
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) ASSERT_EQ(out.pixel(x, y), (gfx::RGBA8{30, 140, 250, 255})) << scale;
    }
    // A step at the middle stays at the middle when enlarged.
    const auto step = picture(8, 2, [](int x, int) { return grey(x < 4 ? 0 : 200); });
    gfx::Bitmap doubled(16, 4);
    bicubicScale(viewOf(step), mutableViewOf(doubled));
    EXPECT_LT(doubled.pixel(6, 1).g, 30);
    EXPECT_GT(doubled.pixel(9, 1).g, 170);
    // Columns 7 and 8 sample the source at 3.25 and 3.75, equally far from the step at 3.5, so
    // their values mirror each other and add up to 0 + 200. A placement off by half a pixel would
    // break this sum.
    EXPECT_EQ(doubled.pixel(7, 1).g + doubled.pixel(8, 1).g, 200);
    // Reduced a lot, a fine checkerboard averages out to grey instead of aliasing into blocks.
    const auto fine = checkerboard(64, 64, 1);
    gfx::Bitmap reduced(8, 8);
    bicubicScale(viewOf(fine), mutableViewOf(reduced));
    // At 8 to 1 each result pixel stands for 64 source pixels, half of them white, hence about
    // 127.5. A filter that read just the few nearest pixels could land on black or white. The
    // outermost ring is left out of the measurement.
    EXPECT_LT(spreadGreen(reduced, 1, 1, 7, 7), 12);
    EXPECT_NEAR(meanGreen(reduced, 1, 1, 7, 7), 127.5, 6);

    EXPECT_EQ(bicubicScaledSize(480, 640, 2.4375).width, 1170);
    EXPECT_EQ(bicubicScaledSize(480, 640, 2.4375).height, 1560);
    // Converting NaN or infinity to an integer is undefined in C++, so such a scale has to be
    // caught before the size is computed. An empty size is the answer.
    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(bicubicScaledSize(10, 10, bad).width, 0);

    // Planes: a ramp doubled stays a ramp, values not clamped.
    FloatPlane ramp(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) ramp.at(x, y) = 2.0f * static_cast<float>(x);
    // Starts out empty; the call gives it its size, here 8 by 4.
    FloatPlane big;
    ASSERT_TRUE(bicubicScale(ramp, big, 2.0));
    EXPECT_EQ(big.width(), 8);
    EXPECT_EQ(big.height(), 4);
    // Away from the ends (where the edge values repeat) position x samples the ramp at
    // (x + 0.5) / 2 - 0.5.
    for (const int x : {3, 4}) EXPECT_NEAR(big.at(x, 1), 2 * ((x + 0.5f) / 2 - 0.5f), 1e-4) << x;
    // One plane as both input and output is refused.
    EXPECT_FALSE(bicubicScale(ramp, ramp, 2.0));
}

TEST(PreviewFilters, MaskedBlurFollowsTheMask) {
    // Left third unmasked, middle half strength, right third full; a row below the mask's extent.
    const auto in = checkerboard(96, 40, 2);
    FloatPlane mask(96, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 96; ++x) mask.at(x, y) = x < 32 ? 0.0f : x < 64 ? 0.15f : 1.0f;
    gfx::Bitmap out(96, 40);
    ASSERT_TRUE(maskedVariableBlur(viewOf(in), mask, mutableViewOf(out), 8.0f));
    writePicture(out, "masked-blur");
    // Equality is exact up to column 31, right beside the blurred third, so blur must not bleed
    // into pixels whose own mask value is 0.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(out.pixel(x, y), in.pixel(x, y)) << x << "," << y;
    for (int y = 32; y < 40; ++y)
        for (int x = 0; x < 96; ++x) ASSERT_EQ(out.pixel(x, y), in.pixel(x, y)) << "outside the mask " << x << "," << y;
    // Both windows sit 8 pixels inside their third of the mask and 8 rows inside its height,
    // matching the radius, so they measure one mask value each. The input's spread is 255; a
    // stronger mask must bring it down further.
    const int half = spreadGreen(out, 40, 8, 56, 24);
    const int full = spreadGreen(out, 72, 8, 88, 24);
    EXPECT_LT(half, 255);
    EXPECT_LT(full, half);
    EXPECT_LT(full, 16);
    EXPECT_NEAR(meanGreen(out, 72, 8, 88, 24), 127.5, 8);

    // A non-finite mask value is taken as no blur; the radius 0 copies; in place is refused.
    FloatPlane odd(96, 40, std::numeric_limits<float>::quiet_NaN());
    gfx::Bitmap same(96, 40);
    ASSERT_TRUE(maskedVariableBlur(viewOf(in), odd, mutableViewOf(same), 8.0f));
    EXPECT_EQ(std::memcmp(same.data(), in.data(), 96 * 40 * 4), 0);
    ASSERT_TRUE(maskedVariableBlur(viewOf(in), FloatPlane(96, 40, 1.0f), mutableViewOf(same), 0.0f));
    EXPECT_EQ(std::memcmp(same.data(), in.data(), 96 * 40 * 4), 0);
    // A copy, so that input and output views share memory. A blur reads neighbouring pixels, and
    // writing over the input would feed finished pixels into later ones.
    auto inPlace = in;
    EXPECT_FALSE(maskedVariableBlur(viewOf(inPlace), mask, mutableViewOf(inPlace), 8.0f));

    // A tiny picture with a large radius blurs to its mean without reading past it.
    const auto tiny = picture(3, 2, [](int x, int) { return grey(x == 1 ? 255 : 0); });
    gfx::Bitmap tinyOut(3, 2);
    ASSERT_TRUE(maskedVariableBlur(viewOf(tiny), FloatPlane(3, 2, 1.0f), mutableViewOf(tinyOut), 50.0f));
    // One white column out of three makes the mean 85. The check is on the spread, which starts at
    // 255.
    EXPECT_LT(spreadGreen(tinyOut, 0, 0, 3, 2), 40);
}

TEST(PreviewFilters, DepthReadsAsDisparity) {
    struct Case {
        PixelFormat format;
        float stored;
        float disparity;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Depth becomes its reciprocal, so 2 gives 0.5 and 4 gives 0.25, while stored disparity passes
    // through. Zero, negative, NaN and infinite values all read as 0, so no division by zero or
    // invalid number reaches the plane.
    const Case cases[] = {
        {PixelFormat::depthFloat32, 2.0f, 0.5f},     {PixelFormat::depthFloat16, 4.0f, 0.25f},
        {PixelFormat::disparityFloat32, 1.5f, 1.5f}, {PixelFormat::disparityFloat16, 0.5f, 0.5f},
        {PixelFormat::depthFloat32, 0.0f, 0.0f},     {PixelFormat::depthFloat32, -1.0f, 0.0f},
        {PixelFormat::disparityFloat32, nan, 0.0f},  {PixelFormat::disparityFloat32, -0.5f, 0.0f},
        {PixelFormat::depthFloat32, std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const Case& c : cases) {
        const auto map = PixelBuffer::make(2, 1, c.format);
        for (int x = 0; x < 2; ++x) {
            // Two-byte formats hold half floats, so the value is converted before it is stored.
            // Both pixels are filled and the second is checked, which would show a wrong step from
            // pixel to pixel.
            if (bytesPerPixel(c.format) == 2) {
                const std::uint16_t h = floatToHalf(c.stored);
                std::memcpy(map->row(0) + x * 2, &h, 2);
            } else {
                std::memcpy(map->row(0) + x * 4, &c.stored, 4);
            }
        }
        FloatPlane plane;
        ASSERT_TRUE(disparityPlane(*map, plane));
        EXPECT_EQ(plane.width(), 2);
        EXPECT_FLOAT_EQ(plane.at(1, 0), c.disparity) << pixelFormatName(c.format) << " " << c.stored;
    }
    FloatPlane plane;
    EXPECT_FALSE(disparityPlane(*PixelBuffer::make(2, 2, PixelFormat::bgra8), plane));
    // The assignment yields the plane itself, so the inversion works in place on the new contents:
    // 1 - 0.25 = 0.75.
    colorInvert(plane = FloatPlane(2, 1, 0.25f));
    EXPECT_FLOAT_EQ(plane.at(0, 0), 0.75f);
}

// A row function gets count pixels of four floats each and treats alpha like the colours. The
// factor is the first argument, so the kernel has to be made with at least one.
void halveRows(const float* in, float* out, int count, std::span<const float> arguments) {
    for (int i = 0; i < count * 4; ++i) out[i] = in[i] * arguments[0];
}

TEST(PreviewFilters, ColorKernelsRunTheirRowsWithTheirArguments) {
    const auto kernel = ColorKernel::make("scale", halveRows, 1);
    ASSERT_TRUE(kernel);
    EXPECT_EQ(kernel->name(), "scale");
    const auto in = picture(70, 50, [](int x, int y) { return grey((x + y) % 256); });
    gfx::Bitmap out(70, 50);
    const float half[] = {0.5f};
    ASSERT_TRUE(kernel->apply(viewOf(in), mutableViewOf(out), half));
    // Full alpha is 1.0 to the kernel; halved it is 127.5 in bytes, which rounds up to 128.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 70; ++x) ASSERT_EQ(out.pixel(x, y).a, 128) << x << "," << y;
    // This is pixel (60, 1), whose grey is 61. Half of it is 30.5, expected as 31 in the lowest
    // byte.
    EXPECT_EQ(out.data()[1 * 70 + 60] & 0xFF, static_cast<std::uint32_t>(std::lround(61 * 0.5 + 0.0001)));

    gfx::Bitmap untouched(70, 50);
    const float two[] = {1.0f, 2.0f};
    // The kernel was made for one argument, so two are refused. The bitmap still equals a default
    // pixel further down, which shows that the refused call wrote nothing.
    EXPECT_FALSE(kernel->apply(viewOf(in), mutableViewOf(untouched), two));
    // The smaller bitmap is assigned to out before the view is taken, so the sizes of input and
    // output differ here.
    EXPECT_FALSE(kernel->apply(viewOf(in), mutableViewOf(out = gfx::Bitmap(7, 5)), half));
    EXPECT_EQ(untouched.pixel(3, 3), (gfx::RGBA8{}));
    EXPECT_EQ(ColorKernel::make("", halveRows, 1), nullptr);
    EXPECT_EQ(ColorKernel::make("none", nullptr, 1), nullptr);
}

TEST(PreviewFilters, TheRenderTargetReusesOnlyWhatNobodyHolds) {
    std::vector<std::shared_ptr<const gfx::Bitmap>> shown;
    // The list plays the view: whatever is presented stays held until it is erased. It is declared
    // before the target, so it outlives the callback that refers to it.
    RenderTarget target([&shown](std::shared_ptr<const gfx::Bitmap> picture) { shown.push_back(std::move(picture)); });
    auto first = target.nextDrawable(4, 3);
    ASSERT_TRUE(first);
    target.present(first);
    // Kept just to compare addresses later; it holds no reference, and the reset after it leaves
    // the list as the holder outside the target.
    const gfx::Bitmap* firstPixels = first.get();
    first.reset();
    // Still shown: a new bitmap.
    auto second = target.nextDrawable(4, 3);
    EXPECT_NE(second.get(), firstPixels);
    target.present(second);
    second.reset();
    // The view let go of the first: it comes back.
    shown.erase(shown.begin());
    EXPECT_EQ(target.nextDrawable(4, 3).get(), firstPixels);
    // The first and second bitmaps are the two made; the third request got the first one back and
    // must not count.
    EXPECT_EQ(target.drawablesMade(), 2);
    // Another size is a new bitmap; nothing for an empty size.
    EXPECT_EQ(target.nextDrawable(5, 3)->pixelWidth(), 5);
    EXPECT_EQ(target.nextDrawable(0, 3), nullptr);
    target.present(nullptr);
    // The second bitmap is still held. Had presenting null reached the callback, the list would
    // have two entries.
    EXPECT_EQ(shown.size(), 1u);
}

TEST(PreviewFilters, RowBandsCoverEveryRowOnceAndPassOnErrors) {
    for (const int rows : {0, 1, 15, 16, 17, 100, 1441}) {
        // One counter per row, starting at zero. They are atomic because bands may run at the same
        // time; a missed row would read 0 and a repeated one 2.
        std::vector<std::atomic<int>> seen(static_cast<std::size_t>(rows));
        std::mutex mutex;
        std::set<std::thread::id> threads;
        parallelRows(rows, [&](int begin, int end) {
            {
                // The set of thread ids is not safe to change from several threads. The inner
                // block releases the lock before the nested call, which would otherwise make the
                // bands wait for one another.
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            // Nested work runs inside the band.
            parallelRows(end - begin, [&](int b, int e) {
                // The nested run counts from 0 within its band, so begin is added to get the real
                // row: in a band from 16 to 32, nested row 3 is row 19.
                for (int y = begin + b; y < begin + e; ++y) seen[static_cast<std::size_t>(y)].fetch_add(1);
            });
        });
        for (int y = 0; y < rows; ++y) ASSERT_EQ(seen[static_cast<std::size_t>(y)].load(), 1) << rows << " rows, row " << y;
        if (rows < 32) {
            EXPECT_LE(threads.size(), 1u) << rows;
        }
    }
    EXPECT_GE(rowParallelism(), 1);
    // The first band finishes normally and later ones throw, so this needs 200 rows to be split
    // into more than one band. The error must be carried back to the caller; leaving a thread
    // uncaught, it would end the process.
    EXPECT_THROW(parallelRows(200, [](int begin, int) {
                     if (begin > 0) throw std::runtime_error("band");
                 }),
                 std::runtime_error);
    // Still usable afterwards.
    std::atomic<int> total{0};
    // Bands add their lengths, possibly at once, hence the atomic. Together they must make 200
    // even after the failed run.
    parallelRows(200, [&](int begin, int end) { total += end - begin; });
    EXPECT_EQ(total.load(), 200);
}

}  // namespace

}  // namespace preview_filters_tests
