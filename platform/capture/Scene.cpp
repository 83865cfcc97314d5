#include "platform/capture/Scene.h"

#include "platform/capture/WhiteBalanceConversion.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/SRGBTransfer.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/RowParallel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace capture {

namespace scene {

constexpr double kSceneFieldOfView = 110;
// The room's light, and the daylight through the window.
constexpr double kRoomTemperature = 3800;
constexpr double kDaylightTemperature = 6500;

struct RGB {
    double r, g, b;
};

RGB fromSRGB(int r, int g, int b) {
    return {gfx::srgbToLinear(r / 255.0), gfx::srgbToLinear(g / 255.0), gfx::srgbToLinear(b / 255.0)};
}

// A colour chart of our own: greys, skin tones, primaries and secondaries, six by four.
const std::array<RGB, 24>& chartColours() {
    static const std::array<RGB, 24> colours = {
        fromSRGB(112, 76, 60),   fromSRGB(197, 145, 125), fromSRGB(87, 120, 155),  fromSRGB(82, 106, 60),
        fromSRGB(126, 125, 174), fromSRGB(98, 187, 166),  fromSRGB(238, 158, 25),  fromSRGB(62, 92, 170),
        fromSRGB(200, 82, 97),   fromSRGB(95, 58, 106),   fromSRGB(158, 188, 64),  fromSRGB(230, 163, 42),
        fromSRGB(35, 63, 147),   fromSRGB(67, 149, 74),   fromSRGB(180, 49, 57),   fromSRGB(238, 198, 20),
        fromSRGB(193, 84, 151),  fromSRGB(12, 136, 170),  fromSRGB(243, 243, 242), fromSRGB(200, 200, 200),
        fromSRGB(160, 160, 160), fromSRGB(122, 122, 121), fromSRGB(85, 85, 85),    fromSRGB(52, 52, 52),
    };
    return colours;
}

// The room is laid out in the wide camera's upright view, x across and y down in 0...1 of it
// (the middle 53 % of the scene's height, 40 % of its width); the ultra-wide camera sees more
// wall and floor around it. An x step is 3/4 of a y step: circles use kAcross.
constexpr double kWideView = 0.527;
constexpr double kAcross = 0.75;

// The colour chart's place: its left and top edges, its width and height (a black frame around).
constexpr double kChartX = 0.08, kChartY = 0.27, kChartWidth = 0.42, kChartHeight = 0.12;

// What the default scene's points share along a column: the room's x and all that depends on it
// alone, the waves of the wall's texture (the sum x·29 + y·3 of its second wave is taken apart by
// its sine and cosine), the chart's column, the test bars' shade and the distances across to the
// round things. Each is worked out as a point would work it out, so that the points' values do
// not change by a bit.
struct RoomColumn {
    double x, sin140, sin29, cos29;
    // (x - 0.5)·kAcross: across from the focus target's middle (the floor's planks run from it).
    double middle;
    // x·300, the floor's grain.
    double grain;
    bool window, windowBar;
    bool chart, chartPatch;
    int chartColumn;
    bool target, barDark;
    // (x - 0.2)·kAcross, across from the lamp and the ball, and its square.
    double nearLeft, nearLeftSquared;
    bool cabinet;
    // The cabinet's shade before its knob and grain: darker in the gap between its doors.
    double cabinetShade;
    double knobSquared;

