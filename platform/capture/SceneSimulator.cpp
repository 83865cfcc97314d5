#include "platform/capture/SceneSimulator.h"

#include "platform/capture/DeviceSimulation.h"
#include "platform/capture/FrameGeometry.h"
#include "platform/capture/WhiteBalanceConversion.h"
#include "platform/imaging/Float16.h"
#include "platform/imaging/RowParallel.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace capture {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The exposure (duration × ISO) at which a scene of brightness 1 shows its radiance as recorded:
// 1/60 s at ISO 100.
constexpr double kReferenceExposure = 100.0 / 60.0;
// Radiance the torch adds to a white surface 1 m away at full level.
constexpr double kTorchStrength = 0.6;
// Blur radius, in pixels of a 640-pixel frame, per dioptre of defocus for the wide camera at f/1.
constexpr double kBlurPerDioptre = 6.0;
constexpr double kMaxBlurRadius = 19.0;
constexpr int kBlurLevels = 5;
// Noise: shot noise grows with the square root of the signal, read noise is flat; both with gain.
constexpr double kShotNoise = 0.0004;
constexpr double kReadNoise = 0.0015;

double degreesToRadians(double degrees) { return degrees * kPi / 180.0; }

// Maps an output pixel's centre to scene pixel coordinates: scene = origin + i·dx + j·dy.
struct ViewMapping {
    double originX, originY, dxX, dxY, dyX, dyY;
};

struct View {
    ViewMapping mapping;
    // Tangent of the camera's half field of view at its zoom, horizontally, on the sensor.
    double tangent;
};

// Where a sensor point (0...1) lies in the scene, in scene pixels. The phone is upright: the
// sensor's long side (its field of view) runs down the scene.
gfx::Point sensorToScene(const Scene& scene, const FrameSettings& settings, double sensorAspect, gfx::Point p) {
    const double sceneTangent = std::tan(degreesToRadians(scene.fieldOfView() / 2));
    const double cameraTangent = std::tan(degreesToRadians(std::clamp(settings.fieldOfView, 1.0, 170.0) / 2)) /
                                 std::max(settings.zoomFactor, 1.0);
    const gfx::Point upright = frame_geometry::sensorToFrame(p, VideoOrientation::portrait, false);
    const double sx = (0.5 + (upright.x - 0.5) * cameraTangent / sensorAspect / sceneTangent) * scene.width();
    const double sy = (0.5 + (upright.y - 0.5) * cameraTangent / sceneTangent) * scene.height();
    return {sx, sy};
}

bool turned(VideoOrientation orientation) {
    return orientation == VideoOrientation::portrait || orientation == VideoOrientation::portraitUpsideDown;
}

ViewMapping mappingFor(const Scene& scene, const FrameSettings& settings, int width, int height,
                       VideoOrientation orientation, bool mirrored) {
    // The sensor's aspect is the frame's before turning.
    const double sensorAspect = turned(orientation) ? double(height) / width : double(width) / height;
    auto at = [&](double i, double j) {
        const gfx::Point unit{(i + 0.5) / width, (j + 0.5) / height};
        return sensorToScene(scene, settings, sensorAspect, frame_geometry::frameToSensor(unit, orientation, mirrored));
    };
    const gfx::Point o = at(0, 0), x = at(1, 0), y = at(0, 1);
    return {o.x, o.y, x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y};
}

// The sRGB transfer curve from linear 0...1 to 8 bits, in a table.
const std::array<std::uint8_t, 4097>& toneTable() {
    static const std::array<std::uint8_t, 4097> table = [] {
        std::array<std::uint8_t, 4097> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double v = double(i) / 4096.0;
            const double s = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
            t[i] = static_cast<std::uint8_t>(std::lround(std::clamp(s, 0.0, 1.0) * 255.0));
        }
        return t;
    }();
    return table;
}

