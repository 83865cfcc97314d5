#include "platform/capture/SceneSimulator.h"

#include "platform/capture/DeviceSimulation.h"
#include "platform/capture/FrameGeometry.h"
#include "platform/capture/WhiteBalanceConversion.h"
#include "platform/imaging/Float16.h"
#include "platform/imaging/RowParallel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace capture {

namespace scene_simulator {

constexpr double kPi = 3.14159265358979323846;
// The exposure (duration × ISO) at which a scene of brightness 1 shows its radiance as recorded:
// 1/60 s at ISO 100.
constexpr double kReferenceExposure = 100.0 / 60.0;
// Radiance the torch adds to a white surface 1 m away at full level.
constexpr double kTorchStrength = 0.6;
// Blur radius, in pixels of a 640-pixel frame, per dioptre of defocus for the wide camera at f/1.
constexpr double kBlurPerDioptre = 6.0;
constexpr double kMaxBlurRadius = 19.0;
// Points nearer than this (metres) blur as if this near.
constexpr float kClosestDepth = 0.01f;
constexpr int kBlurLevels = 5;
// The pyramid level at whose size the out-of-focus picture is made: a pixel takes it where its
// blur reaches this level, so that the picture holds nothing finer than the level's pixels.
constexpr int kBlurredLevel = 2;
// Noise: shot noise grows with the square root of the signal, read noise is flat; both with gain.
constexpr double kShotNoise = 0.0004;
constexpr double kReadNoise = 0.0015;
// A frame of a live-sized view (up to kPatternedPixels: every device's preview, the tablet's
// included) takes one of kNoisePatterns patterns of noise, never the pattern of the frame before:
// the noise moves from frame to frame, and while the settings stay, each pattern's finished frame
// is kept and handed out again rather than finished anew (see noisePattern). A larger frame (a
// still) has noise of its own. On a tablet, finishing every preview frame anew cost a third of a
// core while the camera merely ran; the kept frames take some tens of megabytes instead.
constexpr int kNoisePatterns = 8;
constexpr std::size_t kPatternedPixels = std::size_t{1} << 22;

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

// Where a sensor point (0...1) lies in the scene, in scene pixels. The sensor is fixed to the
// device and the scene stays upright: the device's turn is the one step from the sensor to the
// scene's axes (a frame of the orientation the device is held in shows the scene upright). The
// sensor's long side (its field of view) runs down the scene when the device is held upright and
// across it when held in landscape.
gfx::Point sensorToScene(const Scene& scene, const FrameSettings& settings, double sensorAspect, gfx::Point p) {
    const double sceneTangent = std::tan(degreesToRadians(scene.fieldOfView() / 2));
    const double cameraTangent = std::tan(degreesToRadians(std::clamp(settings.fieldOfView, 1.0, 170.0) / 2)) /
                                 std::max(settings.zoomFactor, 1.0);
    // The front camera looks the other way: a quarter turn of the device turns the scene on its
    // sensor the other way round (a half turn alike).
    VideoOrientation held = settings.heldIn;
    if (settings.position == DevicePosition::front) {
        if (held == VideoOrientation::landscapeLeft) held = VideoOrientation::landscapeRight;
        else if (held == VideoOrientation::landscapeRight) held = VideoOrientation::landscapeLeft;
    }
    const gfx::Point upright = frame_geometry::sensorToFrame(p, held, false);
    const bool heldUpright = settings.heldIn == VideoOrientation::portrait ||
                             settings.heldIn == VideoOrientation::portraitUpsideDown;
    const double across = heldUpright ? cameraTangent / sensorAspect : cameraTangent;
    const double down = heldUpright ? cameraTangent : cameraTangent / sensorAspect;
    const double sx = (0.5 + (upright.x - 0.5) * across / sceneTangent) * scene.width();
    const double sy = (0.5 + (upright.y - 0.5) * down / sceneTangent) * scene.height();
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

bool hasWideVectors();

// One pixel's light as four floats (red, green, blue and a spare lane), so that each step of the
// pixel pipeline is one vector operation on any machine the compiler targets.
using Pixel = float __attribute__((vector_size(16)));
using PixelIndex = std::int32_t __attribute__((vector_size(16)));

// Four floats from a run of three-float pixels: the pixel at p and the next float. Every such run
// has a float of padding after its last pixel.
inline Pixel loadPixel(const float* p) {
    Pixel v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The square root of a positive pixel, to about 1 part in 3000 where the machine has a quick
// reciprocal square root (ample for the strength of the noise).
inline Pixel squareRoot(Pixel v) {
#if defined(__SSE__)
    return v * _mm_rsqrt_ps(v);
#else
    return Pixel{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

inline Pixel clamp01(Pixel v) {
    const Pixel zero{}, one = zero + 1.0f;
    v = v > zero ? v : zero;
    return v < one ? v : one;
}

// log2 of a positive normal float within about 1e-5, as plain arithmetic that loops vectorise:
// the exponent, and ln of the mantissa m in [1, 2) by the series of atanh((m - 1) / (m + 1)).
inline float quickLog2(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const float exponent = float(int(bits >> 23) - 127);
    bits = (bits & 0x007FFFFFu) | 0x3F800000u;
    float m;
    std::memcpy(&m, &bits, sizeof m);
    const float s = (m - 1.0f) / (m + 1.0f), s2 = s * s;
    const float ln = 2.0f * s * (1.0f + s2 * (1.0f / 3 + s2 * (1.0f / 5 + s2 * (1.0f / 7 + s2 * (1.0f / 9)))));
    return exponent + ln * 1.44269504f;
}

// A float RGB picture, three floats per pixel; its storage is not cleared when it grows (every
// value is written before it is read).
struct Plane {
    int width = 0, height = 0;
    std::vector<float, imaging::PixelBuffer::UninitialisedAllocator<float>> data;
};

// The nearest and farthest points of a picture, in dioptres (1 / metres); none yet when empty.
struct DioptreRange {
    float nearest = -std::numeric_limits<float>::infinity();
    float farthest = std::numeric_limits<float>::infinity();
    void take(float dioptres) {
        nearest = std::max(nearest, dioptres);
        farthest = std::min(farthest, dioptres);
    }
    void take(const DioptreRange& other) {
        nearest = std::max(nearest, other.nearest);
        farthest = std::min(farthest, other.farthest);
    }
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

// With a float of padding (zero) after the last pixel: see loadPixel.
void resize(Plane& plane, int width, int height) {
    plane.width = width;
    plane.height = height;
    plane.data.resize(std::size_t(width) * height * 3 + 1);
    plane.data.back() = 0.0f;
}

// The blur pyramid of a rendering thread, kept between frames of the live preview: fresh large
// allocations cost a page fault per page on every frame.
struct Scratch {
    std::vector<Plane> levels = std::vector<Plane>(kBlurLevels + 1);
    static constexpr std::size_t kLargestKept = std::size_t{16} << 20;

    // Everything a frame's pyramid depends on: the scene, the light and the view. The focus does
    // not enter it: a frame at another focus (the lens moving while the automatic focus settles)
    // shares the pyramid and makes only its out-of-focus picture again.
    struct Key {
        std::weak_ptr<const Scene> scene;
        float exposure = 0, torch = 0;
        double originX = 0, originY = 0, stepX = 0, stepY = 0;
        int width = 0, height = 0;
        bool turned = false;
        bool sameAs(const Key& other, const std::shared_ptr<const Scene>& current) const {
            return scene.lock() == current && turned == other.turned && exposure == other.exposure &&
                   torch == other.torch && originX == other.originX && originY == other.originY &&
                   stepX == other.stepX && stepY == other.stepY && width == other.width && height == other.height;
        }
    };
    // The blur of a focus: blurScale × |focusDioptres − 1/d| pixels at depth d.
    struct Blur {
        float blurScale = 0, focusDioptres = 0;
        bool operator==(const Blur&) const = default;
        // The blur radius at `dioptres` (1 / depth), as every pass works it out.
        float radiusAt(float dioptres) const {
            return std::min(float(kMaxBlurRadius), blurScale * std::fabs(focusDioptres - dioptres));
        }
    };
    // What the levels were made for; none while being made. Levels 1 to levelsMade are made (the
    // deeper ones when a blur first reaches them).
    std::optional<Key> madeFor;
    int levelsMade = 0;
    // The nearest and farthest points level 1 samples, in dioptres (1 / metres): the blur is the
    // largest at one of them, whatever the focus.
    float nearestDioptres = 0, farthestDioptres = 0;
    // What the out-of-focus picture and the light below were made for; none when not yet.
    std::optional<Blur> blurredFor;
    // A frame's out-of-focus picture at level kBlurredLevel's size, each row made once, when a
    // frame first wants it. Kept for frames only: a still's makes the rows it needs as it goes.
    Plane blurred;
    std::unique_ptr<std::once_flag[]> blurredMade;
    int blurredRows = 0;
    void forgetBlurred(int rows) {
        blurredMade = std::make_unique<std::once_flag[]>(std::size_t(std::max(rows, 1)));
        blurredRows = rows;
    }
    // A live frame's light before its noise, every pixel's (rows of sampledRowLength floats),
    // complete once `lightMade`: the next live frame at the same settings only adds its own
    // noise and finishes it. Kept for live frames only, in the live scratches of their thread.
    std::vector<float, imaging::PixelBuffer::UninitialisedAllocator<float>> light;
    bool lightMade = false;
    // The finished frame of each noise pattern (see kNoisePatterns) made from that light with the
    // finishing `patternsFor` (the exposure, the noise's strength and the colour matrix: see
    // renderFrame). A frame handed out is never written again, so it is handed out again as is.
    std::array<std::shared_ptr<imaging::PixelBuffer>, kNoisePatterns> patterns;
    std::array<float, 12> patternsFor{};

    static bool isLarge(int width, int height) {
        return std::size_t(std::max(1, width / 2)) * std::size_t(std::max(1, height / 2)) * 3 * sizeof(float) >
               kLargestKept;
    }
};

// A still's pyramid, too large to keep on every thread: lent to one still at a time, kept for the
// next shot of a burst, and freed by the next render once no still has wanted it for
// kLargeLifetime, so that memory returns to its idle level soon after a capture, or at once when
// released at the end of a burst.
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

    void release() {
        std::unique_ptr<Scratch> released;  // freed outside the lock
        std::lock_guard lock(mutex_);
        released = std::move(kept_);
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

// A row of three-float pixels with a float of padding (zero) after its last pixel: see loadPixel.
struct PaddedRow {
    std::vector<float> data;
    float* reserve(int width) {
        if (data.size() < std::size_t(width) * 3 + 1) data.assign(std::size_t(width) * 3 + 1, 0.0f);
        return data.data();
    }
};

// Per-thread rows of one band: the out-of-focus picture (for a still, whose picture is not kept),
// the last two of its rows made (by index) and the row between them at the height of the row
// being rendered; each
// deeper pyramid level's row at the height of the blurred row being made; levels 1 and 2 at the
// height of the row being rendered; the tone curve's indices of the row's pixels.
struct RowScratch {
    PaddedRow blurredRows[2];
    int blurredIndex[2] = {-1, -1};
    PaddedRow blurredMixed;
    PaddedRow levelRows[kBlurLevels + 1];
    // Each pixel's blur, as a level of the pyramid, of the out-of-focus row being made (whole
    // eights).
    std::vector<float> blurredLevels;
    // Levels 1 and 2 at the height of the row being rendered.
    PaddedRow nearLevels[2];
    std::vector<PixelIndex> tone;
    void resize(int width) {
        if (tone.size() < std::size_t(width)) tone.resize(std::size_t(width));
        blurredIndex[0] = blurredIndex[1] = -1;
    }
};

// A turned frame is rendered this many of its columns at a time.
constexpr int kTileRows = 16;
// The fewest pixels of a live frame worth a row worker of their own.
constexpr int kLiveBandPixels = 1 << 19;

// Unit-variance sensor noise (the sum of two uniform variables), four values per entry (red,
// green, blue and an unused lane), read from a random entry per row. Stored twice over so that a
// run of up to kNoiseLength entries never wraps.
constexpr int kNoiseLength = 1 << 13;

// Whether a frame of this size takes one of the noise patterns (see kNoisePatterns).
bool takesNoisePattern(int width, int height) {
    return width > 0 && height > 0 && std::size_t(width) * std::size_t(height) <= kPatternedPixels;
}

// The pattern of frame `frameIndex`: the frames run through the patterns kNoisePatterns at a time,
// each run from an even pattern of its own, so that a run's last pattern (odd) is never the next
// run's first.
int noisePattern(std::uint64_t frameIndex) {
    constexpr std::uint64_t kCount = kNoisePatterns;
    const std::uint64_t first = 2 * (mix(frameIndex / kCount + 0x2545F4914F6CDD1DULL) % (kCount / 2));
    return int((frameIndex % kCount + first) % kCount);
}

// What seeds the rows' noise: the frame's pattern, or the frame itself.
std::uint64_t noiseSeed(std::uint64_t frameIndex, bool patterned) {
    if (patterned) return (std::uint64_t(noisePattern(frameIndex)) + 1) * 0xD1B54A32D192ED03ULL;
    return frameIndex * 0x9E3779B97F4A7C15ULL;
}

const std::vector<Pixel>& noiseTable() {
    // Never destroyed: a frame may still be rendering on a worker while the process exits.
    static const std::vector<Pixel>* const table = [] {
        auto* t = new std::vector<Pixel>(2 * std::size_t(kNoiseLength));  // NOLINT
        for (std::size_t k = 0; k < std::size_t(kNoiseLength); ++k) {
            Pixel v{};
            for (int c = 0; c < 3; ++c) {
                const std::uint64_t h = mix(0x6A09E667F3BCC909ULL + k * 4 + std::uint64_t(c));
                const float u1 = float(h & 0x3FF) * (1.0f / 1024.0f);
                const float u2 = float((h >> 10) & 0x3FF) * (1.0f / 1024.0f);
                v[c] = (u1 + u2 - 1.0f) * 2.449f;
            }
            (*t)[k] = (*t)[k + std::size_t(kNoiseLength)] = v;
        }
        return t;
    }();
    return *table;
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

// A table of columns as lanes for eight pixels at a time: each field in an array of its own,
// padded to a whole number of eights by repeating the last column.
struct ColumnLanes {
    static constexpr int kLanes = 8;
    std::vector<std::int32_t> x0, x1, nearest;
    std::vector<float> ax;
    void resize(int count) {
        const auto n = std::size_t((std::max(count, 1) + kLanes - 1) / kLanes * kLanes);
        x0.resize(n);
        x1.resize(n);
        nearest.resize(n);
        ax.resize(n);
    }
    void set(std::size_t i, int first, int second, int near, float weight) {
        x0[i] = first;
        x1[i] = second;
        nearest[i] = near;
        ax[i] = weight;
    }
    void pad(int count) {
        for (std::size_t i = std::size_t(std::max(count, 1)); i < x0.size(); ++i)
            set(i, x0[i - 1], x1[i - 1], nearest[i - 1], ax[i - 1]);
    }
    // A table of scene columns, or of a pyramid level's (whose nearer column is its first).
    void assign(const std::vector<SceneColumn>& table) {
        const int count = int(table.size());
        resize(count);
        for (std::size_t i = 0; i < table.size(); ++i) set(i, table[i].x0, table[i].x1, table[i].nearest, table[i].ax);
        pad(count);
    }
    void assign(const std::vector<LevelColumn>& table) {
        const int count = int(table.size());
        resize(count);
        for (std::size_t i = 0; i < table.size(); ++i) set(i, table[i].x0, table[i].x1, table[i].x0, table[i].ax);
        pad(count);
    }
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
    // What the depth-dependent rows (radius, lit, level) were last worked out for: a frame, a
    // scene row and a span of columns. Neighbouring frame rows often share their scene row.
    std::uint64_t frame = 0;
    const float* depthRow = nullptr;
    int lo = 0, hi = -1;
    bool levels = false;
    // The highest pyramid level over the span (below 0 where all of it is sharp).
    float maxLevel = -1.0f;
    // The scene's depth row nearest the prepared height (whichever parts were prepared).
    const float* depthAtHeight = nullptr;
    void resize(int sceneWidth) {
        const auto n = std::size_t(sceneWidth);
        if (radius.size() < n + 8) {
            // A float of padding after the last pixel (zero): see loadPixel.
            light.resize(3 * n + 1);
            albedo.resize(3 * n + 1);
            // Room for a last eight past the row's end (see depthRowWide).
            lit.resize(n + 8);
            radius.resize(n + 8);
            level.resize(n + 8);
        }
    }
};

// What a prepared scene row holds: the light and what depends on the depth (a frame's rows), or
// the light alone (the pyramid's first level, which needs the depth only for the torch's light).
enum class RowParts : std::uint8_t { all, light };

// What a frame's pixels see of the scene at these settings: the light reaching the sensor and
// the blur radius, by bilinear sampling of the scene's pictures, a row at a time.
struct SceneRows {
    int sw, sh;
    const float* radiance;
    const float* albedo;
    const float* depth;
    float exposure;
    float torch;  // 0 when the torch is off
    Pixel torchColour;
    float blurScale, focusDioptres;
    std::uint64_t frame;  // different for every render

    // The scene row at height sy (scene pixels) into `p`, over the columns `columns` reach; with
    // `levels`, each pixel's pyramid level too (below 0 where it is sharp).
    void prepare(float sy, const SceneColumns& columns, SceneRowScratch& p, bool levels, float deepestLevel,
                 RowParts parts = RowParts::all) const;
    void depthRowInto(const float* depthRow, int lo, int hi, SceneRowScratch& p, bool levels, float deepestLevel) const;
    // The depth row nearest height sy (scene pixels), as prepare() takes it.
    const float* depthRowAt(float sy) const {
        const float fy = std::clamp(sy - 0.5f, 0.0f, float(sh - 1));
        const int y0 = int(fy), y1 = std::min(y0 + 1, sh - 1);
        return depth + std::size_t(fy - float(y0) < 0.5f ? y0 : y1) * std::size_t(sw);
    }
    // The pyramid level of the blur at depth d (as depthRowInline works it out, below 0 where
    // sharp).
    float levelAt(float d, float deepestLevel) const {
        const float radius =
            std::min(float(kMaxBlurRadius), blurScale * std::fabs(focusDioptres - 1.0f / std::max(d, kClosestDepth)));
        return radius > 0.6f ? std::min(quickLog2(std::max(radius, 0.6f) * (1.0f / 0.6f)), deepestLevel) : -1.0f;
    }
    [[gnu::always_inline]] inline void prepareInline(float sy, const SceneColumns& columns, SceneRowScratch& p,
                                                     bool levels, float deepestLevel, RowParts parts) const {
        p.resize(sw);
        const float fy = std::clamp(sy - 0.5f, 0.0f, float(sh - 1));
        const int y0 = int(fy), y1 = std::min(y0 + 1, sh - 1);
        const float ay = fy - float(y0);
        const float* depthRow = depth + std::size_t(ay < 0.5f ? y0 : y1) * std::size_t(sw);
        p.depthAtHeight = depthRow;
        const int lo = columns.lo, hi = columns.hi;
        const float* __restrict top = radiance + std::size_t(y0) * std::size_t(sw) * 3;
        const float* __restrict bottom = radiance + std::size_t(y1) * std::size_t(sw) * 3;
        float* __restrict light = p.light.data();
        const float w0 = (1 - ay) * exposure, w1 = ay * exposure;
        for (int k = lo * 3; k < (hi + 1) * 3; ++k) light[k] = top[k] * w0 + bottom[k] * w1;
        if (torch > 0) {
            const float* __restrict a0 = albedo + std::size_t(y0) * std::size_t(sw) * 3;
            const float* __restrict a1 = albedo + std::size_t(y1) * std::size_t(sw) * 3;
            float* __restrict mixed = p.albedo.data();
            for (int k = lo * 3; k < (hi + 1) * 3; ++k) mixed[k] = a0[k] * (1 - ay) + a1[k] * ay;
        }
        if (parts == RowParts::light && torch <= 0) return;
        if (p.frame == frame && p.depthRow == depthRow && p.lo == lo && p.hi == hi && p.levels == levels) return;
        p.frame = frame;
        p.depthRow = depthRow;
        p.lo = lo;
        p.hi = hi;
        p.levels = levels;
        depthRowInto(depthRow, lo, hi, p, levels, deepestLevel);
    }

    // The blur radius, the torch's light and (with `levels`) the pyramid level of scene pixels
    // lo...hi of a depth row.
    [[gnu::always_inline]] inline void depthRowInline(const float* depthRow, int lo, int hi, SceneRowScratch& p,
                                                      bool levels, float deepestLevel) const {
        float* __restrict radius = p.radius.data();
        for (int x = lo; x <= hi; ++x)
            radius[x] = std::min(float(kMaxBlurRadius),
                                 blurScale * std::fabs(focusDioptres - 1.0f / std::max(depthRow[x], kClosestDepth)));
        if (torch > 0)
            for (int x = lo; x <= hi; ++x) p.lit[std::size_t(x)] = torch / std::max(depthRow[x] * depthRow[x], 0.04f);
        p.maxLevel = -1.0f;
        if (levels) {
            float* level = p.level.data();
            float highest = -1.0f;
            for (int x = lo; x <= hi; ++x) {
                const float r = std::max(radius[x], 0.6f) * (1.0f / 0.6f);
                level[x] = radius[x] > 0.6f ? std::min(quickLog2(r), deepestLevel) : -1.0f;
                highest = std::max(highest, level[x]);
            }
            p.maxLevel = highest;
        }
    }

    // The light at one column of the prepared row (its fourth lane is of no meaning).
    [[gnu::always_inline]] inline Pixel sample(const SceneColumn& c, const SceneRowScratch& p) const {
        const Pixel a = loadPixel(p.light.data() + c.x0 * 3);
        const Pixel b = loadPixel(p.light.data() + c.x1 * 3);
        Pixel rgb = a + (b - a) * c.ax;
        if (torch > 0) {
            const Pixel e = loadPixel(p.albedo.data() + c.x0 * 3);
            const Pixel f = loadPixel(p.albedo.data() + c.x1 * 3);
            rgb += (e + (f - e) * c.ax) * (p.lit[std::size_t(c.nearest)] * torchColour);
        }
        return rgb;
    }
};

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2,fma")]] void prepareWide(const SceneRows& rows, float sy, const SceneColumns& columns,
                                             SceneRowScratch& p, bool levels, float deepestLevel, RowParts parts) {
    rows.prepareInline(sy, columns, p, levels, deepestLevel, parts);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// log2 as quickLog2 does it, eight at a time.
[[gnu::target("avx2,fma")]] inline __m256 quickLog2Lanes(__m256 x) {
    const __m256i bits = _mm256_castps_si256(x);
    const __m256 exponent = _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(127)));
    const __m256 m = _mm256_castsi256_ps(
        _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x007FFFFF)), _mm256_set1_epi32(0x3F800000)));
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 s = _mm256_div_ps(_mm256_sub_ps(m, one), _mm256_add_ps(m, one)), s2 = _mm256_mul_ps(s, s);
    __m256 series = _mm256_fmadd_ps(s2, _mm256_set1_ps(1.0f / 9), _mm256_set1_ps(1.0f / 7));
    series = _mm256_fmadd_ps(s2, series, _mm256_set1_ps(1.0f / 5));
    series = _mm256_fmadd_ps(s2, series, _mm256_set1_ps(1.0f / 3));
    series = _mm256_fmadd_ps(s2, series, one);
    const __m256 ln = _mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(2.0f), s), series);
    return _mm256_fmadd_ps(ln, _mm256_set1_ps(1.44269504f), exponent);
}

// SceneRows::depthRowInline eight pixels at a time; the pixels of the last eight past hi are
// worked out and stored too (every row has room for them: see SceneRowScratch).
[[gnu::target("avx2,fma")]] void depthRowWide(const SceneRows& rows, const float* depthRow, int lo, int hi,
                                              SceneRowScratch& p, bool levels, float deepestLevel) {
    const __m256 nearest = _mm256_set1_ps(kClosestDepth), focus = _mm256_set1_ps(rows.focusDioptres);
    const __m256 scale = _mm256_set1_ps(rows.blurScale), largest = _mm256_set1_ps(float(kMaxBlurRadius));
    const __m256 sign = _mm256_set1_ps(-0.0f), sharp = _mm256_set1_ps(0.6f), one = _mm256_set1_ps(1.0f);
    const __m256 deepest = _mm256_set1_ps(deepestLevel), none = _mm256_set1_ps(-1.0f);
    const __m256 torch = _mm256_set1_ps(rows.torch), closest = _mm256_set1_ps(0.04f);
    __m256 highest = none;
    for (int x = lo; x <= hi; x += 8) {
        const bool whole = x + 8 <= hi + 1;
        float tail[8];
        if (!whole) {
            std::fill(tail, tail + 8, depthRow[hi]);
            std::memcpy(tail, depthRow + x, std::size_t(hi + 1 - x) * sizeof(float));
        }
        const __m256 depth = _mm256_loadu_ps(whole ? depthRow + x : tail);
        const __m256 dioptres = _mm256_div_ps(one, _mm256_max_ps(depth, nearest));
        const __m256 radius =
            _mm256_min_ps(largest, _mm256_mul_ps(scale, _mm256_andnot_ps(sign, _mm256_sub_ps(focus, dioptres))));
        _mm256_storeu_ps(p.radius.data() + x, radius);
        if (rows.torch > 0)
            _mm256_storeu_ps(p.lit.data() + x, _mm256_div_ps(torch, _mm256_max_ps(_mm256_mul_ps(depth, depth), closest)));
        if (levels) {
            const __m256 r = _mm256_mul_ps(_mm256_max_ps(radius, sharp), _mm256_set1_ps(1.0f / 0.6f));
            const __m256 level =
                _mm256_blendv_ps(none, _mm256_min_ps(quickLog2Lanes(r), deepest), _mm256_cmp_ps(radius, sharp, _CMP_GT_OQ));
            _mm256_storeu_ps(p.level.data() + x, level);
            highest = _mm256_max_ps(highest, level);
        }
    }
    p.maxLevel = -1.0f;
    if (levels) {
        float lanes[8];
        _mm256_storeu_ps(lanes, highest);
        p.maxLevel = *std::max_element(lanes, lanes + 8);
    }
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// The pyramid level of the blur at each of `count` columns of a depth row (as depthRowWide works
// it out, below 0 where sharp), eight at a time into `out` (whole eights).
[[gnu::target("avx2,fma")]] void levelsAtWide(const SceneRows& rows, const float* depthRow, const ColumnLanes& lanes,
                                              int count, float deepestLevel, float* out) {
    const __m256 closest = _mm256_set1_ps(kClosestDepth), focus = _mm256_set1_ps(rows.focusDioptres);
    const __m256 scale = _mm256_set1_ps(rows.blurScale), largest = _mm256_set1_ps(float(kMaxBlurRadius));
    const __m256 sign = _mm256_set1_ps(-0.0f), sharp = _mm256_set1_ps(0.6f), one = _mm256_set1_ps(1.0f);
    const __m256 deepest = _mm256_set1_ps(deepestLevel), none = _mm256_set1_ps(-1.0f);
    for (int i = 0; i < count; i += ColumnLanes::kLanes) {
        const __m256i nearest = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.nearest.data() + i));
        const __m256 depth = _mm256_i32gather_ps(depthRow, nearest, 4);
        const __m256 dioptres = _mm256_div_ps(one, _mm256_max_ps(depth, closest));
        const __m256 radius =
            _mm256_min_ps(largest, _mm256_mul_ps(scale, _mm256_andnot_ps(sign, _mm256_sub_ps(focus, dioptres))));
        const __m256 r = _mm256_mul_ps(_mm256_max_ps(radius, sharp), _mm256_set1_ps(1.0f / 0.6f));
        _mm256_storeu_ps(out + i, _mm256_blendv_ps(none, _mm256_min_ps(quickLog2Lanes(r), deepest),
                                                   _mm256_cmp_ps(radius, sharp, _CMP_GT_OQ)));
    }
}
#endif