    explicit RoomColumn(double sceneX)
        : x((sceneX - 0.5) / (kWideView * kAcross) + 0.5),
          sin140(std::sin(x * 140.0)),
          sin29(std::sin(x * 29.0)),
          cos29(std::cos(x * 29.0)) {
        middle = (x - 0.5) * kAcross;
        grain = x * 300.0;
        window = x > 0.58 && x < 0.92;
        windowBar = std::fabs(x - 0.75) < 0.007 || x < 0.59 || x > 0.91;
        chart = x > kChartX - 0.008 && x < kChartX + kChartWidth + 0.008;
        const double px = (x - kChartX) / kChartWidth * 6.0;
        chartColumn = static_cast<int>(px);
        const double fx = px - chartColumn;
        chartPatch = chartColumn >= 0 && chartColumn < 6 && fx > 0.1 && fx < 0.9;
        target = x > 0.37 && x < 0.63;
        // Bars that get finer to the right.
        const double u = (x - 0.4) / 0.2;
        const double frequency = 40.0 + u * 260.0;
        barDark = std::sin(u * frequency) > 0;
        nearLeft = (x - 0.2) * kAcross;
        nearLeftSquared = nearLeft * nearLeft;
        cabinet = x > 0.66 && x < 0.98;
        cabinetShade = 0.012 * (std::fabs(x - 0.82) < 0.004 ? 0.3 : 1.0);
        const double knob = (x - 0.79) * kAcross;
        knobSquared = knob * knob;
    }
};

// The same along a row: the room's y, which of the room's things the row crosses (a round thing
// only where its distance down alone leaves it in reach) and what depends on y alone.
struct RoomRow {
    double y, sin3, cos3, sin300;
    bool floor;
    double floorDepth, floorStretch, floorWave;
    bool window, windowBar;
    double sky;
    bool chart, chartPatch;
    int chartRow;
    bool target, star, bars;
    double starDown, starDownSquared;
    bool lamp, lampShade;
    double lampDownSquared;
    bool cabinet, knob;
    double knobDownSquared, cabinetGrain;
    bool ball;
    double ballDown, ballDownSquared;

    explicit RoomRow(double sceneY)
        : y((sceneY - 0.5) / kWideView + 0.5), sin3(std::sin(y * 3.0)), cos3(std::cos(y * 3.0)), sin300(std::sin(y * 300.0)) {
        floor = y > 0.72;
        const double t = (y - 0.72) / 0.28;
        floorDepth = 4.0 / (1.0 + t * 4.7);
        floorStretch = 1.0 + t;
        floorWave = y * 50.0;
        window = y > 0.04 && y < 0.28;
        windowBar = std::fabs(y - 0.16) < 0.005 || y < 0.048 || y > 0.272;
        sky = 3.0 + 2.0 * (0.28 - y);
        chart = y > kChartY - 0.006 && y < kChartY + kChartHeight + 0.006;
        const double py = (y - kChartY) / kChartHeight * 4.0;
        chartRow = static_cast<int>(py);
        const double fy = py - chartRow;
        chartPatch = chartRow >= 0 && chartRow < 4 && fy > 0.1 && fy < 0.9;
        target = y > 0.42 && y < 0.64;
        starDown = y - 0.5;
        starDownSquared = starDown * starDown;
        // A point's squared distance is at least its distance down squared.
        star = std::sqrt(starDownSquared) < 0.055;
        bars = y > 0.575 && y < 0.625;
        const double lampDown = y - 0.12;
        lampDownSquared = lampDown * lampDown;
        lamp = lampDownSquared < 0.07 * 0.07;
        lampShade = y - 0.12 < 0.02;
        cabinet = y > 0.48 && y < 0.86;
        const double knobDown = y - 0.66;
        knobDownSquared = knobDown * knobDown;
        knob = std::sqrt(knobDownSquared) < 0.006;
        cabinetGrain = 1.0 + 0.3 * sin300;
        ballDown = y - 0.8;
        ballDownSquared = ballDown * ballDown;
        ball = ballDownSquared < 0.09 * 0.09;
    }
};

// The columns of the default scene's samples, in order across, with the stretch of them where
// each of the room's things may be (its columns as its points would find them, or the round
// things' distance across alone in reach), and what the wall and the floor read from each column
// side by side.
struct RoomColumns {
    struct Span {
        int first = 0, last = 0;
    };
    std::vector<RoomColumn> at;
    std::vector<double> sin140, sin29, cos29, middle, grain;
    Span window, chart, target, lamp, cabinet, ball;