inline std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A float RGB picture, three floats per pixel; its storage is not cleared when it grows (every
// value is written before it is read).
struct Plane {
    int width = 0, height = 0;
    std::vector<float, imaging::PixelBuffer::UninitialisedAllocator<float>> data;
};

// Where a full-resolution column falls in a level: its two neighbours there and the second's weight.
struct LevelColumn {
    int x0, x1;
    float ax;
};

// Rows begin..end of `out`, half the size of `source` by 2 × 2 means.
void halveRows(const Plane& source, Plane& out, int begin, int end) {
    for (int y = begin; y < end; ++y) {
        const int y0 = std::min(source.height - 1, y * 2), y1 = std::min(source.height - 1, y * 2 + 1);
        const float* r0 = &source.data[std::size_t(y0) * source.width * 3];
        const float* r1 = &source.data[std::size_t(y1) * source.width * 3];
        float* o = &out.data[std::size_t(y) * out.width * 3];
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(source.width - 1, x * 2) * 3, x1 = std::min(source.width - 1, x * 2 + 1) * 3;
            for (int c = 0; c < 3; ++c) o[x * 3 + c] = 0.25f * (r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c]);
        }
    }
}

void resize(Plane& plane, int width, int height) {
    plane.width = width;
    plane.height = height;
    plane.data.resize(std::size_t(width) * height * 3);
}

// The blur pyramid of a rendering thread, kept between frames of the live preview: fresh large
// allocations cost a page fault per page on every frame.
struct Scratch {
    std::vector<Plane> levels = std::vector<Plane>(kBlurLevels + 1);
    static constexpr std::size_t kLargestKept = std::size_t{16} << 20;

    static bool isLarge(int width, int height) {
        return std::size_t(std::max(1, width / 2)) * std::size_t(std::max(1, height / 2)) * 3 * sizeof(float) >
               kLargestKept;
    }
};

// A still's pyramid, too large to keep on every thread: lent to one still at a time, kept for the
// next shot of a burst, and freed by the next render once no still has wanted it for
// kLargeLifetime, so that memory returns to its idle level soon after a capture.
class LargeScratch {
public:
    static constexpr std::chrono::milliseconds kLargeLifetime{2000};

    static LargeScratch& shared() {
        // Never destroyed: a still may be rendering during static destruction.
        static LargeScratch* const instance = new LargeScratch();  // NOLINT
        return *instance;
    }

    std::unique_ptr<Scratch> take() {
        std::lock_guard lock(mutex_);
        if (kept_) return std::move(kept_);
        return std::make_unique<Scratch>();
    }

    void give(std::unique_ptr<Scratch> scratch) {
        std::unique_ptr<Scratch> replaced;  // freed outside the lock
        std::lock_guard lock(mutex_);
        replaced = std::move(kept_);
        kept_ = std::move(scratch);
        released_ = std::chrono::steady_clock::now();
    }

    void expire() {
        std::unique_ptr<Scratch> expired;  // freed outside the lock
        std::lock_guard lock(mutex_);
        if (kept_ && std::chrono::steady_clock::now() - released_ > kLargeLifetime) expired = std::move(kept_);
    }

private:
    std::mutex mutex_;
    std::unique_ptr<Scratch> kept_;
    std::chrono::steady_clock::time_point released_;
};

// Per-thread rows of one band: the light of a row, channel by channel, each pixel's blur as a
// level of the pyramid, the tone curve's indices, the finished pixels, and each pyramid level's
// row at the row's height (mixed from the level's two rows around it).
struct RowScratch {
    std::vector<float> red, green, blue, level;
    std::vector<std::uint16_t> tone[3];
    std::vector<std::uint32_t> packed;
    std::vector<float> levelRows[kBlurLevels + 1];
    void resize(int width) {
        const auto n = std::size_t(width);
        if (red.size() < n) {
            red.resize(n);
            green.resize(n);
            blue.resize(n);
            level.resize(n);
            packed.resize(n);
            for (auto& t : tone) t.resize(n);
        }
    }
};

// A turned frame is rendered this many of its columns at a time.
constexpr int kTileRows = 16;

