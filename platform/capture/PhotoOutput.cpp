/*
 * Serves photo requests from a simulated camera: settings are checked against what the connected
 * camera offers, pictures are rendered and a delegate is told of the progress. capturePhoto
 * collects an Offer, runs checkSettings, claims the settings' ID and fills a Capture, whose
 * preparation steps build on one another in a fixed order. Once started, a Capture walks its
 * timeline on the serial callback queue while a second serial queue renders pixels. State keeps
 * options, counters and test overrides behind one non-recursive mutex, so support checks run
 * before a setter locks it. connectionsDidChange and updateFlashScene follow camera and scene
 * changes.
 */
#include "platform/capture/PhotoOutput.h"

#include "platform/capture/DeviceInput.h"

#include "platform/capture/Device.h"
#include "platform/capture/FrameSettings.h"
#include "platform/capture/PhotoBracketSettings.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/capture/Session.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumericConversion.h"
#include "platform/foundation/UUID.h"
#include "platform/gfx/SRGBTransfer.h"
#include "platform/imaging/ExifFlash.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/RowParallel.h"
#include "platform/media/LivePhotoMovieWriter.h"

#include <algorithm>
#include <atomic>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace capture {

namespace photo_output {

// Scene light (relative to a room exposed at 1/60 s and ISO 100, through an f/1.8 lens) below
// which a photo with automatic flash fires the flash.
constexpr double kFlashSceneLight = 0.25;
// The companion movie: seconds in all, of which this many come before the still.
constexpr double kLivePhotoMovieDuration = 3.0;
// The still sits in the middle of the movie: after the exposure, captured() waits the remaining
// 3.0 - 1.5 = 1.5 seconds before it reports the recording as finished.
constexpr double kLivePhotoStillTime = 1.5;
// Must stay a whole number, because writeMovie casts it to an integer time scale. With the 3
// seconds above it gives 90 frames.
constexpr double kLivePhotoFrameRate = 30;
// The companion movie's short side when the camera lists no video format to take it from.
constexpr int kLivePhotoMovieShortSide = 1080;
// A preview without a requested size fits in this square.
constexpr int kDefaultPreviewSide = 1024;
// A thumbnail embedded in a file without a requested size fits in this square.
constexpr int kDefaultThumbnailSide = 320;
// Seconds to process one photo.
double processingTime(PhotoQualityPrioritization quality, bool raw) {
    // RAW skips the quality levels and costs the same 0.1 s whatever prioritization was asked for.
    // planDeliveries adds the cost of depth on top.
    if (raw) return 0.1;
    switch (quality) {
        case PhotoQualityPrioritization::speed: return 0.05;
        case PhotoQualityPrioritization::balanced: return 0.15;
        case PhotoQualityPrioritization::quality: return 0.35;
    }
    // Reached by a value outside the enumerators, which a cast can produce; it is then timed like
    // balanced.
    return 0.15;
}

// The matte types offered while depth delivery is on. The setter accepts no others, and a capture
// gets one matte per type that its settings enable.
const std::vector<std::string> kSemanticMatteTypes = {semantic_segmentation_matte_type::hair,
                                                      semantic_segmentation_matte_type::skin,
                                                      semantic_segmentation_matte_type::teeth,
                                                      semantic_segmentation_matte_type::glasses};

bool contains(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Zero by zero stands for "not given" or "not delivered" throughout: in requested sizes, in the
// resolved sizes and in the depth map's size.
bool isZero(VideoDimensions d) { return d.width == 0 && d.height == 0; }

// Fits `source` inside a box, keeping its aspect; sides at least 1.
VideoDimensions fitInside(VideoDimensions source, int boxWidth, int boxHeight) {
    // A source without an area gives zero by zero, which also keeps the divisions below from
    // dividing by zero.
    if (source.width <= 0 || source.height <= 0) return {};
    // The tighter side decides: 4032x3024 in a 1024 square scales by 1024/4032 and gives 1024x768.
    // The scale may exceed 1, so a box larger than the source enlarges it; callers that must not
    // enlarge cap the result themselves.
    const double scale = std::min(double(boxWidth) / source.width, double(boxHeight) / source.height);
    return {std::max(1, int(std::lround(source.width * scale))), std::max(1, int(std::lround(source.height * scale)))};
}

// The companion movie has its still's shape and the camera's video height: the short side of the
// smallest video format the camera records (1080 for a camera whose formats start at 1080p), never
// more than the still itself.
VideoDimensions livePhotoMovieDimensions(VideoDimensions still, const Device& camera) {
    // Zero means that no usable format has been seen yet. Formats with an empty side are passed
    // over, so they cannot become the smallest.
    int shortSide = 0;
    for (const auto& format : camera.formats()) {
        const auto dimensions = format->dimensions();
        const int side = std::min(dimensions.width, dimensions.height);
        if (side > 0 && (shortSide == 0 || side < shortSide)) shortSide = side;
    }
    if (shortSide == 0) shortSide = kLivePhotoMovieShortSide;
    const int stillShort = std::min(still.width, still.height);
    if (stillShort <= 0) return {};
    // A still already as small as the video is taken as it is, since scaling here would enlarge
    // it. Otherwise both sides shrink by one factor: a 4032x3024 still with a short side of 1080
    // gives 1440x1080. resolveSettings makes the sides even afterwards.
    if (stillShort <= shortSide) return still;
    const double scale = double(shortSide) / stillShort;
    return {std::max(1, int(std::lround(still.width * scale))), std::max(1, int(std::lround(still.height * scale)))};
}

const std::array<float, 256>& linearTable() {
    // Computed at first use and then shared. The initialisation of a function's static is
    // thread-safe, so captures of several outputs may arrive here at once.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[std::size_t(i)] = float(gfx::srgbToLinear(i / 255.0));
        return t;
    }();
    return table;
}

// Each 8-bit level's linear value as a sensor sample of `scale` (16383 for 14 bits, 65535 for 16).
std::array<std::uint16_t, 256> sampleTable(int scale) {
    // White (255) becomes `scale` itself and black stays 0. The scale must not exceed 65535, or
    // the cast to 16 bits would wrap.
    std::array<std::uint16_t, 256> samples{};
    const auto& table = linearTable();
    for (std::size_t v = 0; v < samples.size(); ++v)
        samples[v] = static_cast<std::uint16_t>(std::lround(table[v] * static_cast<float>(scale)));
    return samples;
}

// The linear sensor values of a rendered BGRA8 frame as a Bayer mosaic (RGGB, 14 bits in 16), in
// bands of rows across the row workers.
std::shared_ptr<imaging::PixelBuffer> bayerFrom(const imaging::PixelBuffer& bgra) {
    // The buffer starts with undefined contents, so the loops below must write each site of each
    // row. The layout is attached to the buffer so that a reader knows the pattern and the level
    // that counts as white; it must match the 16383 the samples are scaled to.
    auto bayer = imaging::PixelBuffer::makeForOverwrite(bgra.width(), bgra.height(), imaging::PixelFormat::bayer16);
    if (!bayer) return nullptr;
    imaging::BayerLayout layout;
    layout.pattern = imaging::CfaPattern::rggb;
    layout.whiteLevel = 16383;
    bayer->setBayerLayout(layout);
    // Static, so the 256 conversions are done once and not per photo. The row workers read it
    // without a lock, which is fine because nothing writes to it after its initialisation.
    static const std::array<std::uint16_t, 256> samples = sampleTable(16383);
    imaging::parallelRows(bgra.height(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* in = bgra.row(y);
            auto* out = reinterpret_cast<std::uint16_t*>(bayer->row(y));
            // A row's sites alternate between two colours (0 red, 1 green, 2 blue): the byte of
            // each in a BGRA pixel.
            const int even = 2 - layout.colorAt(0, y), odd = 2 - layout.colorAt(1, y);
            // Worked out for RGGB: row 0 alternates red and green, so even is 2 - 0 = 2 (the R
            // byte of BGRA) and odd is 2 - 1 = 1 (G). Row 1 alternates green and blue, giving
            // bytes 1 and 0.
            const int width = bgra.width();
            int x = 0;
            // Two sites per step, the second one reading from the next pixel (hence the + 4). The
            // condition stops before a lone last column, which the line after the loop fills when
            // the width is odd.
            for (; x + 1 < width; x += 2) {
                out[x] = samples[in[x * 4 + even]];
                out[x + 1] = samples[in[x * 4 + 4 + odd]];
            }
            if (x < width) out[x] = samples[in[x * 4 + even]];
        }
    });
    return bayer;
}

// The same frame demosaiced and linear: RGBA, 16 bits per component.
std::shared_ptr<imaging::PixelBuffer> linearRGBAFrom(const imaging::PixelBuffer& bgra) {
    auto rgba = imaging::PixelBuffer::makeForOverwrite(bgra.width(), bgra.height(), imaging::PixelFormat::rgba16);
    if (!rgba) return nullptr;
    // The same curve as the mosaic's but stretched over the full 16 bits, so 255 becomes 65535,
    // the value the alpha below uses for opaque.
    static const std::array<std::uint16_t, 256> samples = sampleTable(65535);
    imaging::parallelRows(bgra.height(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* in = bgra.row(y);
            auto* out = reinterpret_cast<std::uint16_t*>(rgba->row(y));
            for (int x = 0; x < bgra.width(); ++x) {
                // The source is stored blue first and the result red first, so bytes 2 and 0
                // change places while green stays.
                out[x * 4 + 0] = samples[in[x * 4 + 2]];
                out[x * 4 + 1] = samples[in[x * 4 + 1]];
                out[x * 4 + 2] = samples[in[x * 4 + 0]];
                out[x * 4 + 3] = 65535;
            }
        }
    });
    return rgba;
}

// An area-averaged smaller copy of a BGRA8 buffer. A still's preview reads the whole picture:
// bands of output rows run on the row workers.
std::shared_ptr<imaging::PixelBuffer> downscale(const imaging::PixelBuffer& source, VideoDimensions size) {
    auto result = imaging::PixelBuffer::makeForOverwrite(size.width, size.height, imaging::PixelFormat::bgra8);
    if (!result) return nullptr;
    const auto rows = [&](int firstRow, int endRow) {
        // An output row's source rows are added column by column first (a loop the compiler
        // vectorises), then each output pixel's columns: the same sums as block by block.
        std::vector<unsigned> columns(static_cast<std::size_t>(source.width()) * 4);
        // The sums are kept per byte of a source row, four to a pixel. The vector belongs to one
        // call of the lambda, so bands running on different workers do not share it.
        const int samples = source.width() * 4;
        for (int y = firstRow; y < endRow; ++y) {
            // The source rows are split without gaps or overlaps: 10 rows into 4 give 0-1, 2-4,
            // 5-6 and 7-9. The max with y0 + 1 matters when the result is taller than the source,
            // where a block would otherwise be empty.
            const int y0 = y * source.height() / size.height;
            const int y1 = std::max(y0 + 1, (y + 1) * source.height() / size.height);
            std::fill(columns.begin(), columns.end(), 0u);
            unsigned* const column = columns.data();
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* in = source.row(sy);
                for (int i = 0; i < samples; ++i) column[i] += in[i];
            }
            std::uint8_t* out = result->row(y);
            for (int x = 0; x < size.width; ++x) {
                const int x0 = x * source.width() / size.width;
                const int x1 = std::max(x0 + 1, (x + 1) * source.width() / size.width);
                std::array<unsigned, 4> sum{};
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[std::size_t(c)] += column[sx * 4 + c];
                // The number of source pixels in the block, at least 1 because both ranges hold at
                // least one element. The average below is rounded down.
                const unsigned count = unsigned((y1 - y0) * (x1 - x0));
                for (int c = 0; c < 4; ++c) out[x * 4 + c] = static_cast<std::uint8_t>(sum[std::size_t(c)] / count);
            }
        }
    };
    // Small sources stay on the calling thread.
    const int rowsPerOutputRow = std::max(1, source.height() / std::max(1, size.height));
    // The last argument is the number of output rows that together read about 64K source pixels.
    // For 4032x3024 shrunk to 1024x768 an output row reads some 3 x 4032 pixels, which gives 5
    // rows; a tiny source gives a number above its height.
    imaging::parallelRows(size.height, rows, std::max(1, 64 * 1024 / std::max(1, source.width() * rowsPerOutputRow)));
    return result;
}

// A grey BGRA8 mask of the nearest things in a disparity map (the subject), at `size`.
std::shared_ptr<imaging::PixelBuffer> subjectMatte(const imaging::DepthData& depth, VideoDimensions size) {
    auto matte = imaging::PixelBuffer::make(size.width, size.height, imaging::PixelFormat::bgra8);
    if (!matte) return nullptr;
    const auto& map = depth.depthDataMap();
    // Disparity grows as things come nearer, so the largest value is the nearest thing. Starting
    // from the opposite extremes lets the first valid value replace both. A NaN changes neither,
    // because the comparisons in std::max and std::min are false for it.
    float nearest = 0, farthest = std::numeric_limits<float>::max();
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) {
            const float d = depth.valueAt(x, y);
            nearest = std::max(nearest, d);
            farthest = std::min(farthest, d);
        }
    // Sixty percent of the way from the farthest to the nearest value: with 0.5 and 2.5 the cut
    // lies at 1.7, and whatever reaches it counts as the subject.
    const float threshold = farthest + (nearest - farthest) * 0.6f;
    for (int y = 0; y < size.height; ++y) {
        std::uint8_t* out = matte->row(y);
        // The map is usually coarser than the matte, so the nearest lower cell is read without
        // interpolation. The min keeps the index inside the map.
        const int my = std::min(map.height() - 1, y * map.height() / size.height);
        for (int x = 0; x < size.width; ++x) {
            const int mx = std::min(map.width() - 1, x * map.width() / size.width);
            // A flat map, where nearest equals farthest, has no subject and gives an entirely
            // black matte; without the second condition it would be entirely white.
            const std::uint8_t v = depth.valueAt(mx, my) >= threshold && nearest > farthest ? 255 : 0;
            out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = v;
            out[x * 4 + 3] = 255;
        }
    }
    return matte;
}