    explicit RoomColumns(const std::vector<double>& sceneXs) {
        at.reserve(sceneXs.size());
        for (const double sceneX : sceneXs) at.emplace_back(sceneX);
        for (const RoomColumn& column : at) {
            sin140.push_back(column.sin140);
            sin29.push_back(column.sin29);
            cos29.push_back(column.cos29);
            middle.push_back(column.middle);
            grain.push_back(column.grain);
        }
        const auto span = [this](auto&& holds) {
            Span s;
            for (int i = 0; i < int(at.size()); ++i) {
                if (!holds(at[std::size_t(i)])) continue;
                if (s.last == 0) s.first = i;
                s.last = i + 1;
            }
            return s;
        };
        window = span([](const RoomColumn& c) { return c.window; });
        chart = span([](const RoomColumn& c) { return c.chart; });
        target = span([](const RoomColumn& c) { return c.target; });
        // A point's squared distance is at least its distance across squared.
        lamp = span([](const RoomColumn& c) { return c.nearLeftSquared < 0.07 * 0.07; });
        cabinet = span([](const RoomColumn& c) { return c.cabinet; });
        ball = span([](const RoomColumn& c) { return c.nearLeftSquared < 0.09 * 0.09; });
    }
    int size() const { return int(at.size()); }
};

// One row of the default scene's samples: the surfaces' colour, the light they give off, and
// their distance, each a plane of its own.
struct RoomSamples {
    std::vector<double> red, green, blue, glowRed, glowGreen, glowBlue, depth;
    void resize(int count) {
        for (auto* plane : {&red, &green, &blue, &glowRed, &glowGreen, &glowBlue, &depth}) plane->resize(std::size_t(count));
    }
};

// Paints the room's row `down` into `out`, one sample per column: the wall or the floor first,
// then each thing in front in turn over what it covers.
void defaultSceneRow(const RoomColumns& columns, const RoomRow& down, const RGB& daylight, const RGB& lamp,
                     RoomSamples& out) {
    const int n = columns.size();
    out.resize(n);
    double* __restrict red = out.red.data();
    double* __restrict green = out.green.data();
    double* __restrict blue = out.blue.data();
    double* __restrict depth = out.depth.data();
    double* __restrict glowRed = out.glowRed.data();
    double* __restrict glowGreen = out.glowGreen.data();
    double* __restrict glowBlue = out.glowBlue.data();
    std::fill(glowRed, glowRed + n, 0.0);
    std::fill(glowGreen, glowGreen + n, 0.0);
    std::fill(glowBlue, glowBlue + n, 0.0);
    const auto setAlbedo = [&](int i, const RGB& c) {
        red[i] = c.r;
        green[i] = c.g;
        blue[i] = c.b;
    };
    const auto setEmission = [&](int i, const RGB& c) {
        glowRed[i] = c.r;
        glowGreen[i] = c.g;
        glowBlue[i] = c.b;
    };
    const auto cabinetAt = [&](int i) {
        return down.cabinet && i >= columns.cabinet.first && i < columns.cabinet.last && columns.at[std::size_t(i)].cabinet;
    };

    if (!down.floor) {
        // The back wall, 4 m away: a faint vertical texture.
        const double* __restrict sin140 = columns.sin140.data();
        const double* __restrict sin29 = columns.sin29.data();
        const double* __restrict cos29 = columns.cos29.data();
        const double sin3 = down.sin3, cos3 = down.cos3;
        for (int i = 0; i < n; ++i) {
            const double grain = 0.03 * sin140[i] * (sin29[i] * cos3 + cos29[i] * sin3);
            red[i] = 0.42 + grain;
            green[i] = 0.40 + grain;
            blue[i] = 0.37 + grain;
            depth[i] = 4.0;
        }
    } else {
        // The floor: planks that come towards the camera, so the depth runs from 4 m to 0.7 m
        // (hidden where the cabinet stands). A plank's place is the fraction of a positive number:
        // exact whether taken by fmod or by taking its whole part away.
        const double* __restrict middle = columns.middle.data();
        const double* __restrict grain = columns.grain.data();
        const double floorDepth = down.floorDepth;
        for (int i = 0; i < n; ++i) {
            if (cabinetAt(i)) continue;
            const double along = middle[i] * floorDepth * 2.5 + 100.0;
            const double plank = along - static_cast<double>(static_cast<std::int64_t>(along));
            const double seam = plank < 0.04 ? 0.35 : 1.0;
            const double wood = 0.9 + 0.1 * std::sin(grain[i] * down.floorStretch + down.floorWave);
            red[i] = 0.36 * seam * wood;
            green[i] = 0.22 * seam * wood;
            blue[i] = 0.12 * seam * wood;
            depth[i] = floorDepth;
        }
    }

    // The window, top right: bright daylight with a cross bar.
    if (down.window) {
        for (int i = columns.window.first; i < columns.window.last; ++i) {
            const RoomColumn& across = columns.at[std::size_t(i)];
            if (!across.window) continue;
            if (across.windowBar || down.windowBar) {
                setAlbedo(i, {0.85, 0.85, 0.85});
            } else {
                setAlbedo(i, {0, 0, 0});
                setEmission(i, {daylight.r * down.sky, daylight.g * down.sky, daylight.b * down.sky});
            }
            depth[i] = 4.2;
        }
    }

    // The colour chart, upper left, 2 m away, in a black frame.
    if (down.chart) {
        for (int i = columns.chart.first; i < columns.chart.last; ++i) {
            const RoomColumn& across = columns.at[std::size_t(i)];
            if (!across.chart) continue;
            depth[i] = 2.0;
            setAlbedo(i, {0.03, 0.03, 0.03});
            if (across.chartPatch && down.chartPatch)
                setAlbedo(i, chartColours()[static_cast<std::size_t>(down.chartRow * 6 + across.chartColumn)]);
        }
    }

    // The focus target in the middle, 1.2 m away: a star of 36 spokes and fine bars below it.
    if (down.target) {
        for (int i = columns.target.first; i < columns.target.last; ++i) {
            const RoomColumn& across = columns.at[std::size_t(i)];
            if (!across.target) continue;
            depth[i] = 1.2;
            setAlbedo(i, {0.8, 0.8, 0.78});
            if (down.star && std::sqrt(across.middle * across.middle + down.starDownSquared) < 0.055) {
                const bool dark = std::sin(std::atan2(down.starDown, across.middle) * 18.0) > 0;
                setAlbedo(i, dark ? RGB{0.04, 0.04, 0.04} : RGB{0.85, 0.85, 0.83});
            } else if (down.bars) {
                setAlbedo(i, across.barDark ? RGB{0.05, 0.05, 0.05} : RGB{0.85, 0.85, 0.83});
            }
        }
    }

    // The lamp, top left: a shade that glows and a bulb far beyond white.
    if (down.lamp) {
        for (int i = columns.lamp.first; i < columns.lamp.last; ++i) {
            const double squared = columns.at[std::size_t(i)].nearLeftSquared + down.lampDownSquared;
            if (!(squared < 0.07 * 0.07)) continue;
            const double r = std::sqrt(squared);
            if (r < 0.022) {
                setAlbedo(i, {0, 0, 0});
                setEmission(i, {lamp.r * 40.0, lamp.g * 40.0, lamp.b * 40.0});
                depth[i] = 3.0;
            } else if (r < 0.07 && down.lampShade) {
                const double glow = 2.5 * (1.0 - r / 0.07) + 0.6;
                setAlbedo(i, {0.2, 0.2, 0.2});
                setEmission(i, {lamp.r * glow, lamp.g * glow, lamp.b * glow});
                depth[i] = 3.0;
            }
        }
    }

    // A dark cabinet, right: deep shadows with faint detail, 1.5 m away.
    if (down.cabinet) {
        for (int i = columns.cabinet.first; i < columns.cabinet.last; ++i) {
            const RoomColumn& across = columns.at[std::size_t(i)];
            if (!across.cabinet) continue;
            depth[i] = 1.5;
            const double knob =
                down.knob && std::sqrt(across.knobSquared + down.knobDownSquared) < 0.006 ? 8.0 : 1.0;
            const double value = across.cabinetShade * knob * down.cabinetGrain;
            setAlbedo(i, {value * 1.1, value, value * 0.9});
        }
    }

    // A ball close to the camera, bottom left, 0.6 m away: out of focus unless focused on.
    if (down.ball) {
        for (int i = columns.ball.first; i < columns.ball.last; ++i) {
            const RoomColumn& across = columns.at[std::size_t(i)];
            const double squared = across.nearLeftSquared + down.ballDownSquared;
            if (!(squared < 0.09 * 0.09)) continue;
            const double r = std::sqrt(squared);
            if (r < 0.09) {
                const double dx = across.nearLeft, dy = down.ballDown;
                const double nz = std::sqrt(std::max(0.0, 1.0 - (r / 0.09) * (r / 0.09)));
                const double shade = 0.35 + 0.65 * std::max(0.0, (-dx / 0.09) * 0.4 + (-dy / 0.09) * 0.5 + nz * 0.75);
                const bool stripe = std::sin((dx + dy) * 220.0) > 0.6;
                const RGB base = stripe ? RGB{0.8, 0.75, 0.1} : RGB{0.7, 0.08, 0.06};
                setAlbedo(i, {base.r * shade, base.g * shade, base.b * shade});
                depth[i] = 0.6 - 0.05 * nz;
            }
        }
    }
}

}  // namespace scene