// Unit-variance sensor noise (the sum of two uniform variables), read at a random offset per row
// and channel. Stored twice over so that a run of up to kNoiseLength values never wraps. Never
// freed: a frame still rendering on a worker while the process exits reads it.
constexpr int kNoiseLength = 1 << 14;
const std::vector<float>& noiseTable() {
    static const std::vector<float>& table = *new std::vector<float>([] {
        std::vector<float> t(2 * std::size_t(kNoiseLength));
        for (std::size_t k = 0; k < std::size_t(kNoiseLength); ++k) {
            const std::uint64_t h = mix(0x6A09E667F3BCC909ULL + k);
            const float u1 = float(h & 0x3FF) * (1.0f / 1024.0f);
            const float u2 = float((h >> 10) & 0x3FF) * (1.0f / 1024.0f);
            t[k] = t[k + std::size_t(kNoiseLength)] = (u1 + u2 - 1.0f) * 2.449f;
        }
        return t;
    }());
    return table;
}

// The frame in the scene's own orientation ("upright"), whose rows run along the scene's rows: a
// portrait frame is upright already; a landscape frame's rows run down the scene, so it is
// rendered upright, a tile of rows at a time, and written out turned. Upright pixel (u, v) lies at
// scene (originX + u·stepX, originY + v·stepY).
struct UprightView {
    bool turned;
    int width, height;
    double originX, originY, stepX, stepY;
};

UprightView uprightView(const ViewMapping& m, int width, int height) {
    if (std::fabs(m.dxX) < std::fabs(m.dxY)) return {true, height, width, m.originX, m.originY, m.dyX, m.dxY};
    return {false, width, height, m.originX, m.originY, m.dxX, m.dyY};
}

// Where an upright column falls in the scene: its two neighbours, the second's weight, and the
// nearer of the two.
struct SceneColumn {
    int x0, x1, nearest;
    float ax;
};

struct SceneColumns {
    std::vector<SceneColumn> columns;
    int lo = 0, hi = 0;  // the scene columns they reach
};

SceneColumns sceneColumns(int count, double origin, double step, int sceneWidth) {
    SceneColumns table;
    table.columns.resize(std::size_t(count));
    table.lo = sceneWidth - 1;
    table.hi = 0;
    for (int i = 0; i < count; ++i) {
        const float fx = std::clamp(float(origin + step * i) - 0.5f, 0.0f, float(sceneWidth - 1));
        const int x0 = int(fx), x1 = std::min(x0 + 1, sceneWidth - 1);
        const float ax = fx - float(x0);
        table.columns[std::size_t(i)] = {x0, x1, ax < 0.5f ? x0 : x1, ax};
        table.lo = std::min(table.lo, x0);
        table.hi = std::max(table.hi, x1);
    }
    return table;
}

// One scene row's worth of what the frame samples, over the columns in view: the light (the two
// scene rows around the row's height mixed, times the exposure), the blur radius of each scene
// pixel and its pyramid level, and, with the torch on, the surfaces' colour and the torch's light.
struct SceneRowScratch {
    std::vector<float> light, albedo, lit, radius, level;
    void resize(int sceneWidth) {
        const auto n = std::size_t(sceneWidth);
        if (radius.size() < n) {
            light.resize(3 * n);
            albedo.resize(3 * n);
            lit.resize(n);
            radius.resize(n);
            level.resize(n);
        }
    }
};

// What a frame's pixels see of the scene at these settings: the light reaching the sensor and
// the blur radius, by bilinear sampling of the scene's pictures, a row at a time.
struct SceneRows {
    int sw, sh;
    const float* radiance;
    const float* albedo;
    const float* depth;
    float exposure;
    float torch;  // 0 when the torch is off
    float torchColour[3];
    float blurScale, focusDioptres;