// The Exif orientation that shows a sensor-oriented picture as the connection delivers it.
int exifOrientation(VideoOrientation orientation, bool mirrored) {
    // The pixels are stored as the sensor reads them, so a viewer has to turn them. An unmirrored
    // landscapeRight connection matches the sensor and gives 1, no change; an unmirrored portrait
    // one gives 6, a quarter turn clockwise.
    switch (orientation) {
        case VideoOrientation::portrait: return mirrored ? 5 : 6;
        case VideoOrientation::portraitUpsideDown: return mirrored ? 7 : 8;
        // Mirrored across the sensor's long side (see frame_geometry): top to bottom here.
        case VideoOrientation::landscapeLeft: return mirrored ? 2 : 3;
        case VideoOrientation::landscapeRight: break;
    }
    return mirrored ? 4 : 1;
}

std::string exifDate(double seconds) {
    // Rounded down and not toward zero, so that the date and exifSubseconds agree before 1970 too:
    // -0.25 becomes second -1 with 750 thousandths. localtime_r fills a struct of the caller's, so
    // threads do not share a buffer.
    const std::time_t t = static_cast<std::time_t>(std::floor(seconds));
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local);
    return text;
}

// The zone's offset from UTC at that moment, as Exif writes it beside its local dates: "+01:00",
// "-05:00", "+05:30".
std::string exifOffset(double seconds) {
    const std::time_t t = static_cast<std::time_t>(std::floor(seconds));
    std::tm local{};
    localtime_r(&t, &local);
    // Seconds east of UTC, daylight saving included. Example: 19800 gives 330 minutes and
    // "+05:30"; -18000 gives 300 minutes and "-05:00". The sign is written separately from the
    // absolute value, and the cap of 1439 minutes keeps the hours at two digits.
    const long offset = local.tm_gmtoff;
    // Zones lie within a day of UTC.
    const int minutes = static_cast<int>(std::min(std::labs(offset) / 60, 24L * 60 - 1));
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

// The thousandths of a second the whole-second dates leave out, as three digits.
std::string exifSubseconds(double seconds) {
    // 12.25 gives "250". The clamp holds the text at three digits should rounding push the
    // fraction to a full second.
    const auto thousandths = static_cast<int>(std::floor((seconds - std::floor(seconds)) * 1000));
    char text[8];
    std::snprintf(text, sizeof text, "%03d", std::clamp(thousandths, 0, 999));
    return text;
}

// A content identifier in the form Exif gives ImageUniqueID: 32 hexadecimal digits.
std::string hexadecimalIdentifier(const foundation::UUID& uuid) {
    // Two digits per byte, high half first, so 0x3F becomes "3F" and the 16 bytes of a UUID fill
    // the 32 reserved characters.
    std::string text;
    text.reserve(32);
    constexpr char kDigits[] = "0123456789ABCDEF";
    for (const std::uint8_t byte : uuid.bytes()) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

// The scene's light as the lens passes it, relative to an f/1.8 lens in a normal room.
double sceneLight(const Device& device) {
    // Light falls with the square of the f-number. A brightness of 0.4 through an f/2.4 lens
    // counts as 0.4 x 0.5625 = 0.225, which is under the 0.25 limit and calls for the flash. A
    // lens without a known aperture counts as f/1.8, which leaves the brightness unchanged.
    const double aperture = device.lensAperture() > 0 ? device.lensAperture() : 1.8;
    return SceneSimulator::shared().scene()->brightness() * (1.8 / aperture) * (1.8 / aperture);
}

// Used both for the scene flag that clients observe and for the decision in planShots, so that an
// automatic flash fires under the same conditions the flag announces.
bool sceneNeedsFlash(const Device& device) {
    return device.hasFlash() && device.isFlashAvailable() && sceneLight(device) < kFlashSceneLight;
}

// What the photo's metadata says of the lens that took it.
struct LensDescription {
    std::string model;
    double aperture = 0;
    double focalLength = 0;      // millimetres; 0 when unknown
    double focalLength35mm = 0;  // 35 mm equivalent; 0 when unknown
};

// Null when no device profile is set or when the profile has no camera with this ID. The leading
// :: is needed because the name device also occurs inside the capture classes.
const ::device::CameraProfile* cameraProfile(const Device& device) {
    const auto profile = ::device::DeviceProfile::current();
    return profile ? profile->camera(device.uniqueID()) : nullptr;
}

LensDescription lensOf(const Device& device) {
    LensDescription lens;
    lens.model = device.localizedName();
    lens.aperture = device.lensAperture();
    // Without a profile both focal lengths stay 0, and metadataFor then leaves their tags out of
    // the photo.
    if (const auto* info = cameraProfile(device)) {
        lens.focalLength = info->lensFocalLength;
        lens.focalLength35mm = info->focalLength;
    }
    return lens;
}

// The photo's size: the requested maximum, or else the format's default (smallest) still.
VideoDimensions photoDimensions(const DeviceFormat& format, const PhotoSettings& settings) {
    // A size in the settings is used as it stands, since checkSettings has already matched it with
    // the format's list. With no size asked for, the first listed one is used, or the format's own
    // dimensions when the list is empty.
    const auto& sizes = format.supportedMaxPhotoDimensions();
    if (!isZero(settings.maxPhotoDimensions())) return settings.maxPhotoDimensions();
    return sizes.empty() ? format.dimensions() : sizes.front();
}

// The thumbnail a thumbnail format asks for, fitted to the photo and never larger than `limit`;
// `box` when the format gives no size.
VideoDimensions thumbnailDimensions(const foundation::ValueDictionary& thumbnailFormat, VideoDimensions photo,
                                    VideoDimensions limit, int box) {
    // Width and height are read independently and an absent one keeps the default box. For a 4:3
    // photo, a format with a Width of 160 alone is fitted into 160x320 and gives 160x120. A number
    // below 1, or one that does not fit an int, also falls back to the box.
    int width = box, height = box;
    if (const auto* w = thumbnailFormat.find(photo_format::widthKey))
        if (const auto value = w->doubleValue(); value && *value >= 1) width = foundation::roundedCast<int>(*value).value_or(box);
    if (const auto* h = thumbnailFormat.find(photo_format::heightKey))
        if (const auto value = h->doubleValue(); value && *value >= 1) height = foundation::roundedCast<int>(*value).value_or(box);
    auto size = fitInside(photo, width, height);
    // fitInside may enlarge, so a result beyond the limit on either side is replaced by the limit
    // as a whole, which keeps the shape as long as the limit has the photo's proportions.
    if (size.width > limit.width || size.height > limit.height) size = limit;
    return size;
}

}  // namespace photo_output

// ---- State -------------------------------------------------------------------------------------

struct PhotoOutput::State {
    // Guards the options, lists and counters below. The two queues are set at construction and not
    // replaced, so they are read without it, and flashObservation is let go in the destructor
    // without it.
    mutable std::mutex mutex;
    std::shared_ptr<dispatch::Queue> callbackQueue = dispatch::Queue::serial("capture.photo-output");
    // Where the photos' pixels are rendered, one photo at a time, while the captures' timelines
    // run on the callback queue.
    std::shared_ptr<dispatch::Queue> renderQueue = dispatch::Queue::serial("capture.photo-output render");
    // The camera of the last connectionsDidChange, kept to tell a real camera change from other
    // connection changes. Weak, so the output does not keep a removed camera alive.
    std::weak_ptr<Device> lastDevice;
    bool highResolution = false;
    // The requested maximum. It is not cleared when the format changes; maxPhotoDimensions ignores
    // it while the active format does not list it.
    VideoDimensions maxDimensions{};
    PhotoQualityPrioritization maxQuality = PhotoQualityPrioritization::quality;
    bool responsive = false;
    bool livePhoto = false;
    bool livePhotoTrimming = false;
    bool depth = false;
    bool matte = false;
    std::vector<std::string> semanticTypes;
    bool dualPhoto = false;
    bool constituentPhotos = false;
    bool proRAW = false;
    std::shared_ptr<const PhotoSettings> monitoring;
    // Serialises whole runs of updateFlashScene. It is taken before `mutex` and not the other way
    // round; a caller already holding `mutex` would risk a deadlock.
    std::mutex flashUpdateMutex;
    bool flashScene = false;
    // Copied into a capture when it is accepted, so a later change of writer does not affect
    // captures under way.
    LivePhotoMovieWriter movieWriter;
    // Failures waiting for a capture, in the order they were injected. A capture takes at most one
    // per step and the rest stay for later captures.
    std::vector<std::pair<PhotoCaptureStep, Error>> injected;
    std::vector<std::string> refused;
    // A test's replacement for the codecs on offer; nothing means the built-in HEVC and JPEG.
    // `maxBracket` works the same way, with 3 as its default.
    std::optional<std::vector<std::string>> codecs;
    std::optional<int> maxBracket;
    // The IDs of accepted settings. They stay for the life of the output, which is how a second
    // use of the same settings object is noticed.
    std::set<std::int64_t> usedIDs;
    // Counts accepted captures. The incremented value becomes the capture's sequence number, so
    // the first capture is 1.
    std::int64_t captures = 0;
    // Set when scene-monitoring settings are first given and kept until destruction; its validity
    // tells whether the observer is already registered.
    foundation::ObserverToken sceneToken;
    std::shared_ptr<KeyValueObservation> flashObservation;
};

namespace photo_output {

// Records and logs a refused setter call and returns false, so that setters can return its result
// directly. The list belongs to the output's state, so the caller must hold the state's mutex.
bool refuse(std::vector<std::string>& refused, const std::string& property, const std::string& reason) {
    std::string entry = property + ": " + reason;
    foundation::logMessage(foundation::LogLevel::Warning, "photo output refused " + entry);
    refused.push_back(std::move(entry));
    return false;
}

}  // namespace photo_output

// ---- One capture -------------------------------------------------------------------------------

namespace photo_output {

// The captures of every output that have started and not yet finished.
std::atomic<int>& capturesInFlightCount() {
    // Raised in start() and lowered in finish(). Atomic because outputs run their captures on
    // queues of their own and capturesInFlight reads it from elsewhere.
    static std::atomic<int> count{0};
    return count;
}

// The photos of every output rendered ahead and not yet handed over, with their full pixels.
std::atomic<int>& photosRenderedAheadCount() {
    // Shared by the outputs so that the memory bound applies to the process and not to one output.
    // renderAhead raises it and the destructor of a Rendering lowers it.
    static std::atomic<int> count{0};
    return count;
}

}  // namespace photo_output

// A capture in flight: what to render and deliver, and the steps of its timeline on the output's
// callback queue.
class PhotoOutput::Capture : public std::enable_shared_from_this<PhotoOutput::Capture> {
public:
    // One exposure and how it was chosen. Shots are planned before deliveries, which refer to them
    // by index, because one exposure can yield both a RAW and a processed photo.
    struct Shot {
        FrameSettings frame;
        std::optional<BracketedStillImageSettings> bracket;
        std::optional<DeviceType> sourceDeviceType;
        double exposureBias = 0;
        // The camera that takes the shot: a constituent's own for a dual photo.
        photo_output::LensDescription lens;
    };
    // One photo to hand over: the index into `shots` and which of the shot's two forms it is. The
    // order of `deliveries` is the order in which the delegate receives the photos.
    struct Delivery {
        std::size_t shot = 0;
        bool raw = false;
    };

    // A strong reference: an output released by its client lives until its captures are done.
    // finish() lets it go.
    std::shared_ptr<PhotoOutput> output;
    // Locked anew for each callback, so a delegate released halfway simply stops hearing of the
    // capture while the timeline runs on.
    std::weak_ptr<PhotoCaptureDelegate> delegate;
    std::shared_ptr<dispatch::Queue> queue;
    std::shared_ptr<dispatch::Queue> renderQueue;
    ResolvedPhotoSettings resolved;
    std::vector<Shot> shots;
    std::vector<Delivery> deliveries;
    // Parallel to `deliveries`: entry i is the wait before photo i, counted from the photo before
    // it and not from the start of the capture.
    std::vector<double> processingTimes;
    // The sum over the shots. A bracket of three at 1/60 s each reports didCapturePhoto after 0.05
    // s.
    double exposureTime = 0;
    // Also the base of the simulator's seeds, so that captures differ from one another although
    // the scene stands still.
    std::int64_t sequence = 1;
    MediaTime timestamp;
    int orientation = 1;
    std::string processedFileType;
    double quality = 0.9;
    std::uint32_t rawPixelFormat = 0;
    bool depth = false;
    bool embedsDepth = false;
    bool matte = false;
    bool embedsMatte = false;
    bool embedsSemantic = false;
    std::vector<std::string> semanticTypes;
    VideoDimensions depthDimensions{};
    bool hasPreview = false;
    // Written by describe() before start() and left alone afterwards. Renderings read it from the
    // render queue without a lock, so nothing may change it once the capture runs.
    foundation::ValueDictionary baseMetadata;
    std::string contentIdentifier;
    std::optional<foundation::URL> movieURL;
    // The movie's date (seconds since 1970) and its items besides the identifier and still time.
    double creationTime = 0;
    std::vector<std::pair<std::string, std::string>> movieMetadata;
    bool movieHasAudio = false;
    LivePhotoMovieWriter movieWriter;
    // The failures injected for its steps (success where none is).
    Outcome captureOutcome, processingOutcome, movieOutcome, finishOutcome;
    bool flashFires = false;

    // ---- Preparation, in this order, before start() ----
    // Takes the failures injected for the steps this capture reaches (under the output's lock).
    void takeInjectedFailures(State& state, bool hasMovie);
    // The shots (each bracket's, each constituent camera's, or one) and whether the flash fires.
    void planShots(const PhotoSettings& settings, const Device& camera, const DeviceFormat& format);
    // The photos each shot delivers and their processing times; answers the total.
    double planDeliveries(const PhotoSettings& settings);
    // Needs the flash decision of planShots and the deliveries of planDeliveries, and works out
    // the sizes that render() and writeMovie() later rely on.
    void resolveSettings(const PhotoSettings& settings, const Device& camera, const DeviceFormat& format,
                         double processingTotal);
    // Must come before describe(), which writes the identifier chosen here into the photos'
    // metadata and copies the movie's metadata only when the movie URL is set.
    void prepareLivePhoto(const PhotoSettings& settings, const std::shared_ptr<Session>& session);
    // The metadata every photo of the capture shares, and the movie's.
    void describe(const PhotoSettings& settings, const Device& camera, double now);

    void start() {
        // Counted before the first step is scheduled, so that capturesInFlight covers a capture
        // still waiting for its turn on the queue.
        photo_output::capturesInFlightCount().fetch_add(1);
        // One slot per photo, sized before a step can index it. A slot that stays null means that
        // nothing was rendered for that photo.
        renderings.resize(deliveries.size());
        schedule(0, [](Capture& c) { c.begin(); });
    }

private:
    // The pixels of one photo, rendered ahead of its delivery; or, when kMostRenderedAhead photos
    // already wait with their pixels (a burst pressed faster than its photos are handed over),
    // left for the delivery to render, so that the photos waiting hold a bounded amount of memory.
    struct Rendering {
        // Protects the fields below, which the render queue fills and the callback queue collects.
        // `done` is signalled when `ready` turns true.
        std::mutex mutex;
        std::condition_variable done;
        bool ready = false;
        // No place was free when the render queue reached this photo. `contents` is then empty and
        // takeRendering renders on the callback queue instead.
        bool leftForDelivery = false;
        // Whether this rendering holds one of the counted places. The destructor gives back a
        // place only if one was taken, and does so once the delivery and the render job have both
        // let go of the object.
        bool counted = false;
        Photo::Contents contents;
        ~Rendering() {
            if (counted) photo_output::photosRenderedAheadCount().fetch_sub(1);
        }
    };
    static constexpr int kMostRenderedAhead = 2;
    // By delivery; each is taken by its delivery.
    std::vector<std::shared_ptr<Rendering>> renderings;

    template <class Step>
    void schedule(double delay, Step step) {
        // The strong reference in the queued step keeps the capture alive between steps; nothing
        // else has to own it after capturePhoto returns. This requires that the capture was
        // created as a shared_ptr.
        auto self = shared_from_this();
        queue->after(delay, [self, step] { step(*self); });
    }

    std::shared_ptr<PhotoCaptureDelegate> target() const { return delegate.lock(); }

    // The processing of a photo is its rendering: it begins with the capture (and, for a later
    // photo of the capture, at the delivery of the one before), so that it runs during the
    // exposure and the processing time rather than after them. A photo is delivered once both
    // its processing time has passed and its pixels are ready.
    void renderAhead(std::size_t index) {
        // Three cases need no pixels: an index past the last photo, which deliverPhoto passes
        // after the final one, a failed capture and failed processing. The slot then stays null
        // and takeRendering returns empty contents.
        if (index >= deliveries.size() || !captureOutcome || !processingOutcome) return;
        auto rendering = std::make_shared<Rendering>();
        // The slot is filled here, on the callback queue, before the job is queued. A delivery
        // therefore finds the object to wait on even if the job has not begun.
        renderings[index] = rendering;
        auto self = shared_from_this();
        renderQueue->async([self, index, rendering] {
            Photo::Contents contents;
            // Adding first and judging by the old value makes the claim a single atomic step. Old
            // values of 0 and 1 get a place; a third caller sees 2, takes its count back below and
            // leaves the photo for its delivery.
            const bool ahead = photo_output::photosRenderedAheadCount().fetch_add(1) < kMostRenderedAhead;
            if (ahead) {
                const auto& delivery = self->deliveries[index];
                self->render(delivery, self->shots[delivery.shot], contents);
            } else {
                photo_output::photosRenderedAheadCount().fetch_sub(1);
            }
            {
                // The pixels are published under the lock, after the rendering itself ran without
                // it. `counted` is set together with them so that the destructor knows whether to
                // return the place.
                const std::lock_guard lock(rendering->mutex);
                rendering->contents = std::move(contents);
                rendering->counted = ahead;
                rendering->leftForDelivery = !ahead;
                rendering->ready = true;
            }
            rendering->done.notify_all();
        });
    }

    Photo::Contents takeRendering(std::size_t index) {
        // Moving the pointer out empties the slot, so the pixels and the place they occupy are
        // released after this delivery and not at the end of the capture.
        const auto rendering = std::move(renderings[index]);
        if (!rendering) return {};
        Photo::Contents contents;
        {
            std::unique_lock lock(rendering->mutex);
            // Blocks the callback queue until the pixels are there, which holds back later steps
            // too. The predicate covers a notification sent before the wait began.
            rendering->done.wait(lock, [&] { return rendering->ready; });
            if (!rendering->leftForDelivery) return std::move(rendering->contents);
        }
        // The photo was left over, so it is rendered here at the price of a later delivery. At
        // most this one extra picture is then in memory for the queue's current step.
        const auto& delivery = deliveries[index];
        render(delivery, shots[delivery.shot], contents);
        return contents;
    }

    void begin() {
        // Comes before the callbacks so that the render queue can already work while the delegate
        // is being told and during the exposure.
        renderAhead(0);
        if (auto d = target()) d->willBeginCapture(output, resolved);
        if (auto d = target()) d->willCapturePhoto(output, resolved);
        schedule(exposureTime, [](Capture& c) { c.captured(); });
    }

    void captured() {
        // Reported for a failed capture as well; the failure itself reaches the delegate with the
        // photos and with didFinishCapture.
        if (auto d = target()) d->didCapturePhoto(output, resolved);
        // A capture that failed has no movie, so its two movie callbacks are skipped even when a
        // URL was given. nextPhoto applies the same condition before writing the movie.
        if (movieURL && captureOutcome)
            schedule(photo_output::kLivePhotoMovieDuration - photo_output::kLivePhotoStillTime,
                     [](Capture& c) { c.movieRecorded(); });
        else
            nextPhoto(0);
    }

    void movieRecorded() {
        // `movieURL` is known to be set here, because captured() schedules this step only with a
        // URL. The photos start after it, hence their processing time counts from the end of the
        // recording.
        if (auto d = target()) d->didFinishRecordingLivePhotoMovie(output, *movieURL, resolved);
        nextPhoto(0);
    }

    void nextPhoto(std::size_t index) {
        // Drives the rest of the timeline: called with 0 first and by deliverPhoto with the next
        // index, it schedules one photo at a time, and past the last one goes on to the movie or
        // the end.
        if (index < deliveries.size())
            schedule(processingTimes[index], [index](Capture& c) { c.deliverPhoto(index); });
        else if (movieURL && captureOutcome)
            schedule(0, [](Capture& c) { c.writeMovie(); });
        else
            // The end follows the last photo at once: the photos of captures queued meanwhile (a
            // burst) would otherwise come first, and this capture's save would wait for them all.
            finish();
    }

    void deliverPhoto(std::size_t index) {
        const auto& delivery = deliveries[index];
        const auto& shot = shots[delivery.shot];
        // Filled in part by render(): pixels, preview, metadata and depth. The fields set below
        // are added for failed photos as well, so the delegate can tell which photo failed.
        Photo::Contents contents = takeRendering(index);
        // The next photo renders while this one is handed over.
        renderAhead(index + 1);
        contents.timestamp = timestamp;
        contents.isRawPhoto = delivery.raw;
        contents.resolvedSettings = resolved;
        contents.photoCount = foundation::saturatingCast<int>(index + 1);
        contents.sourceDeviceType = shot.sourceDeviceType;
        contents.bracketSettings = shot.bracket;
        contents.sequenceCount = sequence;
        contents.fileType = delivery.raw ? photo_file_type::dng : processedFileType;
        contents.quality = quality;
        // A failed capture outranks failed processing, as in finish(), so the photos and the end
        // of the capture report the same cause.
        const Outcome outcome = !captureOutcome ? captureOutcome : processingOutcome;
        auto photo = std::make_shared<const Photo>(std::move(contents));
        if (auto d = target()) d->didFinishProcessingPhoto(output, photo, outcome);
        nextPhoto(index + 1);
    }

    void render(const Delivery& delivery, const Shot& shot, Photo::Contents& contents) {
        const auto size = delivery.raw ? resolved.rawPhotoDimensions : resolved.photoDimensions;
        auto& simulator = SceneSimulator::shared();
        // Rendered in the sensor's own orientation, whatever the connection says; the orientation
        // tag in the metadata does the turning. The last argument depends on the capture and the
        // shot alone, so the RAW and the processed photo of one shot show the same picture.
        // Example: the third shot of capture 1 passes 64 + 2 = 66.
        auto frame = simulator.render(shot.frame, size.width, size.height, VideoOrientation::landscapeRight, false,
                                      std::uint64_t(sequence) * 64 + delivery.shot);
        if (!frame) return;
        if (delivery.raw) {
            // Both RAW forms are derived from the same 8-bit frame. The format alone decides:
            // processed RAW becomes linear RGBA, and the other format on offer becomes a mosaic.
            contents.pixels = PhotoOutput::isProRAWPixelFormat(rawPixelFormat) ? photo_output::linearRGBAFrom(*frame)
                                                                               : photo_output::bayerFrom(*frame);
        } else {
            contents.pixels = frame;
        }
        // Made from the rendered frame and not from the RAW data, so a RAW photo gets an ordinary
        // BGRA preview.
        if (hasPreview && !photo_output::isZero(resolved.previewDimensions))
            contents.preview = photo_output::downscale(*frame, resolved.previewDimensions);
        contents.metadata = metadataFor(shot, size);
        // Depth accompanies processed photos and not RAW ones. A zero size means that
        // resolveSettings found no depth format, and the photo then goes out without a map.
        if (depth && !delivery.raw && !photo_output::isZero(depthDimensions)) {
            auto map = simulator.renderDisparity(shot.frame, depthDimensions.width, depthDimensions.height,
                                                 VideoOrientation::landscapeRight, false);
            // A map that cannot be turned into depth data leaves the pointer null. The mattes are
            // computed from it, so they are left out with it.
            contents.depthData = imaging::DepthData::make(map).valueOr(nullptr);
            contents.embedsDepthData = embedsDepth;
            if (contents.depthData && matte) {
                contents.portraitEffectsMatte =
                    photo_output::subjectMatte(*contents.depthData, resolved.portraitEffectsMatteDimensions);
                contents.embedsPortraitEffectsMatte = embedsMatte;
                contents.embedsSemanticSegmentationMattes = embedsSemantic;
                // The simulated scenes hold no people: each semantic matte is empty.
                for (const auto& type : semanticTypes) {
                    auto empty = imaging::PixelBuffer::make(resolved.portraitEffectsMatteDimensions.width,
                                                            resolved.portraitEffectsMatteDimensions.height,
                                                            imaging::PixelFormat::bgra8);
                    contents.semanticSegmentationMattes[type] = empty;
                }
            }
        }
    }

    foundation::ValueDictionary metadataFor(const Shot& shot, VideoDimensions size) const {
        // Works on a copy, because shots with different exposures share the base. The Exif
        // dictionary is copied out, extended and put back whole, which keeps the dates and the
        // flash tag that describe() wrote there.
        foundation::ValueDictionary metadata = baseMetadata;
        foundation::ValueDictionary exif;
        if (const auto* existing = metadata.find(imaging::property::exif::dictionary))
            if (auto dictionary = existing->dictionaryValue()) exif = *dictionary;
        exif.set(imaging::property::exif::exposureTime, shot.frame.exposureDuration);
        // Stored as a list with one entry, the shape Exif readers expect for this tag. The ISO is
        // rounded to a whole number, so 99.6 is written as 100.
        exif.set(imaging::property::exif::isoSpeedRatings,
                 foundation::Value(std::vector<foundation::Value>{foundation::Value(std::int64_t(std::lround(shot.frame.iso)))}));
        exif.set(imaging::property::exif::exposureBiasValue, shot.exposureBias);
        exif.set(imaging::property::exif::pixelXDimension, std::int64_t(size.width));
        exif.set(imaging::property::exif::pixelYDimension, std::int64_t(size.height));
        exif.set(imaging::property::exif::fNumber, shot.lens.aperture);
        // Zero means unknown for both focal lengths. The tags are then left out, so that a reader
        // does not take 0 mm for a measured value.
        if (shot.lens.focalLength > 0) exif.set(imaging::property::exif::focalLength, shot.lens.focalLength);
        if (shot.lens.focalLength35mm > 0)
            exif.set(imaging::property::exif::focalLenIn35mmFilm, std::int64_t(std::lround(shot.lens.focalLength35mm)));
        exif.set(imaging::property::exif::lensModel, shot.lens.model);
        // A single shot taken as a one-shot bracket keeps the camera's own exposure mode; only a
        // real bracket of several shots is an automatic bracket.
        if (shot.bracket && shots.size() > 1) exif.set(imaging::property::exif::exposureMode, std::int64_t(2));
        metadata.set(imaging::property::exif::dictionary, foundation::Value(std::move(exif)));
        return metadata;
    }

    void writeMovie() {
        // An injected failure skips the writer but still reaches the delegate below, together with
        // the times the movie would have had.
        Outcome outcome = movieOutcome;
        const auto frames = int(std::lround(photo_output::kLivePhotoMovieDuration * photo_output::kLivePhotoFrameRate));
        if (outcome) {
            // A Live Photo refuses RAW and brackets, so the first shot stands for the capture;
            // with constituent photos it is the first camera's. The lambda below captures copies
            // and thus does not depend on the capture object.
            const FrameSettings frameSettings = shots.front().frame;
            const VideoDimensions size = resolved.livePhotoMovieDimensions;
            // Spaced so that captures do not share frames: capture 1 uses 4096 to 4185 for its 90
            // frames and capture 2 starts at 8192.
            const std::uint64_t seed = std::uint64_t(sequence) * 4096;
            const LivePhotoMovieJob job{
                .fileURL = *movieURL,
                .frame =
                    [frameSettings, size, seed](int index) {
                        return SceneSimulator::shared().render(frameSettings, size.width, size.height,
                                                               VideoOrientation::landscapeRight, false,
                                                               seed + std::uint64_t(index));
                    },
                .frameCount = frames,
                .frameRate = photo_output::kLivePhotoFrameRate,
                .dimensions = size,
                .duration = MediaTime(frames, std::int32_t(photo_output::kLivePhotoFrameRate)),
                .photoDisplayTime = MediaTime::fromSeconds(photo_output::kLivePhotoStillTime, 600),
                .hasAudio = movieHasAudio,
                .contentIdentifier = contentIdentifier,
                .orientation = orientation,
                .creationTime = creationTime,
                .metadata = movieMetadata,
            };
            // The writer runs right here on the callback queue, so the following steps wait until
            // the file is done. An empty std::function would throw when called, hence the check.
            outcome = movieWriter ? movieWriter(job) : Outcome(foundation::fail(ErrorCode::unknown, "No movie writer."));
        }
        if (auto d = target())
            d->didFinishProcessingLivePhotoMovie(
                output, *movieURL, MediaTime(frames, std::int32_t(photo_output::kLivePhotoFrameRate)),
                MediaTime::fromSeconds(photo_output::kLivePhotoStillTime, 600), resolved, outcome);
        schedule(0, [](Capture& c) { c.finish(); });
    }

    void finish() {
        // The first failure along the timeline wins: capture, then processing, then finish. A
        // failed movie does not appear here, since the delegate has already received it with the
        // movie's own callback.
        const Outcome outcome = !captureOutcome ? captureOutcome : !processingOutcome ? processingOutcome : finishOutcome;
        if (auto d = target()) d->didFinishCapture(output, resolved, outcome);
        // Lowered after the last callback, so a count of zero means that the delegates have been
        // told of the end of their captures.
        photo_output::capturesInFlightCount().fetch_sub(1);
        // Break the capture's hold on the output.
        auto done = std::move(output);
        (void)done;
    }
};

// ---- Construction ------------------------------------------------------------------------------

namespace photo_output {

// The default movie writer: it translates the job into the media library's settings and turns its
// result into an Outcome. It does not depend on the output, so setLivePhotoMovieWriter can bring
// it back at any time.
Outcome writeWithMedia(const LivePhotoMovieJob& job) {
    media::LivePhotoMovieWriter::Settings settings;
    settings.frameRate = job.frameRate;
    // Derived from the frames and not taken from the job's own duration, so length and frame count
    // agree: 90 frames at 30 per second give 3 seconds. A rate of zero gives 0 instead of a
    // division by zero.
    settings.duration = job.frameRate > 0 ? job.frameCount / job.frameRate : 0;
    settings.stillDisplayTime = job.photoDisplayTime.seconds();
    settings.includesAudio = job.hasAudio;
    settings.contentIdentifier = job.contentIdentifier;
    settings.width = job.dimensions.width;
    settings.height = job.dimensions.height;
    settings.orientation = job.orientation;
    settings.creationTime = job.creationTime;
    settings.metadata = job.metadata;
    const media::LivePhotoMovieWriter writer(settings);
    const auto frame = job.frame;
    // The writer asks for frames by index and its time argument is not needed. A job without a
    // frame source delivers null frames.
    const auto result = writer.write(job.fileURL, [frame](int index, double) -> media::LivePhotoMovieWriter::Frame {
        return frame ? frame(index) : nullptr;
    });
    if (result.ok()) return {};
    return foundation::fail(ErrorCode::unknown, result.message.empty() ? "The movie could not be written." : result.message);
}

}  // namespace photo_output

// The default is installed at once, so a Live Photo can be taken without setting a writer first.
PhotoOutput::PhotoOutput() : state_(std::make_unique<State>()) {
    state_->movieWriter = photo_output::writeWithMedia;
}

PhotoOutput::~PhotoOutput() {
    // The scene simulator outlives the output, so the observer is taken off here. A notification
    // already under way does no harm, because the observer holds the output weakly and finds
    // nothing to update.
    if (state_->sceneToken.isValid()) SceneSimulator::shared().removeSceneObserver(state_->sceneToken);
    if (state_->flashObservation) state_->flashObservation->invalidate();
}

// The camera of the session's video input. Inside an open configuration the connections still
// name the camera being left, while the capabilities must already follow the new one.
std::shared_ptr<Device> PhotoOutput::device() const {
    if (const auto owner = session()) {
        // The first video input that is a camera decides. A session without one means no camera at
        // all, and the connection is not asked, since it may still name the camera just removed.
        // The connection counts only for an output outside a session.
        for (const auto& input : owner->inputs()) {
            if (input->mediaType() != MediaType::video) continue;
            if (const auto deviceInput = std::dynamic_pointer_cast<DeviceInput>(input)) return deviceInput->device();
        }
        return nullptr;
    }
    const auto connection = Output::connection(MediaType::video);
    return connection ? connection->device() : nullptr;
}

// ---- Formats -----------------------------------------------------------------------------------

std::vector<std::string> PhotoOutput::availablePhotoCodecTypes() const {
    // No camera means no codecs, even when a test has set a list. The camera is looked up before
    // the lock is taken, as in the getters below.
    if (!device()) return {};
    std::lock_guard lock(state_->mutex);
    // The test's list replaces the default entirely. The file types and the default codec of a
    // capture follow from this list.
    if (state_->codecs) return *state_->codecs;
    return {codec_type::hevc, codec_type::jpeg};
}

std::vector<std::string> PhotoOutput::availablePhotoFileTypes() const {
    std::vector<std::string> types;
    const auto codecs = availablePhotoCodecTypes();
    // An empty codec list, as without a camera, yields no file types. Otherwise TIFF is offered in
    // addition to the types the codecs bring, because it holds the uncompressed BGRA photos.
    if (codecs.empty()) return types;
    if (photo_output::contains(codecs, codec_type::hevc)) types.push_back(photo_file_type::heic);
    if (photo_output::contains(codecs, codec_type::jpeg)) types.push_back(photo_file_type::jpeg);
    types.push_back(photo_file_type::tiff);
    return types;
}

std::vector<std::uint32_t> PhotoOutput::availableRawPhotoPixelFormatTypes() const {
    const auto camera = device();
    if (!camera) return {};
    std::vector<std::uint32_t> formats;
    // A virtual device joins several sensors and so has no single mosaic to offer. Processed RAW
    // does not depend on this, so a virtual camera can still offer that one.
    if (!camera->isVirtualDevice()) formats.push_back(raw_pixel_format::bayerRGGB14);
    if (isProRAWEnabled()) formats.push_back(raw_pixel_format::processedRGBA16);
    return formats;
}

std::vector<std::string> PhotoOutput::availableRawPhotoFileTypes() const {
    if (availableRawPhotoPixelFormatTypes().empty()) return {};
    return {photo_file_type::dng};
}

std::vector<std::uint32_t> PhotoOutput::supportedRawPhotoPixelFormatTypes(std::string_view fileType) const {
    // DNG is the one RAW container, so another type supports no formats. For DNG the answer is
    // still empty when the camera has no RAW to offer.
    if (fileType != photo_file_type::dng) return {};
    return availableRawPhotoPixelFormatTypes();
}

bool PhotoOutput::isBayerRAWPixelFormat(std::uint32_t pixelFormat) {
    // Names the four arrangements of a Bayer mosaic. This classifies a code and does not say that
    // the camera offers it; availableRawPhotoPixelFormatTypes answers that.
    return pixelFormat == raw_pixel_format::bayerRGGB14 || pixelFormat == raw_pixel_format::bayerGRBG14 ||
           pixelFormat == raw_pixel_format::bayerGBRG14 || pixelFormat == raw_pixel_format::bayerBGGR14;
}

bool PhotoOutput::isProRAWPixelFormat(std::uint32_t pixelFormat) {
    return pixelFormat == raw_pixel_format::processedRGBA16;
}

// ---- Flash -------------------------------------------------------------------------------------

std::vector<FlashMode> PhotoOutput::supportedFlashModes() const {
    const auto camera = device();
    // Depends on whether the camera has a flash at all and not on whether it can fire now.
    // Settings with flash are therefore accepted while it is unavailable, and planShots decides
    // whether it fires.
    if (camera && camera->hasFlash()) return {FlashMode::off, FlashMode::on, FlashMode::automatic};
    return {FlashMode::off};
}

bool PhotoOutput::isFlashScene() const {
    std::lock_guard lock(state_->mutex);
    return state_->flashScene;
}

std::shared_ptr<const PhotoSettings> PhotoOutput::photoSettingsForSceneMonitoring() const {
    std::lock_guard lock(state_->mutex);
    return state_->monitoring;
}

void PhotoOutput::setPhotoSettingsForSceneMonitoring(std::shared_ptr<const PhotoSettings> settings) {
    {
        std::lock_guard lock(state_->mutex);
        state_->monitoring = std::move(settings);
        // The observer is registered at the first call and serves later settings too, since
        // updateFlashScene reads the current ones when it runs.
        if (!state_->sceneToken.isValid()) {
            // Weak, so that the simulator's list of observers does not keep the output alive. A
            // strong pointer here would keep the destructor, which removes the observer, from ever
            // running.
            std::weak_ptr<Output> weak = weak_from_this();
            state_->sceneToken = SceneSimulator::shared().addSceneObserver([weak] {
                if (auto self = std::static_pointer_cast<PhotoOutput>(weak.lock())) self->updateFlashScene();
            });
        }
    }
    // Called after the lock above is released, because it takes the same mutex again.
    updateFlashScene();
}

void PhotoOutput::updateFlashScene() {
    bool value = false;
    bool old = false;
    {
        // One update at a time, so that the last to finish has read the latest scene and camera.
        std::lock_guard update(state_->flashUpdateMutex);
        const auto camera = device();
        {
            std::lock_guard lock(state_->mutex);
            // The flag concerns automatic flash alone: without a camera, without monitoring
            // settings or with another mode it is false. A true value also means that `camera` is
            // set, which the dereference below relies on.
            value = camera && state_->monitoring && state_->monitoring->flashMode() == FlashMode::automatic;
        }
        // The mutex is free while the camera and the scene are asked, so other threads can use the
        // output meanwhile. flashUpdateMutex still keeps a second update from slipping in between.
        value = value && photo_output::sceneNeedsFlash(*camera);
        std::lock_guard lock(state_->mutex);
        old = state_->flashScene;
        state_->flashScene = value;
    }
    // Sent with both locks released, so an observer may call isFlashScene or change the monitoring
    // settings in reply. It is sent for an unchanged value too, with equal old and new values.
    didChange("isFlashScene", foundation::Value(old), foundation::Value(value));
}

// ---- Size and quality --------------------------------------------------------------------------

bool PhotoOutput::isHighResolutionCaptureEnabled() const {
    std::lock_guard lock(state_->mutex);
    return state_->highResolution;
}

bool PhotoOutput::setHighResolutionCaptureEnabled(bool enabled) {
    std::lock_guard lock(state_->mutex);
    // Accepted for any camera. It acts as a permission: checkSettings refuses settings that ask
    // for high resolution while this is off.
    state_->highResolution = enabled;
    return true;
}

VideoDimensions PhotoOutput::maxPhotoDimensions() const {
    const auto camera = device();
    if (!camera) return {};
    const auto format = camera->activeFormat();
    const auto& sizes = format->supportedMaxPhotoDimensions();
    if (sizes.empty()) return format->dimensions();
    // The stored maximum counts only while the active format lists it; otherwise the first size
    // takes over. Because the stored value remains, switching back to a format that has the size
    // brings the earlier choice back.
    std::lock_guard lock(state_->mutex);
    if (std::find(sizes.begin(), sizes.end(), state_->maxDimensions) != sizes.end()) return state_->maxDimensions;
    return sizes.front();
}

bool PhotoOutput::setMaxPhotoDimensions(VideoDimensions dimensions) {
    const auto camera = device();
    // Locked before the checks because refuse() writes to the state's list. The camera was looked
    // up beforehand.
    std::lock_guard lock(state_->mutex);
    if (!camera) return photo_output::refuse(state_->refused, "maxPhotoDimensions", "no camera is connected");
    const auto& sizes = camera->activeFormat()->supportedMaxPhotoDimensions();
    if (std::find(sizes.begin(), sizes.end(), dimensions) == sizes.end())
        return photo_output::refuse(state_->refused, "maxPhotoDimensions",
                                    std::to_string(dimensions.width) + "x" + std::to_string(dimensions.height) +
                                        " is not a size of the active format");
    state_->maxDimensions = dimensions;
    return true;
}

PhotoQualityPrioritization PhotoOutput::maxPhotoQualityPrioritization() const {
    std::lock_guard lock(state_->mutex);
    return state_->maxQuality;
}

bool PhotoOutput::setMaxPhotoQualityPrioritization(PhotoQualityPrioritization value) {
    std::lock_guard lock(state_->mutex);
    // An enum variable can hold any number through a cast, so the value is checked against the
    // known ones before it is stored.
    if (!photo_quality_prioritization::fromRaw(static_cast<int>(value)))
        return photo_output::refuse(state_->refused, "maxPhotoQualityPrioritization", "not a prioritization");
    state_->maxQuality = value;
    return true;
}

bool PhotoOutput::isResponsiveCaptureSupported() const { return device() != nullptr; }

bool PhotoOutput::isResponsiveCaptureEnabled() const {
    // Support is asked anew at each read and combined with the stored wish. The option thus reads
    // as off while there is no camera and returns with the next one. The other options below
    // follow the same pattern.
    const bool supported = isResponsiveCaptureSupported();
    std::lock_guard lock(state_->mutex);
    return supported && state_->responsive;
}

bool PhotoOutput::setResponsiveCaptureEnabled(bool enabled) {
    const bool supported = isResponsiveCaptureSupported();
    std::lock_guard lock(state_->mutex);
    if (enabled && !supported)
        return photo_output::refuse(state_->refused, "responsiveCaptureEnabled", "not supported");
    state_->responsive = enabled;
    return true;
}

// ---- Brackets ----------------------------------------------------------------------------------

int PhotoOutput::maxBracketedCapturePhotoCount() const {
    // Zero without a camera, in which case checkSettings would refuse any bracket. With a camera
    // it is 3, unless a test has set another number.
    if (!device()) return 0;
    std::lock_guard lock(state_->mutex);
    return state_->maxBracket.value_or(3);
}

bool PhotoOutput::isLensStabilizationDuringBracketedCaptureSupported() const {
    const auto camera = device();
    // Judged by the place and the type of the camera: of the back cameras, the wide-angle and the
    // telephoto one qualify as single devices.
    return camera && camera->position() == DevicePosition::back &&
           (camera->deviceType() == DeviceType::builtInWideAngleCamera() ||
            camera->deviceType() == DeviceType::builtInTelephotoCamera());
}

// ---- Live Photo --------------------------------------------------------------------------------

bool PhotoOutput::isLivePhotoCaptureSupported() const {
    const auto owner = session();
    // Tied to the photo preset, so a preset change alone makes Live Photo unavailable, with no
    // camera change involved.
    return device() && owner && owner->sessionPreset() == session_preset::photo;
}

bool PhotoOutput::isLivePhotoCaptureEnabled() const {
    const bool supported = isLivePhotoCaptureSupported();
    std::lock_guard lock(state_->mutex);
    return supported && state_->livePhoto;
}

bool PhotoOutput::setLivePhotoCaptureEnabled(bool enabled) {
    const bool supported = isLivePhotoCaptureSupported();
    std::lock_guard lock(state_->mutex);
    // Turning the option on needs support, turning it off does not. The same holds for the other
    // setters with a support check, and code that switches options off after a change relies on
    // it.
    if (enabled && !supported)
        return photo_output::refuse(state_->refused, "livePhotoCaptureEnabled",
                                    "not supported (no camera, or not the photo preset)");
    state_->livePhoto = enabled;
    return true;
}

bool PhotoOutput::isLivePhotoAutoTrimmingEnabled() const {
    std::lock_guard lock(state_->mutex);
    return state_->livePhotoTrimming;
}

bool PhotoOutput::setLivePhotoAutoTrimmingEnabled(bool enabled) {
    const bool supported = isLivePhotoCaptureSupported();
    std::lock_guard lock(state_->mutex);
    if (enabled && !supported)
        return photo_output::refuse(state_->refused, "livePhotoAutoTrimmingEnabled", "not supported");
    state_->livePhotoTrimming = enabled;
    return true;
}

void PhotoOutput::setLivePhotoMovieWriter(LivePhotoMovieWriter writer) {
    std::lock_guard lock(state_->mutex);
    // An empty writer restores the default, so that captures do not end up without one. Captures
    // already accepted keep their own copy.
    state_->movieWriter = writer ? std::move(writer) : LivePhotoMovieWriter(photo_output::writeWithMedia);
}

// ---- Depth and mattes --------------------------------------------------------------------------

bool PhotoOutput::isDepthDataDeliverySupported() const {
    const auto camera = device();
    return camera && camera->activeFormat() && camera->activeFormat()->supportsDepthData();
}

bool PhotoOutput::isDepthDataDeliveryEnabled() const {
    const bool supported = isDepthDataDeliverySupported();
    std::lock_guard lock(state_->mutex);
    return supported && state_->depth;
}

bool PhotoOutput::setDepthDataDeliveryEnabled(bool enabled) {
    const bool supported = isDepthDataDeliverySupported();
    std::lock_guard lock(state_->mutex);
    // Refused under the lock, with the support worked out before it.
    if (enabled && !supported)
        return photo_output::refuse(state_->refused, "depthDataDeliveryEnabled", "the camera has no depth");
    state_->depth = enabled;
    // The mattes are computed from the depth map, so they go off with it. Turning depth on again
    // does not bring them back; they have to be enabled anew.
    if (!enabled) {
        state_->matte = false;
        state_->semanticTypes.clear();
    }
    return true;
}

// The matte needs depth delivery switched on and not merely supported. A client therefore enables
// depth first and the matte second.
bool PhotoOutput::isPortraitEffectsMatteDeliverySupported() const { return isDepthDataDeliveryEnabled(); }

bool PhotoOutput::isPortraitEffectsMatteDeliveryEnabled() const {
    const bool supported = isPortraitEffectsMatteDeliverySupported();
    std::lock_guard lock(state_->mutex);
    return supported && state_->matte;
}

bool PhotoOutput::setPortraitEffectsMatteDeliveryEnabled(bool enabled) {
    // Must stay ahead of the lock: it leads to isDepthDataDeliveryEnabled, which locks the same
    // mutex, and a second lock on one thread would hang.
    const bool supported = isPortraitEffectsMatteDeliverySupported();
    std::lock_guard lock(state_->mutex);
    if (enabled && !supported)
        return photo_output::refuse(state_->refused, "portraitEffectsMatteDeliveryEnabled",
                                    "depth data delivery is off");
    state_->matte = enabled;
    return true;
}

std::vector<std::string> PhotoOutput::availableSemanticSegmentationMatteTypes() const {
    if (!isDepthDataDeliveryEnabled()) return {};
    return photo_output::kSemanticMatteTypes;
}

std::vector<std::string> PhotoOutput::enabledSemanticSegmentationMatteTypes() const {
    const bool supported = isDepthDataDeliveryEnabled();
    std::lock_guard lock(state_->mutex);
    return supported ? state_->semanticTypes : std::vector<std::string>{};
}

bool PhotoOutput::setEnabledSemanticSegmentationMatteTypes(std::vector<std::string> types) {
    // Empty while depth delivery is off, so that any type is then refused and an empty list alone
    // is accepted. It takes the mutex itself and hence comes before the lock.
    const auto available = availableSemanticSegmentationMatteTypes();
    std::lock_guard lock(state_->mutex);
    // All or nothing: one unavailable type refuses the whole list and the types enabled before
    // remain in force.
    for (const auto& type : types)
        if (!photo_output::contains(available, type))
            return photo_output::refuse(state_->refused, "enabledSemanticSegmentationMatteTypes",
                                        "\"" + type + "\" is not available");
    state_->semanticTypes = std::move(types);
    return true;
}

// ---- Several cameras ---------------------------------------------------------------------------

bool PhotoOutput::isDualCameraDualPhotoDeliverySupported() const {
    const auto camera = device();
    // The count matters as well as the type, because planShots takes the first two constituents
    // without checking again.
    return camera && camera->deviceType() == DeviceType::builtInDualCamera() && camera->constituentDevices().size() >= 2;
}

bool PhotoOutput::isDualCameraDualPhotoDeliveryEnabled() const {
    const bool supported = isDualCameraDualPhotoDeliverySupported();
    std::lock_guard lock(state_->mutex);
    return supported && state_->dualPhoto;
}

bool PhotoOutput::setDualCameraDualPhotoDeliveryEnabled(bool enabled) {
    const bool supported = isDualCameraDualPhotoDeliverySupported();
    std::lock_guard lock(state_->mutex);
    if (enabled && !supported)
        return photo_output::refuse(state_->refused, "dualCameraDualPhotoDeliveryEnabled", "not a dual camera");
    state_->dualPhoto = enabled;
    return true;
}

bool PhotoOutput::isVirtualDeviceConstituentPhotoDeliverySupported() const {
    const auto camera = device();
    // Wider than the dual photo rule above: any camera with at least two constituents qualifies,
    // whatever its type.
    return camera && camera->constituentDevices().size() >= 2;
}

bool PhotoOutput::isVirtualDeviceConstituentPhotoDeliveryEnabled() const {
    const bool supported = isVirtualDeviceConstituentPhotoDeliverySupported();
    std::lock_guard lock(state_->mutex);
    return supported && state_->constituentPhotos;
}

bool PhotoOutput::setVirtualDeviceConstituentPhotoDeliveryEnabled(bool enabled) {
    const bool supported = isVirtualDeviceConstituentPhotoDeliverySupported();
    std::lock_guard lock(state_->mutex);
    if (enabled && !supported)
        return photo_output::refuse(state_->refused, "virtualDeviceConstituentPhotoDeliveryEnabled",
                                    "not a virtual device");
    state_->constituentPhotos = enabled;
    return true;
}

// ---- Processed RAW -----------------------------------------------------------------------------

bool PhotoOutput::isProRAWSupported() const {
    const auto camera = device();
    // Offered by back cameras. Whether it is switched on decides if
    // availableRawPhotoPixelFormatTypes lists the processed format.
    return camera && camera->position() == DevicePosition::back;
}

bool PhotoOutput::isProRAWEnabled() const {
    const bool supported = isProRAWSupported();
    std::lock_guard lock(state_->mutex);
    return supported && state_->proRAW;
}

bool PhotoOutput::setProRAWEnabled(bool enabled) {
    const bool supported = isProRAWSupported();
    std::lock_guard lock(state_->mutex);
    if (enabled && !supported)
        return photo_output::refuse(state_->refused, "proRAWEnabled", "not supported by the camera");
    state_->proRAW = enabled;
    return true;
}

// ---- Capture -----------------------------------------------------------------------------------

namespace photo_output {

// The failure of a capture whose settings are refused, logged.
foundation::Failure<PhotoSettingsErrorKind> reject(PhotoSettingsErrorKind kind, const std::string& message) {
    // Returns the failure for the caller to pass on directly. Unlike refuse(), it leaves no entry
    // in the output's list of refused writes and so needs no lock.
    foundation::logMessage(foundation::LogLevel::Warning, "photo output refused the settings: " + message);
    return foundation::fail(kind, message);
}

std::string sizeText(VideoDimensions d) { return std::to_string(d.width) + "x" + std::to_string(d.height); }

// A four-character code as its characters, "'rgg4'".
std::string codeText(std::uint32_t code) {
    std::string text = "'";
    // From the highest byte to the lowest: 0x72676734 reads 'rgg4'. A byte outside printable ASCII
    // becomes a question mark, so that no control characters reach the log.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((code >> shift) & 0xFF);
        text += c >= 32 && c < 127 ? c : '?';
    }
    return text + "'";
}

bool validSide(const foundation::ValueDictionary& format, const char* key) {
    const auto* value = format.find(key);
    // An absent side is valid and leaves the choice to the defaults. A present one must be a
    // finite number from 1 to the largest side a buffer may have.
    if (!value) return true;
    const auto number = value->doubleValue();
    return number && std::isfinite(*number) && *number >= 1 && *number <= imaging::PixelBuffer::kMaxSide;
}

// A requested size inside which a picture is fitted; nothing without Width and Height.
std::optional<std::pair<int, int>> requestedBox(const foundation::ValueDictionary& format) {
    const auto* width = format.find(photo_format::widthKey);
    const auto* height = format.find(photo_format::heightKey);
    const auto side = [](const foundation::Value& value) {
        const auto number = value.doubleValue();
        return number ? foundation::roundedCast<int>(*number) : std::nullopt;
    };
    const auto boxWidth = width ? side(*width) : std::nullopt;
    const auto boxHeight = height ? side(*height) : std::nullopt;
    // Both sides are needed, since one alone does not make a box. resolveSettings then uses its
    // default square.
    if (!boxWidth || !boxHeight) return std::nullopt;
    return std::pair{*boxWidth, *boxHeight};
}

// What the output offers at the moment of a capture.
struct Offer {
    std::shared_ptr<Device> camera;
    std::shared_ptr<const DeviceFormat> format;
    std::vector<std::string> codecs;
    std::vector<std::string> fileTypes;
    std::vector<std::uint32_t> rawFormats;
    std::vector<FlashMode> flashModes;
    VideoDimensions maxDimensions{};
    bool livePhoto = false;
    bool depth = false;
    bool matte = false;
    std::vector<std::string> semanticTypes;
    bool constituentPhotos = false;
    bool dualPhoto = false;
    bool lensStabilization = false;
    int maxBracket = 0;
    bool highResolution = false;
    PhotoQualityPrioritization maxQuality = PhotoQualityPrioritization::quality;
};

// What the checks learn for the capture.
struct Checked {
    // Of the processed photo; empty without one.
    std::string processedFileType;
    double quality = 0.9;
};

// Checks settings against what the output offers, as the hardware does; fails with the first
// thing it refuses.
foundation::Result<Checked, PhotoSettingsErrorKind> checkSettings(const PhotoSettings& settings, const Offer& offer) {
    const auto* bracket = dynamic_cast<const PhotoBracketSettings*>(&settings);

    // The processed format.
    Checked checked;
    if (settings.format()) {
        const auto& processed = *settings.format();
        const auto* codec = processed.find(photo_format::codecKey);
        const auto* pixelFormat = processed.find(photo_format::pixelFormatTypeKey);
        // Either a codec or a pixel format names the photo's form. With both present it would be
        // unclear which one holds.
        if (codec && pixelFormat) return reject(PhotoSettingsErrorKind::unsupportedFormat, "a format with a codec and a pixel format");
        if (codec) {
            const auto name = codec->stringValue();
            if (!name || !contains(offer.codecs, *name))
                return reject(PhotoSettingsErrorKind::unsupportedFormat, "codec \"" + name.value_or("?") + "\" is not offered");
            // The file type follows from the codec: HEVC goes into HEIC and another offered codec
            // into JPEG.
            checked.processedFileType = *name == codec_type::hevc ? photo_file_type::heic : photo_file_type::jpeg;
        } else if (pixelFormat) {
            if (pixelFormat->intValue() != std::int64_t(kBGRAPixelFormatType))
                return reject(PhotoSettingsErrorKind::unsupportedFormat, "uncompressed photos are BGRA only");
            checked.processedFileType = photo_file_type::tiff;
        } else if (!processed.empty()) {
            // A dictionary with other keys but neither of the two is refused. An empty one is
            // allowed and takes HEVC where it is offered and JPEG otherwise.
            return reject(PhotoSettingsErrorKind::unsupportedFormat, "a format without a codec or a pixel format");
        } else {
            checked.processedFileType = contains(offer.codecs, codec_type::hevc) ? photo_file_type::heic : photo_file_type::jpeg;
        }
        if (const auto* compression = processed.find(photo_format::compressionPropertiesKey)) {
            const auto dictionary = compression->dictionaryValue();
            const auto* value = dictionary ? dictionary->find(photo_format::qualityKey) : nullptr;
            const auto number = value ? value->doubleValue() : std::nullopt;
            // Quality applies to a compressed photo, so the properties need a codec. A dictionary
            // without a quality passes and leaves the default 0.9; a value that is not a number,
            // or one outside 0 to 1, is refused.
            if (!codec || !dictionary || (value && (!number || *number < 0 || *number > 1)))
                return reject(PhotoSettingsErrorKind::unsupportedFormat, "compression properties need a codec and a quality of 0...1");
            if (number) checked.quality = *number;
        }
    } else if (settings.rawPhotoPixelFormatType() == 0) {
        return reject(PhotoSettingsErrorKind::unsupportedFormat, "neither a RAW nor a processed photo");
    }
    // The file type is optional. When given, it must be the one derived above and not merely an
    // offered one: HEVC with JPEG as file type is refused.
    if (!settings.processedFileType().empty()) {
        if (!settings.format() || settings.processedFileType() != checked.processedFileType ||
            !contains(offer.fileTypes, settings.processedFileType()))
            return reject(PhotoSettingsErrorKind::unsupportedFileType,
                   "processed file type \"" + settings.processedFileType() + "\" does not fit the format");
    }

    // RAW.
    const std::uint32_t raw = settings.rawPhotoPixelFormatType();
    if (raw != 0) {
        if (std::find(offer.rawFormats.begin(), offer.rawFormats.end(), raw) == offer.rawFormats.end())
            return reject(PhotoSettingsErrorKind::unsupportedRawPixelFormat, "RAW pixel format " + codeText(raw) + " is not offered");
        if (!settings.rawFileType().empty() && settings.rawFileType() != photo_file_type::dng)
            return reject(PhotoSettingsErrorKind::unsupportedFileType, "RAW file type \"" + settings.rawFileType() + "\"");
    } else if (!settings.rawFileType().empty()) {
        return reject(PhotoSettingsErrorKind::unsupportedFileType, "a RAW file type without a RAW format");
    }

    // Flash and quality.
    if (std::find(offer.flashModes.begin(), offer.flashModes.end(), settings.flashMode()) == offer.flashModes.end())
        return reject(PhotoSettingsErrorKind::unsupportedFlashMode, "the camera has no flash");
    if (bracket && settings.flashMode() != FlashMode::off)
        return reject(PhotoSettingsErrorKind::unsupportedFlashMode, "brackets take no flash");
    // Compared through the enumerators' numbers, so their order in the enum is part of the rule: a
    // faster level must have a smaller number than a more thorough one.
    if (static_cast<int>(settings.photoQualityPrioritization()) > static_cast<int>(offer.maxQuality))
        return reject(PhotoSettingsErrorKind::qualityPrioritizationAboveMaximum, "quality prioritization above the output's maximum");

    // Size.
    const auto requested = settings.maxPhotoDimensions();
    // Zero by zero asks for no particular size and skips the check. Otherwise the size must be one
    // the format lists and stay within the output's maximum on both sides.
    if (!isZero(requested)) {
        const auto& sizes = offer.format->supportedMaxPhotoDimensions();
        if (std::find(sizes.begin(), sizes.end(), requested) == sizes.end() || requested.width > offer.maxDimensions.width ||
            requested.height > offer.maxDimensions.height)
            return reject(PhotoSettingsErrorKind::unsupportedDimensions,
                   "maximum dimensions " + sizeText(requested) + " above the output's " + sizeText(offer.maxDimensions) +
                       " or not a size of the format");
    }
    if (settings.isHighResolutionPhotoEnabled() && !offer.highResolution)
        return reject(PhotoSettingsErrorKind::unsupportedDimensions, "high resolution needs the output's high-resolution capture");

    // Live Photo.
    const auto& movieURL = settings.livePhotoMovieFileURL();
    if (movieURL) {
        if (!offer.livePhoto) return reject(PhotoSettingsErrorKind::livePhotoNotAvailable, "Live Photo capture is not enabled");
        if (raw != 0 || bracket) return reject(PhotoSettingsErrorKind::livePhotoNotAvailable, "a Live Photo takes no RAW and no bracket");
        const std::filesystem::path path = movieURL->path();
        // The folder must exist already, because the movie is written long after the request has
        // been accepted. A wrong location is thus refused before anything is captured.
        if (!movieURL->isFileURL() || movieURL->lastPathComponent().empty() || path.filename().empty() ||
            !foundation::FileSystem::isDirectory(path.parent_path()))
            return reject(PhotoSettingsErrorKind::livePhotoNotAvailable,
                   "the movie URL \"" + movieURL->string() + "\" is not a file in an existing folder");
    }

    // Depth and mattes.
    if (settings.isDepthDataDeliveryEnabled() && !offer.depth)
        return reject(PhotoSettingsErrorKind::depthNotAvailable, "the output's depth data delivery is off");
    // The output's switch is not enough: the settings themselves must ask for depth too, since the
    // matte is computed from this capture's depth map. The same goes for the semantic mattes
    // below.
    if (settings.isPortraitEffectsMatteDeliveryEnabled() && (!offer.matte || !settings.isDepthDataDeliveryEnabled()))
        return reject(PhotoSettingsErrorKind::depthNotAvailable, "portrait matte needs the output's matte and depth delivery");
    for (const auto& type : settings.enabledSemanticSegmentationMatteTypes())
        if (!contains(offer.semanticTypes, type) || !settings.isDepthDataDeliveryEnabled())
            return reject(PhotoSettingsErrorKind::depthNotAvailable, "semantic matte \"" + type + "\" is not enabled");

    // Several cameras.
    const auto& constituents = settings.virtualDeviceConstituentPhotoDeliveryEnabledDevices();
    if (!constituents.empty()) {
        if (!offer.constituentPhotos)
            return reject(PhotoSettingsErrorKind::multiCameraNotAvailable, "the output's constituent photo delivery is off");
        const auto available = offer.camera->constituentDevices();
        // Catches a camera named twice. insert reports false for the second one, which is refused
        // with the same message as a foreign or null device.
        std::set<Device*> seen;
        for (const auto& device : constituents)
            if (!device || std::find(available.begin(), available.end(), device) == available.end() ||
                !seen.insert(device.get()).second)
                return reject(PhotoSettingsErrorKind::multiCameraNotAvailable, "a device that is not a constituent of the camera");
        if (constituents.size() < 2)
            return reject(PhotoSettingsErrorKind::multiCameraNotAvailable, "constituent delivery needs at least two devices");
    }
    if (settings.isDualCameraDualPhotoDeliveryEnabled() && !offer.dualPhoto)
        return reject(PhotoSettingsErrorKind::multiCameraNotAvailable, "the output's dual photo delivery is off");

    // Bracket.
    if (bracket) {
        const auto& shots = bracket->bracketedSettings();
        if (shots.empty()) return reject(PhotoSettingsErrorKind::unsupportedBracket, "an empty bracket");
        // std::cmp_greater compares the unsigned size with the signed maximum by value. With a
        // plain > a negative maximum would turn into a huge number and let any bracket pass.
        if (std::cmp_greater(shots.size(), offer.maxBracket))
            return reject(PhotoSettingsErrorKind::unsupportedBracket,
                   std::to_string(shots.size()) + " shots, above the maximum of " + std::to_string(offer.maxBracket));
        for (const auto& shot : shots) {
            if (shot.isManualExposure()) {
                const auto d = shot.exposureDuration();
                // An invalid duration means "the current one" and is not checked. The small margin
                // lets a time that was rounded on its way through MediaTime still match the end of
                // the range; the ISO check has one for the same reason.
                if (d.isValid() && (d.seconds() < offer.format->minExposureDuration() - 1e-9 ||
                                    d.seconds() > offer.format->maxExposureDuration() + 1e-9))
                    return reject(PhotoSettingsErrorKind::unsupportedBracket, "a bracket duration outside the format's range");
                if (shot.ISO() != Device::isoCurrent &&
                    (shot.ISO() < offer.format->minISO() - 1e-3 || shot.ISO() > offer.format->maxISO() + 1e-3))
                    return reject(PhotoSettingsErrorKind::unsupportedBracket, "a bracket ISO outside the format's range");
            } else if (shot.exposureTargetBias() < offer.camera->minExposureTargetBias() ||
                       shot.exposureTargetBias() > offer.camera->maxExposureTargetBias()) {
                return reject(PhotoSettingsErrorKind::unsupportedBracket, "a bracket bias outside the camera's range");
            }
        }
        if (bracket->isLensStabilizationEnabled() && !offer.lensStabilization)
            return reject(PhotoSettingsErrorKind::unsupportedBracket, "lens stabilisation is not supported");
    }

    // Previews and thumbnails.
    if (const auto& preview = settings.previewPhotoFormat()) {
        // The pixel format is required and must be one the settings list. Width and Height come as
        // a pair or not at all, unlike in the thumbnails below, where one side may stand alone.
        const auto* pixelFormat = preview->find(photo_format::pixelFormatTypeKey);
        const auto available = settings.availablePreviewPhotoPixelFormatTypes();
        // A number beyond 32 bits names no pixel format, however its low bits read.
        const auto number = pixelFormat ? pixelFormat->intValue() : std::nullopt;
        const auto code = number ? foundation::exactCast<std::uint32_t>(*number) : std::nullopt;
        if (!code || std::find(available.begin(), available.end(), *code) == available.end() ||
            !validSide(*preview, photo_format::widthKey) || !validSide(*preview, photo_format::heightKey) ||
            preview->contains(photo_format::widthKey) != preview->contains(photo_format::heightKey))
            return reject(PhotoSettingsErrorKind::unsupportedPreviewFormat, "the preview format");
    }
    for (const auto* thumbnail : {&settings.embeddedThumbnailPhotoFormat(), &settings.rawEmbeddedThumbnailPhotoFormat()}) {
        // The loop handles both thumbnail formats. Comparing the address tells which one it is at,
        // because the two have separate lists of codecs.
        if (!*thumbnail) continue;
        const auto available = thumbnail == &settings.embeddedThumbnailPhotoFormat()
                                   ? settings.availableEmbeddedThumbnailPhotoCodecTypes()
                                   : settings.availableRawEmbeddedThumbnailPhotoCodecTypes();
        const auto* codec = (*thumbnail)->find(photo_format::codecKey);
        const auto name = codec ? codec->stringValue() : std::nullopt;
        if (!name || !contains(available, *name) || !validSide(**thumbnail, photo_format::widthKey) ||
            !validSide(**thumbnail, photo_format::heightKey))
            return reject(PhotoSettingsErrorKind::unsupportedPreviewFormat, "a thumbnail format");
    }

    return checked;
}

// What the output offers now.
Offer offerOf(const PhotoOutput& output, std::shared_ptr<Device> camera, std::shared_ptr<const DeviceFormat> format) {
    Offer offer;
    offer.camera = std::move(camera);
    offer.format = std::move(format);
    // Getters such as availablePhotoCodecTypes lock the state's mutex for themselves, so this must
    // be called without holding it. They lock one after the other, which means the offer is not a
    // single atomic snapshot.
    offer.codecs = output.availablePhotoCodecTypes();
    offer.fileTypes = output.availablePhotoFileTypes();
    offer.rawFormats = output.availableRawPhotoPixelFormatTypes();
    offer.flashModes = output.supportedFlashModes();
    offer.maxDimensions = output.maxPhotoDimensions();
    offer.livePhoto = output.isLivePhotoCaptureEnabled();
    offer.depth = output.isDepthDataDeliveryEnabled();
    offer.matte = output.isPortraitEffectsMatteDeliveryEnabled();
    offer.semanticTypes = output.enabledSemanticSegmentationMatteTypes();
    offer.constituentPhotos = output.isVirtualDeviceConstituentPhotoDeliveryEnabled();
    offer.dualPhoto = output.isDualCameraDualPhotoDeliveryEnabled();
    offer.lensStabilization = output.isLensStabilizationDuringBracketedCaptureSupported();
    offer.maxBracket = output.maxBracketedCapturePhotoCount();
    offer.highResolution = output.isHighResolutionCaptureEnabled();
    offer.maxQuality = output.maxPhotoQualityPrioritization();
    return offer;
}

// The Exif Flash tag of a photo: how the flash was set, whether it fired and with red-eye
// reduction; a camera without a flash says only that.
std::int64_t exifFlash(const Device& camera, FlashMode mode, bool fired, bool redEyeReduction) {
    using imaging::ExifFlash;
    using imaging::exif_flash::rawValue;
    // Returned before mode or firing are looked at, because a camera without a flash has nothing
    // else to say.
    if (!camera.hasFlash()) return rawValue(ExifFlash::noFlashFunction);
    const ExifFlash setting = mode == FlashMode::on          ? ExifFlash::compulsoryFiring
                              : mode == FlashMode::automatic ? ExifFlash::automatic
                                                             : ExifFlash::compulsorySuppression;
    std::int64_t flash = rawValue(setting);
    // The tag combines a base value for the mode with separate bits. An automatic flash that
    // stayed dark thus keeps the value for automatic without the fired bit.
    if (fired) flash |= rawValue(ExifFlash::fired);
    if (redEyeReduction) flash |= rawValue(ExifFlash::redEyeReduction);
    return flash;
}

}  // namespace photo_output

