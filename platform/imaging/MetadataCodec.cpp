/*
 * Translates between nested property dictionaries and the Exif and XMP that files carry, with
 * Exiv2 doing the parsing and serialising. Two tables pair dictionary keys with Exif tags and XMP
 * properties, and the kind in a row picks the conversion in both directions. Writing runs through
 * fillExif and fillXmp, whose result becomes ready blocks or a list of TIFF fields; reading runs
 * through exifToProperties and xmpToProperties. A value that does not fit its field is reported
 * and left out while the rest is still written. The public methods that use Exiv2 call initialize
 * first, because XMP work needs its lock function in place.
 */
#include "platform/imaging/MetadataCodec.h"

#include "platform/foundation/Log.h"
#include "platform/imaging/PropertyKeys.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

namespace imaging {

namespace metadata_codec {

using foundation::Value;
using foundation::ValueArray;
using foundation::ValueDictionary;
namespace P = property;

// How a dictionary value is stored in the file.
enum class Kind {
    ascii,         // text
    // The integer kinds are written unsigned: a value below 0 or past the field's width is
    // refused. Reading also takes the signed types, since a file may hold them.
    shortInt,      // int, 16 bits
    longInt,       // int, 32 bits
    byteInt,       // int, 8 bits
    rational,      // double, unsigned fraction
    srational,     // double, signed fraction
    // The list kinds also take a lone number when written, as asList wraps it: 100 is stored like
    // [100]. Reading gives a list even for a single component.
    shortList,     // array of ints
    rationalList,  // array of doubles
    byteList,      // array of ints, bytes
    undefinedList, // array of ints, bytes of the UNDEFINED type (the tags whose type Exif fixes so)
    // Written as a magnitude without sign; the hemisphere travels in the Ref entry beside it.
    coordinate,    // double degrees as degrees, minutes, seconds
    time,          // "HH:mm:ss.SSSSSS" as hours, minutes, seconds
    version,       // array of ints [2, 3, 2] as the four characters "0232"
    comment,       // text, stored with the 8-byte character-code prefix Exif's comment fields take
};

struct ExifEntry {
    // The dictionary and key are what fillExif searches by, while exifToProperties searches by
    // group and tag, so both pairs must stay unique in the table. Rows built on the spot in
    // fillExif leave these two empty, because addExifValue looks at group, tag and kind alone.
    const char* dictionary;
    const char* key;
    const char* group;  // Exiv2's group: "Image" (IFD0), "Photo" (Exif IFD), "GPSInfo"
    std::uint16_t tag;
    // Decides how readExifValue interprets the field and which Exif type addExifValue stores, so
    // changing a row's kind changes both the files written and the values read.
    Kind kind;
};

// clang-format off
constexpr ExifEntry kExifEntries[] = {
    {P::tiff::dictionary, P::tiff::imageDescription, "Image", 0x010e, Kind::ascii},
    {P::tiff::dictionary, P::tiff::make, "Image", 0x010f, Kind::ascii},
    {P::tiff::dictionary, P::tiff::model, "Image", 0x0110, Kind::ascii},
    {P::tiff::dictionary, P::tiff::orientation, "Image", 0x0112, Kind::shortInt},
    {P::tiff::dictionary, P::tiff::xResolution, "Image", 0x011a, Kind::rational},
    {P::tiff::dictionary, P::tiff::yResolution, "Image", 0x011b, Kind::rational},
    {P::tiff::dictionary, P::tiff::resolutionUnit, "Image", 0x0128, Kind::shortInt},
    {P::tiff::dictionary, P::tiff::software, "Image", 0x0131, Kind::ascii},
    {P::tiff::dictionary, P::tiff::dateTime, "Image", 0x0132, Kind::ascii},
    {P::tiff::dictionary, P::tiff::artist, "Image", 0x013b, Kind::ascii},
    {P::tiff::dictionary, P::tiff::hostComputer, "Image", 0x013c, Kind::ascii},
    {P::tiff::dictionary, P::tiff::copyright, "Image", 0x8298, Kind::ascii},
    {P::tiff::dictionary, P::tiff::yCbCrPositioning, "Image", 0x0213, Kind::shortInt},

    {P::exif::dictionary, P::exif::exposureTime, "Photo", 0x829a, Kind::rational},
    {P::exif::dictionary, P::exif::fNumber, "Photo", 0x829d, Kind::rational},
    {P::exif::dictionary, P::exif::exposureProgram, "Photo", 0x8822, Kind::shortInt},
    {P::exif::dictionary, P::exif::isoSpeedRatings, "Photo", 0x8827, Kind::shortList},
    {P::exif::dictionary, P::exif::sensitivityType, "Photo", 0x8830, Kind::shortInt},
    {P::exif::dictionary, P::exif::exifVersion, "Photo", 0x9000, Kind::version},
    {P::exif::dictionary, P::exif::flashPixVersion, "Photo", 0xa000, Kind::version},
    {P::exif::dictionary, P::exif::componentsConfiguration, "Photo", 0x9101, Kind::undefinedList},
    {P::exif::dictionary, P::exif::dateTimeOriginal, "Photo", 0x9003, Kind::ascii},
    {P::exif::dictionary, P::exif::dateTimeDigitized, "Photo", 0x9004, Kind::ascii},
    {P::exif::dictionary, P::exif::offsetTime, "Photo", 0x9010, Kind::ascii},
    {P::exif::dictionary, P::exif::offsetTimeOriginal, "Photo", 0x9011, Kind::ascii},
    {P::exif::dictionary, P::exif::offsetTimeDigitized, "Photo", 0x9012, Kind::ascii},
    {P::exif::dictionary, P::exif::shutterSpeedValue, "Photo", 0x9201, Kind::srational},
    {P::exif::dictionary, P::exif::apertureValue, "Photo", 0x9202, Kind::rational},
    {P::exif::dictionary, P::exif::brightnessValue, "Photo", 0x9203, Kind::srational},
    {P::exif::dictionary, P::exif::exposureBiasValue, "Photo", 0x9204, Kind::srational},
    {P::exif::dictionary, P::exif::maxApertureValue, "Photo", 0x9205, Kind::rational},
    {P::exif::dictionary, P::exif::subjectDistance, "Photo", 0x9206, Kind::rational},
    {P::exif::dictionary, P::exif::meteringMode, "Photo", 0x9207, Kind::shortInt},
    {P::exif::dictionary, P::exif::lightSource, "Photo", 0x9208, Kind::shortInt},
    {P::exif::dictionary, P::exif::flash, "Photo", 0x9209, Kind::shortInt},
    {P::exif::dictionary, P::exif::focalLength, "Photo", 0x920a, Kind::rational},
    {P::exif::dictionary, P::exif::subjectArea, "Photo", 0x9214, Kind::shortList},
    {P::exif::dictionary, P::exif::userComment, "Photo", 0x9286, Kind::comment},
    {P::exif::dictionary, P::exif::subsecTime, "Photo", 0x9290, Kind::ascii},
    {P::exif::dictionary, P::exif::subsecTimeOriginal, "Photo", 0x9291, Kind::ascii},
    {P::exif::dictionary, P::exif::subsecTimeDigitized, "Photo", 0x9292, Kind::ascii},
    {P::exif::dictionary, P::exif::colorSpace, "Photo", 0xa001, Kind::shortInt},
    {P::exif::dictionary, P::exif::pixelXDimension, "Photo", 0xa002, Kind::longInt},
    {P::exif::dictionary, P::exif::pixelYDimension, "Photo", 0xa003, Kind::longInt},
    {P::exif::dictionary, P::exif::focalPlaneXResolution, "Photo", 0xa20e, Kind::rational},
    {P::exif::dictionary, P::exif::focalPlaneYResolution, "Photo", 0xa20f, Kind::rational},
    {P::exif::dictionary, P::exif::focalPlaneResolutionUnit, "Photo", 0xa210, Kind::shortInt},
    {P::exif::dictionary, P::exif::exposureIndex, "Photo", 0xa215, Kind::rational},
    {P::exif::dictionary, P::exif::sensingMethod, "Photo", 0xa217, Kind::shortInt},
    {P::exif::dictionary, P::exif::customRendered, "Photo", 0xa401, Kind::shortInt},
    {P::exif::dictionary, P::exif::exposureMode, "Photo", 0xa402, Kind::shortInt},
    {P::exif::dictionary, P::exif::whiteBalance, "Photo", 0xa403, Kind::shortInt},
    {P::exif::dictionary, P::exif::digitalZoomRatio, "Photo", 0xa404, Kind::rational},
    {P::exif::dictionary, P::exif::focalLenIn35mmFilm, "Photo", 0xa405, Kind::shortInt},
    {P::exif::dictionary, P::exif::sceneCaptureType, "Photo", 0xa406, Kind::shortInt},
    {P::exif::dictionary, P::exif::gainControl, "Photo", 0xa407, Kind::shortInt},
    {P::exif::dictionary, P::exif::contrast, "Photo", 0xa408, Kind::shortInt},
    {P::exif::dictionary, P::exif::saturation, "Photo", 0xa409, Kind::shortInt},
    {P::exif::dictionary, P::exif::sharpness, "Photo", 0xa40a, Kind::shortInt},
    {P::exif::dictionary, P::exif::subjectDistRange, "Photo", 0xa40c, Kind::shortInt},
    {P::exif::dictionary, P::exif::imageUniqueID, "Photo", 0xa420, Kind::ascii},
    {P::exif::dictionary, P::exif::cameraOwnerName, "Photo", 0xa430, Kind::ascii},
    {P::exif::dictionary, P::exif::bodySerialNumber, "Photo", 0xa431, Kind::ascii},
    {P::exif::dictionary, P::exif::lensSpecification, "Photo", 0xa432, Kind::rationalList},
    {P::exif::dictionary, P::exif::lensMake, "Photo", 0xa433, Kind::ascii},
    {P::exif::dictionary, P::exif::lensModel, "Photo", 0xa434, Kind::ascii},
    {P::exif::dictionary, P::exif::lensSerialNumber, "Photo", 0xa435, Kind::ascii},

    {P::gps::dictionary, P::gps::version, "GPSInfo", 0x0000, Kind::byteList},
    {P::gps::dictionary, P::gps::latitudeRef, "GPSInfo", 0x0001, Kind::ascii},
    {P::gps::dictionary, P::gps::latitude, "GPSInfo", 0x0002, Kind::coordinate},
    {P::gps::dictionary, P::gps::longitudeRef, "GPSInfo", 0x0003, Kind::ascii},
    {P::gps::dictionary, P::gps::longitude, "GPSInfo", 0x0004, Kind::coordinate},
    {P::gps::dictionary, P::gps::altitudeRef, "GPSInfo", 0x0005, Kind::byteInt},
    {P::gps::dictionary, P::gps::altitude, "GPSInfo", 0x0006, Kind::rational},
    {P::gps::dictionary, P::gps::timeStamp, "GPSInfo", 0x0007, Kind::time},
    {P::gps::dictionary, P::gps::satellites, "GPSInfo", 0x0008, Kind::ascii},
    {P::gps::dictionary, P::gps::status, "GPSInfo", 0x0009, Kind::ascii},
    {P::gps::dictionary, P::gps::measureMode, "GPSInfo", 0x000a, Kind::ascii},
    {P::gps::dictionary, P::gps::dop, "GPSInfo", 0x000b, Kind::rational},
    {P::gps::dictionary, P::gps::speedRef, "GPSInfo", 0x000c, Kind::ascii},
    {P::gps::dictionary, P::gps::speed, "GPSInfo", 0x000d, Kind::rational},
    {P::gps::dictionary, P::gps::trackRef, "GPSInfo", 0x000e, Kind::ascii},
    {P::gps::dictionary, P::gps::track, "GPSInfo", 0x000f, Kind::rational},
    {P::gps::dictionary, P::gps::imgDirectionRef, "GPSInfo", 0x0010, Kind::ascii},
    {P::gps::dictionary, P::gps::imgDirection, "GPSInfo", 0x0011, Kind::rational},
    {P::gps::dictionary, P::gps::mapDatum, "GPSInfo", 0x0012, Kind::ascii},
    {P::gps::dictionary, P::gps::destLatitudeRef, "GPSInfo", 0x0013, Kind::ascii},
    {P::gps::dictionary, P::gps::destLatitude, "GPSInfo", 0x0014, Kind::coordinate},
    {P::gps::dictionary, P::gps::destLongitudeRef, "GPSInfo", 0x0015, Kind::ascii},
    {P::gps::dictionary, P::gps::destLongitude, "GPSInfo", 0x0016, Kind::coordinate},
    {P::gps::dictionary, P::gps::destBearingRef, "GPSInfo", 0x0017, Kind::ascii},
    {P::gps::dictionary, P::gps::destBearing, "GPSInfo", 0x0018, Kind::rational},
    {P::gps::dictionary, P::gps::destDistanceRef, "GPSInfo", 0x0019, Kind::ascii},
    {P::gps::dictionary, P::gps::destDistance, "GPSInfo", 0x001a, Kind::rational},
    {P::gps::dictionary, P::gps::processingMethod, "GPSInfo", 0x001b, Kind::comment},
    {P::gps::dictionary, P::gps::dateStamp, "GPSInfo", 0x001d, Kind::ascii},
    {P::gps::dictionary, P::gps::hPositioningError, "GPSInfo", 0x001f, Kind::rational},
};
// clang-format on

// {ExifAux} lives in XMP, in the "aux" schema.
struct XmpEntry {
    const char* key;
    // The full Exiv2 key. Its middle part must be a namespace prefix Exiv2 has registered, or
    // building an XmpKey from it throws.
    const char* xmpKey;
    // The switches in fillXmp and xmpToProperties send whatever is not ascii, longInt or srational
    // to the branch for lists of fractions, so a further kind needs a case in both.
    Kind kind;  // ascii, longInt, srational or rationalList
};

constexpr XmpEntry kAuxEntries[] = {
    {P::exifAux::lensInfo, "Xmp.aux.LensInfo", Kind::rationalList},
    {P::exifAux::lensModel, "Xmp.aux.Lens", Kind::ascii},
    {P::exifAux::lensID, "Xmp.aux.LensID", Kind::ascii},
    {P::exifAux::serialNumber, "Xmp.aux.SerialNumber", Kind::ascii},
    {P::exifAux::lensSerialNumber, "Xmp.aux.LensSerialNumber", Kind::ascii},
    {P::exifAux::imageNumber, "Xmp.aux.ImageNumber", Kind::longInt},
    {P::exifAux::flashCompensation, "Xmp.aux.FlashCompensation", Kind::srational},
    {P::exifAux::ownerName, "Xmp.aux.OwnerName", Kind::ascii},
    {P::exifAux::firmware, "Xmp.aux.Firmware", Kind::ascii},
};

// Top-level entries that describe the picture rather than travel as metadata: a destination
// takes them from the picture itself.
constexpr const char* kDerivedTopLevelKeys[] = {P::pixelWidth, P::pixelHeight, P::depth, P::colorModel,
                                                P::hasAlpha, P::lossyCompressionQuality,
                                                P::thumbnailMaxPixelSize};

// Taken by lockXmp around Exiv2's use of the XMP toolkit, which does no locking of its own. It is
// not recursive, so code here must not hold it while calling XmpParser.
std::mutex xmpMutex;

// Exiv2 calls this in pairs, with true before it enters the XMP toolkit and false after. The
// unnamed argument is the user pointer handed to XmpParser::initialize, null here.
void lockXmp(void*, bool lock) {
    if (lock)
        xmpMutex.lock();
    else
        xmpMutex.unlock();
}

// Sets Exiv2 up once per process. Threads that arrive while the first is still at it wait in
// call_once, so none of them starts XMP work before the lock function is installed.
void initialize() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Exiv2 narrates every oddity of a damaged file; what matters reaches the caller as an
        // error or as metadata that is not there.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(lockXmp, nullptr);
    });
}