    // The scene row at height sy (scene pixels) into `p`, over the columns `columns` reach; with
    // `levels`, each pixel's pyramid level too (below 0 where it is sharp).
    void prepare(float sy, const SceneColumns& columns, SceneRowScratch& p, bool levels, float deepestLevel) const {
        p.resize(sw);
        const float fy = std::clamp(sy - 0.5f, 0.0f, float(sh - 1));
        const int y0 = int(fy), y1 = std::min(y0 + 1, sh - 1);
        const float ay = fy - float(y0);
        const float* depthRow = depth + std::size_t(ay < 0.5f ? y0 : y1) * std::size_t(sw);
        const int lo = columns.lo, hi = columns.hi;
        const float* top = radiance + std::size_t(y0) * std::size_t(sw) * 3;
        const float* bottom = radiance + std::size_t(y1) * std::size_t(sw) * 3;
        float* light = p.light.data();
        const float w0 = (1 - ay) * exposure, w1 = ay * exposure;
        for (int k = lo * 3; k < (hi + 1) * 3; ++k) light[k] = top[k] * w0 + bottom[k] * w1;
        float* radius = p.radius.data();
        for (int x = lo; x <= hi; ++x)
            radius[x] = std::min(float(kMaxBlurRadius),
                                 blurScale * std::fabs(focusDioptres - 1.0f / std::max(depthRow[x], 0.01f)));
        if (torch > 0) {
            const float* a0 = albedo + std::size_t(y0) * std::size_t(sw) * 3;
            const float* a1 = albedo + std::size_t(y1) * std::size_t(sw) * 3;
            float* mixed = p.albedo.data();
            for (int k = lo * 3; k < (hi + 1) * 3; ++k) mixed[k] = a0[k] * (1 - ay) + a1[k] * ay;
            for (int x = lo; x <= hi; ++x) p.lit[std::size_t(x)] = torch / std::max(depthRow[x] * depthRow[x], 0.04f);
        }
        if (levels)
            for (int x = lo; x <= hi; ++x)
                p.level[std::size_t(x)] =
                    radius[x] > 0.6f ? std::min(std::log2(radius[x] / 0.6f), deepestLevel) : -1.0f;
    }

    // The light at one column of the prepared row into rgb; returns the blur radius there.
    [[gnu::always_inline]] inline float sample(const SceneColumn& c, const SceneRowScratch& p, float* rgb) const {
        const float* a = p.light.data() + c.x0 * 3;
        const float* b = p.light.data() + c.x1 * 3;
        for (int k = 0; k < 3; ++k) rgb[k] = a[k] + (b[k] - a[k]) * c.ax;
        if (torch > 0) {
            const float* e = p.albedo.data() + c.x0 * 3;
            const float* f = p.albedo.data() + c.x1 * 3;
            const float lit = p.lit[std::size_t(c.nearest)];
            for (int k = 0; k < 3; ++k) rgb[k] += (e[k] + (f[k] - e[k]) * c.ax) * lit * torchColour[k];
        }
        return p.radius[std::size_t(c.nearest)];
    }
};

}  // namespace

SceneSimulator& SceneSimulator::shared() {
    static SceneSimulator* instance = new SceneSimulator();
    return *instance;
}

SceneSimulator::SceneSimulator() = default;

std::shared_ptr<const Scene> SceneSimulator::scene() const {
    std::lock_guard lock(mutex_);
    if (!scene_) scene_ = Scene::makeDefault();
    return scene_;
}

void SceneSimulator::setScene(std::shared_ptr<const Scene> scene) {
    {
        std::lock_guard lock(mutex_);
        scene_ = scene ? std::move(scene) : Scene::makeDefault();
    }
    // The automatic modes meter the new scene.
    DeviceSimulation::wakeAll();
    sceneObservers_.notify();
}

foundation::ObserverToken SceneSimulator::addSceneObserver(std::function<void()> observer) {
    return sceneObservers_.add(std::move(observer));
}

void SceneSimulator::removeSceneObserver(foundation::ObserverToken token) { sceneObservers_.remove(token); }