// ---- The capture's preparation ---------------------------------------------------------------------

void PhotoOutput::Capture::takeInjectedFailures(State& state, bool hasMovie) {
    // Each capture takes the failures injected for the steps it reaches.
    for (auto it = state.injected.begin(); it != state.injected.end();) {
        // Null means that this capture does not reach the step. A movie failure therefore waits in
        // the list until a capture with a movie comes along.
        Outcome* slot = nullptr;
        switch (it->first) {
            case PhotoCaptureStep::capture: slot = &captureOutcome; break;
            case PhotoCaptureStep::processing: slot = &processingOutcome; break;
            case PhotoCaptureStep::livePhotoMovie: slot = hasMovie ? &movieOutcome : nullptr; break;
            case PhotoCaptureStep::finish: slot = &finishOutcome; break;
        }
        // A slot still at success takes the failure and removes it from the list; a filled slot
        // leaves it alone. Two processing failures injected together hit this capture and the next
        // one, not the same one twice. erase returns the next element, so the iterator advances in
        // one branch only.
        if (slot && *slot) {
            *slot = it->second.failure();
            it = state.injected.erase(it);
        } else {
            ++it;
        }
    }
}

void PhotoOutput::Capture::planShots(const PhotoSettings& settings, const Device& camera, const DeviceFormat& format) {
    const auto* bracket = dynamic_cast<const PhotoBracketSettings*>(&settings);
    const auto& constituents = settings.virtualDeviceConstituentPhotoDeliveryEnabledDevices();
    // The shots: the camera's current exposure, or each bracket's own.
    const FrameSettings current = camera.frameSettings();
    // The mode asks, the camera decides: even with the flash set to on it fires only if the camera
    // has one and it is available at this moment. Brackets are excluded first.
    flashFires = !bracket &&
                 (settings.flashMode() == FlashMode::on ||
                  (settings.flashMode() == FlashMode::automatic && photo_output::sceneNeedsFlash(camera))) &&
                 camera.hasFlash() && camera.isFlashAvailable();
    const double bias = camera.exposureTargetBias();
    auto shotFrame = current;
    // In the simulated scene a fired flash is a torch at full power. The bracket shots below start
    // from `current` and so do not get it.
    if (flashFires) shotFrame.torchLevel = 1.0;
    if (bracket) {
        for (const auto& entry : bracket->bracketedSettings()) {
            Shot shot;
            shot.frame = current;
            shot.bracket = entry;
            shot.exposureBias = bias;
            shot.lens = photo_output::lensOf(camera);
            if (entry.isManualExposure()) {
                // An invalid duration or the "current" ISO leaves that half of the exposure as the
                // camera has it, so a bracket may vary one of the two alone.
                if (entry.exposureDuration().isValid()) shot.frame.exposureDuration = entry.exposureDuration().seconds();
                if (entry.ISO() != Device::isoCurrent) shot.frame.iso = entry.ISO();
            } else {
                // The automatic exposure aims that many stops away from where it stands: ISO first,
                // then the duration, within the format.
                shot.exposureBias = entry.exposureTargetBias();
                // Relative to the camera's present bias, which its current exposure already
                // contains. With the camera at +1, an entry of +1 gives a factor of 1 and changes
                // nothing.
                const double factor = std::pow(2.0, double(entry.exposureTargetBias()) - bias);
                const double exposure = current.exposureDuration * current.iso * factor;
                // Example: 1/60 s at ISO 100 with one stop more needs twice the product. ISO 200
                // does it alone if the format reaches that far. With a maximum of ISO 150 the rest
                // goes to the duration, which becomes 1/45 s.
                shot.frame.iso = std::clamp(exposure / current.exposureDuration, format.minISO(), format.maxISO());
                shot.frame.exposureDuration =
                    std::clamp(exposure / shot.frame.iso, format.minExposureDuration(), format.maxExposureDuration());
            }
            shots.push_back(shot);
        }
    } else if (!constituents.empty() || settings.isDualCameraDualPhotoDeliveryEnabled()) {
        auto devices = constituents;
        if (devices.empty()) {
            // The dual photo option names no devices, so the first two constituents are taken.
            // There are at least two, since checkSettings let the option through only where dual
            // delivery is supported.
            devices = camera.constituentDevices();
            devices.resize(2);
        }
        for (const auto& device : devices) {
            Shot shot;
            shot.frame = shotFrame;
            // Each constituent shows its own full view, so the zoom of the virtual camera is
            // dropped and the lens values come from the device itself. Exposure and flash stay
            // those of the whole camera.
            shot.frame.zoomFactor = 1;
            shot.frame.aperture = device->lensAperture();
            shot.frame.minimumFocusDistance = device->minimumFocusDistance() / 1000.0;
            if (const auto f = device->activeFormat()) shot.frame.fieldOfView = f->videoFieldOfView();
            shot.sourceDeviceType = device->deviceType();
            shot.exposureBias = bias;
            shot.lens = photo_output::lensOf(*device);
            shots.push_back(shot);
        }
    } else {
        Shot shot;
        shot.frame = shotFrame;
        shot.exposureBias = bias;
        shot.lens = photo_output::lensOf(camera);
        shots.push_back(shot);
    }
    // Must run after the shots are complete; begin() waits this long before it reports the
    // exposure as over.
    for (const auto& shot : shots) exposureTime += shot.frame.exposureDuration;
}