// The log key is made from the place alone, without the reason, so a field dropped again for
// another value shares the key of its first report.
void warnDropped(const std::string& where, const std::string& why) {
    foundation::logOnce("imaging.metadata." + where, "imaging: " + where + " " + why + "; not written");
}

// --- Fractions -------------------------------------------------------------------------------

// The closest fraction with a denominator up to a million whose parts fit the field.
std::optional<std::pair<std::int64_t, std::int64_t>> toFraction(double value, bool isSigned) {
    // A NaN or infinity has no fraction, and neither has a negative number in an unsigned field.
    if (!std::isfinite(value) || (!isSigned && value < 0)) return std::nullopt;
    // The largest numerator of a 32-bit field. The signed bound applies to the magnitude, so
    // -2147483648 is refused although the field could hold it.
    const double limit = isSigned ? 2147483647.0 : 4294967295.0;
    if (std::fabs(value) > limit) return std::nullopt;
    const bool negative = value < 0;
    double x = std::fabs(value);
    // Continued fraction convergents.
    std::int64_t h0 = 0, h1 = 1, k0 = 1, k1 = 0;
    // What is still to be expanded. For 2.75 the whole parts taken off are 2, 1 and 3, which build
    // the fractions 2/1, 3/1 and 11/4; the last one equals the value and ends the loop.
    double rest = x;
    for (int i = 0; i < 40; ++i) {
        const double a = std::floor(rest);
        // A rest this large can only push the next fraction past its field, so the one found so
        // far stands.
        if (a > limit) break;
        const auto ai = static_cast<std::int64_t>(a);
        const std::int64_t h2 = ai * h1 + h0;
        const std::int64_t k2 = ai * k1 + k0;
        // A convergent that is too big is thrown away whole and the previous one is the answer.
        // For pi the next step after 1146408/364913 would be 4272943/1360120, whose denominator is
        // over a million.
        if (k2 > 1000000 || static_cast<double>(h2) > limit) break;
        h0 = h1; h1 = h2; k0 = k1; k1 = k2;
        const double fraction = rest - a;
        // Stops when the remainder is so small that its reciprocal would mostly magnify rounding
        // error, or when the fraction already matches the value to about double precision.
        if (fraction < 1e-12 || std::fabs(static_cast<double>(h1) / static_cast<double>(k1) - x) < 1e-15 * std::max(1.0, x)) break;
        rest = 1 / fraction;
    }
    // k1 keeps its starting 0 only if no convergent was accepted, and a zero denominator must not
    // reach the file.
    if (k1 == 0) return std::nullopt;
    return std::make_pair(negative ? -h1 : h1, k1);
}