std::shared_ptr<imaging::PixelBuffer> SceneSimulator::render(const FrameSettings& settings, int width, int height,
                                                             VideoOrientation orientation, bool mirrored,
                                                             std::uint64_t frameIndex) const {
    // Every byte is written below.
    auto buffer = imaging::PixelBuffer::makeForOverwrite(width, height, imaging::PixelFormat::bgra8);
    if (!buffer) return nullptr;
    const auto current = scene();
    const Scene& sc = *current;
    const UprightView view = uprightView(mappingFor(sc, settings, width, height, orientation, mirrored), width, height);

    SceneRows sampler{};
    sampler.sw = sc.width();
    sampler.sh = sc.height();
    sampler.radiance = sc.radiance().data();
    sampler.albedo = sc.albedo().data();
    sampler.depth = sc.depth().data();
    // Light reaching the sensor: exposure against the scene's brightness.
    sampler.exposure = float(settings.exposureDuration * settings.iso / kReferenceExposure * sc.brightness());
    double torchColour[3];
    white_balance::lightColour(5500, 0, torchColour);
    sampler.torch = float(settings.torchLevel * kTorchStrength * settings.exposureDuration * settings.iso /
                          kReferenceExposure);
    for (int c = 0; c < 3; ++c) sampler.torchColour[c] = float(torchColour[c]);

    // Defocus: the lens focuses at `focusDioptres`; a point at depth d blurs by
    // blurScale × |focusDioptres − 1/d| pixels.
    const double maxDioptres = 1.0 / std::max(settings.minimumFocusDistance, 0.01);
    sampler.focusDioptres = float((1.0 - std::clamp(settings.lensPosition, 0.0, 1.0)) * maxDioptres);
    const double focalFactor = std::tan(degreesToRadians(37.0)) /
                               std::tan(degreesToRadians(std::clamp(settings.fieldOfView, 1.0, 170.0) / 2));
    sampler.blurScale = float(kBlurPerDioptre * focalFactor * std::max(settings.zoomFactor, 1.0) /
                              std::max(settings.aperture, 0.5) * std::max(width, height) / 640.0);

    const int uprightWidth = view.width, uprightHeight = view.height;
    // The first level of the blur pyramid is sampled from the scene at half the size (each of its
    // pixels at the middle of the four it stands for); it also tells the largest blur in view.
    LargeScratch::shared().expire();
    thread_local Scratch frameScratch;
    std::unique_ptr<Scratch> stillScratch =
        Scratch::isLarge(uprightWidth, uprightHeight) ? LargeScratch::shared().take() : nullptr;
    auto& levels = stillScratch ? stillScratch->levels : frameScratch.levels;
    resize(levels[1], std::max(1, uprightWidth / 2), std::max(1, uprightHeight / 2));
    const SceneColumns halfColumns =
        sceneColumns(levels[1].width, view.originX + 0.5 * view.stepX, 2 * view.stepX, sampler.sw);
    std::mutex largestMutex;
    float largestRadius = 0;
    imaging::parallelRows(levels[1].height, [&](int begin, int end) {
        Plane& plane = levels[1];
        thread_local SceneRowScratch prepared;
        float largest = 0;
        for (int y = begin; y < end; ++y) {
            sampler.prepare(float(view.originY + (2.0 * y + 0.5) * view.stepY), halfColumns, prepared, false, 0);
            float* out = &plane.data[std::size_t(y) * plane.width * 3];
            for (int x = 0; x < plane.width; ++x)
                largest = std::max(largest, sampler.sample(halfColumns.columns[std::size_t(x)], prepared, out + x * 3));
        }
        std::lock_guard lock(largestMutex);
        largestRadius = std::max(largestRadius, largest);
    });

    // Out-of-focus parts: blend between levels of the pyramid by the radius; only the levels that
    // radius reaches are made.
    const bool blurred = largestRadius > 0.6f;
    const int deepest = blurred ? std::min(kBlurLevels, int(std::log2(largestRadius / 0.6f)) + 1) : 1;
    for (int l = 2; l <= deepest; ++l) {
        const Plane& source = levels[std::size_t(l - 1)];
        Plane& out = levels[std::size_t(l)];
        resize(out, std::max(1, source.width / 2), std::max(1, source.height / 2));
        imaging::parallelRows(out.height, [&](int begin, int end) { halveRows(source, out, begin, end); });
    }
    const float deepestLevel = float(deepest) - 0.001f;
    // Each level's columns for every full-resolution column, for bilinear samples at pixel centres.
    thread_local std::vector<LevelColumn> columnTables[kBlurLevels + 1];
    auto& columns = columnTables;
    if (blurred)
        for (int l = 1; l <= deepest; ++l) {
            const Plane& level = levels[std::size_t(l)];
            const float scale = 1.0f / float(1 << l);
            auto& table = columns[l];
            table.resize(std::size_t(uprightWidth));
            for (int i = 0; i < uprightWidth; ++i) {
                const float fx = std::clamp((float(i) + 0.5f) * scale - 0.5f, 0.0f, float(level.width - 1));
                const int x0 = int(fx);
                table[std::size_t(i)] = {x0, std::min(x0 + 1, level.width - 1), fx - float(x0)};
            }
        }
    const SceneColumns fullColumns = sceneColumns(uprightWidth, view.originX, view.stepX, sampler.sw);

    const auto& tone = toneTable();
    const float* noise = noiseTable().data();
    float matrix[9];
    white_balance::cameraMatrix(settings.gains, matrix);
    const float gain = float(std::max(settings.iso, 1.0) / 100.0);
    const float shot = float(kShotNoise) * gain, read = float(kReadNoise) * gain;
    const float readVariance = read * read;
    const std::uint64_t frameSeed = frameIndex * 0x9E3779B97F4A7C15ULL;

    // One upright row, finished, into `packed` as BGRA words.
    const auto renderRow = [&](int j, RowScratch& rows, SceneRowScratch& prepared, std::uint32_t* packed) {
        const int n = uprightWidth;
        float* red = rows.red.data();
        float* green = rows.green.data();
        float* blue = rows.blue.data();
        float* level = rows.level.data();
        float* channels[3] = {red, green, blue};
        // The sharp picture, and each pixel's blur as a level of the pyramid (below 0: sharp).
        sampler.prepare(float(view.originY + view.stepY * j), fullColumns, prepared, blurred, deepestLevel);
        bool anyBlur = false;
        for (int i = 0; i < n; ++i) {
            const SceneColumn& column = fullColumns.columns[std::size_t(i)];
            float rgb[3];
            sampler.sample(column, prepared, rgb);
            red[i] = rgb[0];
            green[i] = rgb[1];
            blue[i] = rgb[2];
            level[i] = blurred ? prepared.level[std::size_t(column.nearest)] : -1.0f;
            anyBlur |= level[i] >= 0;
        }
        // Blur only where the radius calls for it: between the two levels around the radius,
        // each sampled bilinearly from its row at this height.
        if (anyBlur) {
            for (int l = 1; l <= deepest; ++l) {
                const Plane& plane = levels[std::size_t(l)];
                const float fy = std::clamp((float(j) + 0.5f) / float(1 << l) - 0.5f, 0.0f, float(plane.height - 1));
                const int y0 = int(fy), y1 = std::min(y0 + 1, plane.height - 1);
                const float ay = fy - float(y0);
                const float* top = &plane.data[std::size_t(y0) * plane.width * 3];
                const float* bottom = &plane.data[std::size_t(y1) * plane.width * 3];
                auto& mixed = rows.levelRows[l];
                if (mixed.size() < std::size_t(plane.width) * 3) mixed.resize(std::size_t(plane.width) * 3);
                float* into = mixed.data();
                for (int k = 0; k < plane.width * 3; ++k) into[k] = top[k] + (bottom[k] - top[k]) * ay;
            }
            const auto at = [&](int l, int i, float out[3]) {
                const LevelColumn& column = columns[l][std::size_t(i)];
                const float* a = rows.levelRows[l].data() + column.x0 * 3;
                const float* b = rows.levelRows[l].data() + column.x1 * 3;
                for (int c = 0; c < 3; ++c) out[c] = a[c] + (b[c] - a[c]) * column.ax;
            };
            for (int i = 0; i < n; ++i) {
                if (level[i] < 0) continue;
                const int l0 = int(level[i]);
                const float t = level[i] - float(l0);
                float a[3], b[3];
                if (l0 == 0) {
                    a[0] = red[i];
                    a[1] = green[i];
                    a[2] = blue[i];
                } else {
                    at(l0, i, a);
                }
                at(l0 + 1, i, b);
                red[i] = a[0] + (b[0] - a[0]) * t;
                green[i] = a[1] + (b[1] - a[1]) * t;
                blue[i] = a[2] + (b[2] - a[2]) * t;
            }
        }
        // Sensor noise: shot noise grows with the square root of the signal, read noise is flat.
        for (int start = 0; start < n; start += kNoiseLength) {
            const int count = std::min(kNoiseLength, n - start);
            for (int c = 0; c < 3; ++c) {
                const std::uint64_t h =
                    mix(frameSeed ^ (std::uint64_t(j) << 32) ^ (std::uint64_t(start) << 2) ^ std::uint64_t(c));
                const float* noiseRun = noise + (h % std::uint64_t(kNoiseLength));
                float* v = channels[c] + start;
                for (int i = 0; i < count; ++i) {
                    const float x = v[i] > 0.0f ? v[i] : 0.0f;
                    v[i] += std::sqrt(x * shot + readVariance) * noiseRun[i];
                }
            }
        }
        // White balance, clipping and the tone curve; packed as B, G, R, A.
        for (int c = 0; c < 3; ++c) {
            const float* k = &matrix[(2 - c) * 3];
            std::uint16_t* index = rows.tone[c].data();
            for (int i = 0; i < n; ++i) {
                const float v = k[0] * red[i] + k[1] * green[i] + k[2] * blue[i];
                const float clipped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
                index[i] = std::uint16_t(int(clipped * 4096.0f));
            }
        }
        const std::uint16_t* b = rows.tone[0].data();
        const std::uint16_t* g = rows.tone[1].data();
        const std::uint16_t* r = rows.tone[2].data();
        for (int i = 0; i < n; ++i)
            packed[i] = std::uint32_t(tone[b[i]]) | std::uint32_t(tone[g[i]]) << 8 | std::uint32_t(tone[r[i]]) << 16 |
                        0xFF000000u;
    };

    if (!view.turned) {
        imaging::parallelRows(uprightHeight, [&](int begin, int end) {
            thread_local RowScratch rows;
            thread_local SceneRowScratch prepared;
            rows.resize(uprightWidth);
            for (int j = begin; j < end; ++j) {
                renderRow(j, rows, prepared, rows.packed.data());
                std::memcpy(buffer->row(j), rows.packed.data(), std::size_t(uprightWidth) * 4);
            }
        });
    } else {
        // Upright rows are the frame's columns: a tile of kTileRows of them at a time, written out
        // a cache line of each frame row at a time.
        const int tiles = (uprightHeight + kTileRows - 1) / kTileRows;
        imaging::parallelRows(
            tiles,
            [&](int begin, int end) {
                thread_local RowScratch rows;
                thread_local SceneRowScratch prepared;
                thread_local std::vector<std::uint32_t> tile;
                rows.resize(uprightWidth);
                if (tile.size() < std::size_t(uprightWidth) * kTileRows) tile.resize(std::size_t(uprightWidth) * kTileRows);
                for (int t = begin; t < end; ++t) {
                    const int first = t * kTileRows, count = std::min(kTileRows, uprightHeight - first);
                    for (int k = 0; k < count; ++k)
                        renderRow(first + k, rows, prepared, tile.data() + std::size_t(k) * uprightWidth);
                    for (int i = 0; i < uprightWidth; ++i) {
                        std::uint32_t run[kTileRows];
                        for (int k = 0; k < count; ++k) run[k] = tile[std::size_t(k) * uprightWidth + std::size_t(i)];
                        std::memcpy(buffer->row(i) + std::size_t(first) * 4, run, std::size_t(count) * 4);
                    }
                }
            },
            1);
    }
    if (stillScratch) LargeScratch::shared().give(std::move(stillScratch));
    return buffer;
}