Scene::Scene(int width, int height, Plane radiance, Plane albedo, Plane depth, double temperature, double brightness,
             double fieldOfView)
    : width_(width),
      height_(height),
      radiance_(std::move(radiance)),
      albedo_(std::move(albedo)),
      depth_(std::move(depth)),
      temperature_(temperature),
      brightness_(brightness),
      fieldOfView_(fieldOfView) {
    grid_.resize(std::size_t(kGridWidth) * kGridHeight);
    if (width_ <= 0 || height_ <= 0) return;
    const std::size_t w = std::size_t(width_);
    for (int band = 0; band < kGridHeight; ++band) {
        std::vector<double> sums(std::size_t(kGridWidth) * 5, 0.0);
        std::vector<int> counts(kGridWidth, 0);
        for (int y = bandStart(band); y < bandStart(band + 1); ++y) {
            const std::size_t row = std::size_t(y) * w;
            addRowToCells(y, &radiance_[row * 3], &albedo_[row * 3], &depth_[row], sums.data(), counts.data());
        }
        setCellRow(band, sums.data(), counts.data());
    }
    for (auto& made : bandMade_) made.store(true, std::memory_order_relaxed);
}

Scene::Scene(int width, int height, RowMaker maker, double temperature, double brightness, double fieldOfView)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      temperature_(temperature),
      brightness_(brightness),
      fieldOfView_(fieldOfView),
      maker_(std::move(maker)) {
    grid_.resize(std::size_t(kGridWidth) * kGridHeight);
    if (width_ <= 0 || height_ <= 0 || !maker_) {
        for (auto& made : bandMade_) made.store(true, std::memory_order_relaxed);
        return;
    }
    const std::size_t count = std::size_t(width_) * std::size_t(height_);
    // Only the memory: the rows are made when a reader first asks for them.
    radiance_.resize(count * 3);
    depth_.resize(count);
}