// --- Reading values ----------------------------------------------------------------------------

std::optional<double> fractionAt(const Exiv2::Exifdatum& datum, long n) {
    // A field with fewer components than asked for, such as a time without seconds, gives no value
    // instead of an exception from the list access below.
    if (n >= datum.count()) return std::nullopt;
    if (datum.typeId() == Exiv2::unsignedRational) {
        // Read straight from the stored list of unsigned pairs, because toRational gives signed
        // 32-bit parts, which cannot hold a numerator above 2147483647.
        const auto& list = static_cast<const Exiv2::URationalValue&>(datum.value()).value_;
        const auto& r = list.at(static_cast<std::size_t>(n));
        // A zero denominator, as in the 0/0 that Exif's lens specification uses for an unknown
        // f-number, is no value; dividing would give NaN or infinity.
        if (r.second == 0) return std::nullopt;
        return static_cast<double>(r.first) / r.second;
    }
    if (datum.typeId() == Exiv2::signedRational) {
        const Exiv2::Rational r = datum.toRational(n);
        if (r.second == 0) return std::nullopt;
        return static_cast<double>(r.first) / r.second;
    }
    // Some writers store a number where a fraction belongs.
    const Exiv2::TypeId t = datum.typeId();
    if (t == Exiv2::unsignedShort || t == Exiv2::unsignedLong || t == Exiv2::signedShort ||
        t == Exiv2::signedLong || t == Exiv2::unsignedByte)
        return static_cast<double>(datum.toLong(n));
    return std::nullopt;
}

// Gives the denominator as stored, which the quotient from fractionAt no longer shows; timeText
// derives the number of decimals from it. Fields of other types than the unsigned fraction give
// nothing.
std::optional<std::uint32_t> denominatorAt(const Exiv2::Exifdatum& datum, long n) {
    if (datum.typeId() != Exiv2::unsignedRational || n >= datum.count()) return std::nullopt;
    return static_cast<const Exiv2::URationalValue&>(datum.value()).value_.at(static_cast<std::size_t>(n)).second;
}

// The types whose components toLong returns as they are, with no fraction to cut. UNDEFINED
// belongs here because fields such as the components configuration keep plain byte values under
// that type. Text and fractions stay out, so a field of the wrong type is skipped.
bool isIntegerType(Exiv2::TypeId t) {
    return t == Exiv2::unsignedShort || t == Exiv2::unsignedLong || t == Exiv2::signedShort ||
           t == Exiv2::signedLong || t == Exiv2::unsignedByte || t == Exiv2::signedByte ||
           t == Exiv2::undefined;
}

// Spells the three fractions of a GPS time as clock text, or gives an empty string when there is
// no usable time. The parts 14/1, 5/1 and 32500/1000 have a seconds denominator with three zeros
// and come out as 14:05:32.500.
std::string timeText(const Exiv2::Exifdatum& datum) {
    const auto h = fractionAt(datum, 0), m = fractionAt(datum, 1), s = fractionAt(datum, 2);
    if (!h || !m || !s) return {};
    // A damaged or hand-made file can hold any fraction here; one no clock shows is read as no
    // time rather than forced into an int.
    const auto onAClock = [](double value) { return std::isfinite(value) && value >= 0 && value < 1e6; };
    if (!onAClock(*h) || !onAClock(*m) || !onAClock(*s)) return {};
    // Stays at microseconds when the denominator is no power of ten, such as 3, or when the
    // seconds are not an unsigned fraction.
    int decimals = 6;
    if (auto den = denominatorAt(datum, 2)) {
        // As many decimals as the stored fraction has.
        std::uint32_t d = *den;
        int digits = 0;
        while (d > 1 && d % 10 == 0) {
            d /= 10;
            ++digits;
        }
        // Reaching 1 means the denominator was a power of ten: 1000 takes three divisions and
        // gives three decimals, 1 takes none and gives a time without a dot. 250 stops at 25 and
        // keeps the six.
        if (d == 1) decimals = digits;
    }
    // Large enough because onAClock keeps the parts below 1e6, which is six digits, and a 32-bit
    // denominator yields at most nine decimals: about 30 characters with the separators.
    char text[64];
    const double seconds = *s;
    const int whole = static_cast<int>(std::floor(seconds));
    if (decimals == 0) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(*h), static_cast<int>(*m), whole);
    } else {
        const double scale = std::pow(10.0, decimals);
        const auto fraction = static_cast<long long>(std::llround((seconds - whole) * scale));
        std::snprintf(text, sizeof text, "%02d:%02d:%02d.%0*lld", static_cast<int>(*h), static_cast<int>(*m),
                      whole, decimals, fraction);
    }
    return text;
}

