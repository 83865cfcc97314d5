// TIFF and DNG files carry their metadata in the directories written with the picture: exact
// fractions, an Exif or GPS directory only where there is something to put there, one picture.
#include "platform/foundation/Log.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include <gtest/gtest.h>

namespace tiff_metadata_tests {

using namespace imaging;
using namespace imaging_test;
namespace P = imaging::property;
using foundation::Value;
using foundation::ValueArray;
using foundation::ValueDictionary;

namespace {

// The type picks both the writer and the picture that suits it; the name only labels failures
// through SCOPED_TRACE.
struct Format {
    const char* name;
    const char* type;
};
constexpr Format kFormats[] = {{"tiff", type::tiff}, {"dng", type::dng}};

// A DNG is given a Bayer mosaic and a TIFF an ordinary picture, both 32 × 24, so the same
// properties can be put through both formats.
std::shared_ptr<const Image> pictureFor(const Format& format) {
    // Both sides are C strings, so one is wrapped in a string_view to compare the characters; a
    // plain == would compare addresses.
    if (std::string_view(format.type) == type::dng) return bayerPicture(32, 24, BayerLayout{});
    return blockPicture(32, 24);
}

// Writes the picture with the properties and reads back the file's picture count and properties.
Value roundTrip(const Format& format, const ValueDictionary& properties, std::size_t* pictures = nullptr) {
    // The file stays in memory: the bytes are taken from data() only after finalize() and handed
    // straight to a new source.
    auto destination = ImageDestination::createWithData(format.type).valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(pictureFor(format), properties)) << destination->error();
    EXPECT_TRUE(destination->finalize()) << destination->error();
    auto created = ImageSource::create(destination->data());
    EXPECT_TRUE(created) << created.error();
    // gtest's ASSERT macros return nothing, so they cannot be used in a function that returns a
    // Value; the failure is recorded above and an empty Value ends the trip.
    if (!created) return Value();
    const auto& source = *created;
    if (pictures) *pictures = source->count();
    auto read = source->properties(0);
    EXPECT_TRUE(read) << read.error();
    return Value(read.valueOr(ValueDictionary{}));
}

}  // namespace

// Fractions come back as the very numbers given, not as their nearest floats.
TEST(TiffMetadata, FractionsAreStoredExactly) {
    // Most of these have no exact binary form, so a detour through float would show: 1.8 would
    // come back as about 1.79999995 and fail the exact comparison. The negative exposure bias
    // needs a signed fraction.
    const ValueDictionary properties{
        {P::tiff::dictionary, ValueDictionary{{P::tiff::xResolution, 300.0 / 7}, {P::tiff::yResolution, 72.0}}},
        {P::exif::dictionary, ValueDictionary{{P::exif::exposureTime, 1.0 / 120},
                                              {P::exif::fNumber, 1.8},
                                              {P::exif::exposureBiasValue, -0.7},
                                              {P::exif::focalLength, 6.86},
                                              {P::exif::lensSpecification, ValueArray{1.54, 9.0, 1.8, 2.8}}}},
        {P::gps::dictionary, ValueDictionary{{P::gps::latitude, 48.858222},
                                             {P::gps::latitudeRef, "N"},
                                             {P::gps::hPositioningError, 4.7},
                                             {P::gps::altitude, 35.25}}},
    };
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        const Value read = roundTrip(format, properties);
        const Value& exif = read[P::exif::dictionary];
        EXPECT_EQ(exif[P::exif::exposureTime].doubleValue(), 1.0 / 120);
        EXPECT_EQ(exif[P::exif::fNumber].doubleValue(), 1.8);
        EXPECT_EQ(exif[P::exif::exposureBiasValue].doubleValue(), -0.7);
        EXPECT_EQ(exif[P::exif::focalLength].doubleValue(), 6.86);
        EXPECT_EQ(exif[P::exif::lensSpecification], (Value(ValueArray{1.54, 9.0, 1.8, 2.8})));
        EXPECT_EQ(read[P::tiff::dictionary][P::tiff::xResolution].doubleValue(), 300.0 / 7);
        const Value& gps = read[P::gps::dictionary];
        // Exif keeps a latitude as degrees, minutes and seconds, here 48, 51 and 29.5992, so
        // putting it together again may round in the last digits and a tiny tolerance is allowed.
        // A missing latitude becomes 0, which is far outside it.
        EXPECT_NEAR(gps[P::gps::latitude].doubleValue().value_or(0), 48.858222, 1e-9);
        EXPECT_EQ(gps[P::gps::hPositioningError].doubleValue(), 4.7);
        EXPECT_EQ(gps[P::gps::altitude].doubleValue(), 35.25);
    }
}

// The GPS processing method is a comment field (a character-code prefix, then the text): it is
// written as one and read back as its text.
TEST(TiffMetadata, TheGpsProcessingMethodTravelsAsText) {
    const ValueDictionary properties{
        {P::gps::dictionary, ValueDictionary{{P::gps::latitude, 48.5}, {P::gps::latitudeRef, "N"},
                                             {P::gps::processingMethod, "GPS"}}},
    };
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        const Value read = roundTrip(format, properties);
        // Equality with the bare text also shows that the character-code prefix was removed on
        // reading.
        EXPECT_EQ(read[P::gps::dictionary][P::gps::processingMethod].stringValue(), "GPS");
    }
}

