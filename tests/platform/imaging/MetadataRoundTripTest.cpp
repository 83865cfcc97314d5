// Metadata written through a destination comes back through a source, for every container; the
// outside tools read the same values and accept the files.
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/PropertyMerging.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace metadata_round_trip_tests {

using namespace imaging;
using namespace imaging_test;
namespace P = imaging::property;
using foundation::Value;
using foundation::ValueArray;
using foundation::ValueDictionary;

namespace {

// The type picks the encoder, the name labels the tests, and the extension names the files handed
// to outside tools.
struct Container {
    const char* name;
    const char* type;
    const char* extension;
    // GoogleTest finds this by the argument's type and uses it to print the parameter. Without it
    // a failure would show the struct's raw bytes.
    friend void PrintTo(const Container& container, std::ostream* out) { *out << container.name; }
};

// The order counts: the format checkers below pick their container by index, 0 for JPEG, 1 for
// HEIF, 2 for PNG, 3 for TIFF and 4 for DNG. A new entry belongs at the end.
const Container kContainers[] = {
    {"jpeg", type::jpeg, "jpg"}, {"heif", type::heic, "heic"}, {"png", type::png, "png"},
    {"tiff", type::tiff, "tiff"}, {"dng", type::dng, "dng"},
};

// Both pictures are 48 x 32. The unequal sides let the orientation test tell a turned picture from
// an unturned one.
std::shared_ptr<const Image> pictureFor(const Container& container) {
    if (std::string_view(container.type) == type::dng) return bayerPicture(48, 32, BayerLayout{});
    return blockPicture(48, 32);
}

// What a capture writes: the TIFF tags, the Exif fields, a GPS fix and the auxiliary lens data.
ValueDictionary captureProperties() {
    // The values cover what a codec easily loses: text outside ASCII, negative numbers, a fraction
    // with no exact decimal form, arrays, and positions given as a positive number with S or W.
    // The times agree: 00:30 on 2024:01:01 at +02:00 is 22:30 on 2023:12:31 in UTC, which is what
    // the GPS fields say.
    return ValueDictionary{
        {P::tiff::dictionary, ValueDictionary{
            {P::tiff::software, "Orvela 1.4"},
            {P::tiff::copyright, "\xC2\xA9 2024 Zo\xC3\xAB Example"},
            {P::tiff::make, "Orvela"},
            {P::tiff::model, "Simulated Phone"},
            {P::tiff::dateTime, "2024:01:01 00:30:00"},
            {P::tiff::imageDescription, "A test card"},
        }},
        {P::exif::dictionary, ValueDictionary{
            {P::exif::customRendered, 8},
            {P::exif::dateTimeOriginal, "2024:01:01 00:30:00"},
            {P::exif::offsetTimeOriginal, "+02:00"},
            {P::exif::subsecTimeOriginal, "250"},
            {P::exif::userComment, "Taken on the rig"},
            {P::exif::isoSpeedRatings, ValueArray{125}},
            {P::exif::exposureTime, 1.0 / 120},
            {P::exif::fNumber, 1.8},
            {P::exif::focalLength, 6.86},
            {P::exif::focalLenIn35mmFilm, 26},
            {P::exif::exposureBiasValue, -0.7},
            {P::exif::flash, 16},
            {P::exif::lensModel, "Back Camera 6.86mm f/1.8"},
            {P::exif::lensSpecification, ValueArray{1.54, 9.0, 1.8, 2.8}},
        }},
        {P::gps::dictionary, ValueDictionary{
            {P::gps::latitude, 33.5},
            {P::gps::latitudeRef, "S"},
            {P::gps::longitude, 70.6},
            {P::gps::longitudeRef, "W"},
            {P::gps::altitude, 520.0},
            {P::gps::altitudeRef, 1},
            {P::gps::hPositioningError, 4.7},
            {P::gps::dateStamp, "2023:12:31"},
            {P::gps::timeStamp, "22:30:00.000000"},
            {P::gps::speedRef, "K"},
            {P::gps::speed, 36.0},
            {P::gps::destBearing, 350.0},
            {P::gps::destBearingRef, "T"},
            {P::gps::imgDirection, 170.0},
            {P::gps::imgDirectionRef, "T"},
        }},
        {P::exifAux::dictionary, ValueDictionary{
            {P::exifAux::serialNumber, "SN-0042"},
            {P::exifAux::lensInfo, ValueArray{1.54, 9.0, 1.8, 2.8}},
            {P::exifAux::imageNumber, 42},
            {P::exifAux::flashCompensation, -0.5},
        }},
    };
}

// The bytes are fetched after finalize(), which completes the file. A failed step is reported with
// the destination's own message, and the calling test then goes on with whatever data there is.
foundation::Bytes encode(const Container& container, const ValueDictionary& properties) {
    auto destination = ImageDestination::createWithData(container.type).valueOr(nullptr);
    EXPECT_TRUE(destination);
    EXPECT_TRUE(destination->addImage(pictureFor(container), properties)) << destination->error();
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

// Equal strings and ints, doubles within a millionth (relative), arrays element by element.
void expectSame(const Value& got, const Value& expected, const std::string& where) {
    // The expected value decides how to compare. Arrays come first and call this function again
    // for each element, so doubles inside them get the same tolerance. A failed ASSERT leaves just
    // this call, and the caller goes on to its next key.
    if (const auto* list = expected.ifArray()) {
        const auto* gotList = got.ifArray();
        ASSERT_TRUE(gotList) << where << ": " << got.description();
        // Must stand before the loop, which indexes both lists by the expected one's length.
        ASSERT_EQ(gotList->size(), list->size()) << where;
        for (std::size_t i = 0; i < list->size(); ++i) expectSame((*gotList)[i], (*list)[i], where);
    } else if (expected.type() == Value::Type::Double) {
        ASSERT_TRUE(got.doubleValue()) << where << ": " << got.description();
        // Fractions in a file are rounded, so doubles needn't match exactly. The tolerance grows
        // with the value but has a floor: 350.0 may be off by 0.00035, while 1/120 may be off by
        // 0.000001, not by a millionth of itself.
        EXPECT_NEAR(*got.doubleValue(), *expected.doubleValue(), 1e-6 * std::max(1.0, std::fabs(*expected.doubleValue())))
            << where;
    } else {
        EXPECT_EQ(got, expected) << where << ": " << got.description();
    }
}

// Holds no state of its own; each test gets its container as the parameter and encodes a fresh
// file.
class MetadataRoundTrip : public ::testing::TestWithParam<Container> {};

TEST_P(MetadataRoundTrip, EveryKeyComesBack) {
    const Container container = GetParam();
    const ValueDictionary written = captureProperties();
    const auto sourceResult = ImageSource::create(encode(container, written));
    ASSERT_TRUE(sourceResult) << sourceResult.error();
    const auto& source = *sourceResult;
    const auto properties = source->properties(0);
    ASSERT_TRUE(properties) << properties.error();
    const Value read(*properties);
    // Walks what was written, not what was read, so keys the encoder or reader adds don't count as
    // failures. A missing dictionary ends the test, since each of its keys would fail anyway.
    for (const auto& [dictionary, entries] : written) {
        const Value& gotDictionary = read[dictionary];
        ASSERT_TRUE(gotDictionary.ifDictionary()) << dictionary << " missing";
        for (const auto& [key, value] : *entries.ifDictionary()) expectSame(gotDictionary[key], value, dictionary + key);
    }
    // The versions the fields follow, and the picture's own size, are added.
    EXPECT_EQ(read[P::exif::dictionary][P::exif::exifVersion], (Value(ValueArray{2, 3, 2})));
    EXPECT_EQ(read[P::gps::dictionary][P::gps::version], (Value(ValueArray{2, 3, 0, 0})));
    // The two formats built as TIFF structures are left out of the check on the Exif picture
    // width.
    const bool tiffStructured = container.type == std::string_view(type::tiff) || container.type == std::string_view(type::dng);
    if (!tiffStructured) {
        EXPECT_EQ(read[P::exif::dictionary][P::exif::pixelXDimension].intValue(), 48);
    }
}

// The orientation is a top-level property; the thumbnail comes upright. A PNG stores the
// picture upright instead, with orientation 1.
TEST_P(MetadataRoundTrip, OrientationComesBackAndTurnsTheThumbnail) {
    const Container container = GetParam();
    // A PNG is stored already turned, so each expectation below has two forms.
    const bool upright = container.type == std::string_view(type::png);
    auto source = ImageSource::create(encode(container, ValueDictionary{{P::orientation, 6}})).valueOr(nullptr);
    ASSERT_TRUE(source);
    const auto read = source->properties(0);
    ASSERT_TRUE(read);
    const Value properties(*read);
    // Orientation 6 means the stored picture must be turned a quarter clockwise to be shown. The
    // TIFF dictionary has to agree with the top-level property.
    EXPECT_EQ(properties[P::orientation].intValue(), upright ? 1 : 6);
    EXPECT_EQ(properties[P::tiff::dictionary][P::tiff::orientation].intValue(), upright ? 1 : 6);
    // 48 x 32 turned a quarter is 32 x 48, so the PNG has a stored width of 32 and the others keep
    // 48.
    EXPECT_EQ(properties[P::pixelWidth].intValue(), upright ? 32 : 48);  // as stored
    auto image = source->image(0).valueOr(nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), upright ? 32 : 48);
    auto thumbnail = source->thumbnail(0, 100).valueOr(nullptr);
    ASSERT_TRUE(thumbnail);
    // The limit of 100 is above both sides, so it doesn't shrink anything: the thumbnail is the
    // full 32 x 48 once turned. A DNG's comes at half of that each way, 16 x 24.
    EXPECT_EQ(thumbnail->width(), container.type == std::string_view(type::dng) ? 16 : 32);
    EXPECT_EQ(thumbnail->height(), container.type == std::string_view(type::dng) ? 24 : 48);
    if (container.type != std::string_view(type::dng)) {
        // Turned a quarter clockwise: the stored bottom-left block is now top-left.
        const auto got = pixelRGBA(thumbnail->pixelBuffer(), 4, 4);
        const auto expected = blockColor(0, 1);
        // The three colours are compared and alpha is left out. The allowance of 12 levels is for
        // formats that store the picture lossily.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], expected[c], 12);
    }
}

// An encoder pass over a decoded file: the new properties laid over the file's own.
TEST_P(MetadataRoundTrip, ImageFromSourceMergesProperties) {
    const Container container = GetParam();
    auto original = ImageSource::create(encode(container, captureProperties())).valueOr(nullptr);
    ASSERT_TRUE(original);
    auto destination = ImageDestination::createWithData(container.type).valueOr(nullptr);
    // Gives a TIFF dictionary with a single key. Merging has to go key by key inside it: if the
    // new dictionary replaced the old one whole, the model checked below would be gone.
    ASSERT_TRUE(destination->addImageFromSource(
        *original, 0, ValueDictionary{{P::tiff::dictionary, ValueDictionary{{P::tiff::software, "Orvela 2.0"}}}}))
        << destination->error();
    ASSERT_TRUE(destination->finalize()) << destination->error();
    auto copy = ImageSource::create(destination->data()).valueOr(nullptr);
    ASSERT_TRUE(copy);
    const Value properties(copy->properties(0).valueOr(ValueDictionary{}));
    // One value must be the new one; the other three come from the original, one from each of its
    // TIFF, GPS and Exif dictionaries.
    EXPECT_EQ(properties[P::tiff::dictionary][P::tiff::software].stringValue(), "Orvela 2.0");
    EXPECT_EQ(properties[P::tiff::dictionary][P::tiff::model].stringValue(), "Simulated Phone");
    EXPECT_EQ(properties[P::gps::dictionary][P::gps::latitudeRef].stringValue(), "S");
    EXPECT_EQ(properties[P::exif::dictionary][P::exif::customRendered].intValue(), 8);
}

// exiftool reads the capture's values from each container.
TEST_P(MetadataRoundTrip, ExiftoolReadsTheValues) {
    if (!toolAvailable("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    const Container container = GetParam();
    const auto path = outputDir() / (std::string("capture.") + container.extension);
    writeFile(path, encode(container, captureProperties()));
    // -S prints plain "Name: value" lines and -n prints numbers unconverted, which is the form
    // searched for below. The GPS: prefix asks for the fields as stored; without it exiftool may
    // answer with its combined latitude, which carries the sign for S.
    const auto output = runTool("exiftool -S -n -Software -Copyright -CustomRendered -GPS:GPSLatitude "
                                "-GPS:GPSLatitudeRef -GPS:GPSLongitude -GPS:GPSAltitude -GPS:GPSTimeStamp "
                                "-GPS:GPSDateStamp -ExposureTime -SerialNumber '" + path.string() + "'");
    ASSERT_TRUE(output);
    // Each line is searched for as a piece of the output, so more digits may follow: 1/120 is
    // 0.008333..., and "ExposureTime: 0.00833" matches its start.
    for (const char* line : {"Software: Orvela 1.4", "Copyright: \xC2\xA9 2024 Zo\xC3\xAB Example",
                             "CustomRendered: 8", "GPSLatitude: 33.5", "GPSLatitudeRef: S", "GPSLongitude: 70.6",
                             "GPSAltitude: 520", "GPSTimeStamp: 22:30:00", "GPSDateStamp: 2023:12:31",
                             "ExposureTime: 0.00833", "SerialNumber: SN-0042"})
        EXPECT_NE(output->find(line), std::string::npos) << line << " not in:\n" << *output;
    // Nothing in the file troubles it.
    const auto warnings = runTool("exiftool -validate -warning -a '" + path.string() + "'");
    ASSERT_TRUE(warnings);
    // Errors alone fail here; warnings are let through. The ComponentsConfiguration test below is
    // the stricter one.
    EXPECT_EQ(warnings->find("Error"), std::string::npos) << *warnings;
}

// A field whose type Exif fixes is written in that type whatever its values, so that a copy that
// carries it (an editor's, from the original's properties) still passes exiftool's validation:
// ComponentsConfiguration is UNDEFINED, not BYTE, in the Exif block of a JPEG or HEIF file, and it
// reads back as written.
TEST_P(MetadataRoundTrip, ComponentsConfigurationIsWrittenAsExifWantsIt) {
    const Container container = GetParam();
    const std::string_view kind = container.type;
    if (kind != type::jpeg && kind != type::heic) GTEST_SKIP() << "the field belongs to an Exif block";
    auto properties = captureProperties();
    // A copy of the Exif dictionary: the new field goes into the copy, which must then be put back
    // into the properties to have any effect.
    auto exif = *properties[P::exif::dictionary].ifDictionary();
    exif[P::exif::componentsConfiguration] = ValueArray{1, 2, 3, 0};
    properties[P::exif::dictionary] = exif;
    const auto bytes = encode(container, properties);
    const auto source = ImageSource::create(bytes);
    ASSERT_TRUE(source) << source.error();
    const auto read = (*source)->properties(0);
    ASSERT_TRUE(read) << read.error();
    // Checked before exiftool is looked for, so that our own round trip is tested on machines
    // without it too.
    EXPECT_EQ(Value(*read)[P::exif::dictionary][P::exif::componentsConfiguration], (Value(ValueArray{1, 2, 3, 0})));
    if (!toolAvailable("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    const auto path = outputDir() / (std::string("components.") + container.extension);
    writeFile(path, bytes);
    const auto warnings = runTool("exiftool -validate -warning -a '" + path.string() + "'");
    ASSERT_TRUE(warnings);
    // Stricter than the test above: a field stored in the wrong type draws a warning, not an
    // error, so a search for "Error" would miss it.
    EXPECT_EQ(warnings->find("Warning"), std::string::npos) << *warnings;
    const auto shown = runTool("exiftool -S -n -ComponentsConfiguration '" + path.string() + "'");
    ASSERT_TRUE(shown);
    EXPECT_NE(shown->find("ComponentsConfiguration: 1 2 3 0"), std::string::npos) << *shown;
}

// Runs each test above once for each container. The names become part of the test names, so they
// must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Containers, MetadataRoundTrip, ::testing::ValuesIn(kContainers),
                         [](const auto& param) { return std::string(param.param.name); });

// Each format's own checker accepts the files.
TEST(OutsideTools, FormatCheckersAcceptTheFiles) {
    struct Check {
        const char* tool;
        const char* commandLine;  // the file is appended
        // Points into kContainers, so the file is made and named as in the tests above.
        const Container* container;
    };
    const Check checks[] = {
        {"pngcheck", "pngcheck -v", &kContainers[2]},
        {"tiffinfo", "tiffinfo", &kContainers[3]},
        {"tiffinfo", "tiffinfo", &kContainers[4]},
        {"heif-info", "heif-info", &kContainers[1]},
        {"raw-identify", "raw-identify -v", &kContainers[4]},
        {"exiv2", "exiv2 -pa", &kContainers[0]},
        {"exiv2", "exiv2 -pa", &kContainers[1]},
        {"exiv2", "exiv2 -pa", &kContainers[3]},
    };
    // Counts the checks that really ran, so that a machine with none of the tools reports a skip
    // and not a pass.
    int ran = 0;
    for (const Check& check : checks) {
        // A missing tool leaves out its own rows; the rest still run.
        if (!toolAvailable(check.tool)) continue;
        SCOPED_TRACE(std::string(check.tool) + " on " + check.container->name);
        const auto path = outputDir() / (std::string("capture.") + check.container->extension);
        writeFile(path, encode(*check.container, captureProperties()));
        // Starts at a value that counts as failure, so a code that is not filled in can't pass for
        // success.
        int exitCode = -1;
        const auto output = runTool(std::string(check.commandLine) + " '" + path.string() + "'", &exitCode);
        ASSERT_TRUE(output);
        EXPECT_EQ(exitCode, 0) << *output;
        // Complaints, once the GPS field named "...PositioningError" is out of the way.
        std::string text = *output;
        // The field's name contains "Error" and would set off the search below. Each turn removes
        // its 16 characters and searches again from the start, until none is left. This works on a
        // copy, so the messages still show the full output.
        for (std::size_t at; (at = text.find("PositioningError")) != std::string::npos;) text.erase(at, 16);
        // The search minds upper and lower case, hence the different spellings. It is needed
        // beside the exit code, since a tool may complain and still end with 0.
        for (const char* complaint : {"ERROR", "Error", "error:", "Warning"})
            EXPECT_EQ(text.find(complaint), std::string::npos) << *output;
        // Here exiv2 is asked to print the metadata, so its output must also hold a value that was
        // written: accepting the file without finding the fields isn't enough.
        if (std::string_view(check.tool) == "exiv2") {
            EXPECT_NE(output->find("Orvela 1.4"), std::string::npos) << *output;
        }
        ++ran;
    }
    if (ran == 0) GTEST_SKIP() << "none of the format checkers is installed";
}

}  // namespace

}  // namespace metadata_round_trip_tests