// Turns one stored field into the dictionary value its kind calls for. The stored type is checked
// on the way, because a file may hold another type than its tag should have; no value makes
// exifToProperties leave the key out.
std::optional<Value> readExifValue(const Exiv2::Exifdatum& datum, Kind kind) {
    if (datum.count() < 1) return std::nullopt;
    switch (kind) {
    case Kind::ascii: return Value(datum.toString());
    case Kind::comment:
        // The cast succeeds only where Exiv2 read the field as a comment. comment() gives the bare
        // text, whereas toString may put the character set in front of it.
        if (const auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&datum.value()))
            return Value(comment->comment());
        return std::nullopt;
    case Kind::shortInt:
    case Kind::longInt:
    case Kind::byteInt:
        if (!isIntegerType(datum.typeId())) return std::nullopt;
        return Value(static_cast<std::int64_t>(datum.toLong(0)));
    case Kind::rational:
    case Kind::srational:
        if (auto v = fractionAt(datum, 0)) return Value(*v);
        return std::nullopt;
    case Kind::shortList:
    case Kind::byteList:
    case Kind::undefinedList: {
        if (!isIntegerType(datum.typeId())) return std::nullopt;
        ValueArray list;
        for (long i = 0; i < datum.count(); ++i) list.emplace_back(static_cast<std::int64_t>(datum.toLong(i)));
        return Value(std::move(list));
    }
    case Kind::rationalList: {
        ValueArray list;
        for (long i = 0; i < datum.count(); ++i) {
            auto v = fractionAt(datum, i);
            // One unreadable part voids the list, as leaving it out would shift the later parts to
            // positions with another meaning.
            if (!v) return std::nullopt;
            list.emplace_back(*v);
        }
        return Value(std::move(list));
    }
    case Kind::coordinate: {
        double degrees = 0;
        // Parts 0, 1 and 2 are divided by 1, 60 and 3600: 48/1, 51/1 and 2988/100 add up to 48 +
        // 0.85 + 0.0083 = 48.8583 degrees. A field with fewer than three parts counts what it has,
        // and parts beyond the third are ignored.
        for (long i = 0; i < std::min<long>(3, datum.count()); ++i) {
            auto v = fractionAt(datum, i);
            if (!v) return std::nullopt;
            degrees += *v / std::pow(60.0, static_cast<double>(i));
        }
        return Value(degrees);
    }
    case Kind::time: {
        std::string text = timeText(datum);
        if (text.empty()) return std::nullopt;
        return Value(std::move(text));
    }
    case Kind::version: {
        // Four digit characters: "0232" reads as [2, 3, 2].
        if (datum.count() != 4) return std::nullopt;
        int digits[4];
        for (long i = 0; i < 4; ++i) {
            // toLong gives the character's code, not its digit, so '0' is taken off below. Bytes
            // outside '0' to '9' make the whole version unreadable.
            const long c = datum.toLong(i);
            if (c < '0' || c > '9') return std::nullopt;
            digits[i] = static_cast<int>(c - '0');
        }
        // The first two characters together form the major number, so "0100" gives [1, 0, 0].
        return Value(ValueArray{digits[0] * 10 + digits[1], digits[2], digits[3]});
    }
    }
    return std::nullopt;
}

// --- Writing values ----------------------------------------------------------------------------

std::vector<Value> asList(const Value& value) {
    // Lets callers loop over a lone value as over a list of one. An empty array stays empty, so
    // callers that need a component must test for that.
    if (const auto* array = value.ifArray()) return *array;
    return {value};
}

// Accepts 0 to high inclusive, so callers pass the largest number their field or digit holds, such
// as 65535, 255 or 9. Refusing here keeps the narrowing casts that follow from wrapping a number
// into a different one.
std::optional<std::int64_t> intIn(const Value& value, std::int64_t high) {
    auto v = value.intValue();
    if (!v || *v < 0 || *v > high) return std::nullopt;
    return v;
}

// Parses "HH:mm:ss" with an optional fraction of a second.
std::optional<std::array<std::pair<std::uint32_t, std::uint32_t>, 3>> parseTime(const std::string& text) {
    unsigned h = 0, m = 0, s = 0;
    int consumed = 0;
    // %n stores how many characters were read and does not count as a conversion, hence the 3. The
    // widths of 2 leave surplus digits unread for the dot test below to refuse: "12:30:455" stops
    // before its last 5. Hour 24 and the leap second 60 are let through.
    if (std::sscanf(text.c_str(), "%2u:%2u:%2u%n", &h, &m, &s, &consumed) != 3 || h > 24 || m > 59 || s > 60)
        return std::nullopt;
    // Seconds and their decimals grow into one fraction: "07.25" starts as 7/1, becomes 72/10 and
    // ends as 725/100.
    std::uint32_t numerator = s, denominator = 1;
    std::size_t at = static_cast<std::size_t>(consumed);
    if (at < text.size()) {
        if (text[at] != '.') return std::nullopt;
        ++at;
        int digits = 0;
        for (; at < text.size(); ++at) {
            // Digits past the sixth are still checked here, then cut off without rounding.
            if (text[at] < '0' || text[at] > '9') return std::nullopt;
            if (digits < 6) {  // microseconds at most: more would not fit the fraction
                numerator = numerator * 10 + static_cast<std::uint32_t>(text[at] - '0');
                denominator *= 10;
                ++digits;
            }
        }
    }
    return std::array<std::pair<std::uint32_t, std::uint32_t>, 3>{
        {{h, 1}, {m, 1}, {numerator, denominator}}};
}