void SceneRows::depthRowInto(const float* depthRow, int lo, int hi, SceneRowScratch& p, bool levels,
                             float deepestLevel) const {
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasWideVectors()) {
        depthRowWide(*this, depthRow, lo, hi, p, levels, deepestLevel);
        return;
    }
#endif
    depthRowInline(depthRow, lo, hi, p, levels, deepestLevel);
}

void prepareBaseline(const SceneRows& rows, float sy, const SceneColumns& columns, SceneRowScratch& p, bool levels,
                     float deepestLevel, RowParts parts) {
    rows.prepareInline(sy, columns, p, levels, deepestLevel, parts);
}

bool hasWideVectors() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return wide;
#else
    return false;
#endif
}

// into = top + (bottom − top) × t, over `count` floats: the rows of a pyramid level at a height
// between two of its rows.
[[gnu::always_inline]] inline void mixRowsInline(const float* __restrict top, const float* __restrict bottom, float t,
                                                 float* __restrict into, int count) {
    for (int k = 0; k < count; ++k) into[k] = top[k] + (bottom[k] - top[k]) * t;
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2,fma")]] void mixRowsWide(const float* top, const float* bottom, float t, float* into, int count) {
    mixRowsInline(top, bottom, t, into, count);
}
#endif

void mixRowsBaseline(const float* top, const float* bottom, float t, float* into, int count) {
    mixRowsInline(top, bottom, t, into, count);
}