void Scene::makeBands(int firstBand, int lastBand) const {
    if (!maker_) return;
    firstBand = std::max(firstBand, 0);
    lastBand = std::min(lastBand, kGridHeight);
    const auto made = [this](int band) { return bandMade_[std::size_t(band)].load(std::memory_order_acquire); };
    int band = firstBand;
    while (band < lastBand && made(band)) ++band;
    if (band == lastBand) return;
    std::lock_guard lock(bandsMutex_);
    std::vector<int> missing;
    for (; band < lastBand; ++band)
        if (!made(band)) missing.push_back(band);
    if (missing.empty()) return;
    const std::size_t w = std::size_t(width_);
    // A band of rows per row of metering cells, across cores. The surfaces' colours go into a row
    // of scratch for the cells' means; their plane is made when first asked for.
    imaging::parallelRows(
        int(missing.size()),
        [&](int first, int last) {
            std::vector<float> albedoRow(w * 3);
            std::vector<double> sums(std::size_t(kGridWidth) * 5);
            std::vector<int> counts(kGridWidth);
            for (int i = first; i < last; ++i) {
                const int b = missing[std::size_t(i)];
                std::fill(sums.begin(), sums.end(), 0.0);
                std::fill(counts.begin(), counts.end(), 0);
                for (int y = bandStart(b); y < bandStart(b + 1); ++y) {
                    const std::size_t row = std::size_t(y) * w;
                    maker_(y, &radiance_[row * 3], albedoRow.data(), &depth_[row]);
                    addRowToCells(y, &radiance_[row * 3], albedoRow.data(), &depth_[row], sums.data(), counts.data());
                }
                setCellRow(b, sums.data(), counts.data());
            }
        },
        1);
    for (const int b : missing) bandMade_[std::size_t(b)].store(true, std::memory_order_release);
}

const Scene::Plane& Scene::radiance() const {
    makeBands(0, kGridHeight);
    return radiance_;
}