double PhotoOutput::Capture::planDeliveries(const PhotoSettings& settings) {
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // A RAW shot with a processed companion gives the RAW photo first.
        if (rawPixelFormat != 0) deliveries.push_back({i, true});
        // A bracket of three with RAW and a processed format gives six deliveries, RAW and
        // processed in turn, shot by shot.
        if (settings.format()) deliveries.push_back({i, false});
    }
    double total = 0;
    for (const auto& delivery : deliveries) {
        double time = photo_output::processingTime(settings.photoQualityPrioritization(), delivery.raw);
        // Added to processed photos because they alone carry the map: speed with depth takes 0.05
        // + 0.1 = 0.15 s.
        if (depth && !delivery.raw) time += 0.1;
        processingTimes.push_back(time);
        total += time;
    }
    return total;
}

void PhotoOutput::Capture::resolveSettings(const PhotoSettings& settings, const Device& camera,
                                           const DeviceFormat& format, double processingTotal) {
    resolved.uniqueID = settings.uniqueID();
    const auto size = photo_output::photoDimensions(format, settings);
    // A form that was not requested keeps its zero size, which tells the delegate that no such
    // photo will come.
    if (settings.format()) resolved.photoDimensions = size;
    if (rawPixelFormat != 0) resolved.rawPhotoDimensions = size;
    if (const auto& preview = settings.previewPhotoFormat()) {
        if (const auto box = photo_output::requestedBox(*preview))
            resolved.previewDimensions = photo_output::fitInside(size, box->first, box->second);
        else
            resolved.previewDimensions =
                photo_output::fitInside(size, photo_output::kDefaultPreviewSide, photo_output::kDefaultPreviewSide);
        // Comparing the widths is enough, since both sizes have the same shape. A preview box
        // larger than the photo would otherwise enlarge it.
        if (resolved.previewDimensions.width > size.width) resolved.previewDimensions = size;
    }
    // Thumbnails in the files: the processed photo's where its codec holds one (JPEG and HEIF), of
    // the size its format asks for or else the default; the RAW photo's only where asked for.
    // A thumbnail no smaller than its photo is left out.
    if (settings.format() &&
        (processedFileType == photo_file_type::jpeg || processedFileType == photo_file_type::heic)) {
        const auto thumbnail = photo_output::thumbnailDimensions(
            settings.embeddedThumbnailPhotoFormat().value_or(foundation::ValueDictionary{}), size, size,
            photo_output::kDefaultThumbnailSide);
        // Left at zero when the thumbnail is as wide as the photo, because it would then only
        // repeat the picture.
        if (thumbnail.width < size.width) resolved.embeddedThumbnailDimensions = thumbnail;
    }
    // The RAW photo's preview is the sensor's quick look, which has half its sides at most.
    if (rawPixelFormat != 0 && settings.rawEmbeddedThumbnailPhotoFormat())
        resolved.rawEmbeddedThumbnailDimensions = photo_output::thumbnailDimensions(
            *settings.rawEmbeddedThumbnailPhotoFormat(), size,
            {std::max(1, size.width / 2), std::max(1, size.height / 2)}, photo_output::kDefaultThumbnailSide);
    if (matte) resolved.portraitEffectsMatteDimensions = {std::max(1, size.width / 2), std::max(1, size.height / 2)};
    if (settings.livePhotoMovieFileURL()) {
        auto movie = photo_output::livePhotoMovieDimensions(size, camera);
        // Clearing the lowest bit makes each side even, so 1081 becomes 1080. Video encoders
        // commonly need even sides because they store colour at half resolution. The minimum of 2
        // keeps a tiny still from ending at zero.
        resolved.livePhotoMovieDimensions = {std::max(2, movie.width & ~1), std::max(2, movie.height & ~1)};
    }
    resolved.isFlashEnabled = flashFires;
    resolved.isRedEyeReductionEnabled = flashFires && settings.isAutoRedEyeReductionEnabled();
    // Counts the photos for didFinishProcessingPhoto, so it has to be taken after planDeliveries
    // has filled the list.
    resolved.expectedPhotoCount = foundation::saturatingCast<int>(deliveries.size());
    resolved.photoProcessingTimeRange = {MediaTime::fromSeconds(0), MediaTime::fromSeconds(processingTotal)};

    if (depth) {
        auto depthFormat = camera.activeDepthDataFormat();
        // The camera's chosen depth format comes first and the format's first supported one is the
        // fallback. With neither the size stays zero and render() leaves depth out.
        if (!depthFormat && !format.supportedDepthDataFormats().empty())
            depthFormat = format.supportedDepthDataFormats().front();
        if (depthFormat) depthDimensions = depthFormat->dimensions();
    }
}