void mixRows(const float* top, const float* bottom, float t, float* into, int count) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasWideVectors()) {
        mixRowsWide(top, bottom, t, into, count);
        return;
    }
#endif
    mixRowsBaseline(top, bottom, t, into, count);
}

// A tile of `count` upright rows of `width` words, written out turned: upright row k becomes
// column first + k of the frame, upright column i its row i.
void writeTileTurnedBaseline(const std::uint32_t* tile, int width, int count, imaging::PixelBuffer& frame, int first) {
    for (int i = 0; i < width; ++i) {
        std::uint32_t run[kTileRows];
        for (int k = 0; k < count; ++k) run[k] = tile[std::size_t(k) * std::size_t(width) + std::size_t(i)];
        std::memcpy(frame.row(i) + std::size_t(first) * 4, run, std::size_t(count) * 4);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same by blocks of 8 × 8 words turned in registers.
[[gnu::target("avx2")]] void writeTileTurnedWide(const std::uint32_t* tile, int width, int count,
                                                 imaging::PixelBuffer& frame, int first) {
    const int blocks = count / 8, whole = width / 8 * 8;
    for (int b = 0; b < blocks; ++b) {
        const std::uint32_t* rows = tile + std::size_t(b) * 8 * std::size_t(width);
        for (int i = 0; i < whole; i += 8) {
            __m256 r[8];
            for (int k = 0; k < 8; ++k)
                r[k] = _mm256_castsi256_ps(
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows + std::size_t(k) * std::size_t(width) + i)));
            const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
            const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
            const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
            const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
            const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
            const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
            const __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xEE);
            const __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xEE);
            const __m256 out[8] = {_mm256_permute2f128_ps(u0, u4, 0x20), _mm256_permute2f128_ps(u1, u5, 0x20),
                                   _mm256_permute2f128_ps(u2, u6, 0x20), _mm256_permute2f128_ps(u3, u7, 0x20),
                                   _mm256_permute2f128_ps(u0, u4, 0x31), _mm256_permute2f128_ps(u1, u5, 0x31),
                                   _mm256_permute2f128_ps(u2, u6, 0x31), _mm256_permute2f128_ps(u3, u7, 0x31)};
            for (int k = 0; k < 8; ++k)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(frame.row(i + k) + std::size_t(first + b * 8) * 4),
                                    _mm256_castps_si256(out[k]));
        }
        if (whole < width)
            for (int i = whole; i < width; ++i)
                for (int k = 0; k < 8; ++k)
                    std::memcpy(frame.row(i) + std::size_t(first + b * 8 + k) * 4,
                                rows + std::size_t(k) * std::size_t(width) + std::size_t(i), 4);
    }
    if (blocks * 8 < count)
        writeTileTurnedBaseline(tile + std::size_t(blocks) * 8 * std::size_t(width), width, count - blocks * 8, frame,
                                first + blocks * 8);
}
#endif

void writeTileTurned(const std::uint32_t* tile, int width, int count, imaging::PixelBuffer& frame, int first) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasWideVectors()) {
        writeTileTurnedWide(tile, width, count, frame, first);
        return;
    }
#endif
    writeTileTurnedBaseline(tile, width, count, frame, first);
}