const Scene::Plane& Scene::depth() const {
    makeBands(0, kGridHeight);
    return depth_;
}

const std::vector<Scene::Cell>& Scene::grid() const {
    makeBands(0, kGridHeight);
    return grid_;
}

Scene::Rows Scene::rows(int first, int last) const {
    first = std::clamp(first, 0, height_);
    last = std::clamp(last, first, height_);
    if (first < last) {
        // The bands holding rows first and last - 1: band b holds rows [bandStart(b), bandStart(b + 1)).
        const auto bandOf = [this](int y) { return int(std::int64_t(y) * kGridHeight / height_); };
        makeBands(bandOf(first), bandOf(last - 1) + 1);
    }
    return {radiance_.data(), depth_.data()};
}

const Scene::Cell& Scene::cell(int gx, int gy) const {
    makeBands(gy, gy + 1);
    return grid_[std::size_t(gy) * kGridWidth + std::size_t(gx)];
}

const Scene::Plane& Scene::albedo() const {
    std::call_once(albedoOnce_, [this] {
        if (!maker_ || width_ <= 0 || height_ <= 0) return;
        const std::size_t w = std::size_t(width_);
        albedo_.resize(w * std::size_t(height_) * 3);
        imaging::parallelRows(height_, [&](int first, int last) {
            for (int y = first; y < last; ++y) maker_(y, nullptr, &albedo_[std::size_t(y) * w * 3], nullptr);
        });
    });
    return albedo_;
}

int Scene::bandStart(int band) const {
    // Row y belongs to cell row y × kGridHeight / height (rounded down).
    return int((std::int64_t(band) * height_ + kGridHeight - 1) / kGridHeight);
}

void Scene::addRowToCells(int y, const float* radiance, const float* albedo, const float* depth, double* sums,
                          int* counts) const {
    (void)y;
    // Column x belongs to cell x × kGridWidth / width (rounded down): cell gx holds the columns
    // from (gx × width) / kGridWidth rounded up, added in order across.
    int x = 0;
    for (int gx = 0; gx < kGridWidth; ++gx) {
        const int end = gx + 1 == kGridWidth ? width_ : int((std::int64_t(gx + 1) * width_ + kGridWidth - 1) / kGridWidth);
        double* sum = &sums[std::size_t(gx) * 5];
        for (; x < end; ++x) {
            const std::size_t i = std::size_t(x);
            sum[0] += radiance[i * 3];
            sum[1] += radiance[i * 3 + 1];
            sum[2] += radiance[i * 3 + 2];
            sum[3] += 0.2126 * albedo[i * 3] + 0.7152 * albedo[i * 3 + 1] + 0.0722 * albedo[i * 3 + 2];
            sum[4] += depth[i];
            ++counts[gx];
        }
    }
}

void Scene::setCellRow(int band, const double* sums, const int* counts) const {
    for (int gx = 0; gx < kGridWidth; ++gx) {
        const double n = std::max(1, counts[gx]);
        const double* sum = &sums[std::size_t(gx) * 5];
        grid_[std::size_t(band) * kGridWidth + std::size_t(gx)] = {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n),
                                                                  float(sum[3] / n), float(sum[4] / n)};
    }
}

