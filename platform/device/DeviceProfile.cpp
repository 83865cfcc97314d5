/*
 * Turns a JSON device profile into a checked DeviceProfile and keeps the one the process currently
 * uses. Text enters through load() or parse(), becomes a JSON document, and is walked by read(),
 * which hands nested objects to the helper readers for cameras, formats, depth formats and insets.
 * Each helper wraps its object in an ObjectReader, takes the fields it knows and then calls
 * finish(), so a bad or unknown field ends the whole read with a LoadError that parse() turns into
 * a failure result. Rules that span several cameras are checked once all of them are read. The
 * current profile sits behind a mutex and is loaded on first use when none has been set.
 */
#include "platform/device/DeviceProfile.h"

#include "platform/foundation/JsonReader.h"
#include "platform/foundation/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace device {

namespace device_profile {

using Json = nlohmann::json;

// How the reading of one profile stops at its first bad value: thrown inside this file and caught
// by DeviceProfile::parse, which returns it as a failure. The message names the file and field.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the members of one JSON object, naming the field and the file in every error, and
// refusing members it was not asked about (a misspelt field would otherwise pass unnoticed).
class ObjectReader {
public:
    // The reader keeps references to the JSON object and the source name, so both must outlive it.
    // Here they belong to the parse() call that drives the whole read.
    ObjectReader(const Json& object, std::string path, const std::string& source)
        : object_(object), path_(std::move(path)), source_(source) {
        if (!object_.is_object()) fail(path_, "expected an object");
    }

    // Throws instead of returning, so code after a call may rely on the check having passed. An
    // empty field drops the field part of the message, which is the case when the top-level object
    // itself is at fault.
    [[noreturn]] void fail(const std::string& field, const std::string& problem) const {
        if (field.empty()) throw LoadError(source_ + ": " + problem);
        throw LoadError(source_ + ": field \"" + field + "\": " + problem);
    }