void SceneRows::prepare(float sy, const SceneColumns& columns, SceneRowScratch& p, bool levels,
                        float deepestLevel, RowParts parts) const {
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasWideVectors()) {
        prepareWide(*this, sy, columns, p, levels, deepestLevel, parts);
        return;
    }
#endif
    prepareBaseline(*this, sy, columns, p, levels, deepestLevel, parts);
}

// A run of one upright row's pixels to finish: what they sample, blend, add as noise, and turn
// into BGRA words through the camera's colour matrix and the tone curve.
struct PixelRun {
    int begin = 0, end = 0;
    const SceneColumn* columns = nullptr;
    // The prepared scene row: light and, with the torch, the surfaces' colour and the torch's
    // light; each scene pixel's blur level, or null when nothing in the frame blurs.
    const float* light = nullptr;
    const float* albedo = nullptr;
    const float* lit = nullptr;
    const float* level = nullptr;
    float torch = 0;
    Pixel torchColour{};
    // Level 1's and level 2's rows at this height, with their columns, and the out-of-focus
    // picture's row at this height, at level 2's size (so level 2's columns serve both). A slight
    // blur (below level 2) is mixed from the levels themselves, sharper than the out-of-focus
    // picture made from them.
    const LevelColumn* level1Columns = nullptr;
    const float* blurred = nullptr;
    const float* level1 = nullptr;
    const LevelColumn* level2Columns = nullptr;
    const float* level2 = nullptr;
    // The light each pixel samples before its noise, by blocks of eight pixels: block b's red,
    // green and blue lanes at 24·b, 24·b + 8 and 24·b + 16 (see sampledAt). Kept there by
    // finishPixels where given, read by finishSampled.
    float* sampled = nullptr;
    const Pixel* noise = nullptr;  // indexed by the pixel
    Pixel byInput[3]{};
    // The frame's exposure: the light above (and the pyramid it comes from) is the scene's at an
    // exposure of 1, which any frame that differs only in its exposure or gain shares; each pixel
    // takes the frame's own at its finish.
    float exposure = 1;
    float shot = 0, readVariance = 0;
    const std::uint8_t* tone = nullptr;
    PixelIndex* toneIndex = nullptr;
    std::uint32_t* packed = nullptr;
    // The same as eight lanes read them: the columns of the frame, of level 1 and of level 2 as
    // lanes; the noise of each channel on its own, indexed by the pixel as `noise` is; the tone
    // curve as words already in their place of the packed pixel (blue, green, red and alpha).
    const ColumnLanes* columnLanes = nullptr;
    const ColumnLanes* level1Lanes = nullptr;
    const ColumnLanes* level2Lanes = nullptr;
    const float* noiseLanes[3] = {};
    const std::uint32_t* toneWords[3] = {};
};

// The noise table's channels, each on its own, with sixteen entries more for a run's last
// sixteen.
struct NoiseLanes {
    std::vector<float> channel[3];
};

const NoiseLanes& noiseLanes() {
    // Never destroyed, as the table it copies.
    static const NoiseLanes* const lanes = [] {
        auto* made = new NoiseLanes();  // NOLINT
        const std::vector<Pixel>& table = noiseTable();
        for (int c = 0; c < 3; ++c) {
            auto& channel = made->channel[c];
            channel.resize(table.size() + 2 * ColumnLanes::kLanes);
            for (std::size_t k = 0; k < channel.size(); ++k) channel[k] = table[k % table.size()][c];
        }
        return made;
    }();
    return *lanes;
}

// The tone curve by channel as words in their place of a BGRA pixel, alpha with red.
const std::array<std::array<std::uint32_t, 4097>, 3>& toneWords() {
    static const std::array<std::array<std::uint32_t, 4097>, 3> words = [] {
        std::array<std::array<std::uint32_t, 4097>, 3> w{};
        const auto& tone = toneTable();
        for (std::size_t i = 0; i < tone.size(); ++i) {
            w[0][i] = tone[i];
            w[1][i] = std::uint32_t(tone[i]) << 8;
            w[2][i] = std::uint32_t(tone[i]) << 16 | 0xFF000000u;
        }
        return w;
    }();
    return words;
}

// Where channel c of pixel i lies in a row of sampled light.
inline std::size_t sampledAt(int i, int c) {
    constexpr int kLanes = ColumnLanes::kLanes;
    return std::size_t(i & ~(kLanes - 1)) * 3 + std::size_t(c * kLanes + (i & (kLanes - 1)));
}

// Floats in a row of sampled light of `width` pixels (whole blocks of eight).
inline std::size_t sampledRowLength(int width) {
    return std::size_t((std::max(width, 1) + ColumnLanes::kLanes - 1) / ColumnLanes::kLanes) * ColumnLanes::kLanes * 3;
}

// How a run's pixels are made: sampled and finished at once (keeping the sampled light where the
// run has room for it), or finished from the light sampled for an earlier frame.
enum class PixelPass : std::uint8_t { sampleAndFinish = 0, finishSampled = 1 };

template <PixelPass pass>
[[gnu::always_inline]] inline void finishPixelsInline(const PixelRun& run) {
    const Pixel zero{};
    const auto at = [](const float* row, const LevelColumn& column) {
        const Pixel a = loadPixel(row + column.x0 * 3);
        const Pixel b = loadPixel(row + column.x1 * 3);
        return a + (b - a) * column.ax;
    };
    for (int i = run.begin; i < run.end; ++i) {
        Pixel rgb;
        if constexpr (pass == PixelPass::finishSampled) {
            rgb = Pixel{run.sampled[sampledAt(i, 0)], run.sampled[sampledAt(i, 1)], run.sampled[sampledAt(i, 2)], 0.0f};
        } else {
            const SceneColumn& column = run.columns[i];
            const float level = run.level ? run.level[column.nearest] : -1.0f;
            // Blur only where the radius calls for it: below level 1 the sharp picture mixed with
            // level 1, below level 2 levels 1 and 2 mixed, and beyond the out-of-focus picture.
            if (level < 1.0f) {
                const Pixel a = loadPixel(run.light + column.x0 * 3);
                const Pixel b = loadPixel(run.light + column.x1 * 3);
                rgb = a + (b - a) * column.ax;
                if (run.torch > 0) {
                    const Pixel e = loadPixel(run.albedo + column.x0 * 3);
                    const Pixel f = loadPixel(run.albedo + column.x1 * 3);
                    rgb += (e + (f - e) * column.ax) * (run.lit[column.nearest] * run.torchColour);
                }
                if (level >= 0.0f) rgb += (at(run.level1, run.level1Columns[i]) - rgb) * level;
            } else if (level < 2.0f) {
                const Pixel a = at(run.level1, run.level1Columns[i]);
                rgb = a + (at(run.level2, run.level2Columns[i]) - a) * (level - 1.0f);
            } else {
                rgb = at(run.blurred, run.level2Columns[i]);
            }
            if (run.sampled)
                for (int c = 0; c < 3; ++c) run.sampled[sampledAt(i, c)] = rgb[c];
        }
        rgb *= run.exposure;
        // Shot noise grows with the square root of the signal, read noise is flat.
        const Pixel signal = rgb > zero ? rgb : zero;
        rgb += squareRoot(signal * run.shot + run.readVariance) * run.noise[i];
        // White balance, clipping and the tone curve's index.
        const Pixel v = clamp01(run.byInput[0] * rgb[0] + run.byInput[1] * rgb[1] + run.byInput[2] * rgb[2]);
        run.toneIndex[i] = __builtin_convertvector(v * 4096.0f, PixelIndex);
    }
    // Packed as B, G, R, A.
    for (int i = run.begin; i < run.end; ++i) {
        const PixelIndex index = run.toneIndex[i];
        run.packed[i] = std::uint32_t(run.tone[index[0]]) | std::uint32_t(run.tone[index[1]]) << 8 |
                        std::uint32_t(run.tone[index[2]]) << 16 | 0xFF000000u;
    }
}

// The same for processors with AVX2 and FMA, eight pixels at a time, each channel in a vector of
// its own: the same arithmetic in the same order, a quarter of the instructions of a pixel a
// vector.
#if defined(__x86_64__) && defined(__GNUC__)
struct Lanes3 {
    __m256 c[3];
};

// Three channels of a three-float row at two columns each, mixed by the weight.
[[gnu::target("avx2,fma")]] inline Lanes3 sampleLanes(const float* row, __m256i x0, __m256i x1, __m256 ax) {
    const __m256i i0 = _mm256_add_epi32(x0, _mm256_add_epi32(x0, x0));
    const __m256i i1 = _mm256_add_epi32(x1, _mm256_add_epi32(x1, x1));
    Lanes3 out;
    for (int c = 0; c < 3; ++c) {
        const __m256 a = _mm256_i32gather_ps(row + c, i0, 4);
        const __m256 b = _mm256_i32gather_ps(row + c, i1, 4);
        out.c[c] = _mm256_fmadd_ps(_mm256_sub_ps(b, a), ax, a);
    }
    return out;
}

[[gnu::target("avx2,fma")]] inline Lanes3 sampleLanes(const float* row, const ColumnLanes& lanes, int i) {
    return sampleLanes(row, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.x0.data() + i)),
                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.x1.data() + i)),
                       _mm256_loadu_ps(lanes.ax.data() + i));
}

[[gnu::target("avx2,fma")]] inline void mixLanes(Lanes3& into, const Lanes3& other, __m256 t, __m256 where) {
    for (int c = 0; c < 3; ++c) {
        const __m256 mixed = _mm256_fmadd_ps(_mm256_sub_ps(other.c[c], into.c[c]), t, into.c[c]);
        into.c[c] = _mm256_blendv_ps(into.c[c], mixed, where);
    }
}

