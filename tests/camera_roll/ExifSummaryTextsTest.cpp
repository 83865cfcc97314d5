// The summary card's texts: what each key of a photo's or video's metadata becomes, with its
// units, rounding and fallbacks, over the edge cases that catch wrong units and unsafe input.
#include "camera_roll/ExifSummaryTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace exif_summary_texts_tests {

using foundation::NumberFormatter;
using foundation::ValueArray;
using foundation::ValueDictionary;

namespace {

// Stands between a number and its unit in the expected texts, so that the two are not split across
// lines. Some units, such as "sec", "FPS" and "Mb/s", follow an ordinary space instead; the two
// look alike in a failure message but do not compare equal.
const std::string nbsp = "\u00A0";

// Both formatters name their locale, so the expected separators do not depend on the machine that
// runs the tests.
NumberFormatter english() { return NumberFormatter(foundation::Locale("en_US")); }
NumberFormatter german() { return NumberFormatter(foundation::Locale("de_DE")); }

// Nests the dictionaries as the summary reads them, with keys such as ProfileName at the top
// level. {Exif} is set even when it is empty, while an empty {TIFF} is left out. That matters:
// photo({}) has an {Exif} with no keys and gives a flash badge "Off", whereas metadata with no
// {Exif} leaves that badge unwritten.
ValueDictionary photo(ValueDictionary exif, ValueDictionary tiff = {}, ValueDictionary top = {}) {
    ValueDictionary metadata = std::move(top);
    metadata.set("{Exif}", std::move(exif));
    if (!tiff.empty()) metadata.set("{TIFF}", std::move(tiff));
    return metadata;
}

// The file size counts as unknown by default, so a test about sizes must pass false as the third
// argument.
ExifSummaryTexts::Slots photoSlots(const ValueDictionary& metadata, std::int64_t size = 0, bool unknown = true) {
    return ExifSummaryTexts::summary(&metadata, size, unknown, true, english());
}
// Differs from photoSlots in the fourth argument to summary, false, which selects the video
// reading of the metadata.
ExifSummaryTexts::Slots videoSlots(const ValueDictionary& metadata, std::int64_t size = 0, bool unknown = true) {
    return ExifSummaryTexts::summary(&metadata, size, unknown, false, english());
}

// Keeps two outcomes apart that would otherwise look the same: a slot written with an empty text,
// which clears the label, and a slot without a value, which leaves the label as it was.
std::string text(const ExifSummaryTexts::Slot& slot) { return slot ? slot->text : "<unwritten>"; }

}  // namespace

// From one second up the time is shown with two decimals. Below that it is turned into a fraction:
// 0.5 gives 1 / 0.5 = 2.0, 1/60 gives 60 with no decimals, and 1/8000 is shortened to 8K. The
// German column differs just where a decimal separator is written.
TEST(ExifSummaryTexts, ExposureTimes) {
    const struct {
        double seconds;
        const char* english;
        const char* german;
    } cases[] = {
        {2, "2.00 sec", "2,00 sec"},
        {1, "1.00 sec", "1,00 sec"},
        {0.5, "1/2.0 sec", "1/2,0 sec"},
        {1.0 / 60, "1/60 sec", "1/60 sec"},
        {1.0 / 250, "1/250 sec", "1/250 sec"},
        {1.0 / 8000, "1/8K sec", "1/8K sec"},
        // Nothing to show, and no division by zero: zero, below zero, unknown.
        {0, "", ""},
        {-0.01, "", ""},
        {std::numeric_limits<double>::quiet_NaN(), "", ""},
        {std::numeric_limits<double>::infinity(), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExifSummaryTexts::exposureTimeText(c.seconds, english()), c.english) << c.seconds;
        EXPECT_EQ(ExifSummaryTexts::exposureTimeText(c.seconds, german()), c.german) << c.seconds;
    }
}

