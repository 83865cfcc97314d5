// The DNG files open in LibRaw, the reader that raw converters build on, with the samples, the
// colour filter pattern and the levels that were written.
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <libraw/libraw.h>

#include <memory>

namespace dng_readers_tests {

using namespace imaging;
using namespace imaging_test;

namespace {

// Goes through an in-memory destination, whose bytes are taken only after finalize() has
// succeeded. The checks are EXPECT rather than ASSERT because ASSERT needs a function that returns
// void. The make, the ISO speed of 320 and the 0.01 s exposure set here are the values the first
// test looks for in LibRaw.
foundation::Bytes encodeDng(const BayerLayout& layout, int width, int height) {
    auto destination = ImageDestination::createWithData(type::dng).valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(
        bayerPicture(width, height, layout),
        {{property::tiff::dictionary,
          foundation::ValueDictionary{{property::tiff::make, "Orvela"}, {property::tiff::model, "Simulated Phone"}}},
         {property::exif::dictionary, foundation::ValueDictionary{{property::exif::isoSpeedRatings, 320},
                                                                  {property::exif::exposureTime, 0.01}}}}));
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

// LibRaw's colour letters of the 2 x 2 cell, row by row.
std::string libRawPattern(LibRaw& raw) {
    std::string letters;
    // COLOR takes the row first and gives a colour index, which cdesc turns into a letter. Both
    // greens give G even where LibRaw numbers them apart, so a cell with G R above B G reads
    // "GRBG".
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) letters += raw.imgdata.idata.cdesc[raw.COLOR(y, x)];
    return letters;
}

TEST(DngReaders, LibRawReadsSamplesPatternAndLevels) {
    struct Case {
        CfaPattern pattern;
        const char* letters;
    };
    for (const Case& c : {Case{CfaPattern::rggb, "RGGB"}, Case{CfaPattern::grbg, "GRBG"}, Case{CfaPattern::gbrg, "GBRG"},
                          Case{CfaPattern::bggr, "BGGR"}}) {
        SCOPED_TRACE(c.letters);
        // LibRaw reads from this buffer without copying it, so the bytes must outlive the reader;
        // declared first, they are destroyed last.
        const foundation::Bytes dng = encodeDng(BayerLayout{c.pattern, 64, 4095}, 96, 64);
        // On the heap because a LibRaw object is large for a stack, and new for each pattern so
        // that no state carries over.
        auto raw = std::make_unique<LibRaw>();
        ASSERT_EQ(raw->open_buffer(const_cast<std::uint8_t*>(dng.data()), dng.size()), LIBRAW_SUCCESS);
        ASSERT_EQ(raw->unpack(), LIBRAW_SUCCESS);
        EXPECT_TRUE(raw->imgdata.idata.dng_version != 0);
        EXPECT_STREQ(raw->imgdata.idata.make, "Orvela");
        EXPECT_EQ(raw->imgdata.sizes.raw_width, 96);
        EXPECT_EQ(raw->imgdata.sizes.raw_height, 64);
        EXPECT_EQ(raw->imgdata.color.black, 64u);
        EXPECT_EQ(raw->imgdata.color.maximum, 4095u);
        EXPECT_EQ(static_cast<int>(raw->imgdata.other.iso_speed), 320);
        // LibRaw keeps the shutter time as a float, which cannot hold 0.01 exactly, hence the
        // tolerance.
        EXPECT_NEAR(raw->imgdata.other.shutter, 0.01, 1e-6);
        EXPECT_EQ(libRawPattern(*raw), c.letters);
        ASSERT_NE(raw->imgdata.rawdata.raw_image, nullptr);
        // The pitch is in bytes and a sample takes two, so rows of 96 samples without padding give
        // 192 / 2 = 96. Stepping by the pitch stays right if rows are padded.
        const int pitch = raw->imgdata.sizes.raw_pitch / 2;
        // Counted, so that a wrong picture gives one failure instead of up to 96 x 64 = 6144.
        int mismatches = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) mismatches += raw->imgdata.rawdata.raw_image[y * pitch + x] != bayerSample(x, y);
        EXPECT_EQ(mismatches, 0);
        // And it develops them into a picture.
        EXPECT_EQ(raw->dcraw_process(), LIBRAW_SUCCESS);
    }
}

TEST(DngReaders, RawIdentifyNamesTheCamera) {
    if (!toolAvailable("raw-identify")) GTEST_SKIP() << "raw-identify is not installed";
    const auto path = outputDir() / "photo.dng";
    writeFile(path, encodeDng(BayerLayout{CfaPattern::rggb, 0, 65535}, 64, 48));
    // Starts as a failure, so the check below cannot pass on a code that was never set.
    int exitCode = -1;
    const auto output = runTool("raw-identify '" + path.string() + "'", &exitCode);
    ASSERT_TRUE(output);
    EXPECT_EQ(exitCode, 0) << *output;
    // The make and the model, written as separate TIFF properties, are expected joined by a space.
    EXPECT_NE(output->find("Orvela Simulated Phone"), std::string::npos) << *output;
    EXPECT_EQ(output->find("unsupported"), std::string::npos) << *output;
}

}  // namespace

}  // namespace dng_readers_tests