template <PixelPass pass>
[[gnu::target("avx2,fma")]] inline void pixelsWide(const PixelRun& run) {
    const ColumnLanes& lanes = *run.columnLanes;
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f);
    const __m256 shot = _mm256_set1_ps(run.shot), readVariance = _mm256_set1_ps(run.readVariance);
    const __m256 exposure = _mm256_set1_ps(run.exposure);
    __m256 matrix[3][3];  // [output lane: blue, green, red][input channel]
    for (int out = 0; out < 3; ++out)
        for (int in = 0; in < 3; ++in) matrix[out][in] = _mm256_set1_ps(run.byInput[in][out]);
    __m256 torchColour[3];
    for (int c = 0; c < 3; ++c) torchColour[c] = _mm256_set1_ps(run.torchColour[c]);
    // What every block reads and writes, held here: the stores below may alias the run's fields,
    // which would otherwise be read again for each block. The run begins at a whole block, so a
    // block's sampled light is its 24 floats from 3·i.
    float* const sampled = run.sampled;
    const float* const noise[3] = {run.noiseLanes[0], run.noiseLanes[1], run.noiseLanes[2]};
    const int* const toneWords[3] = {reinterpret_cast<const int*>(run.toneWords[0]),
                                     reinterpret_cast<const int*>(run.toneWords[1]),
                                     reinterpret_cast<const int*>(run.toneWords[2])};
    std::uint32_t* const packedRow = run.packed;
    const int end = run.end;
    for (int i = run.begin; i < end; i += ColumnLanes::kLanes) {
        Lanes3 rgb;
        if constexpr (pass == PixelPass::finishSampled) {
            for (int c = 0; c < 3; ++c) rgb.c[c] = _mm256_loadu_ps(sampled + std::size_t(i) * 3 + c * 8);
        } else {
            const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.x0.data() + i));
            const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.x1.data() + i));
            const __m256 ax = _mm256_loadu_ps(lanes.ax.data() + i);
            const __m256i nearest = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.nearest.data() + i));
            // Blur only where the radius calls for it: below level 1 the sharp picture mixed with
            // level 1, below level 2 levels 1 and 2 mixed, and beyond the out-of-focus picture.
            const __m256 level = run.level ? _mm256_i32gather_ps(run.level, nearest, 4) : _mm256_set1_ps(-1.0f);
            const __m256 fromTwo = _mm256_cmp_ps(level, two, _CMP_GE_OQ);
            if (_mm256_movemask_ps(fromTwo) == 0xFF) {
                // All eight out of focus: the sharp picture is not wanted.
                rgb = sampleLanes(run.blurred, *run.level2Lanes, i);
            } else {
                rgb = sampleLanes(run.light, x0, x1, ax);
                if (run.torch > 0) {
                    const Lanes3 albedo = sampleLanes(run.albedo, x0, x1, ax);
                    const __m256 lit = _mm256_i32gather_ps(run.lit, nearest, 4);
                    for (int c = 0; c < 3; ++c)
                        rgb.c[c] = _mm256_fmadd_ps(albedo.c[c], _mm256_mul_ps(lit, torchColour[c]), rgb.c[c]);
                }
                const __m256 blurs = _mm256_cmp_ps(level, zero, _CMP_GE_OQ);
                if (_mm256_movemask_ps(blurs)) {
                    const Lanes3 first = sampleLanes(run.level1, *run.level1Lanes, i);
                    const __m256 belowOne = _mm256_cmp_ps(level, one, _CMP_LT_OQ);
                    mixLanes(rgb, first, level, _mm256_and_ps(blurs, belowOne));
                    const __m256 fromOne = _mm256_cmp_ps(level, one, _CMP_GE_OQ);
                    if (_mm256_movemask_ps(fromOne)) {
                        const __m256 belowTwo = _mm256_cmp_ps(level, two, _CMP_LT_OQ);
                        const __m256 middle = _mm256_and_ps(fromOne, belowTwo);
                        if (_mm256_movemask_ps(middle)) {
                            Lanes3 mixed = first;
                            mixLanes(mixed, sampleLanes(run.level2, *run.level2Lanes, i), _mm256_sub_ps(level, one),
                                     middle);
                            for (int c = 0; c < 3; ++c) rgb.c[c] = _mm256_blendv_ps(rgb.c[c], mixed.c[c], middle);
                        }
                        if (_mm256_movemask_ps(fromTwo)) {
                            const Lanes3 blurred = sampleLanes(run.blurred, *run.level2Lanes, i);
                            for (int c = 0; c < 3; ++c) rgb.c[c] = _mm256_blendv_ps(rgb.c[c], blurred.c[c], fromTwo);
                        }
                    }
                }
            }
            if (run.sampled)
                for (int c = 0; c < 3; ++c) _mm256_storeu_ps(sampled + std::size_t(i) * 3 + c * 8, rgb.c[c]);
        }
        for (int c = 0; c < 3; ++c) rgb.c[c] = _mm256_mul_ps(rgb.c[c], exposure);
        // Shot noise grows with the square root of the signal, read noise is flat.
        for (int c = 0; c < 3; ++c) {
            const __m256 variance = _mm256_fmadd_ps(_mm256_max_ps(rgb.c[c], zero), shot, readVariance);
            const __m256 deviation = _mm256_mul_ps(variance, _mm256_rsqrt_ps(variance));
            rgb.c[c] = _mm256_fmadd_ps(deviation, _mm256_loadu_ps(noise[c] + i), rgb.c[c]);
        }
        // White balance, clipping and the tone curve, packed as B, G, R, A.
        __m256i packed = _mm256_setzero_si256();
        for (int out = 0; out < 3; ++out) {
            __m256 v = _mm256_mul_ps(matrix[out][0], rgb.c[0]);
            v = _mm256_fmadd_ps(matrix[out][1], rgb.c[1], v);
            v = _mm256_fmadd_ps(matrix[out][2], rgb.c[2], v);
            v = _mm256_min_ps(_mm256_max_ps(v, zero), one);
            const __m256i index = _mm256_cvttps_epi32(_mm256_mul_ps(v, _mm256_set1_ps(4096.0f)));
            packed = _mm256_or_si256(packed, _mm256_i32gather_epi32(toneWords[out], index, 4));
        }
        if (i + ColumnLanes::kLanes <= end) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(packedRow + i), packed);
        } else {
            std::uint32_t last[ColumnLanes::kLanes];
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(last), packed);
            std::memcpy(packedRow + i, last, std::size_t(end - i) * sizeof(std::uint32_t));
        }
    }
}

[[gnu::target("avx2,fma")]] void finishPixelsWide(const PixelRun& run) { pixelsWide<PixelPass::sampleAndFinish>(run); }
[[gnu::target("avx2,fma")]] void finishSampledWide(const PixelRun& run) { pixelsWide<PixelPass::finishSampled>(run); }

// Whether the machine has 16-lane vectors (AVX-512F) beside AVX2 and FMA.
bool hasWidestVectors() {
    static const bool widest = hasWideVectors() && __builtin_cpu_supports("avx512f");
    return widest;
}

// GCC 12's AVX-512 intrinsics start their results from a deliberately undefined vector, which
// its own flow analysis then reports as used uninitialised.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// 16 floats from two halves.
[[gnu::target("avx512f,avx2,fma")]] inline __m512 joinHalves(__m256 low, __m256 high) {
    return _mm512_castpd_ps(_mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_castps_pd(low)), _mm256_castps_pd(high), 1));
}

// finishSampledWide sixteen pixels at a time, for a frame that only adds its noise to the light
// kept from the frame before: the same operations in the same order, so the same bytes. The
// reciprocal square root is taken eight lanes at a time, as the eight-lane loop takes it (the
// sixteen-lane instruction rounds differently).
[[gnu::target("avx512f,avx2,fma")]] void finishSampledWidest(const PixelRun& run) {
    constexpr int kPair = 2 * ColumnLanes::kLanes;
    const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f), steps = _mm512_set1_ps(4096.0f);
    const __m512 shot = _mm512_set1_ps(run.shot), readVariance = _mm512_set1_ps(run.readVariance);
    const __m512 exposure = _mm512_set1_ps(run.exposure);
    __m512 matrix[3][3];  // [output lane: blue, green, red][input channel]
    for (int out = 0; out < 3; ++out)
        for (int in = 0; in < 3; ++in) matrix[out][in] = _mm512_set1_ps(run.byInput[in][out]);
    const float* const sampled = run.sampled;
    const float* const noise[3] = {run.noiseLanes[0], run.noiseLanes[1], run.noiseLanes[2]};
    const int* const toneWords[3] = {reinterpret_cast<const int*>(run.toneWords[0]),
                                     reinterpret_cast<const int*>(run.toneWords[1]),
                                     reinterpret_cast<const int*>(run.toneWords[2])};
    std::uint32_t* const packedRow = run.packed;
    int i = run.begin;
    for (; i + kPair <= run.end; i += kPair) {
        // Two blocks of eight: each block's red, green and blue lanes lie 8 floats apart.
        const float* block = sampled + std::size_t(i) * 3;
        __m512 rgb[3];
        for (int c = 0; c < 3; ++c)
            rgb[c] = _mm512_mul_ps(joinHalves(_mm256_loadu_ps(block + c * 8), _mm256_loadu_ps(block + 24 + c * 8)),
                                   exposure);
        // Shot noise grows with the square root of the signal, read noise is flat.
        for (int c = 0; c < 3; ++c) {
            const __m512 variance = _mm512_fmadd_ps(_mm512_max_ps(rgb[c], zero), shot, readVariance);
            const __m256 low = _mm512_castps512_ps256(variance);
            const __m256 high = _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(variance), 1));
            const __m512 inverse = joinHalves(_mm256_rsqrt_ps(low), _mm256_rsqrt_ps(high));
            const __m512 deviation = _mm512_mul_ps(variance, inverse);
            rgb[c] = _mm512_fmadd_ps(deviation, _mm512_loadu_ps(noise[c] + i), rgb[c]);
        }
        // White balance, clipping and the tone curve, packed as B, G, R, A.
        __m512i packed = _mm512_setzero_si512();
        for (int out = 0; out < 3; ++out) {
            __m512 v = _mm512_mul_ps(matrix[out][0], rgb[0]);
            v = _mm512_fmadd_ps(matrix[out][1], rgb[1], v);
            v = _mm512_fmadd_ps(matrix[out][2], rgb[2], v);
            v = _mm512_min_ps(_mm512_max_ps(v, zero), one);
            const __m512i index = _mm512_cvttps_epi32(_mm512_mul_ps(v, steps));
            packed = _mm512_or_si512(packed, _mm512_i32gather_epi32(index, toneWords[out], 4));
        }
        _mm512_storeu_si512(packedRow + i, packed);
    }
    if (i < run.end) {
        // The last block or two, eight at a time.
        PixelRun rest = run;
        rest.begin = i;
        pixelsWide<PixelPass::finishSampled>(rest);
    }
}

#pragma GCC diagnostic pop