void PhotoOutput::Capture::prepareLivePhoto(const PhotoSettings& settings, const std::shared_ptr<Session>& session) {
    movieURL = settings.livePhotoMovieFileURL();
    if (!movieURL) return;
    // One identifier for both halves: it goes into the still as ImageUniqueID and into the movie
    // as its content identifier, which is how the two are recognised as a pair. Without a movie it
    // stays empty.
    contentIdentifier = photo_output::hexadecimalIdentifier(foundation::UUID::random());
    // The movie has sound if the session has an audio input at the time of the request; a change
    // after that no longer matters.
    if (session)
        for (const auto& input : session->inputs())
            if (input->mediaType() == MediaType::audio) movieHasAudio = true;
}

void PhotoOutput::Capture::describe(const PhotoSettings& settings, const Device& camera, double now) {
    // The metadata every photo of the capture shares.
    foundation::ValueDictionary& metadata = baseMetadata;
    namespace property = imaging::property;
    metadata.set(property::orientation, std::int64_t(orientation));
    const auto profile = ::device::DeviceProfile::current();
    foundation::ValueDictionary tiff;
    const std::string deviceName = profile ? profile->deviceName : std::string();
    // The maker is the text before the first space. For a name without a space find returns npos,
    // and substr then gives the whole name.
    tiff.set(property::tiff::make, deviceName.substr(0, deviceName.find(' ')));
    tiff.set(property::tiff::model, deviceName);
    if (profile) tiff.set(property::tiff::software, profile->systemVersion.description());
    tiff.set(property::tiff::dateTime, photo_output::exifDate(now));
    tiff.set(property::tiff::orientation, std::int64_t(orientation));
    if (movieURL) {
        // The movie names the same camera as its still, and carries what the settings add.
        using Movie = media::LivePhotoMovieWriter;
        // The same moment as the dates in the still. It has to happen before the TIFF dictionary
        // is moved into the metadata below, because the loop reads make, model and software from
        // it.
        creationTime = now;
        for (const char* key : {property::tiff::make, property::tiff::model, property::tiff::software}) {
            const auto* value = tiff.find(key);
            const auto text = value ? value->stringValue() : std::nullopt;
            if (!text || text->empty()) continue;
            const char* movieKey = std::string_view(key) == property::tiff::make    ? Movie::kMakeKey
                                   : std::string_view(key) == property::tiff::model ? Movie::kModelKey
                                                                                     : Movie::kSoftwareKey;
            movieMetadata.emplace_back(movieKey, *text);
        }
        // Appended after the camera's entries and not checked for duplicates, so a key given in
        // the settings may occur a second time in the list.
        for (const auto& item : settings.livePhotoMovieMetadata()) movieMetadata.push_back(item);
    }
    metadata.set(property::tiff::dictionary, foundation::Value(std::move(tiff)));
    foundation::ValueDictionary exif;
    // Relies on the flash and red-eye decisions of planShots and resolveSettings, so this step
    // cannot move ahead of them.
    exif.set(property::exif::flash,
             photo_output::exifFlash(camera, settings.flashMode(), flashFires, resolved.isRedEyeReductionEnabled));
    exif.set(property::exif::dateTimeOriginal, photo_output::exifDate(now));
    exif.set(property::exif::dateTimeDigitized, photo_output::exifDate(now));
    // The local dates say their zone, and the fraction of the second they leave out.
    const std::string offset = photo_output::exifOffset(now);
    exif.set(property::exif::offsetTime, offset);
    exif.set(property::exif::offsetTimeOriginal, offset);
    exif.set(property::exif::offsetTimeDigitized, offset);
    const std::string subseconds = photo_output::exifSubseconds(now);
    exif.set(property::exif::subsecTime, subseconds);
    exif.set(property::exif::subsecTimeOriginal, subseconds);
    exif.set(property::exif::subsecTimeDigitized, subseconds);
    // 1 means manual and 0 automatic, and likewise for the white balance below. metadataFor
    // replaces the exposure mode with 2 for the shots of a real bracket.
    exif.set(property::exif::exposureMode, std::int64_t(camera.exposureMode() == ExposureMode::custom ? 1 : 0));
    exif.set(property::exif::whiteBalance, std::int64_t(camera.whiteBalanceMode() == WhiteBalanceMode::locked ? 1 : 0));
    if (!contentIdentifier.empty()) exif.set(property::exif::imageUniqueID, contentIdentifier);
    metadata.set(property::exif::dictionary, foundation::Value(std::move(exif)));
}