// Adds the value to the Exif data; false when it does not fit the field.
bool addExifValue(Exiv2::ExifData& exif, const ExifEntry& entry, const Value& value) {
    const Exiv2::ExifKey key(entry.tag, entry.group);
    // A field already present is replaced, since add would append a second one with the same key.
    // It is erased before the new value is converted, so after a false return the field is absent.
    auto existing = exif.findKey(key);
    if (existing != exif.end()) exif.erase(existing);
    switch (entry.kind) {
    case Kind::comment: {
        auto text = value.stringValue();
        if (!text) return false;
        Exiv2::CommentValue v;
        // read() takes the leading charset word as an instruction: it selects the 8-byte code
        // stored before the text and does not become part of the comment.
        v.read("charset=Ascii " + *text);
        exif.add(key, &v);
        return true;
    }
    case Kind::ascii: {
        auto text = value.stringValue();
        if (!text) return false;
        // read() ends the text with the NUL that Exif requires (the constructor does not).
        Exiv2::AsciiValue v;
        v.read(*text);
        exif.add(key, &v);
        return true;
    }
    case Kind::shortInt:
    case Kind::shortList: {
        Exiv2::UShortValue v;
        // The single kind wraps the value as it stands, so one number at most is written; only the
        // list kind spreads an array over several components.
        const auto list = entry.kind == Kind::shortInt ? std::vector<Value>{value} : asList(value);
        for (const auto& item : list) {
            auto n = intIn(item, 65535);
            if (!n) return false;
            v.value_.push_back(static_cast<std::uint16_t>(*n));
        }
        // A field without components would state nothing, so an empty list counts as not fitting.
        if (v.value_.empty()) return false;
        exif.add(key, &v);
        return true;
    }
    case Kind::longInt: {
        auto n = intIn(value, 4294967295LL);
        if (!n) return false;
        Exiv2::ULongValue v;
        v.value_.push_back(static_cast<std::uint32_t>(*n));
        exif.add(key, &v);
        return true;
    }
    case Kind::byteInt:
    case Kind::byteList:
    case Kind::undefinedList: {
        std::vector<Exiv2::byte> bytes;
        const auto list = entry.kind == Kind::byteInt ? std::vector<Value>{value} : asList(value);
        for (const auto& item : list) {
            auto n = intIn(item, 255);
            if (!n) return false;
            bytes.push_back(static_cast<Exiv2::byte>(*n));
        }
        if (bytes.empty()) return false;
        // The bytes are the same for these kinds but the type stored beside them is not: Exif
        // fixes UNDEFINED for the components configuration and BYTE for the GPS version.
        Exiv2::DataValue v(entry.kind == Kind::undefinedList ? Exiv2::undefined : Exiv2::unsignedByte);
        v.read(bytes.data(), static_cast<long>(bytes.size()));
        exif.add(key, &v);
        return true;
    }
    case Kind::rational:
    case Kind::rationalList: {
        Exiv2::URationalValue v;
        const auto list = entry.kind == Kind::rational ? std::vector<Value>{value} : asList(value);
        for (const auto& item : list) {
            auto d = item.doubleValue();
            // The false refuses negative numbers, and toFraction keeps both parts within 32 bits,
            // so the casts below lose nothing. An exposure of 0.01 seconds is stored as 1/100.
            auto f = d ? toFraction(*d, false) : std::nullopt;
            if (!f) return false;
            v.value_.emplace_back(static_cast<std::uint32_t>(f->first), static_cast<std::uint32_t>(f->second));
        }
        if (v.value_.empty()) return false;
        exif.add(key, &v);
        return true;
    }
    case Kind::srational: {
        auto d = value.doubleValue();
        auto f = d ? toFraction(*d, true) : std::nullopt;
        if (!f) return false;
        Exiv2::RationalValue v;
        // The sign sits on the numerator and the denominator stays positive: -0.5 is stored as
        // -1/2.
        v.value_.emplace_back(static_cast<std::int32_t>(f->first), static_cast<std::int32_t>(f->second));
        exif.add(key, &v);
        return true;
    }
    case Kind::coordinate: {
        auto d = value.doubleValue();
        // More than a full circle is no angle. The bound also keeps the count of millionths at 360
        // * 3600 * 1e6 = 1.296e12 or less, well within 64 bits.
        if (!d || !std::isfinite(*d) || std::fabs(*d) > 360) return false;
        // Whole degrees and minutes, seconds to the millionth.
        const auto micro = static_cast<std::int64_t>(std::llround(std::fabs(*d) * 3600.0 * 1e6));
        // Rounding happens once, in millionths of a second and before the split, so the seconds
        // cannot round up to 60. 48.8583 degrees is 175889880000 millionths, which split into 48
        // degrees, 51 minutes and 29880000/1000000 seconds.
        const std::int64_t perDegree = 3600LL * 1000000LL, perMinute = 60LL * 1000000LL;
        Exiv2::URationalValue v;
        v.value_.emplace_back(static_cast<std::uint32_t>(micro / perDegree), 1);
        v.value_.emplace_back(static_cast<std::uint32_t>(micro % perDegree / perMinute), 1);
        v.value_.emplace_back(static_cast<std::uint32_t>(micro % perMinute), 1000000);
        exif.add(key, &v);
        return true;
    }
    case Kind::time: {
        auto text = value.stringValue();
        auto parts = text ? parseTime(*text) : std::nullopt;
        if (!parts) return false;
        Exiv2::URationalValue v;
        for (const auto& part : *parts) v.value_.push_back(part);
        exif.add(key, &v);
        return true;
    }
    case Kind::version: {
        const auto list = asList(value);
        int parts[3] = {0, 0, 0};
        // Missing parts stay 0 and parts after the third are ignored, so [2, 3] becomes "0230".
        // The first part may have two digits, the others one.
        for (std::size_t i = 0; i < list.size() && i < 3; ++i) {
            auto n = intIn(list[i], i == 0 ? 99 : 9);
            if (!n) return false;
            parts[i] = static_cast<int>(*n);
        }
        char text[8];
        std::snprintf(text, sizeof text, "%02d%d%d", parts[0], parts[1], parts[2]);
        Exiv2::DataValue v(Exiv2::undefined);
        // The limits 99 and 9 above make the text exactly four characters long. The closing NUL is
        // left out, as Exif's version fields have none.
        v.read(reinterpret_cast<const Exiv2::byte*>(text), 4);
        exif.add(key, &v);
        return true;
    }
    }
    return false;
}

// Gives null both for a missing name and for a value that is no dictionary, so callers treat the
// two alike. An empty dictionary is still returned.
const ValueDictionary* nested(const ValueDictionary& properties, const char* name) {
    const Value* value = properties.find(name);
    return value ? value->ifDictionary() : nullptr;
}

// Builds the Exif data of the properties over what `exif` holds already.
// Where the Exif data goes: a JPEG segment, another file's Exif block, or a TIFF's own directories.
enum class Container { jpeg, block, tiff };