// Eight pixels' channels stored as 24 floats, a pixel's three together.
[[gnu::target("avx2,fma")]] inline void storeInterleaved(float* out, const Lanes3& v) {
    const __m256 r = v.c[0], g = v.c[1], b = v.c[2];
    // In each half: r0 g0 b0 r1 | g1 b1 r2 g2 | b2 r3 g3 b3.
    const __m256 rgLow = _mm256_unpacklo_ps(r, g), rgHigh = _mm256_unpackhi_ps(r, g);
    const __m256 o0 = _mm256_shuffle_ps(rgLow, _mm256_shuffle_ps(b, rgLow, _MM_SHUFFLE(2, 2, 0, 0)), _MM_SHUFFLE(2, 0, 1, 0));
    const __m256 o1 = _mm256_shuffle_ps(_mm256_shuffle_ps(rgLow, b, _MM_SHUFFLE(1, 1, 3, 3)), rgHigh, _MM_SHUFFLE(1, 0, 2, 0));
    const __m256 o2 = _mm256_shuffle_ps(_mm256_shuffle_ps(b, rgHigh, _MM_SHUFFLE(2, 2, 2, 2)),
                                        _mm256_shuffle_ps(rgHigh, b, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
    _mm256_storeu_ps(out, _mm256_permute2f128_ps(o0, o1, 0x20));
    _mm256_storeu_ps(out + 8, _mm256_permute2f128_ps(o2, o0, 0x30));
    _mm256_storeu_ps(out + 16, _mm256_permute2f128_ps(o1, o2, 0x31));
}

// The first `count` of eight pixels stored as above.
[[gnu::target("avx2,fma")]] inline void storeInterleaved(float* out, const Lanes3& v, int count) {
    if (count >= ColumnLanes::kLanes) {
        storeInterleaved(out, v);
        return;
    }
    float last[3 * ColumnLanes::kLanes];
    storeInterleaved(last, v);
    std::memcpy(out, last, std::size_t(count) * 3 * sizeof(float));
}

// A row of level 1 from the prepared scene row, eight pixels at a time (as SceneRows::sample),
// taking in the dioptres of the points its pixels sample.
[[gnu::target("avx2,fma")]] void sampleLevelRowWide(const SceneRowScratch& p, const ColumnLanes& lanes, int count,
                                                    float torch, Pixel torchColour, float* out, DioptreRange& range) {
    const __m256 closest = _mm256_set1_ps(kClosestDepth), one = _mm256_set1_ps(1.0f);
    __m256 nearest8 = _mm256_set1_ps(range.nearest), farthest8 = _mm256_set1_ps(range.farthest);
    for (int i = 0; i < count; i += ColumnLanes::kLanes) {
        const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.x0.data() + i));
        const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.x1.data() + i));
        const __m256i nearest = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.nearest.data() + i));
        const __m256 ax = _mm256_loadu_ps(lanes.ax.data() + i);
        Lanes3 rgb = sampleLanes(p.light.data(), x0, x1, ax);
        if (torch > 0) {
            const Lanes3 albedo = sampleLanes(p.albedo.data(), x0, x1, ax);
            const __m256 lit = _mm256_i32gather_ps(p.lit.data(), nearest, 4);
            for (int c = 0; c < 3; ++c)
                rgb.c[c] = _mm256_fmadd_ps(albedo.c[c], _mm256_mul_ps(lit, _mm256_set1_ps(torchColour[c])), rgb.c[c]);
        }
        const __m256 dioptres =
            _mm256_div_ps(one, _mm256_max_ps(_mm256_i32gather_ps(p.depthAtHeight, nearest, 4), closest));
        nearest8 = _mm256_max_ps(nearest8, dioptres);
        farthest8 = _mm256_min_ps(farthest8, dioptres);
        storeInterleaved(out + std::size_t(i) * 3, rgb, count - i);
    }
    float lanes8[ColumnLanes::kLanes];
    _mm256_storeu_ps(lanes8, nearest8);
    range.nearest = *std::max_element(lanes8, lanes8 + ColumnLanes::kLanes);
    _mm256_storeu_ps(lanes8, farthest8);
    range.farthest = *std::min_element(lanes8, lanes8 + ColumnLanes::kLanes);
}

// The lowest and the highest of eight floats.
[[gnu::target("avx2,fma")]] inline float lowestOf(__m256 v) {
    __m128 m = _mm_min_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
    m = _mm_min_ps(m, _mm_movehl_ps(m, m));
    return _mm_cvtss_f32(_mm_min_ss(m, _mm_shuffle_ps(m, m, 1)));
}

[[gnu::target("avx2,fma")]] inline float highestOf(__m256 v) {
    __m128 m = _mm_max_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
    m = _mm_max_ps(m, _mm_movehl_ps(m, m));
    return _mm_cvtss_f32(_mm_max_ss(m, _mm_shuffle_ps(m, m, 1)));
}

// A row of the out-of-focus picture at level kBlurredLevel's size (as the render's blurredRow),
// eight pixels at a time: each blended between the two pyramid levels around its level, reading
// only the levels its eight reach. `levelRows[l]` is level l's row at the height (level
// kBlurredLevel's the row itself), `levelLanes[l]` its columns for that level's, `levelOf` each
// pixel's level (whole eights).
[[gnu::target("avx2,fma")]] void blurredRowWide(const float* const* levelRows, const ColumnLanes* levelLanes,
                                                const float* levelOf, int count, float* out) {
    const __m256 one = _mm256_set1_ps(1.0f), base = _mm256_set1_ps(float(kBlurredLevel));
    for (int i = 0; i < count; i += ColumnLanes::kLanes) {
        const __m256 level = _mm256_max_ps(_mm256_loadu_ps(levelOf + i), base);
        const __m256 floor = _mm256_floor_ps(level);
        const __m256 t = _mm256_sub_ps(level, floor);
        const int first = int(lowestOf(floor));
        const int last = int(highestOf(floor)) + 1;
        Lanes3 below{}, above{};
        for (int l = first; l <= last; ++l) {
            Lanes3 at;
            if (l == kBlurredLevel) {
                // (The lanes past the row's end read its last pixel.)
                const __m256i u = _mm256_min_epi32(
                    _mm256_add_epi32(_mm256_set1_epi32(i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)),
                    _mm256_set1_epi32(count - 1));
                const __m256i index = _mm256_add_epi32(u, _mm256_add_epi32(u, u));
                for (int c = 0; c < 3; ++c) at.c[c] = _mm256_i32gather_ps(levelRows[kBlurredLevel] + c, index, 4);
            } else {
                at = sampleLanes(levelRows[l], levelLanes[l], i);
            }
            const __m256 l0 = _mm256_set1_ps(float(l));
            const __m256 isBelow = _mm256_cmp_ps(floor, l0, _CMP_EQ_OQ);
            const __m256 isAbove = _mm256_cmp_ps(_mm256_add_ps(floor, one), l0, _CMP_EQ_OQ);
            for (int c = 0; c < 3; ++c) {
                below.c[c] = _mm256_blendv_ps(below.c[c], at.c[c], isBelow);
                above.c[c] = _mm256_blendv_ps(above.c[c], at.c[c], isAbove);
            }
        }
        for (int c = 0; c < 3; ++c) below.c[c] = _mm256_fmadd_ps(_mm256_sub_ps(above.c[c], below.c[c]), t, below.c[c]);
        storeInterleaved(out + std::size_t(i) * 3, below, count - i);
    }
}
#endif

void finishPixelsBaseline(const PixelRun& run) { finishPixelsInline<PixelPass::sampleAndFinish>(run); }
void finishSampledBaseline(const PixelRun& run) { finishPixelsInline<PixelPass::finishSampled>(run); }

// A run's pixels: what they sample (kept in run.sampled where it is given), this frame's noise,
// white balance, clipping, the tone curve and packing.
void finishPixels(const PixelRun& run) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasWideVectors()) {
        finishPixelsWide(run);
        return;
    }
#endif
    finishPixelsBaseline(run);
}

// A run's pixels finished from the light sampled for an earlier frame (run.sampled): only this
// frame's noise, white balance, clipping, the tone curve and packing.
void finishSampled(const PixelRun& run) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasWidestVectors()) {
        finishSampledWidest(run);
        return;
    }
    if (hasWideVectors()) {
        finishSampledWide(run);
        return;
    }
#endif
    finishSampledBaseline(run);
}

}  // namespace scene_simulator

SceneSimulator& SceneSimulator::shared() {
    static SceneSimulator* instance = new SceneSimulator();
    return *instance;
}

SceneSimulator::SceneSimulator() = default;

void SceneSimulator::releaseKeptStillScratch() { scene_simulator::LargeScratch::shared().release(); }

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
    return renderFrame(settings, width, height, orientation, mirrored, frameIndex, false);
}

std::shared_ptr<imaging::PixelBuffer> SceneSimulator::renderLive(const FrameSettings& settings, int width, int height,
                                                                 VideoOrientation orientation, bool mirrored,
                                                                 std::uint64_t frameIndex) const {
    return renderFrame(settings, width, height, orientation, mirrored, frameIndex, true);
}