    // Joins the key to this object's own path: "minISO" under "cameras[0].formats[2]" gives
    // "cameras[0].formats[2].minISO", while the top-level reader has an empty path and yields the
    // bare key.
    std::string fieldPath(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    // Records the key as known even when it is absent, which is what finish() later compares
    // against. A member that is present but null comes back as a non-null pointer to a JSON null,
    // so it fails the caller's type check instead of taking the fallback.
    const Json* find(std::string_view key) {
        seen_.insert(std::string(key));
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    const Json& require(std::string_view key) {
        const Json* value = find(key);
        if (!value) throw LoadError(source_ + ": field \"" + fieldPath(key) + "\" is missing");
        return *value;
    }

    // Without a fallback the field is required, and require() throws when it is missing. A null
    // pointer can therefore only occur when a fallback was given, which makes the dereference
    // below valid. The number reader works the same way.
    std::string string(std::string_view key, std::optional<std::string> fallback = std::nullopt) {
        const Json* value = fallback ? find(key) : &require(key);
        if (!value) return *fallback;
        if (!value->is_string()) fail(fieldPath(key), "expected a string");
        return value->get<std::string>();
    }

    bool boolean(std::string_view key, bool fallback) {
        const Json* value = find(key);
        if (!value) return fallback;
        if (!value->is_boolean()) fail(fieldPath(key), "expected true or false");
        return value->get<bool>();
    }

    // A number within [minimum, maximum]; `positive` excludes the minimum itself.
    double number(std::string_view key, std::optional<double> fallback, double minimum,
                  bool positive = false, double maximum = std::numeric_limits<double>::max()) {
        const Json* value = fallback ? find(key) : &require(key);
        // The fallback is returned as given, without the range check, so a caller may pass a
        // default that the profile itself could not write.
        if (!value) return *fallback;
        return checkedNumber(*value, fieldPath(key), minimum, positive, maximum);
    }

    double checkedNumber(const Json& value, const std::string& field, double minimum, bool positive,
                         double maximum) const {
        if (!value.is_number()) fail(field, "expected a number");
        const double number = value.get<double>();
        // The finite test is needed separately because every comparison with NaN is false and
        // would let it through. With minimum 0, positive set and maximum 180, the value 0 is
        // refused while 0.5 and 180 pass.
        if (!std::isfinite(number) || number < minimum || (positive && number == minimum) ||
            number > maximum) {
            std::ostringstream text;
            text << "expected a number " << (positive ? "above " : "of at least ") << minimum;
            // The upper limit is mentioned only when the caller set one; the largest double stands
            // for "no limit".
            if (maximum != std::numeric_limits<double>::max()) text << " and at most " << maximum;
            text << ", got " << value.dump();
            fail(field, text.str());
        }
        return number;
    }

    const Json& array(std::string_view key, bool required, bool nonEmpty = false) {
        static const Json empty = Json::array();
        const Json* value = required ? &require(key) : find(key);
        if (!value) return empty;
        if (!value->is_array()) fail(fieldPath(key), "expected an array");
        if (nonEmpty && value->empty()) fail(fieldPath(key), "expected at least one entry");
        return *value;
    }

    // Call once every member has been read.
    void finish() const {
        // Works only after the find() calls: a field that is read after finish(), or not read at
        // all, is reported as unknown whenever a profile contains it. A new profile field
        // therefore needs a read before this call.
        for (const auto& item : object_.items()) {
            if (!seen_.count(item.key())) fail(fieldPath(item.key()), "is not a known field");
        }
    }

    const std::string& path() const { return path_; }

private:
    const Json& object_;
    std::string path_;
    const std::string& source_;
    // Every key asked for so far, present in the object or not.
    std::set<std::string> seen_;
};

// Builds the path of an array entry with its zero-based index, so the third camera is
// "cameras[2]".
std::string indexed(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Takes the owner's reader only for its fail(), because the value is an array and has no
// ObjectReader of its own. Fractions are refused by the integer test, so 1920.0 does not pass for
// 1920.
PixelDimensions readDimensions(const ObjectReader& owner, const Json& value, const std::string& field) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
        !value[1].is_number_integer()) {
        owner.fail(field, "expected [width, height] in whole pixels");
    }
    const auto width = value[0].get<std::int64_t>();
    const auto height = value[1].get<std::int64_t>();
    // Checking each side first keeps the product below at 10^10 or less, which fits 64 bits though
    // not 32, and makes the narrowing casts at the end lossless.
    if (width <= 0 || height <= 0 || width > 100000 || height > 100000) {
        owner.fail(field, "expected a width and height between 1 and 100000, got " + value.dump());
    }
    // A camera delivers its frames and photos whole: no more pixels than a picture buffer holds
    // (2^27), or every capture of the format would fail for want of one.
    constexpr std::int64_t kMostPixels = std::int64_t{1} << 27;
    // The limit is 134217728 pixels: 16384 x 8192 reaches it exactly and passes, while 12000 x
    // 12000 = 144000000 is refused even though each side is within its own range.
    if (width * height > kMostPixels) {
        owner.fail(field, "expected at most " + std::to_string(kMostPixels) + " pixels, got " + std::to_string(width) + " x " +
                              std::to_string(height) + " = " + std::to_string(width * height));
    }
    return {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

// Equal values pass, so a range may be a single point. The error is attached to the upper field
// and names the lower one.
void requireOrdered(const ObjectReader& reader, double low, double high, std::string_view lowKey,
                    std::string_view highKey) {
    if (low > high) {
        reader.fail(reader.fieldPath(highKey), "must not be below \"" + std::string(lowKey) + "\"");
    }
}

// Shared by capture formats and depth formats, which both must list at least one range. Each rate
// lies above 0 and at most 1000, and a fixed rate is written with equal ends, such as [30, 30].
std::vector<FrameRateRange> readFrameRates(ObjectReader& reader) {
    std::vector<FrameRateRange> ranges;
    const Json& rates = reader.array("videoSupportedFrameRateRanges", true, true);
    for (std::size_t i = 0; i < rates.size(); ++i) {
        const std::string field = indexed(reader.fieldPath("videoSupportedFrameRateRanges"), i);
        const Json& range = rates[i];
        if (!range.is_array() || range.size() != 2) reader.fail(field, "expected [minimum, maximum] frames per second");
        const double low = reader.checkedNumber(range[0], field, 0, true, 1000);
        const double high = reader.checkedNumber(range[1], field, 0, true, 1000);
        if (low > high) reader.fail(field, "the minimum frame rate is above the maximum");
        ranges.push_back({low, high});
    }
    return ranges;
}

// Receives the path and source separately because the entry gets its own reader, with its own
// record of known fields; the enclosing reader only knows the array's key.
DepthDataFormat readDepthFormat(const Json& value, const std::string& path, const std::string& source) {
    static const std::string_view subTypes[] = {"hdis", "fdis", "hdep", "fdep"};
    ObjectReader reader(value, path, source);
    DepthDataFormat format;
    format.mediaSubType = reader.string("mediaSubType");
    if (std::find(std::begin(subTypes), std::end(subTypes), format.mediaSubType) == std::end(subTypes)) {
        reader.fail(reader.fieldPath("mediaSubType"),
                    "expected \"hdis\", \"fdis\", \"hdep\" or \"fdep\", got \"" + format.mediaSubType + "\"");
    }
    format.dimensions = readDimensions(reader, reader.require("dimensions"), reader.fieldPath("dimensions"));
    format.videoSupportedFrameRateRanges = readFrameRates(reader);
    reader.finish();
    return format;
}

CameraFormat readFormat(const Json& value, const std::string& path, const std::string& source) {
    ObjectReader reader(value, path, source);
    CameraFormat format;
    format.dimensions = readDimensions(reader, reader.require("dimensions"), reader.fieldPath("dimensions"));
    format.videoFieldOfView = reader.number("videoFieldOfView", std::nullopt, 0, true, 180);
    format.minISO = reader.number("minISO", std::nullopt, 0, true);
    format.maxISO = reader.number("maxISO", std::nullopt, 0, true);
    requireOrdered(reader, format.minISO, format.maxISO, "minISO", "maxISO");
    format.minExposureDuration = reader.number("minExposureDuration", std::nullopt, 0, true);
    format.maxExposureDuration = reader.number("maxExposureDuration", std::nullopt, 0, true);
    requireOrdered(reader, format.minExposureDuration, format.maxExposureDuration,
                   "minExposureDuration", "maxExposureDuration");
    // Has to be read before the secondary zoom factors, which use it as their upper limit. If it
    // is left out it is 1.0, and since those factors must be above 1.0, no entry is then accepted.
    format.videoMaxZoomFactor = reader.number("videoMaxZoomFactor", 1.0, 1.0);

    const Json& photos = reader.array("supportedMaxPhotoDimensions", false);
    for (std::size_t i = 0; i < photos.size(); ++i) {
        format.supportedMaxPhotoDimensions.push_back(
            readDimensions(reader, photos[i], indexed(reader.fieldPath("supportedMaxPhotoDimensions"), i)));
    }
    const Json& zooms = reader.array("secondaryNativeResolutionZoomFactors", false);
    for (std::size_t i = 0; i < zooms.size(); ++i) {
        format.secondaryNativeResolutionZoomFactors.push_back(reader.checkedNumber(
            zooms[i], indexed(reader.fieldPath("secondaryNativeResolutionZoomFactors"), i), 1.0, true,
            format.videoMaxZoomFactor));
    }
    const Json& depths = reader.array("supportedDepthDataFormats", false);
    for (std::size_t i = 0; i < depths.size(); ++i) {
        format.supportedDepthDataFormats.push_back(
            readDepthFormat(depths[i], indexed(reader.fieldPath("supportedDepthDataFormats"), i), source));
    }
    // Derived from the list and not read from the profile, so the two cannot disagree; a profile
    // that spells out "supportsDepthData" is refused by finish() as an unknown field.
    format.supportsDepthData = !format.supportedDepthDataFormats.empty();

    format.videoSupportedFrameRateRanges = readFrameRates(reader);

    if (const Json* still = reader.find("highResolutionStillImageDimensions")) {
        format.highResolutionStillImageDimensions =
            readDimensions(reader, *still, reader.fieldPath("highResolutionStillImageDimensions"));
    } else {
        // Without an explicit size the last listed photo size is used, or the video frame size
        // when there are none. With photos [4032, 3024] and [8064, 6048] the result is 8064 x
        // 6048. The list is not sorted here, so its order in the profile decides.
        format.highResolutionStillImageDimensions = format.supportedMaxPhotoDimensions.empty()
                                                        ? format.dimensions
                                                        : format.supportedMaxPhotoDimensions.back();
    }
    reader.finish();
    return format;
}

// Needs no return after the last line, because fail() is marked noreturn.
CameraPosition readPosition(ObjectReader& reader) {
    const std::string text = reader.string("position");
    if (text == "back") return CameraPosition::back;
    if (text == "front") return CameraPosition::front;
    if (text == "unspecified") return CameraPosition::unspecified;
    reader.fail(reader.fieldPath("position"), "expected \"back\", \"front\" or \"unspecified\", got \"" + text + "\"");
}

CameraProfile readCamera(const Json& value, const std::string& path, const std::string& source) {
    ObjectReader reader(value, path, source);
    CameraProfile camera;
    camera.uniqueID = reader.string("uniqueID");
    if (camera.uniqueID.empty()) reader.fail(reader.fieldPath("uniqueID"), "must not be empty");
    // Falls back to the ID, so uniqueID must be read and checked before this line.
    camera.localizedName = reader.string("localizedName", camera.uniqueID);
    camera.deviceType = reader.string("deviceType");
    if (std::find(std::begin(deviceType::all), std::end(deviceType::all), camera.deviceType) ==
        std::end(deviceType::all)) {
        std::string known;
        for (const auto type : deviceType::all) known += (known.empty() ? "" : ", ") + std::string(type);
        reader.fail(reader.fieldPath("deviceType"), "unknown device type \"" + camera.deviceType + "\" (known: " + known + ")");
    }
    camera.position = readPosition(reader);

    const Json& constituents = reader.array("constituentDeviceIDs", false);
    for (std::size_t i = 0; i < constituents.size(); ++i) {
        if (!constituents[i].is_string()) reader.fail(indexed(reader.fieldPath("constituentDeviceIDs"), i), "expected a string");
        camera.constituentDeviceIDs.push_back(constituents[i].get<std::string>());
    }
    // No entry means a physical camera and two or more a virtual one, so a single entry has no
    // meaning. Whether the named cameras exist can only be checked in checkCameras(), once all of
    // them are loaded.
    if (camera.constituentDeviceIDs.size() == 1) {
        reader.fail(reader.fieldPath("constituentDeviceIDs"), "a virtual device needs at least two cameras");
    }
    const Json& switchOver = reader.array("virtualDeviceSwitchOverVideoZoomFactors", false);
    for (std::size_t i = 0; i < switchOver.size(); ++i) {
        camera.virtualDeviceSwitchOverVideoZoomFactors.push_back(reader.checkedNumber(
            switchOver[i], indexed(reader.fieldPath("virtualDeviceSwitchOverVideoZoomFactors"), i), 1.0,
            true, std::numeric_limits<double>::max()));
    }

    const Json& formats = reader.array("formats", true, true);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        camera.formats.push_back(readFormat(formats[i], indexed(reader.fieldPath("formats"), i), source));
    }
    // Read after the formats because their count sets the upper limit: three formats allow 0 to 2.
    // The subtraction cannot wrap below zero, since the array was required to have at least one
    // entry.
    const double active = reader.number("activeFormatIndex", 0.0, 0, false,
                                        static_cast<double>(camera.formats.size() - 1));
    // The index arrives as a double, so 1.5 would pass the range check and be cut to 1 by the
    // cast; 1.0 is accepted.
    if (active != std::floor(active)) reader.fail(reader.fieldPath("activeFormatIndex"), "expected a whole number");
    camera.activeFormatIndex = static_cast<std::size_t>(active);

    camera.lensAperture = reader.number("lensAperture", std::nullopt, 0, true);
    camera.focalLength = reader.number("focalLength", std::nullopt, 0, true);
    // Optional: 0 leaves the photos without a FocalLength.
    camera.lensFocalLength = reader.number("lensFocalLength", 0.0, 0);
    camera.minimumFocusDistance = reader.number("minimumFocusDistance", 0.0, 0);
    // The lower bias is limited to -100 through 0 and the upper to 0 through 100, so the two can
    // never cross and need no requireOrdered() call.
    camera.minExposureTargetBias = reader.number("minExposureTargetBias", -8.0, -100, false, 0);
    camera.maxExposureTargetBias = reader.number("maxExposureTargetBias", 8.0, 0, false, 100);
    camera.hasFlash = reader.boolean("hasFlash", false);
    camera.hasTorch = reader.boolean("hasTorch", false);
    reader.finish();
    return camera;
}

// Each side is optional and counts as 0, so an empty object is a valid set of insets with no
// margin.
gfx::EdgeInsets readInsets(const Json& value, const std::string& path, const std::string& source) {
    ObjectReader reader(value, path, source);
    gfx::EdgeInsets insets;
    insets.top = reader.number("top", 0.0, 0);
    insets.left = reader.number("left", 0.0, 0);
    insets.bottom = reader.number("bottom", 0.0, 0);
    insets.right = reader.number("right", 0.0, 0);
    reader.finish();
    return insets;
}

// The insets of the other orientations where a profile gives only portrait: the portrait insets
// turned with the device.
std::array<gfx::EdgeInsets, 4> rotatedInsets(const gfx::EdgeInsets& p) {
    return {p,
            gfx::EdgeInsets{p.bottom, p.right, p.top, p.left},
            gfx::EdgeInsets{p.left, p.top, p.right, p.bottom},
            gfx::EdgeInsets{p.right, p.bottom, p.left, p.top}};
}

// Runs over the finished list so that a virtual camera may name constituents that come later in
// the profile. IDs are proved unique in a first pass, which makes each lookup by ID in the second
// pass unambiguous.
void checkCameras(const ObjectReader& reader, const std::vector<CameraProfile>& cameras) {
    std::set<std::string> ids;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        if (!ids.insert(cameras[i].uniqueID).second) {
            reader.fail(indexed("cameras", i) + ".uniqueID", "\"" + cameras[i].uniqueID + "\" is used by an earlier camera");
        }
    }
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        const auto& constituents = cameras[i].constituentDeviceIDs;
        for (std::size_t k = 0; k < constituents.size(); ++k) {
            const std::string field = indexed(indexed("cameras", i) + ".constituentDeviceIDs", k);
            const auto it = std::find_if(cameras.begin(), cameras.end(),
                                         [&](const CameraProfile& c) { return c.uniqueID == constituents[k]; });
            if (it == cameras.end()) reader.fail(field, "no camera has the ID \"" + constituents[k] + "\"");
            // Also refuses a camera that lists itself, as it has constituents and is thus virtual.
            // Constituents are therefore one level deep, and code that follows them cannot run
            // into a cycle.
            if (it->isVirtualDevice()) reader.fail(field, "\"" + constituents[k] + "\" is itself a virtual device");
            if (it->position != cameras[i].position) {
                reader.fail(field, "\"" + constituents[k] + "\" sits on the other side of the device");
            }
        }
    }
}

std::string withoutExceptionPrefix(std::string message) {
    // "[json.exception.parse_error.101] parse error at line 2, ..." reads better without the tag.
    if (!message.empty() && message.front() == '[') {
        const auto end = message.find("] ");
        if (end != std::string::npos) message.erase(0, end + 2);
    }
    return message;
}

struct CurrentProfile {
    std::mutex mutex;
    // Null until a profile is set or the default is loaded, and null again after a reset. Read and
    // replaced only with the mutex held.
    std::shared_ptr<const DeviceProfile> profile;
};

CurrentProfile& currentProfile() {
    // Never destroyed: the camera's and the screens' workers may still read it while the process exits.
    static auto* instance = new CurrentProfile;
    return *instance;
}

// The profile a parsed document describes; throws LoadError at its first bad value.
DeviceProfile read(const Json& document, const std::string& source);

}  // namespace device_profile