// ---- Capture ---------------------------------------------------------------------------------------

foundation::Result<std::shared_ptr<Connection>, PhotoSettingsErrorKind> PhotoOutput::activeVideoConnection() const {
    auto connection = Output::connection(MediaType::video);
    // Asks the connection itself and not device(), since a photo needs one that is enabled and
    // active right now and not merely a camera among the session's inputs.
    if (!connection || !connection->isEnabled() || !connection->isActive())
        return photo_output::reject(PhotoSettingsErrorKind::noActiveVideoConnection, "no active and enabled video connection");
    return connection;
}

foundation::Result<void, PhotoSettingsErrorKind> PhotoOutput::claimUniqueID(const PhotoSettings& settings) {
    std::lock_guard lock(state_->mutex);
    // insert does the test and the claim in one step under the lock, so of two threads that bring
    // the same settings one succeeds and the other is refused.
    if (!state_->usedIDs.insert(settings.uniqueID()).second)
        return photo_output::reject(PhotoSettingsErrorKind::settingsReused,
                                    "settings " + std::to_string(settings.uniqueID()) + " were used before; make a copy");
    return {};
}

foundation::Result<void, PhotoSettingsErrorKind> PhotoOutput::capturePhoto(
    const std::shared_ptr<const PhotoSettings>& settingsPointer, const std::shared_ptr<PhotoCaptureDelegate>& delegate) {
    // A missing argument is a mistake of the caller and throws, while settings that cannot be met
    // come back as a failure to be handled.
    if (!settingsPointer || !delegate) throw std::invalid_argument("capturePhoto needs settings and a delegate");
    const PhotoSettings& settings = *settingsPointer;

    // Refused settings fail before anything is captured.
    const auto active = activeVideoConnection();
    if (!active) return active.failure();
    const auto& connection = *active;
    const auto camera = connection->device();
    const auto format = camera->activeFormat();
    const auto checking = photo_output::checkSettings(settings, photo_output::offerOf(*this, camera, format));
    if (!checking) return checking.failure();
    const photo_output::Checked& checked = *checking;
    // Claimed after the checks, so that refused settings keep their ID and can be used again once
    // the output allows them. From here on the capture goes ahead.
    if (auto claimed = claimUniqueID(settings); !claimed) return claimed.failure();

    // Accepted: the capture, its failures to come and what it was asked for.
    auto capture = std::make_shared<Capture>();
    capture->output = std::static_pointer_cast<PhotoOutput>(shared_from_this());
    capture->delegate = delegate;
    capture->queue = state_->callbackQueue;
    capture->renderQueue = state_->renderQueue;
    {
        // One lock for the number, the writer and the failures, so two requests at once get
        // different numbers and do not take the same injected failure.
        std::lock_guard lock(state_->mutex);
        capture->sequence = ++state_->captures;
        capture->movieWriter = state_->movieWriter;
        capture->takeInjectedFailures(*state_, settings.livePhotoMovieFileURL().has_value());
    }
    const auto now = dispatch::Clock::now();
    // Taken from the dispatch clock and shared by the photos of the capture. The calendar date in
    // the metadata is read separately below.
    capture->timestamp = MediaTime::fromSeconds(now);
    capture->orientation = photo_output::exifOrientation(connection->videoOrientation(), connection->isVideoMirrored());
    capture->processedFileType = checked.processedFileType;
    capture->quality = checked.quality;
    capture->rawPixelFormat = settings.rawPhotoPixelFormatType();
    capture->depth = settings.isDepthDataDeliveryEnabled();
    capture->embedsDepth = settings.embedsDepthDataInPhoto();
    capture->matte = settings.isPortraitEffectsMatteDeliveryEnabled();
    capture->embedsMatte = settings.embedsPortraitEffectsMatteInPhoto();
    capture->embedsSemantic = settings.embedsSemanticSegmentationMattesInPhoto();
    capture->semanticTypes = settings.enabledSemanticSegmentationMatteTypes();
    capture->hasPreview = settings.previewPhotoFormat().has_value();

    // The shots and the photos they give, the settings resolved, the movie, the shared metadata.
    capture->planShots(settings, *camera, *format);
    // planDeliveries goes through the shots and needs the RAW format and the depth flag, so both
    // the assignments above and planShots have to come first.
    const double processingTotal = capture->planDeliveries(settings);
    capture->resolveSettings(settings, *camera, *format, processingTotal);
    capture->prepareLivePhoto(settings, session());
    // The photo's date is a calendar date: the clock's reading kept within the years a date can say.
    capture->describe(settings, *camera, foundation::Date::now().timeIntervalSince1970());
    // After this the steps run on the other queues, so the capture must not be touched here any
    // more. Success means that the request was accepted; later failures reach the delegate.
    capture->start();
    return {};
}