std::shared_ptr<imaging::PixelBuffer> SceneSimulator::renderFrame(const FrameSettings& settings, int width,
                                                                  int height, VideoOrientation orientation,
                                                                  bool mirrored, std::uint64_t frameIndex,
                                                                  bool live) const {
    using namespace scene_simulator;
    // Every byte is written below.
    auto buffer = imaging::PixelBuffer::makeForOverwrite(width, height, imaging::PixelFormat::bgra8);
    if (!buffer) return nullptr;
    const auto current = scene();
    const Scene& sc = *current;
    const UprightView view = uprightView(mappingFor(sc, settings, width, height, orientation, mirrored), width, height);

    SceneRows sampler{};
    static std::atomic<std::uint64_t> frames{0};
    sampler.frame = ++frames;
    sampler.sw = sc.width();
    sampler.sh = sc.height();
    // The scene rows the frame's samples fall between (a pixel's row and the next): only those
    // need to be made.
    const double firstRowAt = view.originY - view.stepY, lastRowAt = view.originY + view.stepY * (view.height + 1);
    const Scene::Rows sceneRows = sc.rows(int(std::floor(std::min(firstRowAt, lastRowAt))) - 2,
                                          int(std::ceil(std::max(firstRowAt, lastRowAt))) + 3);
    sampler.radiance = sceneRows.radiance;
    sampler.depth = sceneRows.depth;
    // Light reaching the sensor: exposure against the scene's brightness. The scene's light (and
    // the torch's) is sampled at an exposure of 1 and each pixel finished at the frame's (below),
    // so that the pyramid and a live frame's light serve every frame of one view and focus,
    // whatever its exposure and gain (the automatic exposure moves them on many frames in a row).
    sampler.exposure = float(sc.brightness());
    double torchColour[3];
    white_balance::lightColour(5500, 0, torchColour);
    sampler.torch = float(settings.torchLevel * kTorchStrength);
    sampler.torchColour = Pixel{float(torchColour[0]), float(torchColour[1]), float(torchColour[2]), 0.0f};
    // The surfaces' colours are read only where the torch lights them.
    sampler.albedo = sampler.torch > 0 ? sc.albedo().data() : nullptr;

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
    std::unique_ptr<Scratch> stillScratch =
        Scratch::isLarge(uprightWidth, uprightHeight) ? LargeScratch::shared().take() : nullptr;
    Scratch::Key key;
    key.scene = current;
    key.exposure = sampler.exposure;
    key.torch = sampler.torch;
    key.originX = view.originX;
    key.originY = view.originY;
    key.stepX = view.stepX;
    key.stepY = view.stepY;
    key.width = uprightWidth;
    key.height = uprightHeight;
    key.turned = view.turned;
    // Live frames keep their light in one of two scratches of their thread (a session's preview
    // and its video data may differ in size or view): the one made at these settings, or else the
    // one used less lately.
    thread_local Scratch frameScratch;
    thread_local Scratch liveScratches[2];
    thread_local int lastLive = 0;
    const bool keepsLight = live && !stillScratch;
    if (keepsLight) {
        const auto madeHere = [&](int k) {
            return liveScratches[k].madeFor && liveScratches[k].madeFor->sameAs(key, current);
        };
        if (!madeHere(lastLive)) lastLive = 1 - lastLive;
    }
    Scratch& scratch = stillScratch ? *stillScratch : keepsLight ? liveScratches[lastLive] : frameScratch;
    auto& levels = scratch.levels;
    const bool reused = scratch.madeFor && scratch.madeFor->sameAs(key, current);
    const Scratch::Blur blur{sampler.blurScale, sampler.focusDioptres};
    const bool sameBlur = reused && scratch.blurredFor == blur;
    // The light of every pixel before its noise comes from the frame before.
    const bool lightKept = keepsLight && sameBlur && scratch.lightMade;
    // How the light is finished: the exposure, the noise's strength with the gain, and the
    // camera's colour matrix by input channel, its rows in the order the pixels are packed (blue,
    // green, red), so that one pixel's output is three multiplies of a vector.
    const float exposure = float(settings.exposureDuration * settings.iso / kReferenceExposure);
    float matrix[9];
    white_balance::cameraMatrix(settings.gains, matrix);
    const float gain = float(std::max(settings.iso, 1.0) / 100.0);
    const float shot = float(kShotNoise) * gain, read = float(kReadNoise) * gain;
    const float readVariance = read * read;
    const std::array<float, 12> finishing{exposure,  shot,      readVariance, matrix[0], matrix[1], matrix[2],
                                          matrix[3], matrix[4], matrix[5],    matrix[6], matrix[7], matrix[8]};
    // A live frame at the settings of the frames before it: the frame its noise pattern gave them.
    const bool patterned = takesNoisePattern(width, height);
    const int pattern = patterned ? noisePattern(frameIndex) : 0;
    const bool keepsPatterns = keepsLight && patterned;
    if (keepsPatterns && lightKept && scratch.patternsFor == finishing && scratch.patterns[std::size_t(pattern)])
        return scratch.patterns[std::size_t(pattern)];
    const std::size_t lightStride = sampledRowLength(uprightWidth);
    if (keepsLight && !lightKept) {
        scratch.lightMade = false;
        scratch.light.resize(lightStride * std::size_t(uprightHeight));
    }
    if (!reused) {
        scratch.madeFor.reset();
        scratch.levelsMade = 0;
        resize(levels[1], std::max(1, uprightWidth / 2), std::max(1, uprightHeight / 2));
    }
    if (!sameBlur) {
        scratch.blurredFor.reset();
        scratch.lightMade = false;
    }
    const SceneColumns halfColumns =
        sceneColumns(levels[1].width, view.originX + 0.5 * view.stepX, 2 * view.stepX, sampler.sw);
    // Where the machine has AVX2, every table of columns also as lanes (the rendering thread's,
    // bound here: the workers that read them have their own).
    const bool wide = hasWideVectors();
    thread_local ColumnLanes halfLanesOfThread, deeperLanesOfThread[kBlurLevels + 1];
    ColumnLanes& halfLanes = halfLanesOfThread;
    auto& deeperLanes = deeperLanesOfThread;
    if (wide) halfLanes.assign(halfColumns.columns);
    // The out-of-focus picture's size (level kBlurredLevel's) and where its pixels lie in the
    // scene (each at the middle of the full-size pixels it stands for).
    int blurredWidth = uprightWidth, blurredHeight = uprightHeight;
    for (int l = 1; l <= kBlurredLevel; ++l) {
        blurredWidth = std::max(1, blurredWidth / 2);
        blurredHeight = std::max(1, blurredHeight / 2);
    }
    constexpr double kBlurredStep = double(1 << kBlurredLevel);
    const SceneColumns blurredColumns = sceneColumns(
        blurredWidth, view.originX + (kBlurredStep - 1) / 2 * view.stepX, kBlurredStep * view.stepX, sampler.sw);
    thread_local ColumnLanes blurredLanesOfThread;
    ColumnLanes& blurredLanes = blurredLanesOfThread;
    std::mutex rangeMutex;
    DioptreRange inView;
    if (!reused) imaging::parallelRows(levels[1].height, [&](int begin, int end) {
        Plane& plane = levels[1];
        thread_local SceneRowScratch prepared;
        DioptreRange range;
        for (int y = begin; y < end; ++y) {
            sampler.prepare(float(view.originY + (2.0 * y + 0.5) * view.stepY), halfColumns, prepared, false, 0,
                            RowParts::light);
            float* out = &plane.data[std::size_t(y) * plane.width * 3];
#if defined(__x86_64__) && defined(__GNUC__)
            if (wide) {
                sampleLevelRowWide(prepared, halfLanes, plane.width, sampler.torch, sampler.torchColour, out, range);
                continue;
            }
#endif
            for (int x = 0; x < plane.width; ++x) {
                const SceneColumn& column = halfColumns.columns[std::size_t(x)];
                const Pixel rgb = sampler.sample(column, prepared);
                out[x * 3] = rgb[0];
                out[x * 3 + 1] = rgb[1];
                out[x * 3 + 2] = rgb[2];
                range.take(1.0f / std::max(prepared.depthAtHeight[column.nearest], kClosestDepth));
            }
        }
        std::lock_guard lock(rangeMutex);
        inView.take(range);
    });
    if (!reused) {
        scratch.nearestDioptres = inView.nearest;
        scratch.farthestDioptres = inView.farthest;
    }
    // The largest blur in view, at the nearest or the farthest point (the blur grows with the
    // distance in dioptres from the focus).
    const float largestRadius =
        std::max({0.0f, blur.radiusAt(scratch.nearestDioptres), blur.radiusAt(scratch.farthestDioptres)});

    // Out-of-focus parts: blend between levels of the pyramid by the radius; only the levels that
    // radius reaches are made, each once for the view whatever the focus.
    const bool blurred = largestRadius > 0.6f;
    const int deepest = blurred ? std::min(kBlurLevels, int(std::log2(largestRadius / 0.6f)) + 1) : 1;
    for (int l = std::max(2, scratch.levelsMade + 1); l <= deepest; ++l) {
        const Plane& source = levels[std::size_t(l - 1)];
        Plane& out = levels[std::size_t(l)];
        resize(out, std::max(1, source.width / 2), std::max(1, source.height / 2));
        imaging::parallelRows(out.height, [&](int begin, int end) { halveRows(source, out, begin, end); });
    }
    scratch.levelsMade = std::max(scratch.levelsMade, deepest);
    const float deepestLevel = float(deepest) - 0.001f;
    // A frame keeps its out-of-focus rows for the frames after it at the same view and focus.
    const bool keepsBlurred = !stillScratch;
    if (!sameBlur && keepsBlurred) {
        resize(scratch.blurred, blurredWidth, blurredHeight);
        scratch.forgetBlurred(blurredHeight);
    }
    scratch.madeFor = key;
    scratch.blurredFor = blur;
    // Level 1's columns for every full-resolution column, and each level's below the out-of-focus
    // picture's for every column of that picture, for bilinear samples at pixel centres.
    thread_local std::vector<LevelColumn> columnTables[kBlurLevels + 1];
    auto& columns = columnTables;
    const auto levelColumns = [&](std::vector<LevelColumn>& table, int count, float scale, int levelWidth) {
        table.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            const float fx = std::clamp((float(i) + 0.5f) * scale - 0.5f, 0.0f, float(levelWidth - 1));
            const int x0 = int(fx);
            table[std::size_t(i)] = {x0, std::min(x0 + 1, levelWidth - 1), fx - float(x0)};
        }
    };
    thread_local std::vector<LevelColumn> fullLevel2ColumnTable;
    auto& fullLevel2Columns = fullLevel2ColumnTable;
    if (blurred) {
        levelColumns(columns[1], uprightWidth, 0.5f, levels[1].width);
        if (deepest >= 2) levelColumns(fullLevel2Columns, uprightWidth, 0.25f, levels[2].width);
        for (int l = kBlurredLevel + 1; l <= deepest; ++l)
            levelColumns(columns[l], blurredWidth, 1.0f / float(1 << (l - kBlurredLevel)), levels[std::size_t(l)].width);
    }
    const SceneColumns fullColumns = sceneColumns(uprightWidth, view.originX, view.stepX, sampler.sw);
    // The same tables as lanes, for the loop that finishes eight pixels at a time.
    thread_local ColumnLanes laneTablesOfThread[3];
    auto& laneTables = laneTablesOfThread;
    if (wide) {
        laneTables[0].assign(fullColumns.columns);
        if (blurred) laneTables[1].assign(columns[1]);
        if (blurred && deepest >= 2) laneTables[2].assign(fullLevel2Columns);
        if (blurred && deepest > kBlurredLevel) blurredLanes.assign(blurredColumns.columns);
        for (int l = kBlurredLevel + 1; l <= deepest && blurred; ++l) deeperLanes[l].assign(columns[l]);
    }
    const NoiseLanes& noiseByChannel = noiseLanes();
    const auto& words = toneWords();

    const auto& tone = toneTable();
    const Pixel* noise = noiseTable().data();
    Pixel byInput[3];
    for (int k = 0; k < 3; ++k) byInput[k] = Pixel{matrix[6 + k], matrix[3 + k], matrix[k], 0.0f};
    const std::uint64_t frameSeed = noiseSeed(frameIndex, patterned);

    // Row v of the out-of-focus picture into `out`: each pixel blended between the two pyramid
    // levels around its blur (level kBlurredLevel at the least). Made where a deeper level exists.
    const auto blurredRow = [&](int v, RowScratch& rows, float* out) {
        const Plane& own = levels[kBlurredLevel];
        const float* base = &own.data[std::size_t(v) * own.width * 3];
        // Each pixel's blur from the scene's depth where the pixel lies.
        const float* depthRow =
            sampler.depthRowAt(float(view.originY + (kBlurredStep * v + (kBlurredStep - 1) / 2) * view.stepY));
        rows.blurredLevels.resize(std::size_t(own.width + ColumnLanes::kLanes));
        float* levelOf = rows.blurredLevels.data();
#if defined(__x86_64__) && defined(__GNUC__)
        if (wide) levelsAtWide(sampler, depthRow, blurredLanes, own.width, deepestLevel, levelOf);
        else
#endif
            for (int u = 0; u < own.width; ++u)
                levelOf[u] = sampler.levelAt(depthRow[blurredColumns.columns[std::size_t(u)].nearest], deepestLevel);
        const float* levelRow[kBlurLevels + 1] = {};
        for (int l = kBlurredLevel + 1; l <= deepest; ++l) {
            const Plane& plane = levels[std::size_t(l)];
            const float fy = std::clamp((float(v) + 0.5f) / float(1 << (l - kBlurredLevel)) - 0.5f, 0.0f,
                                        float(plane.height - 1));
            const int y0 = int(fy), y1 = std::min(y0 + 1, plane.height - 1);
            const float ay = fy - float(y0);
            const float* top = &plane.data[std::size_t(y0) * plane.width * 3];
            const float* bottom = &plane.data[std::size_t(y1) * plane.width * 3];
            float* into = rows.levelRows[l].reserve(plane.width);
            mixRows(top, bottom, ay, into, plane.width * 3);
            levelRow[l] = into;
        }
#if defined(__x86_64__) && defined(__GNUC__)
        if (wide) {
            levelRow[kBlurredLevel] = base;
            blurredRowWide(levelRow, deeperLanes, levelOf, own.width, out);
            return;
        }
#endif
        for (int u = 0; u < own.width; ++u) {
            const float level = std::max(levelOf[u], float(kBlurredLevel));
            const int l0 = int(level);
            const float t = level - float(l0);
            const auto at = [&](int l) {
                const LevelColumn& column = columns[l][std::size_t(u)];
                const Pixel a = loadPixel(levelRow[l] + column.x0 * 3);
                const Pixel b = loadPixel(levelRow[l] + column.x1 * 3);
                return a + (b - a) * column.ax;
            };
            const Pixel a = l0 == kBlurredLevel ? loadPixel(base + u * 3) : at(l0);
            const Pixel rgb = a + (at(l0 + 1) - a) * t;
            out[u * 3] = rgb[0];
            out[u * 3 + 1] = rgb[1];
            out[u * 3 + 2] = rgb[2];
        }
    };

    // What the pixels of upright row j sample: the prepared scene row and the pyramid's rows at
    // its height, in `run`.
    const auto sampleRow = [&](int j, RowScratch& rows, SceneRowScratch& prepared,
                               PixelRun& run) {
        // The sharp picture, and each pixel's blur as a level of the pyramid (below 0: sharp).
        sampler.prepare(float(view.originY + view.stepY * j), fullColumns, prepared, blurred, deepestLevel);
        // The highest level the row reaches: the levels it does not reach are not mixed for it.
        const float rowLevel = blurred ? prepared.maxLevel : -1.0f;
        // The out-of-focus picture at this height, from its two rows around it.
        const float* blurredRow0 = nullptr;
        if (blurred && deepest > kBlurredLevel && rowLevel >= float(kBlurredLevel)) {
            const float fy = std::clamp((float(j) + 0.5f) / float(kBlurredStep) - 0.5f, 0.0f, float(blurredHeight - 1));
            const int y0 = int(fy), y1 = std::min(y0 + 1, blurredHeight - 1);
            const float ay = fy - float(y0);
            const auto made = [&](int v) -> const float* {
                if (keepsBlurred) {
                    float* row = &scratch.blurred.data[std::size_t(v) * std::size_t(blurredWidth) * 3];
                    std::call_once(scratch.blurredMade[std::size_t(v)], [&] { blurredRow(v, rows, row); });
                    return row;
                }
                for (int k = 0; k < 2; ++k)
                    if (rows.blurredIndex[k] == v) return rows.blurredRows[k].data.data();
                // Replace the row of the two that is not the other one wanted.
                const int k = rows.blurredIndex[0] == y0 || rows.blurredIndex[0] == y1 ? 1 : 0;
                float* into = rows.blurredRows[k].reserve(blurredWidth);
                blurredRow(v, rows, into);
                rows.blurredIndex[k] = v;
                return into;
            };
            const float* top = made(y0);
            const float* bottom = made(y1);
            float* into = rows.blurredMixed.reserve(blurredWidth);
            mixRows(top, bottom, ay, into, blurredWidth * 3);
            blurredRow0 = into;
        }
        run.columns = fullColumns.columns.data();
        run.light = prepared.light.data();
        run.albedo = prepared.albedo.data();
        run.lit = prepared.lit.data();
        run.level = rowLevel >= 0.0f ? prepared.level.data() : nullptr;
        run.torch = sampler.torch;
        run.torchColour = sampler.torchColour;
        run.level1Columns = blurred ? columns[1].data() : nullptr;
        run.blurred = blurredRow0;
        if (rowLevel >= 0.0f)
            for (int l = 1; l <= std::min(deepest, rowLevel >= 1.0f ? 2 : 1); ++l) {
                const Plane& plane = levels[std::size_t(l)];
                const float fy = std::clamp((float(j) + 0.5f) / float(1 << l) - 0.5f, 0.0f, float(plane.height - 1));
                const int y0 = int(fy), y1 = std::min(y0 + 1, plane.height - 1);
                const float ay = fy - float(y0);
                const float* top = &plane.data[std::size_t(y0) * plane.width * 3];
                const float* bottom = &plane.data[std::size_t(y1) * plane.width * 3];
                float* into = rows.nearLevels[l - 1].reserve(plane.width);
                mixRows(top, bottom, ay, into, plane.width * 3);
                (l == 1 ? run.level1 : run.level2) = into;
            }
        run.level2Columns = blurred && deepest >= 2 ? fullLevel2Columns.data() : nullptr;
        if (wide) {
            run.columnLanes = &laneTables[0];
            run.level1Lanes = &laneTables[1];
            run.level2Lanes = &laneTables[2];
        }
    };

    // One upright row, finished, into `packed` as BGRA words: its light (sampled now, or kept from
    // the frame before at these settings), this frame's noise, white balance and the tone curve.
    const auto renderRow = [&](int j, RowScratch& rows, SceneRowScratch& prepared,
                               std::uint32_t* packed) {
        const int n = uprightWidth;
        PixelRun run;
        if (!lightKept) sampleRow(j, rows, prepared, run);
        run.sampled = keepsLight ? scratch.light.data() + std::size_t(j) * lightStride : nullptr;
        for (int k = 0; k < 3; ++k) run.byInput[k] = byInput[k];
        run.exposure = exposure;
        run.shot = shot;
        run.readVariance = readVariance;
        run.tone = tone.data();
        run.toneIndex = rows.tone.data();
        run.packed = packed;
        if (wide)
            for (int c = 0; c < 3; ++c) run.toneWords[c] = words[std::size_t(c)].data();
        // Sensor noise from a random entry of the table per run of the row.
        for (int start = 0; start < n; start += kNoiseLength) {
            const std::uint64_t h = mix(frameSeed ^ (std::uint64_t(j) << 32) ^ (std::uint64_t(start) << 2));
            run.begin = start;
            run.end = std::min(n, start + kNoiseLength);
            run.noise = noise + (h % std::uint64_t(kNoiseLength)) - start;
            for (int c = 0; c < 3; ++c)
                run.noiseLanes[c] = noiseByChannel.channel[c].data() + (h % std::uint64_t(kNoiseLength)) - start;
            if (lightKept) finishSampled(run);
            else finishPixels(run);
        }
    };

    // A live frame finished from its kept light is shared out in bands of at least
    // kLiveBandPixels: a preview-sized frame is finished on the rendering thread alone, as waking
    // the row workers for a fraction of a millisecond of work each costs more than it saves.
    const int bandPixels = lightKept ? kLiveBandPixels : 0;
    const auto bandRows = [&](int rowsPerStep, int fallback) {
        return bandPixels > 0 ? std::max(1, bandPixels / std::max(1, uprightWidth * rowsPerStep)) : fallback;
    };
    if (!view.turned) {
        imaging::parallelRows(uprightHeight, [&](int begin, int end) {
            thread_local RowScratch rows;
            thread_local SceneRowScratch prepared;
            rows.resize(uprightWidth);
            // Each row finished straight into the frame.
            for (int j = begin; j < end; ++j)
                renderRow(j, rows, prepared, reinterpret_cast<std::uint32_t*>(buffer->row(j)));
        }, bandRows(1, 16));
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
                    writeTileTurned(tile.data(), uprightWidth, count, *buffer, first);
                }
            },
            bandRows(kTileRows, 1));
    }
    if (keepsLight) scratch.lightMade = true;
    if (keepsPatterns) {
        // The patterns kept were made from other light or finished otherwise.
        if (!lightKept || scratch.patternsFor != finishing) {
            scratch.patterns = {};
            scratch.patternsFor = finishing;
        }
        // Set opaque before it is kept: a kept frame is not written again.
        buffer->setOpaque(true);
        scratch.patterns[std::size_t(pattern)] = buffer;
    }
    if (stillScratch) LargeScratch::shared().give(std::move(stillScratch));
    // Every pixel was packed with its alpha at 255.
    buffer->setOpaque(true);
    return buffer;
}