std::shared_ptr<imaging::PixelBuffer> SceneSimulator::renderDisparity(const FrameSettings& settings, int width,
                                                                      int height, VideoOrientation orientation,
                                                                      bool mirrored) const {
    auto buffer = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::disparityFloat16);
    if (!buffer) return nullptr;
    const auto current = scene();
    const Scene& sc = *current;
    const ViewMapping m = mappingFor(sc, settings, width, height, orientation, mirrored);
    for (int j = 0; j < height; ++j) {
        auto* row = reinterpret_cast<std::uint16_t*>(buffer->row(j));
        for (int i = 0; i < width; ++i) {
            const double sx = m.originX + m.dxX * i + m.dyX * j, sy = m.originY + m.dxY * i + m.dyY * j;
            const int x = std::clamp(int(sx), 0, sc.width() - 1), y = std::clamp(int(sy), 0, sc.height() - 1);
            const float d = sc.depth()[std::size_t(y) * sc.width() + x];
            std::uint16_t half = imaging::floatToHalf(1.0f / std::max(d, 0.01f));
            std::memcpy(&row[i], &half, sizeof half);
        }
    }
    return buffer;
}

Metering SceneSimulator::meter(const FrameSettings& settings, gfx::Point pointOfInterest) const {
    const auto current = scene();
    const Scene& sc = *current;
    // The sensor's aspect: 4:3 (the metering does not depend much on it).
    const double sensorAspect = 4.0 / 3.0;
    const double exposure = settings.exposureDuration * settings.iso / kReferenceExposure * sc.brightness();
    const double torch = settings.torchLevel * kTorchStrength * settings.exposureDuration * settings.iso / kReferenceExposure;
    const auto& grid = sc.grid();
    const double cellWidth = double(sc.width()) / Scene::kGridWidth, cellHeight = double(sc.height()) / Scene::kGridHeight;

    constexpr int kAcross = 24, kDown = 18;
    double weightSum = 0, level = 0, red = 0, green = 0, blue = 0;
    for (int b = 0; b < kDown; ++b) {
        for (int a = 0; a < kAcross; ++a) {
            const gfx::Point sensor{(a + 0.5) / kAcross, (b + 0.5) / kDown};
            const gfx::Point s = sensorToScene(sc, settings, sensorAspect, sensor);
            const int gx = std::clamp(int(s.x / cellWidth), 0, Scene::kGridWidth - 1);
            const int gy = std::clamp(int(s.y / cellHeight), 0, Scene::kGridHeight - 1);
            const Scene::Cell& cell = grid[std::size_t(gy) * Scene::kGridWidth + gx];
            // Centre-weighted around the point of interest.
            const double dx = sensor.x - pointOfInterest.x, dy = (sensor.y - pointOfInterest.y) / sensorAspect;
            const double weight = 0.3 + std::exp(-(dx * dx + dy * dy) / (2 * 0.15 * 0.15));
            const double lit = torch * cell.albedo / std::max(double(cell.depth) * cell.depth, 0.04);
            const double luminance = 0.2126 * cell.red + 0.7152 * cell.green + 0.0722 * cell.blue;
            // A clipped part of the picture weighs no more than white.
            level += weight * std::min(luminance * exposure + lit, 1.0);
            red += weight * (cell.red + lit / std::max(exposure, 1e-9));
            green += weight * (cell.green + lit / std::max(exposure, 1e-9));
            blue += weight * (cell.blue + lit / std::max(exposure, 1e-9));
            weightSum += weight;
        }
    }
    Metering metering;
    metering.exposureLevel = level / weightSum;
    metering.red = red / weightSum;
    metering.green = green / weightSum;
    metering.blue = blue / weightSum;
    const gfx::Point poi = sensorToScene(sc, settings, sensorAspect,
                                         {std::clamp(pointOfInterest.x, 0.0, 1.0), std::clamp(pointOfInterest.y, 0.0, 1.0)});
    const int x = std::clamp(int(poi.x), 0, sc.width() - 1), y = std::clamp(int(poi.y), 0, sc.height() - 1);
    metering.depthAtPoint = sc.depth()[std::size_t(y) * sc.width() + x];
    return metering;
}

}  // namespace capture