// Orientations are numbered from 1, so 3 reads index 2, the landscapeRight insets. A number
// outside 1 to 4 is treated as 1, portrait, which keeps the index within the four entries.
gfx::EdgeInsets DeviceProfile::safeAreaInsets(int orientation) const {
    if (orientation < 1 || orientation > 4) orientation = 1;
    return safeAreaInsetsByOrientation[static_cast<std::size_t>(orientation - 1)];
}

// Multiplies without rounding: a 390 x 844 screen at scale 3 gives 1170 x 2532, while a fractional
// scale can give fractional pixels.
gfx::Size DeviceProfile::screenPixelSize() const {
    return {screenSize.width * screenScale, screenSize.height * screenScale};
}

// The pointer refers into this profile's own camera list, so it is valid only while the profile
// lives and the list is unchanged. An unknown ID gives null.
const CameraProfile* DeviceProfile::camera(std::string_view uniqueID) const {
    for (const auto& c : cameras) {
        if (c.uniqueID == uniqueID) return &c;
    }
    return nullptr;
}

// Several cameras may share a type and position; the one listed first in the profile wins.
const CameraProfile* DeviceProfile::camera(std::string_view type, CameraPosition position) const {
    for (const auto& c : cameras) {
        if (c.deviceType == type && c.position == position) return &c;
    }
    return nullptr;
}