// The hours appear when there are some: 3725 is 3600 + 2 x 60 + 5, so "01:02:05", while 95 is 60 +
// 35 and stays at two parts. A negative or unknown time gives an empty text, but zero is a real
// time and gives "00:00".
TEST(ExifSummaryTexts, RunningTimes) {
    const std::pair<double, const char*> cases[] = {
        {95, "01:35"}, {3725, "01:02:05"}, {0, "00:00"},
        {59.6, "00:60"},  // the seconds round up without carrying into the minutes
        {-1, ""}, {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const auto& [seconds, expected] : cases) EXPECT_EQ(ExifSummaryTexts::videoDurationText(seconds), expected) << seconds;
}

TEST(ExifSummaryTexts, PhotoValues) {
    // The seven texts are in the order of the struct's fields, and "what" names the case in a
    // failure message. An empty text here means that the slot was written and clears its label.
    // Since photo() sets an {Exif} in each case, a missing or mistyped key must give "" and not an
    // unwritten slot.
    const struct {
        const char* what;
        ValueDictionary metadata;
        std::string device, lens, focal, aperture, iso, duration, resolution;
    } cases[] = {
        {"a full shot",
         photo({{"LensModel", "Back Camera 6.86mm f/1.8"}, {"FocalLenIn35mmFilm", 26}, {"FocalLength", 6.86},
                {"FNumber", 1.8}, {"ISOSpeedRatings", ValueArray{1250}}, {"ExposureTime", 1.0 / 120},
                {"PixelXDimension", 4032}, {"PixelYDimension", 3024}},
               {{"Model", "Simulated Phone"}}),
         "Simulated Phone", "Back Camera 6.86mm f/1.8", "26" + nbsp + "mm", "f/1.8", "iso" + nbsp + "1,250", "1/120 sec",
         "4,032" + nbsp + "\u00D7" + nbsp + "3,024 \u2022 12.2" + nbsp + "mp"},
        {"a plain focal length without the 35 mm one", photo({{"FocalLength", 4.25}}), "", "", "4.25" + nbsp + "mm", "", "", "", ""},
        {"a whole focal length keeps its decimal", photo({{"FocalLength", 26.0}}), "", "", "26.0" + nbsp + "mm", "", "", "", ""},
        {"no model: the user comment is the lens line", photo({{"UserComment", "Holiday"}}), "", "Holiday", "", "", "", "", ""},
        {"a model hides the user comment", photo({{"UserComment", "Holiday"}}, {{"Model", "Phone"}}), "Phone", "", "", "", "", "", ""},
        {"an empty ISO list", photo({{"ISOSpeedRatings", ValueArray{}}}), "", "", "", "", "", "", ""},
        {"an ISO list of texts", photo({{"ISOSpeedRatings", ValueArray{"100"}}}), "", "", "", "", "", "", ""},
        {"an exposure time of zero", photo({{"ExposureTime", 0.0}}), "", "", "", "", "", "", ""},
        {"mistyped values count as missing", photo({{"FNumber", "1.8"}, {"PixelXDimension", 10.5}, {"PixelYDimension", 3}}, {{"Model", 7}}),
         "", "", "", "", "", "", ""},
        {"a camera-size picture: 2,016 x 1,512",
         photo({{"PixelXDimension", 2016}, {"PixelYDimension", 1512}}), "", "", "", "", "", "",
         "2,016" + nbsp + "\u00D7" + nbsp + "1,512 \u2022 3" + nbsp + "mp"},
        {"a product beyond 32 bits is counted in 64",
         photo({{"PixelXDimension", 100000}, {"PixelYDimension", 100000}}), "", "", "", "", "", "",
         "100,000" + nbsp + "\u00D7" + nbsp + "100,000 \u2022 10,000" + nbsp + "mp"},
        {"a product beyond 64 bits shows the size alone",
         photo({{"PixelXDimension", std::int64_t{1} << 40}, {"PixelYDimension", std::int64_t{1} << 40}}), "", "", "", "", "", "",
         "1,099,511,627,776" + nbsp + "\u00D7" + nbsp + "1,099,511,627,776"},
    };
    // The megapixels are the product of the sides over a million, to one decimal at most: 4032 x
    // 3024 = 12,192,768 gives 12.2, and 2016 x 1512 = 3,048,192 gives 3 with no ".0". Sides of
    // 100,000 give 10,000,000,000, which needs 64 bits. Two sides of 2^40 multiply to 2^80, so the
    // product must be checked for overflow before it is used.
    for (const auto& c : cases) {
        const auto slots = photoSlots(c.metadata);
        EXPECT_EQ(text(slots.device), c.device) << c.what;
        EXPECT_EQ(text(slots.lens), c.lens) << c.what;
        EXPECT_EQ(text(slots.focalLength), c.focal) << c.what;
        EXPECT_EQ(text(slots.aperture), c.aperture) << c.what;
        EXPECT_EQ(text(slots.iso), c.iso) << c.what;
        EXPECT_EQ(text(slots.duration), c.duration) << c.what;
        EXPECT_EQ(text(slots.resolution), c.resolution) << c.what;
    }
}

// A plain focal length is written with a full stop in every locale; the 35 mm one is formatted.
TEST(ExifSummaryTexts, FocalLengthsInAGermanLocale) {
    const ValueDictionary short35 = photo({{"FocalLength", 4.25}});
    const auto plainOne = ExifSummaryTexts::summary(&short35, 0, true, true, german());
    EXPECT_EQ(text(plainOne.focalLength), "4.25" + nbsp + "mm");
    // 1026 has four digits so that the German grouping shows: the stop in "1.026" separates
    // thousands, while the one in "4.25" above is a decimal point. The aperture has its comma from
    // the same formatter.
    const ValueDictionary full = photo({{"FocalLenIn35mmFilm", 1026}, {"FNumber", 2.8}});
    const auto formatted = ExifSummaryTexts::summary(&full, 0, true, true, german());
    EXPECT_EQ(text(formatted.focalLength), "1.026" + nbsp + "mm");
    EXPECT_EQ(text(formatted.aperture), "f/2,8");
}

TEST(ExifSummaryTexts, PhotoBadges) {
    // The number in a badge's content selects its icon: 2 for white balance, 6 for flash and 3 for
    // the colour space. Flash is a set of bits whose lowest one says whether it fired: 25 is odd,
    // so "On", and 16 is even, so "Off".
    const struct {
        const char* what;
        ValueDictionary metadata;
        ExifBadgeContent whiteBalance, flash, colorSpace;
    } cases[] = {
        {"manual white balance, flash 25 fired", photo({{"WhiteBalance", 1}, {"Flash", 25}}), {2, "MWB"}, {6, "On"}, {}},
        {"auto white balance, flash 16 did not fire", photo({{"WhiteBalance", 0}, {"Flash", 16}}), {2, "AWB"}, {6, "Off"}, {}},
        {"no keys: no white balance, flash off", photo({}), {}, {6, "Off"}, {}},
        {"Display P3", photo({}, {}, {{"ProfileName", "Display P3"}}), {}, {6, "Off"}, {3, "P3"}},
        {"an sRGB profile", photo({}, {}, {{"ProfileName", "sRGB IEC61966-2.1"}}), {}, {6, "Off"}, {3, "sRGB"}},
        {"Adobe before Apple", photo({}, {}, {{"ProfileName", "Adobe Apple"}}), {}, {6, "Off"}, {3, "Adobe RGB"}},
        {"a long unknown name is cut to ten characters", photo({}, {}, {{"ProfileName", "Generic Gray Gamma 2.2 Profile"}}),
         {}, {6, "Off"}, {3, "Generic Gr"}},
        {"ten characters counted as the user sees them",
         photo({}, {}, {{"ProfileName", "\u00C9cran\u0301 \u00E9talonn\u00E9 maison"}}), {}, {6, "Off"}, {3, "\u00C9cran\u0301 \u00E9tal"}},
        {"a short unknown name is shown whole", photo({}, {}, {{"ProfileName", "Linear Gray"}}), {}, {6, "Off"}, {3, "Linear Gray"}},
    };
    // The slots are compared with plain contents, so {} in a case means a badge written as empty,
    // which hides it; an unwritten slot would not be equal. For the cut names, "Generic Gr" is ten
    // characters with its space. The name with the combining accent keeps eleven code points,
    // because the "n" and its accent count as one character. "Linear Gray" has eleven characters
    // and stays whole, so the length that starts a cut is above the ten it leaves.
    for (const auto& c : cases) {
        const auto slots = photoSlots(c.metadata);
        EXPECT_EQ(slots.whiteBalance, c.whiteBalance) << c.what;
        EXPECT_EQ(slots.flash, c.flash) << c.what;
        EXPECT_EQ(slots.colorSpace, c.colorSpace) << c.what;
    }
}

TEST(ExifSummaryTexts, PhotoWithoutExifOrPage) {
    // No {Exif}: the lens line is cleared, the strip and two badges are left as the card was.
    const ValueDictionary noExif{{"{TIFF}", ValueDictionary{{"Model", "Phone"}}}};
    // This dictionary is built by hand because photo() would add an {Exif}. The lens is checked as
    // "", so it was written, while the strip and the two badges must have no value at all.
    auto slots = photoSlots(noExif);
    EXPECT_EQ(text(slots.device), "Phone");
    EXPECT_EQ(text(slots.lens), "");
    EXPECT_FALSE(slots.focalLength || slots.aperture || slots.iso || slots.duration);
    EXPECT_FALSE(slots.whiteBalance || slots.flash);
    // No page at all: the lines are cleared, the colour badge hidden, the file size untouched.
    slots = ExifSummaryTexts::summary(nullptr, 0, true, true, english());
    EXPECT_EQ(text(slots.device), "");
    EXPECT_EQ(text(slots.resolution), "");
    // Equal to an empty content, not merely without a value: the badge has to be written so that a
    // card used before does not keep its old colour space.
    EXPECT_EQ(slots.colorSpace, ExifBadgeContent{});
    EXPECT_FALSE(slots.fileSize);
}

TEST(ExifSummaryTexts, FileSizes) {
    // Sizes step by 1024, and the unit is chosen before rounding: 1,048,575 is one byte short of a
    // megabyte, so it stays in kilobytes and 1023.999 rounds to "1,024". 1,500,000 / 1,048,576 is
    // about 1.4305 and gives 1.43. The number after a video's text is the length of its bold tail
    // with the no-break space: 1 + 5 for "BYTES", 1 + 2 for "KB".
    const struct {
        std::int64_t bytes;
        std::string photo;
        ExifSummaryText video;
    } cases[] = {
        {0, "0" + nbsp + "bytes", {"0" + nbsp + "BYTES", 6}},
        {1023, "1,023" + nbsp + "bytes", {"1,023" + nbsp + "BYTES", 6}},
        {1024, "1" + nbsp + "kb", {"1" + nbsp + "KB", 3}},
        {1'048'575, "1,024" + nbsp + "kb", {"1,024" + nbsp + "KB", 3}},
        {1'500'000, "1.43" + nbsp + "mb", {"1.43" + nbsp + "MB", 3}},
    };
    for (const auto& c : cases) {
        // A photo's units are in lower case, for a label that shows them as small capitals, and
        // just its text is compared. The next check compares the video's whole value, bold tail
        // included.
        EXPECT_EQ(text(photoSlots(photo({}), c.bytes, false).fileSize), c.photo) << c.bytes;
        EXPECT_EQ(videoSlots({}, c.bytes, false).fileSize, c.video) << c.bytes;
    }
}

TEST(ExifSummaryTexts, VideoValues) {
    // A video reuses the photo's slots: the focal length holds the codec, the aperture the data
    // rate, the ISO the frame rate and the flash badge the HDR mark.
    const struct {
        const char* what;
        ValueDictionary metadata;
        std::string resolution, focal, aperture, iso, duration;
        ExifBadgeContent flash, colorSpace;
    } cases[] = {
        {"4K HEVC HDR", {{"PixelWidth", 3840}, {"PixelHeight", 2160}, {"Codec", "HEVC Main 10"}, {"HDR", true},
                         {"DataRate", 10'365'432.0}, {"FrameRate", 29.97}, {"Duration", 95.0}, {"ColorProfile", "ITU_R_2020"}},
         "3,840" + nbsp + "\u00D7" + nbsp + "2,160 \u2022 4K", "HEVC", "10.37 Mb/s", "30.0 FPS", "01:35",
         {7, "HDR"}, {3, "Rec." + nbsp + "2020"}},
        {"1080p H.264", {{"PixelWidth", 1920}, {"PixelHeight", 1080}, {"Codec", "avc1"}, {"DataRate", 64'000.0},
                         {"ColorProfile", "ITU_R_709_2 P3"}},
         "1,920" + nbsp + "\u00D7" + nbsp + "1,080 \u2022 1080p", "H.264", "64.0 Kb/s", "<unwritten>", "<unwritten>",
         {}, {3, "Rec." + nbsp + "709"}},
        {"720p, DCI P3", {{"PixelWidth", 1280}, {"PixelHeight", 720}, {"DataRate", 999.999}, {"ColorProfile", "P3_D65"}},
         "1,280" + nbsp + "\u00D7" + nbsp + "720 \u2022 720p", "<unwritten>", "1000.0 b/s", "<unwritten>", "<unwritten>",
         {}, {3, "DCI" + nbsp + "P3"}},
        {"VGA has no class; an unknown codec is not written",
         {{"PixelWidth", 640}, {"PixelHeight", 480}, {"Codec", "mjpeg"}, {"HDR", "yes"}},
         "640" + nbsp + "\u00D7" + nbsp + "480", "<unwritten>", "<unwritten>", "<unwritten>", "<unwritten>", {}, {}},
    };
    // Data rates step by 1000, unlike file sizes: 10,365,432 gives 10.37 Mb/s and 64,000 gives
    // 64.0 Kb/s. The unit is chosen before rounding, so 999.999 becomes "1000.0 b/s". A strip
    // value with no key stays unwritten here, where a photo's would be cleared. HDR must be a
    // boolean, so the text "yes" leaves the badge hidden, and a profile naming both 709 and P3
    // counts as 709.
    for (const auto& c : cases) {
        const auto slots = videoSlots(c.metadata);
        EXPECT_EQ(text(slots.resolution), c.resolution) << c.what;
        EXPECT_EQ(text(slots.focalLength), c.focal) << c.what;
        EXPECT_EQ(text(slots.aperture), c.aperture) << c.what;
        EXPECT_EQ(text(slots.iso), c.iso) << c.what;
        EXPECT_EQ(text(slots.duration), c.duration) << c.what;
        EXPECT_EQ(slots.flash, c.flash) << c.what;
        EXPECT_EQ(slots.colorSpace, c.colorSpace) << c.what;
    }
    // The tail is the three letters "FPS"; the ordinary space before them is not counted, unlike
    // the no-break space in a file size.
    EXPECT_EQ(videoSlots({{"FrameRate", 29.97}}).iso->boldTail, 3);
    // The recording device's two lines and the sound layout in the white-balance badge.
    const auto made = videoSlots({{"DeviceMake", "Orvela"}, {"DeviceModel", "One"}, {"Sound", "STEREO"}});
    EXPECT_EQ(text(made.device), "Orvela");
    EXPECT_EQ(text(made.lens), "One");
    EXPECT_EQ(made.whiteBalance, (ExifBadgeContent{2, "STEREO"}));
    EXPECT_FALSE(videoSlots({}).whiteBalance) << "no sound: the badge is left as it was";
    // Without metadata: the resolution cleared, the badges hidden, the rest left.
    const auto none = ExifSummaryTexts::summary(nullptr, 0, true, false, english());
    EXPECT_EQ(text(none.resolution), "");
    EXPECT_EQ(none.flash, ExifBadgeContent{});
    // Here a video differs from a photo: with no metadata a photo's device line is cleared, while
    // a video's is left without a value.
    EXPECT_FALSE(none.device || none.lens || none.iso);
}

}  // namespace exif_summary_texts_tests