std::shared_ptr<const Scene> Scene::makeDefault() {
    static const std::shared_ptr<const Scene> scene = [] {
        const int w = kWidth, h = kHeight;
        double room[3], day[3], lampLight[3];
        white_balance::lightColour(scene::kRoomTemperature, 0, room);
        white_balance::lightColour(scene::kDaylightTemperature, 0, day);
        white_balance::lightColour(2700, 0, lampLight);
        const scene::RGB daylight{day[0], day[1], day[2]}, lamp{lampLight[0], lampLight[1], lampLight[2]};
        // Two samples per pixel across, for smoother edges of the fine patterns.
        std::vector<double> sceneXs;
        sceneXs.reserve(std::size_t(2 * w));
        for (int x = 0; x < w; ++x) {
            sceneXs.push_back((x + 0.25) / w);
            sceneXs.push_back((x + 0.75) / w);
        }
        auto columns = std::make_shared<const scene::RoomColumns>(sceneXs);
        const std::array<double, 3> light{room[0], room[1], room[2]};
        auto makeRow = [columns, daylight, lamp, light](int y, float* radiance, float* albedo, float* depth) {
            // The samples of a row, kept by each thread from row to row.
            thread_local scene::RoomSamples samples;
            scene::defaultSceneRow(*columns, scene::RoomRow((y + 0.5) / h), daylight, lamp, samples);
            const double* red = samples.red.data();
            const double* green = samples.green.data();
            const double* blue = samples.blue.data();
            const double* glowRed = samples.glowRed.data();
            const double* glowGreen = samples.glowGreen.data();
            const double* glowBlue = samples.glowBlue.data();
            // A pixel is the mean of its two samples' colours and light, at the nearer one's distance.
            for (int x = 0; x < w; ++x) {
                const int a = 2 * x, b = 2 * x + 1;
                const double al[3] = {(red[a] + red[b]) / 2, (green[a] + green[b]) / 2, (blue[a] + blue[b]) / 2};
                if (albedo)
                    for (int c = 0; c < 3; ++c) albedo[x * 3 + c] = static_cast<float>(al[c]);
                if (radiance) {
                    const double em[3] = {(glowRed[a] + glowRed[b]) / 2, (glowGreen[a] + glowGreen[b]) / 2,
                                          (glowBlue[a] + glowBlue[b]) / 2};
                    for (int c = 0; c < 3; ++c)
                        radiance[x * 3 + c] = static_cast<float>(al[c] * light[std::size_t(c)] + em[c]);
                }
            }
            if (depth) {
                const double* d = samples.depth.data();
                for (int x = 0; x < w; ++x) depth[x] = static_cast<float>(std::min(d[2 * x], d[2 * x + 1]));
            }
        };
        return std::make_shared<const Scene>(w, h, RowMaker(std::move(makeRow)), scene::kRoomTemperature, 1.0,
                                             scene::kSceneFieldOfView);
    }();
    return scene;
}

foundation::Result<std::shared_ptr<const Scene>> Scene::fromImageFile(const std::filesystem::path& path,
                                                                      double temperature, double distance) {
    const auto bitmap = gfx::Bitmap::readPNG(path, 1.0);
    if (!bitmap || bitmap->isEmpty()) {
        const std::string readError = bitmap ? std::string() : bitmap.error();
        return foundation::fail("cannot read scene image " + path.string() + (readError.empty() ? "" : ": " + readError));
    }
    if (!(distance > 0) || !std::isfinite(distance) || !(temperature >= white_balance::kMinTemperature) ||
        !(temperature <= white_balance::kMaxTemperature)) {
        return foundation::fail("a scene needs a positive distance and a temperature of 1000 to 15000 K");
    }
    const int w = kWidth, h = kHeight;
    const std::size_t count = std::size_t(w) * h;
    Plane radiance(count * 3), albedo(count * 3), depth(count, static_cast<float>(distance));
    double light[3];
    white_balance::lightColour(temperature, 0, light);
    // Scale to cover the scene, centred.
    const double scale = std::max(double(w) / bitmap->pixelWidth(), double(h) / bitmap->pixelHeight());
    const double offsetX = (bitmap->pixelWidth() * scale - w) / 2, offsetY = (bitmap->pixelHeight() * scale - h) / 2;
    std::array<float, 256> linear{};
    for (int i = 0; i < 256; ++i) linear[std::size_t(i)] = static_cast<float>(gfx::srgbToLinear(i / 255.0));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(static_cast<int>((x + 0.5 + offsetX) / scale), 0, bitmap->pixelWidth() - 1);
            const int sy = std::clamp(static_cast<int>((y + 0.5 + offsetY) / scale), 0, bitmap->pixelHeight() - 1);
            const auto p = bitmap->pixel(sx, sy);
            const float rgb[3] = {linear[p.r], linear[p.g], linear[p.b]};
            const std::size_t i = std::size_t(y) * w + x;
            for (int c = 0; c < 3; ++c) {
                albedo[i * 3 + c] = rgb[c];
                radiance[i * 3 + c] = static_cast<float>(rgb[c] * light[c]);
            }
        }
    }
    return std::make_shared<const Scene>(w, h, std::move(radiance), std::move(albedo), std::move(depth), temperature,
                                         1.0, scene::kSceneFieldOfView);
}

}  // namespace capture