// The source appears in error messages and also supplies the fallback profile name. Broken JSON, a
// top level that is not an object and a bad field all come back as failures; exceptions other than
// LoadError pass through to the caller.
foundation::Result<DeviceProfile> DeviceProfile::parse(std::string_view text, const std::string& source) {
    auto parsed = foundation::JsonReader::parse(text);
    if (!parsed) return foundation::fail(source + ": not valid JSON: " + device_profile::withoutExceptionPrefix(parsed.error()));
    // Kept in a local because the readers hold references into the document until read() returns.
    // The profile itself copies what it needs.
    const device_profile::Json document = std::move(parsed).value();
    if (!document.is_object()) return foundation::fail(source + ": expected a JSON object at the top level");
    try {
        return device_profile::read(document, source);
    } catch (const device_profile::LoadError& error) {
        return foundation::fail(error.what());
    }
}

namespace device_profile {

DeviceProfile read(const Json& document, const std::string& source) {

    device_profile::ObjectReader reader(document, "", source);
    DeviceProfile profile;
    // The file name without its folder and extension: "devices/tablet.json" gives "tablet". The
    // device name below falls back in turn to whatever name results here.
    std::string fallbackName = std::filesystem::path(source).stem().string();
    profile.name = reader.string("name", fallbackName);
    if (profile.name.empty()) reader.fail("name", "must not be empty");
    profile.deviceName = reader.string("deviceName", profile.name);
    profile.modelIdentifier = reader.string("modelIdentifier");

    const std::string idiom = reader.string("idiom");
    if (idiom == "phone") {
        profile.idiom = Idiom::phone;
    } else if (idiom == "pad") {
        profile.idiom = Idiom::pad;
    } else {
        reader.fail("idiom", "expected \"phone\" or \"pad\", got \"" + idiom + "\"");
    }

    const std::string version = reader.string("systemVersion");
    const auto parsedVersion = SystemVersion::parse(version);
    if (!parsedVersion) reader.fail("systemVersion", "expected a version such as \"17.4\" or \"17.4.1\", got \"" + version + "\"");
    profile.systemVersion = *parsedVersion;

    {
        // A nested object gets its own reader and needs its own finish(); the outer reader only
        // notes that "screen" is known and does not look inside it.
        device_profile::ObjectReader screen(reader.require("screen"), "screen", source);
        profile.screenSize.width = screen.number("width", std::nullopt, 0, true);
        profile.screenSize.height = screen.number("height", std::nullopt, 0, true);
        profile.screenScale = screen.number("scale", std::nullopt, 0, true, 4);
        // Camera preview: the long side of the live preview's frames, chosen near the screen's pixels.
        profile.previewLongSide = static_cast<int>(screen.number("previewLongSide", 640, 160, false, 1920));
        screen.finish();
    }
    profile.hasNotch = reader.boolean("notch", false);
    profile.hasHomeButton = reader.boolean("homeButton", false);

    if (const device_profile::Json* insets = reader.find("safeAreaInsets")) {
        device_profile::ObjectReader byOrientation(*insets, "safeAreaInsets", source);
        const device_profile::Json& portrait = byOrientation.require("portrait");
        // Fills all four orientations from portrait first, then lets the loop overwrite those the
        // profile spells out. Reversing the steps would lose the explicit ones. Portrait is
        // required as soon as safeAreaInsets is present, even if the other three are given.
        profile.safeAreaInsetsByOrientation = device_profile::rotatedInsets(device_profile::readInsets(portrait,
            "safeAreaInsets.portrait", source));
        const char* others[] = {"portraitUpsideDown", "landscapeRight", "landscapeLeft"};
        // Entry 0 is portrait, hence the offset of one: "landscapeLeft" at i = 2 goes to index 3.
        // The names must stay in the order that rotatedInsets() uses.
        for (std::size_t i = 0; i < 3; ++i) {
            if (const device_profile::Json* value = byOrientation.find(others[i])) {
                profile.safeAreaInsetsByOrientation[i + 1] =
                    device_profile::readInsets(*value, byOrientation.fieldPath(others[i]), source);
            }
        }
        byOrientation.finish();
    }

    if (const device_profile::Json* sensors = reader.find("sensors")) {
        device_profile::ObjectReader sensorReader(*sensors, "sensors", source);
        profile.hasMotionSensors = sensorReader.boolean("motion", false);
        profile.hasLocationServices = sensorReader.boolean("location", false);
        sensorReader.finish();
    }
    profile.isWatchPaired = reader.boolean("watchPaired", false);
    // Haptics: 0 none, 1 basic, 2 the full haptic engine.
    profile.feedbackSupportLevel = static_cast<int>(reader.number("feedbackSupportLevel", 0.0, 0, false, 2));

    // The field must be present, but an empty array is accepted and describes a device without
    // cameras.
    const device_profile::Json& cameras = reader.array("cameras", true);
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        profile.cameras.push_back(device_profile::readCamera(cameras[i], device_profile::indexed("cameras", i),
            source));
    }
    device_profile::checkCameras(reader, profile.cameras);
    reader.finish();
    return profile;
}

}  // namespace device_profile