std::shared_ptr<dispatch::Queue> PhotoOutput::callbackQueue() const { return state_->callbackQueue; }

// Covers the outputs of the whole process, not one of them. The number may already be out of date
// when the caller reads it.
int PhotoOutput::capturesInFlight() { return photo_output::capturesInFlightCount().load(); }

// ---- Observation -------------------------------------------------------------------------------

foundation::Value PhotoOutput::valueForKey(std::string_view keyPath) const {
    // isFlashScene is the one key answered here, under the same name that updateFlashScene
    // announces. Another key gives an empty value.
    if (keyPath == "isFlashScene") return foundation::Value(isFlashScene());
    return {};
}

// ---- Simulation and tests ----------------------------------------------------------------------

void PhotoOutput::injectFailure(PhotoCaptureStep step, Error error) {
    std::lock_guard lock(state_->mutex);
    // Waits for the next accepted capture that reaches the step; captures already running are not
    // affected. Several failures for one step are used up one capture at a time.
    state_->injected.emplace_back(step, std::move(error));
}

void PhotoOutput::clearInjectedFailures() {
    std::lock_guard lock(state_->mutex);
    state_->injected.clear();
}

std::vector<std::string> PhotoOutput::refusedWrites() const {
    std::lock_guard lock(state_->mutex);
    return state_->refused;
}