// Writes the caller's dictionaries first and defaults last, and a default goes in only where its
// field is still absent, so this order must stay. Two things override the dictionaries: the
// top-level orientation, and the picture's real size. The container decides whether the size is
// stored in the Exif fields and whether the defaults about JPEG sample layout are added.
void fillExif(const ValueDictionary& properties, int width, int height, Container container, Exiv2::ExifData& exif) {
    const bool jpeg = container == Container::jpeg;
    // Unknown keys and dictionaries are reported once.
    static constexpr const char* kExifDictionaries[] = {P::tiff::dictionary, P::exif::dictionary, P::gps::dictionary};
    for (const char* name : kExifDictionaries) {
        const ValueDictionary* dictionary = nested(properties, name);
        if (!dictionary) continue;
        for (const auto& [key, value] : *dictionary) {
            const auto* entry = std::find_if(std::begin(kExifEntries), std::end(kExifEntries), [&, &k = key](const ExifEntry& e) {
                return std::string_view(e.dictionary) == name && k == e.key;
            });
            if (entry == std::end(kExifEntries)) {
                warnDropped(std::string(name) + key, "has no Exif tag");
                continue;
            }
            if (!addExifValue(exif, *entry, value))
                warnDropped(std::string(name) + key, "cannot hold " + value.description());
        }
    }
    if (const Value* orientation = properties.find(P::orientation)) {
        static constexpr ExifEntry kOrientation{P::tiff::dictionary, P::tiff::orientation, "Image", 0x0112, Kind::shortInt};
        const auto raw = orientation->intValue();
        // The range is tested before addExifValue is called, because that call erases the field
        // first. An orientation of 0 or 9 is thus reported and whatever the TIFF dictionary gave
        // stays in place.
        if (!raw || *raw < 1 || *raw > 8 || !addExifValue(exif, kOrientation, *orientation))
            warnDropped(P::orientation, "must be 1 to 8, not " + orientation->description());
    }
    if (nested(properties, P::exif::dictionary)) {
        // The picture's own size (which a TIFF's directory states already), and the Exif version
        // the fields follow unless one is given.
        static constexpr ExifEntry kWidth{"", "", "Photo", 0xa002, Kind::longInt};
        static constexpr ExifEntry kHeight{"", "", "Photo", 0xa003, Kind::longInt};
        static constexpr ExifEntry kVersion{"", "", "Photo", 0x9000, Kind::version};
        // A size from the dictionary may belong to the picture the properties were copied from. It
        // is therefore overwritten with the real one, and for a TIFF taken out, not merely left
        // alone.
        if (container != Container::tiff) {
            addExifValue(exif, kWidth, width);
            addExifValue(exif, kHeight, height);
        } else {
            for (const ExifEntry& entry : {kWidth, kHeight})
                if (auto it = exif.findKey(Exiv2::ExifKey(entry.tag, entry.group)); it != exif.end()) exif.erase(it);
        }
        // Asked only after the dictionaries are in, so a version given there is kept, while one
        // that was refused is absent again and gets this default, stored as "0232".
        if (exif.findKey(Exiv2::ExifKey(0x9000, "Photo")) == exif.end())
            addExifValue(exif, kVersion, ValueArray{2, 3, 2});
    }
    // As with the Exif version, a given one is kept. This one is stored as four plain bytes, not
    // as digit characters.
    if (nested(properties, P::gps::dictionary) && exif.findKey(Exiv2::ExifKey(0x0000, "GPSInfo")) == exif.end()) {
        // 2.3 is the version that knows HPositioningError.
        static constexpr ExifEntry kGpsVersion{"", "", "GPSInfo", 0x0000, Kind::byteList};
        addExifValue(exif, kGpsVersion, ValueArray{2, 3, 0, 0});
    }
    // The fields Exif requires of a file that carries it, where the properties do not give them:
    // 72 pixels per inch, Flashpix 1.0, sRGB, and for JPEG the centred, Y Cb Cr sample layout
    // that libjpeg writes.
    if (!exif.empty()) {
        // Fills gaps and replaces nothing. The enclosing test for empty data matters: without it
        // these defaults alone would give a picture without metadata an Exif block.
        auto addMissing = [&](const ExifEntry& entry, const Value& value) {
            if (exif.findKey(Exiv2::ExifKey(entry.tag, entry.group)) == exif.end()) addExifValue(exif, entry, value);
        };
        addMissing({"", "", "Image", 0x011a, Kind::rational}, 72.0);
        addMissing({"", "", "Image", 0x011b, Kind::rational}, 72.0);
        // 2 is Exif's code for inches, the unit the two resolutions above are meant in.
        addMissing({"", "", "Image", 0x0128, Kind::shortInt}, 2);
        if (jpeg) addMissing({"", "", "Image", 0x0213, Kind::shortInt}, 1);
        if (nested(properties, P::exif::dictionary)) {
            addMissing({"", "", "Photo", 0xa000, Kind::version}, ValueArray{1, 0, 0});
            addMissing({"", "", "Photo", 0xa001, Kind::shortInt}, 1);
            if (jpeg && exif.findKey(Exiv2::ExifKey(0x9101, "Photo")) == exif.end()) {
                // Exif's channel codes for Y, Cb and Cr, with 0 for the fourth place that is not
                // used.
                const Exiv2::byte components[4] = {1, 2, 3, 0};
                Exiv2::DataValue v(Exiv2::undefined);
                v.read(components, 4);
                exif.add(Exiv2::ExifKey(0x9101, "Photo"), &v);
            }
        }
    }
    // Nothing is written from here on. This pass reports plain values that no field takes, the
    // next one unknown dictionaries. Orientation was dealt with above, and the derived keys are
    // expected in properties, so neither is worth a report.
    for (const auto& [key, value] : properties) {
        if (value.ifDictionary() || key == P::orientation) continue;
        if (std::find_if(std::begin(kDerivedTopLevelKeys), std::end(kDerivedTopLevelKeys),
                         [&k = key](const char* derived) { return k == derived; }) != std::end(kDerivedTopLevelKeys))
            continue;
        warnDropped(key, "is no property a file can hold");
    }
    for (const auto& [key, value] : properties) {
        if (!value.ifDictionary()) continue;
        // The {ExifAux} dictionary is let pass although nothing in this function stores it,
        // because fillXmp does.
        if (key == P::tiff::dictionary || key == P::exif::dictionary || key == P::gps::dictionary ||
            key == P::exifAux::dictionary)
            continue;
        warnDropped(key, "is no metadata dictionary a file can hold");
    }
}

// Gives the text form XMP uses for fractions: 0.5 becomes "1/2" and 24 becomes "24/1". An empty
// string means no fraction fits, which fillXmp takes as a value to drop.
std::string fractionText(double value, bool isSigned) {
    auto f = toFraction(value, isSigned);
    if (!f) return {};
    return std::to_string(f->first) + "/" + std::to_string(f->second);
}

// Reads "1/2" as 0.5 and also takes a plain number such as "24". A missing number on either side
// of the slash or a zero denominator gives nothing.
std::optional<double> parseFraction(const std::string& text) {
    char* end = nullptr;
    const double numerator = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return std::nullopt;
    if (*end == '/') {
        const char* start = end + 1;
        const double denominator = std::strtod(start, &end);
        if (end == start || denominator == 0) return std::nullopt;
        return numerator / denominator;
    }
    return numerator;
}

// Turns the {ExifAux} values into text, since XMP stores its properties so. An empty text doubles
// as the sign that a value could not be converted, so an empty string is reported and dropped as
// well.
void fillXmp(const ValueDictionary& properties, Exiv2::XmpData& xmp) {
    const ValueDictionary* aux = nested(properties, P::exifAux::dictionary);
    if (!aux) return;
    for (const auto& [key, value] : *aux) {
        const auto* entry = std::find_if(std::begin(kAuxEntries), std::end(kAuxEntries),
                                         [&k = key](const XmpEntry& e) { return k == e.key; });
        if (entry == std::end(kAuxEntries)) {
            warnDropped(std::string(P::exifAux::dictionary) + key, "has no XMP property");
            continue;
        }
        std::string text;
        switch (entry->kind) {
        case Kind::ascii:
            if (auto s = value.stringValue()) text = *s;
            break;
        case Kind::longInt:
            if (auto n = value.intValue()) text = std::to_string(*n);
            break;
        case Kind::srational:
            if (auto d = value.doubleValue()) text = fractionText(*d, true);
            break;
        default:  // rationalList
            for (const auto& item : asList(value)) {
                auto d = item.doubleValue();
                const std::string part = d ? fractionText(*d, false) : std::string();
                // One bad number discards the list. The break leaves just this inner loop; the
                // cleared text then leads to the report below.
                if (part.empty()) {
                    text.clear();
                    break;
                }
                // Parts are joined by single spaces, which xmpToProperties splits at again: [24,
                // 70, 4, 4] becomes "24/1 70/1 4/1 4/1".
                text += (text.empty() ? "" : " ") + part;
            }
        }
        if (text.empty()) {
            warnDropped(std::string(P::exifAux::dictionary) + key, "cannot hold " + value.description());
            continue;
        }
        xmp[entry->xmpKey] = text;
    }
}