std::filesystem::path DeviceProfile::directory() {
    return std::filesystem::path(ORVELA_RESOURCE_DIR) / "devices";
}

// Lists names by file extension alone, without opening the files, so a listed profile can still
// fail to load. A folder that cannot be opened gives an empty list through the error code instead
// of an exception.
std::vector<std::string> DeviceProfile::availableNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory(), error)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    // Directory iteration has no specified order; sorting makes the list, and the error text built
    // from it, repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

foundation::Result<DeviceProfile> DeviceProfile::load(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return foundation::fail("no device profile named");
    // A slash or a ".json" extension marks a path, anything else a name in the profile folder. So
    // "tablet" means tablet.json in that folder, while "tablet.json" is looked up relative to the
    // working directory.
    const bool isPath = nameOrPath.find('/') != std::string::npos ||
                        std::filesystem::path(nameOrPath).extension() == ".json";
    const std::filesystem::path path = isPath ? std::filesystem::path(nameOrPath)
                                              : directory() / (nameOrPath + ".json");
    std::error_code error;
    // With the error code, a missing file or an unreadable folder yields false instead of
    // throwing. Only a failed name gets the list of known profiles, since that list says nothing
    // about an arbitrary path.
    if (!std::filesystem::is_regular_file(path, error)) {
        if (isPath) return foundation::fail(path.string() + ": no such device profile file");
        std::string known;
        for (const auto& name : availableNames()) known += (known.empty() ? "" : ", ") + name;
        return foundation::fail("unknown device profile \"" + nameOrPath + "\" (known: " +
                                (known.empty() ? "none" : known) + ")");
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    // A stream that failed to open has its fail bit set without the end-of-file bit, which this
    // test picks up.
    if (!file && !file.eof()) return foundation::fail(path.string() + ": cannot be read");
    return parse(contents.str(), path.string());
}

std::shared_ptr<const DeviceProfile> DeviceProfile::current() {
    auto& state = device_profile::currentProfile();
    // Held during the load as well, so threads that arrive together on first use load the default
    // once and share it. The mutex is not recursive, so load() must not call back into current()
    // or setCurrent().
    std::lock_guard lock(state.mutex);
    if (!state.profile) {
        auto loaded = load(std::string(kDefaultName));
        if (!loaded) {
            foundation::logOnce("device.profile.default", "the default device profile cannot be read: " + loaded.error());
            // Nothing is stored on failure, so the next call tries the file again, and callers
            // must be ready for a null profile.
            return nullptr;
        }
        state.profile = std::make_shared<const DeviceProfile>(std::move(loaded).value());
    }
    return state.profile;
}

// Callers that already obtained the earlier profile keep it alive through their own shared
// pointer; only later calls to current() see the new one.
void DeviceProfile::setCurrent(std::shared_ptr<const DeviceProfile> profile) {
    auto& state = device_profile::currentProfile();
    std::lock_guard lock(state.mutex);
    state.profile = std::move(profile);
}

void DeviceProfile::resetCurrent() {
    // A null profile makes the next current() load the default again from disk, so changes to that
    // file take effect then.
    setCurrent(nullptr);
}

}  // namespace device