void PhotoOutput::clearRefusedWrites() {
    std::lock_guard lock(state_->mutex);
    state_->refused.clear();
}

void PhotoOutput::setSimulatedPhotoCodecTypes(std::optional<std::vector<std::string>> codecs) {
    std::lock_guard lock(state_->mutex);
    // Passing nothing returns to the built-in codecs. An empty list is different: the output then
    // offers no codecs and, following from that, no processed file types.
    state_->codecs = std::move(codecs);
}

void PhotoOutput::setSimulatedMaxBracketedCapturePhotoCount(std::optional<int> count) {
    std::lock_guard lock(state_->mutex);
    state_->maxBracket = count;
}

void PhotoOutput::connectionsDidChange() {
    const auto camera = device();
    bool changed = false;
    {
        std::lock_guard lock(state_->mutex);
        // A camera that no longer exists locks to null and so counts as different from a present
        // one. The new camera is stored in the same locked section, so two notifications at once
        // do not both see the change.
        changed = state_->lastDevice.lock() != camera;
        state_->lastDevice = camera;
        if (changed && state_->flashObservation) {
            // The old camera's observation ends before a new one begins, so changes of a camera no
            // longer in use do not trigger updates of the flash flag.
            state_->flashObservation->invalidate();
            state_->flashObservation = nullptr;
        }
    }
    // Runs after the lock above is released, since the setters below lock for themselves. They
    // switch off the stored wish itself; otherwise an option would come back unasked with the next
    // camera that supports it. Depth takes its mattes along.
    if (changed) {
        // What the new camera cannot do is switched off, as the hardware does at a camera change.
        if (!isDepthDataDeliverySupported()) setDepthDataDeliveryEnabled(false);
        if (!isDualCameraDualPhotoDeliverySupported()) setDualCameraDualPhotoDeliveryEnabled(false);
        if (!isVirtualDeviceConstituentPhotoDeliverySupported()) setVirtualDeviceConstituentPhotoDeliveryEnabled(false);
        if (!isProRAWSupported()) setProRAWEnabled(false);
        if (camera) {
            // Weak for the same reason as the scene observer: the stored observation belongs to
            // the output, and a strong pointer in its callback would form a cycle.
            std::weak_ptr<Output> weak = weak_from_this();
            auto observation = camera->observe("isFlashAvailable", keyValueObservingNone, [weak](const KeyValueChange&) {
                if (auto self = std::static_pointer_cast<PhotoOutput>(weak.lock())) self->updateFlashScene();
            });
            // Locked just to store the result. The observation is set up before that, so the mutex
            // is not held while the camera registers it.
            std::lock_guard lock(state_->mutex);
            state_->flashObservation = std::move(observation);
        }
    }
    // Called even when the camera is the same, and last, so that the flag is worked out with the
    // new camera's flash and options in place.
    updateFlashScene();
}

}  // namespace capture