// Goes by the table, not by the file, so tags without a row are ignored. A dictionary is created
// when its first value is read, so a file without GPS fields gets no empty GPS dictionary. Entries
// already in properties stay unless a field read here has the same key.
void exifToProperties(const Exiv2::ExifData& exif, ValueDictionary& properties) {
    // Each datum's tag and group, read once: finding each entry by its key would spell out the key
    // of every datum again for every entry. An entry takes the first datum of its tag and group.
    struct Found {
        std::uint16_t tag;
        std::string group;
        // Points into the Exif data being read, which must not change while the list is in use.
        const Exiv2::Exifdatum* datum;
    };
    std::vector<Found> found;
    found.reserve(exif.count());
    for (const auto& datum : exif) found.push_back({datum.tag(), datum.groupName(), &datum});
    for (const ExifEntry& entry : kExifEntries) {
        const auto it = std::find_if(found.begin(), found.end(),
                                     [&](const Found& f) { return f.tag == entry.tag && f.group == entry.group; });
        if (it == found.end()) continue;
        auto value = readExifValue(*it->datum, entry.kind);
        if (!value) continue;
        Value& dictionary = properties[entry.dictionary];
        // The entry may have been created by the line above or may hold some other value; either
        // way it must be a dictionary before set can be called on it.
        if (!dictionary.ifDictionary()) dictionary = ValueDictionary{};
        dictionary.ifDictionary()->set(entry.key, *value);
    }
    // The orientation is repeated at the top level, where readers look first, but only when it is
    // 1 to 8, the values Exif defines. The TIFF dictionary keeps the stored number even if it is
    // another.
    if (const Value* tiff = properties.find(P::tiff::dictionary)) {
        if (auto orientation = (*tiff)[P::tiff::orientation].intValue(); orientation && *orientation >= 1 && *orientation <= 8)
            properties.set(P::orientation, *orientation);
    }
}

// The reverse of fillXmp: the stored text is parsed by the row's kind, and text that does not
// parse leaves its key out. The dictionary is made only once there is a value to put in it.
void xmpToProperties(const Exiv2::XmpData& xmp, ValueDictionary& properties) {
    for (const XmpEntry& entry : kAuxEntries) {
        auto it = xmp.findKey(Exiv2::XmpKey(entry.xmpKey));
        if (it == xmp.end()) continue;
        const std::string text = it->toString();
        std::optional<Value> value;
        switch (entry.kind) {
        case Kind::ascii: value = Value(text); break;
        case Kind::longInt: {
            char* end = nullptr;
            const long long n = std::strtoll(text.c_str(), &end, 10);
            // The whole text must be the number: "12" passes, while "12a" and an empty text are
            // left out.
            if (end != text.c_str() && *end == '\0') value = Value(static_cast<std::int64_t>(n));
            break;
        }
        case Kind::srational:
            if (auto d = parseFraction(text)) value = Value(*d);
            break;
        default: {
            ValueArray list;
            std::size_t at = 0;
            bool ok = true;
            // Doubled or trailing spaces produce empty parts, which are skipped. A part that is no
            // number clears ok but lets the loop run on, and the complete list is then left out.
            while (at < text.size()) {
                const std::size_t space = text.find(' ', at);
                const std::string part = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
                if (!part.empty()) {
                    auto d = parseFraction(part);
                    if (!d) ok = false;
                    else list.emplace_back(*d);
                }
                if (space == std::string::npos) break;
                at = space + 1;
            }
            if (ok && !list.empty()) value = Value(std::move(list));
        }
        }
        if (!value) continue;
        Value& dictionary = properties[P::exifAux::dictionary];
        if (!dictionary.ifDictionary()) dictionary = ValueDictionary{};
        dictionary.ifDictionary()->set(entry.key, *value);
    }
}

}  // namespace metadata_codec

// Builds an Exif block and an XMP packet, either of which stays empty if the properties give it
// nothing. A failure in Exiv2 is logged and not passed on; as the Exif block is finished first,
// trouble with the XMP still returns it.
MetadataCodec::Blocks MetadataCodec::encode(const foundation::ValueDictionary& properties, int width, int height,
                                            bool jpeg, const foundation::Bytes* jpegThumbnail) {
    metadata_codec::initialize();
    Blocks blocks;
    try {
        Exiv2::ExifData exif;
        metadata_codec::fillExif(properties, width, height,
                                 jpeg ? metadata_codec::Container::jpeg : metadata_codec::Container::block, exif);
        // A thumbnail hangs on the Exif data, so without any other field it is left out.
        if (!exif.empty() && jpegThumbnail && !jpegThumbnail->empty()) {
            // Works directly on exif, adding the thumbnail's fields there, so it has to come
            // before the data is serialised.
            Exiv2::ExifThumb thumbnail(exif);
            // The thumbnail's directory states its resolution as the main picture's does: 72 pixels
            // per inch, the value a picture without a print size carries.
            thumbnail.setJpegThumbnail(jpegThumbnail->data(), static_cast<long>(jpegThumbnail->size()),
                                       Exiv2::URational(72, 1), Exiv2::URational(72, 1), 2);
        }
        if (!exif.empty()) {
            Exiv2::Blob blob;
            // The blob starts with the TIFF header; the "Exif" identifier that opens a JPEG
            // segment is not part of it.
            Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
            blocks.exif.assign(blob.begin(), blob.end());
        }
        Exiv2::XmpData xmp;
        metadata_codec::fillXmp(properties, xmp);
        if (!xmp.empty()) Exiv2::XmpParser::encode(blocks.xmp, xmp, Exiv2::XmpParser::useCompactFormat);
    } catch (const Exiv2::AnyError& e) {
        foundation::logMessage(foundation::LogLevel::Warning, std::string("imaging: metadata not written: ") + e.what());
    }
    return blocks;
}

// Reads the two blocks independently, so a damaged Exif block does not cost the XMP. Both add to
// properties, which keeps its other entries.
void MetadataCodec::decode(const std::uint8_t* exif, std::size_t exifSize, std::string_view xmp,
                           foundation::ValueDictionary& properties) {
    metadata_codec::initialize();
    // A TIFF header alone takes eight bytes, so anything shorter holds no field.
    if (exif && exifSize >= 8) {
        try {
            Exiv2::ExifData data;
            Exiv2::ExifParser::decode(data, exif, static_cast<std::uint32_t>(exifSize));
            metadata_codec::exifToProperties(data, properties);
        } catch (const Exiv2::AnyError& e) {
            foundation::logMessage(foundation::LogLevel::Debug, std::string("imaging: unreadable Exif block: ") + e.what());
        }
    }
    if (!xmp.empty()) {
        Exiv2::XmpData data;
        // This parser reports a bad packet by a return code other than 0, in which case properties
        // is left alone.
        if (Exiv2::XmpParser::decode(data, std::string(xmp)) == 0) metadata_codec::xmpToProperties(data, properties);
    }
}