std::shared_ptr<imaging::PixelBuffer> SceneSimulator::renderDisparity(const FrameSettings& settings, int width,
                                                                      int height, VideoOrientation orientation,
                                                                      bool mirrored) const {
    auto buffer = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::disparityFloat16);
    if (!buffer) return nullptr;
    const auto current = scene();
    const Scene& sc = *current;
    const scene_simulator::ViewMapping m =
        scene_simulator::mappingFor(sc, settings, width, height, orientation, mirrored);
    // The rows the corners of the picture fall on, and those between.
    double top = m.originY, bottom = m.originY;
    for (const double y : {m.originY + m.dxY * (width - 1), m.originY + m.dyY * (height - 1),
                           m.originY + m.dxY * (width - 1) + m.dyY * (height - 1)}) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const float* depth = sc.rows(int(std::floor(top)) - 1, int(std::ceil(bottom)) + 2).depth;
    for (int j = 0; j < height; ++j) {
        auto* row = reinterpret_cast<std::uint16_t*>(buffer->row(j));
        for (int i = 0; i < width; ++i) {
            const double sx = m.originX + m.dxX * i + m.dyX * j, sy = m.originY + m.dxY * i + m.dyY * j;
            const int x = std::clamp(int(sx), 0, sc.width() - 1), y = std::clamp(int(sy), 0, sc.height() - 1);
            const float d = depth[std::size_t(y) * sc.width() + x];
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
    const double exposure =
        settings.exposureDuration * settings.iso / scene_simulator::kReferenceExposure * sc.brightness();
    const double torch = settings.torchLevel * scene_simulator::kTorchStrength * settings.exposureDuration *
                         settings.iso / scene_simulator::kReferenceExposure;
    const double cellWidth = double(sc.width()) / Scene::kGridWidth, cellHeight = double(sc.height()) / Scene::kGridHeight;

    constexpr int kAcross = 24, kDown = 18;
    double weightSum = 0, level = 0, red = 0, green = 0, blue = 0;
    for (int b = 0; b < kDown; ++b) {
        for (int a = 0; a < kAcross; ++a) {
            const gfx::Point sensor{(a + 0.5) / kAcross, (b + 0.5) / kDown};
            const gfx::Point s = scene_simulator::sensorToScene(sc, settings, sensorAspect, sensor);
            const int gx = std::clamp(int(s.x / cellWidth), 0, Scene::kGridWidth - 1);
            const int gy = std::clamp(int(s.y / cellHeight), 0, Scene::kGridHeight - 1);
            const Scene::Cell& cell = sc.cell(gx, gy);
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
    const gfx::Point poi = scene_simulator::sensorToScene(
        sc, settings, sensorAspect, {std::clamp(pointOfInterest.x, 0.0, 1.0), std::clamp(pointOfInterest.y, 0.0, 1.0)});
    const int x = std::clamp(int(poi.x), 0, sc.width() - 1), y = std::clamp(int(poi.y), 0, sc.height() - 1);
    metering.depthAtPoint = sc.rows(y, y + 1).depth[std::size_t(y) * sc.width() + x];
    return metering;
}

}  // namespace capture