// Each part of the metadata alone, and all of it: the file holds one picture and every value.
TEST(TiffMetadata, EachDirectoryIsWrittenOnlyWithItsOwnFields) {
    const ValueDictionary tiff{{P::tiff::software, "Orvela 1.4"}, {P::tiff::copyright, "Someone"}};
    const ValueDictionary exif{{P::exif::isoSpeedRatings, ValueArray{125, 250}}, {P::exif::customRendered, 8}};
    // These values are later compared without tolerance. 33.5 degrees is 33 degrees and 30 minutes
    // exactly, so it survives being split and rejoined.
    const ValueDictionary gps{{P::gps::latitudeRef, "S"}, {P::gps::latitude, 33.5}, {P::gps::altitudeRef, 1}};
    const ValueDictionary aux{{P::exifAux::serialNumber, "SN-0042"}};
    const std::pair<const char*, ValueDictionary> cases[] = {
        {"nothing", {}},
        {"orientation only", {{P::orientation, 8}}},
        {"TIFF tags only", {{P::tiff::dictionary, tiff}}},
        {"Exif only", {{P::exif::dictionary, exif}}},
        {"GPS only", {{P::gps::dictionary, gps}}},
        {"auxiliary only", {{P::exifAux::dictionary, aux}}},
        {"everything",
         {{P::orientation, 3},
          {P::tiff::dictionary, tiff},
          {P::exif::dictionary, exif},
          {P::gps::dictionary, gps},
          {P::exifAux::dictionary, aux}}},
    };
    for (const Format& format : kFormats) {
        for (const auto& [name, properties] : cases) {
            SCOPED_TRACE(std::string(format.name) + ", " + name);
            std::size_t pictures = 0;
            const Value read = roundTrip(format, properties, &pictures);
            EXPECT_EQ(pictures, 1u);
            // Without an orientation among the properties the file must report none at all, not a
            // default of 1. find() is dereferenced only once contains() has said yes.
            EXPECT_EQ(read[P::orientation],
                      properties.contains(P::orientation) ? *properties.find(P::orientation) : Value());
            for (const char* dictionary :
                 {P::tiff::dictionary, P::exif::dictionary, P::gps::dictionary, P::exifAux::dictionary}) {
                const Value* written = properties.find(dictionary);
                // Only the Exif and GPS dictionaries are checked for absence, as TIFF tags share
                // the main directory with the fields that describe the picture itself. In the
                // auxiliary only case this also requires that a serial number brings no Exif
                // dictionary with it.
                const bool ownDirectory = std::string_view(dictionary) == P::exif::dictionary ||
                                          std::string_view(dictionary) == P::gps::dictionary;
                if (!written) {
                    if (ownDirectory) {
                        EXPECT_FALSE(read[dictionary].ifDictionary()) << dictionary << " appeared from nowhere";
                    }
                    continue;
                }
                // The check runs from what was written to what was read, so further keys that the
                // reader reports in the same dictionary do not fail it.
                for (const auto& [key, value] : *written->ifDictionary())
                    EXPECT_EQ(read[dictionary][key], value) << dictionary << key;
            }
        }
    }
}

// A value that the field cannot hold is left out with a warning; the rest of the file is whole.
TEST(TiffMetadata, ValuesTheFieldCannotHoldAreLeftOut) {
    std::vector<std::string> warnings;
    // Cleared first, so that a once-only warning already given by an earlier test in this process
    // can still reach the sink below.
    foundation::resetLogOnceKeys();
    // The sink holds a reference to the local vector, so it must not stay installed after this
    // test returns. It keeps messages of every level.
    const auto previous =
        foundation::setLogSink([&](foundation::LogLevel, const std::string& text) { warnings.push_back(text); });
    // A lens specification takes four numbers and gets three here. The f-number beside it and the
    // latitude in another directory show that only the faulty field is dropped.
    const ValueDictionary properties{
        {P::exif::dictionary,
         ValueDictionary{{P::exif::lensSpecification, ValueArray{1.54, 9.0, 1.8}}, {P::exif::fNumber, 1.8}}},
        {P::gps::dictionary, ValueDictionary{{P::gps::latitude, 10.0}, {P::gps::latitudeRef, "N"}}},
    };
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        std::size_t pictures = 0;
        const Value read = roundTrip(format, properties, &pictures);
        EXPECT_EQ(pictures, 1u);
        EXPECT_FALSE(read[P::exif::dictionary][P::exif::lensSpecification].ifArray());
        EXPECT_EQ(read[P::exif::dictionary][P::exif::fNumber].doubleValue(), 1.8);
        EXPECT_EQ(read[P::gps::dictionary][P::gps::latitude].doubleValue(), 10.0);
    }
    // Restored before the ASSERT below, which returns from the test when it fails and would
    // otherwise leave a sink pointing at a destroyed vector.
    foundation::setLogSink(previous);
    ASSERT_FALSE(warnings.empty());
    // 0xa432 is the Exif tag of the lens specification. Only the first message is examined, so an
    // unrelated one logged earlier would fail the test.
    EXPECT_NE(warnings.front().find("0xa432"), std::string::npos) << warnings.front();
}

}  // namespace tiff_metadata_tests