// Fills the Exif data as encode does, then hands it out field by field, because a TIFF keeps these
// fields in directories of its own and not in one block.
MetadataCodec::TiffMetadata MetadataCodec::encodeForTiff(const foundation::ValueDictionary& properties, int width,
                                                         int height) {
    metadata_codec::initialize();
    TiffMetadata metadata;
    // Dictionaries that are present but empty end here. For an empty Exif dictionary fillExif
    // would otherwise still add a version and the defaults that go with it.
    if (!hasMetadata(properties)) return metadata;
    try {
        Exiv2::ExifData exif;
        metadata_codec::fillExif(properties, width, height, metadata_codec::Container::tiff, exif);
        for (const Exiv2::Exifdatum& datum : exif) {
            TiffTag field;
            const std::string group = datum.groupName();
            if (group == "Image") {
                field.directory = TiffTag::Directory::main;
            } else if (group == "Photo") {
                field.directory = TiffTag::Directory::exif;
            } else if (group == "GPSInfo") {
                field.directory = TiffTag::Directory::gps;
            } else {
                // The table names just the three groups above, so this catches a row added with
                // another one.
                metadata_codec::warnDropped(datum.key(), "belongs to no directory of a TIFF file");
                continue;
            }
            field.tag = datum.tag();
            const long count = datum.count();
            switch (datum.typeId()) {
            case Exiv2::asciiString:
                field.type = TiffTag::Type::ascii;
                // toString leaves off the closing NUL that addExifValue had stored.
                field.text = datum.toString();
                break;
            case Exiv2::unsignedByte:
            // Comment fields come this way too, as Exiv2 gives them the UNDEFINED type: their
            // 8-byte prefix and their text go out as bytes.
            case Exiv2::undefined:
            case Exiv2::unsignedShort:
            case Exiv2::unsignedLong:
                switch (datum.typeId()) {
                case Exiv2::unsignedByte: field.type = TiffTag::Type::byte; break;
                case Exiv2::undefined: field.type = TiffTag::Type::undefined; break;
                case Exiv2::unsignedShort: field.type = TiffTag::Type::shortInt; break;
                default: field.type = TiffTag::Type::longInt;
                }
                for (long i = 0; i < count; ++i)
                    field.numbers.push_back(static_cast<std::uint32_t>(datum.toLong(i)));
                break;
            case Exiv2::unsignedRational:
                field.type = TiffTag::Type::rational;
                // Taken from the list of unsigned pairs, as in fractionAt, so that large parts are
                // not forced through a signed type.
                for (const auto& [numerator, denominator] :
                     static_cast<const Exiv2::URationalValue&>(datum.value()).value_)
                    field.fractions.emplace_back(numerator, denominator);
                break;
            case Exiv2::signedRational:
                field.type = TiffTag::Type::srational;
                for (long i = 0; i < count; ++i) {
                    const Exiv2::Rational r = datum.toRational(i);
                    field.fractions.emplace_back(r.first, r.second);
                }
                break;
            // The continue applies to the loop over the fields, not the switch, so the half-filled
            // field is never added to the list.
            default: metadata_codec::warnDropped(datum.key(), "has a type a TIFF writer does not take"); continue;
            }
            metadata.tags.push_back(std::move(field));
        }
        Exiv2::XmpData xmp;
        metadata_codec::fillXmp(properties, xmp);
        if (!xmp.empty()) Exiv2::XmpParser::encode(metadata.xmp, xmp, Exiv2::XmpParser::useCompactFormat);
    } catch (const Exiv2::AnyError& e) {
        foundation::logMessage(foundation::LogLevel::Warning, std::string("imaging: metadata not written: ") + e.what());
        // Fields collected before the failure are discarded too, so the result is the full set or
        // nothing, unlike encode, which keeps a finished Exif block.
        metadata = {};
    }
    return metadata;
}

// Needs the whole file, since a TIFF's metadata is spread over its directories. Both conversions
// come after readMetadata, so a file Exiv2 cannot open or parse leaves properties as it was.
void MetadataCodec::readFromTiff(std::span<const std::uint8_t> file, foundation::ValueDictionary& properties) {
    metadata_codec::initialize();
    try {
        auto image = Exiv2::ImageFactory::open(file.data(), static_cast<long>(file.size()));
        image->readMetadata();
        metadata_codec::exifToProperties(image->exifData(), properties);
        metadata_codec::xmpToProperties(image->xmpData(), properties);
    } catch (const Exiv2::AnyError& e) {
        foundation::logMessage(foundation::LogLevel::Debug, std::string("imaging: unreadable TIFF metadata: ") + e.what());
    }
}

// Asks whether there is an orientation or a non-empty dictionary that fillExif or fillXmp would
// look at. Whether its values fit their fields is not tested, so a true answer does not promise
// that something gets written.
bool MetadataCodec::hasMetadata(const foundation::ValueDictionary& properties) {
    if (properties.contains(property::orientation)) return true;
    for (const char* name : {property::tiff::dictionary, property::exif::dictionary, property::gps::dictionary,
                             property::exifAux::dictionary})
        if (const foundation::ValueDictionary* d = metadata_codec::nested(properties, name); d && !d->empty())
            return true;
    return false;
}

namespace metadata_codec {

// The lookup and the registration share one lock, or two threads could both find the namespace
// missing. A URI that already has a prefix keeps it, so callers must use the same prefix for a URI
// throughout.
void registerNamespace(const std::string& uri, const std::string& prefix) {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    if (Exiv2::XmpProperties::prefix(uri).empty()) Exiv2::XmpProperties::registerNs(uri, prefix);
}

}  // namespace metadata_codec

// Stores flat text fields under a namespace of the caller's choice and returns the packet, or an
// empty string when Exiv2 refuses. The namespace is registered first because a key with an unknown
// prefix throws.
std::string MetadataCodec::encodeXmpFields(const std::string& namespaceUri, const std::string& prefix,
                                           const XmpFields& fields) {
    metadata_codec::initialize();
    std::string packet;
    try {
        metadata_codec::registerNamespace(namespaceUri, prefix);
        Exiv2::XmpData xmp;
        // Prefix "p" and name "Near" make the key "Xmp.p.Near". A name that occurs twice ends up
        // with its last text.
        for (const auto& [name, text] : fields) xmp["Xmp." + prefix + "." + name] = text;
        Exiv2::XmpParser::encode(packet, xmp, Exiv2::XmpParser::useCompactFormat);
    } catch (const Exiv2::AnyError& e) {
        foundation::logMessage(foundation::LogLevel::Warning, std::string("imaging: cannot write XMP: ") + e.what());
        // Makes sure a failure part way through cannot hand back a partial packet.
        packet.clear();
    }
    return packet;
}

// The counterpart of encodeXmpFields: it returns the names and texts found under the given prefix
// and passes over fields of other namespaces. A packet that does not parse and one without such
// fields both give an empty list.
MetadataCodec::XmpFields MetadataCodec::decodeXmpFields(std::string_view packet, const std::string& namespaceUri,
                                                        const std::string& prefix) {
    metadata_codec::initialize();
    XmpFields fields;
    try {
        // Done before parsing so that Exiv2 files the fields under this prefix, whatever prefix
        // the packet's own text uses; the comparison with groupName below relies on it.
        metadata_codec::registerNamespace(namespaceUri, prefix);
        Exiv2::XmpData xmp;
        if (Exiv2::XmpParser::decode(xmp, std::string(packet)) != 0) return {};
        for (const auto& datum : xmp)
            if (datum.groupName() == prefix) fields.emplace_back(datum.tagName(), datum.toString());
    } catch (const Exiv2::AnyError&) {
        // Fields gathered before the exception are dropped, so the caller does not get part of a
        // set.
        return {};
    }
    return fields;
}

}  // namespace imaging
