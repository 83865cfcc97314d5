// The metadata viewer by script on the default phone: a JPEG taken at the Eiffel Tower, the roll
// opened on it and the panel dragged up. The summary shows what exiftool reads from the file; the
// location card a map with the Seine and the pin at its centre, the place and the altitude; a tap
// on the map asks, and "View Location" opens Maps at the photo's coordinates. A photo taken in
// Marseille shows the coastline. The full table lists every tag of the file's IFD0, Exif and GPS
// directories.
#include "camera_roll/FullExifTableModel.h"
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/MetadataReader.h"
#include "platform/maps/MapStyle.h"
#include "tests/e2e/support/ExifTool.h"
#include "tests/e2e/support/ProcessFixtures.h"
#include "tests/e2e/support/ViewFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace metadata_viewer_run_tests {
namespace {

using e2e::TempHome;

using e2e::lines;
using e2e::ViewFrame;

std::string lineOf(const std::vector<std::string>& dump, const std::string& what) {
    for (const auto& line : dump) {
        if (line.find(what) != std::string::npos) return line;
    }
    return {};
}

bool hasText(const std::vector<std::string>& dump, const std::string& text) {
    return !lineOf(dump, "label \"" + text + "\"").empty();
}

// What exiftool reads, as numbers (-n) or as text.
std::string exiftool(const fs::path& file, const std::string& tag) {
    auto out = e2e::runProgram("exiftool", "-n -s3 -" + tag + " " + file.string(), file.parent_path());
    std::string value = out.output;
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
}

// Several tags of a file in one call, by name.
e2e::ExifTags exiftoolTags(const fs::path& file, const std::vector<std::string>& tags) {
    std::string names;
    for (const auto& tag : tags) names += " -" + tag;
    return e2e::exiftoolTags({file}, names)[file];
}

fs::path photoIn(const fs::path& home) {
    for (const auto& entry : fs::recursive_directory_iterator(home / "data")) {
        if (entry.path().extension() == ".jpg") return entry.path();
    }
    return {};
}

// A count as the English summary writes it, with thousands grouped.
std::string grouped(int n) {
    std::string digits = std::to_string(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

// Water-coloured pixels (the map style's blue lines) inside the map of a snapshot.
int bluePixels(const gfx::Bitmap& shot, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const auto p = shot.pixel(x, y);
            if (p.b > 170 && p.r < 130 && p.b > p.r + 60) ++count;
        }
    }
    return count;
}

// Pixels of one colour (within a small tolerance) in a box of a snapshot.
int pixelsOf(const gfx::Bitmap& shot, const gfx::Color& colour, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const auto p = shot.pixel(x, y);
            if (std::abs(p.r / 255.0 - colour.red()) < 0.03 && std::abs(p.g / 255.0 - colour.green()) < 0.03 &&
                std::abs(p.b / 255.0 - colour.blue()) < 0.03)
                ++count;
        }
    }
    return count;
}

class MetadataViewerRunTest : public ::testing::Test {
protected:
    e2e::ProcessResult run(const TempHome& where, const std::string& name, const std::string& script,
                           const std::string& options = "") {
        const auto file = where.write(name + ".txt", script);
        return e2e::runProgram(ORVELA_EXECUTABLE,
                               "--setting exposureScreenVisited=true --setting isoScreenVisited=true --setting focusScreenVisited=true --setting wbScreenVisited=true --headless --home " +
                                   where.path.string() + " --camera-access granted --script " + file.string() + " " + options,
                               where.path);
    }
    // A JPEG taken with geotagging on at the place.
    void capture(const TempHome& where, const std::string& place) {
        // The location's first fix comes a moment after the camera is ready: the shutter waits for it.
        const auto result = run(where, "capture", "wait-until camera-ready 120\nwait-until located 120\nbutton capture-secondary\nwait-until located 120\nwait-until idle 120\nquit\n",
                                "--location " + place + " --setting QuickSettingsGeoLocationOn=1 --setting FileFormatNumberBackCamera=0 --setting SettingsShootingModeNumber=1");
        ASSERT_EQ(result.status, 0) << result.errors;
    }
    // Opens the roll on the photo and drags the panel up.
    static std::string openPanel() {
        return "wait-until camera-ready 120\nkey cmd+l\nwait-until presented CameraRollVC 120\nwait-until still 120\n"
               "drag 120 730 120 150 0.4\nwait-until still 120\nwait-until shown Back Camera 120\nwait-until idle 120\n";
    }
    // Scrolls the open panel's cards up to the map.
    static std::string toMap() {
        return "drag 200 760 200 560 0.5\nwait-until still 120\nwait-until shown Photo Location Map 120\nwait-until idle 120\n";
    }

    TempHome paris, marseille;
};

TEST_F(MetadataViewerRunTest, SummaryLocationAndMapsFromAPhotoTakenInParis) {
    capture(paris, "48.8584,2.2945,35");
    const fs::path photo = photoIn(paris.path);
    ASSERT_FALSE(photo.empty());
    ASSERT_EQ(exiftool(photo, "GPSLatitudeRef"), "N") << "the photo carries its place";
    const auto at = [&](const std::string& name) { return (paris.path / name).string(); };
    auto result = run(paris, "viewer", openPanel() + "wait-until still 120\ndump " + at("summary.txt") + "\n" + toMap() +
                                           "wait-until still 120\ndump " + at("panel.txt") + "\nsnapshot " + at("panel.png") + "\nquit\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto map = ViewFrame::of(lineOf(lines(e2e::readFile(at("panel.txt"))), "label \"Photo Location Map\""));
    ASSERT_TRUE(map) << e2e::readFile(at("panel.txt"));
    const int centreX = static_cast<int>(map->x + map->w / 2), centreY = static_cast<int>(map->y + map->h / 2);
    result = run(paris, "maps", openPanel() + toMap() + "tap " + std::to_string(centreX) + " " + std::to_string(centreY) +
                                    "\nwait-until presented AlertVC 120\nwait-until still 120\ndump " + at("alert.txt") + "\nsnapshot " +
                                    at("alert.png") + "\ntap 195 496\nwait-until still 120\ndump " + at("maps.txt") + "\nquit\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("panel.png"), "metadata-viewer-paris.png");
    e2e::keepForLooking(at("alert.png"), "metadata-viewer-alert.png");
    const auto panel = lines(e2e::readFile(at("panel.txt")));
    const auto summary = lines(e2e::readFile(at("summary.txt")));

    // The summary, each value as exiftool reads it from the file.
    auto read = exiftoolTags(photo, {"Model", "LensModel", "FocalLengthIn35mmFormat", "FNumber", "ISO", "ExposureTime",
                                 "ExifImageWidth", "ExifImageHeight"});
    EXPECT_TRUE(hasText(summary, read["Model"])) << read["Model"];
    EXPECT_TRUE(hasText(summary, read["LensModel"]));
    EXPECT_TRUE(hasText(summary, read["FocalLengthIn35mmFormat"] + "\u00A0mm"));
    EXPECT_TRUE(hasText(summary, "f/" + read["FNumber"]));
    EXPECT_TRUE(hasText(summary, "iso\u00A0" + read["ISO"]));
    const double exposure = std::stod(read["ExposureTime"]);
    EXPECT_TRUE(hasText(summary, "1/" + std::to_string(static_cast<int>(std::lround(1 / exposure))) + " sec"));
    const int width = std::stoi(read["ExifImageWidth"]), height = std::stoi(read["ExifImageHeight"]);
    const double megapixels = std::round(width * static_cast<double>(height) / 100000.0) / 10;
    std::ostringstream mp;
    mp << megapixels;
    EXPECT_TRUE(hasText(summary, grouped(width) + "\u00A0\u00D7\u00A0" + grouped(height) + " \u2022 " + mp.str() + "\u00A0mp"))
        << lineOf(summary, "\u2022");

    // The location card: the place, the altitude in metres and feet.
    EXPECT_TRUE(hasText(panel, "\\nParis, \u00CEle-de-France\\nFrance")) << lineOf(panel, "Paris");
    EXPECT_TRUE(hasText(panel, "\u25B2\\n35 m\\n114.8 ft")) << lineOf(panel, " ft");
    // The map: the Seine's blue line, and the location mark in the middle of the map.
    const auto shot = gfx::Bitmap::readPNG(at("panel.png"));
    ASSERT_TRUE(shot);
    const double s = shot->pixelWidth() / 390.0;
    const auto px = [&](double points) { return static_cast<int>(points * s); };
    EXPECT_GT(bluePixels(*shot, px(map->x), px(map->y), px(map->x + map->w), px(map->y + map->h)), 200) << "the Seine";
    EXPECT_GT(bluePixels(*shot, px(centreX - 10), px(centreY - 10), px(centreX + 10), px(centreY + 10)), 40)
        << "the mark at the centre";

    // The question, and Maps opened at the photo's coordinates.
    const auto alert = lines(e2e::readFile(at("alert.txt")));
    EXPECT_TRUE(hasText(alert, "Would you like to view this location in Maps?"));
    EXPECT_FALSE(lineOf(alert, "button \"View Location\"").empty());
    EXPECT_FALSE(lineOf(alert, "button \"Cancel\"").empty());
    const auto maps = lines(e2e::readFile(at("maps.txt")));
    EXPECT_EQ(lineOf(maps, "opened-urls "), "opened-urls maps://?ll=48.858400,2.294500&q=Photo%20Location");
}

TEST_F(MetadataViewerRunTest, APhotoTakenInMarseilleShowsTheCoast) {
    capture(marseille, "43.2965,5.3698,12");
    const auto at = [&](const std::string& name) { return (marseille.path / name).string(); };
    const auto result = run(marseille, "viewer", openPanel() + toMap() + "wait-until still 120\ndump " + at("panel.txt") +
                                                     "\nsnapshot " + at("panel.png") + "\nquit\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("panel.png"), "metadata-viewer-marseille.png");
    const auto panel = lines(e2e::readFile(at("panel.txt")));
    EXPECT_FALSE(lineOf(panel, "Marseille, Provence-Alpes-C").empty());
    const auto map = ViewFrame::of(lineOf(panel, "label \"Photo Location Map\""));
    ASSERT_TRUE(map);
    const auto shot = gfx::Bitmap::readPNG(at("panel.png"));
    ASSERT_TRUE(shot);
    const double s = shot->pixelWidth() / 390.0;
    const auto px = [&](double points) { return static_cast<int>(points * s); };
    EXPECT_GT(bluePixels(*shot, px(map->x), px(map->y), px(map->x + map->w), px(map->y + map->h)), 300)
        << "the coastline";
    // The sea and the old port are filled with the map's water; the town is land.
    const auto style = maps::MapStyle::forAppearance(maps::MapAppearance::light);
    const int all = (px(map->x + map->w) - px(map->x)) * (px(map->y + map->h) - px(map->y));
    const int water = pixelsOf(*shot, style.waterFill, px(map->x), px(map->y), px(map->x + map->w), px(map->y + map->h));
    const int land = pixelsOf(*shot, style.land, px(map->x), px(map->y), px(map->x + map->w), px(map->y + map->h));
    EXPECT_GT(water, all / 8) << "the sea is filled";
    EXPECT_GT(land, all / 3) << "the land is not";
}

// Every tag exiftool lists in the file's IFD0, Exif and GPS directories is a row of the table,
// in the section of its directory.
TEST_F(MetadataViewerRunTest, TheFullTableListsEveryTagExiftoolLists) {
    capture(paris, "48.8584,2.2945,35");
    const fs::path photo = photoIn(paris.path);
    ASSERT_FALSE(photo.empty());
    const auto read = imaging::MetadataReader::readFile(photo);
    ASSERT_TRUE(read.properties) << read.error;
    const auto model = FullExifTableModel::load(&*read.properties);
    std::map<std::string, std::set<std::string>> rows;  // section title -> keys
    for (std::size_t i = 0; i < model.sectionHeaderTitleArray.size(); ++i) {
        rows[model.sectionHeaderTitleArray[i]].insert(model.keyArrays[i].begin(), model.keyArrays[i].end());
    }
    // exiftool's names of the tags, and the table's where they differ.
    const std::map<std::string, std::string> renamed = {
        {"ModifyDate", "DateTime"}, {"ISO", "ISOSpeedRatings"}, {"CreateDate", "DateTimeDigitized"},
        {"ExposureCompensation", "ExposureBiasValue"}, {"ExifImageWidth", "PixelXDimension"},
        {"ExifImageHeight", "PixelYDimension"}, {"FocalLengthIn35mmFormat", "FocalLenIn35mmFilm"},
        {"GPSVersionID", "GPSVersion"}, {"FlashpixVersion", "FlashPixVersion"}, {"GPSLatitudeRef", "LatitudeRef"}, {"GPSLatitude", "Latitude"},
        {"GPSLongitudeRef", "LongitudeRef"}, {"GPSLongitude", "Longitude"}, {"GPSAltitudeRef", "AltitudeRef"},
        {"GPSAltitude", "Altitude"}, {"GPSTimeStamp", "TimeStamp"}, {"GPSDateStamp", "DateStamp"},
        {"GPSHPositioningError", "HPositioningError"}, {"GPSSpeedRef", "SpeedRef"}, {"GPSSpeed", "Speed"},
        {"GPSImgDirectionRef", "ImgDirectionRef"}, {"GPSImgDirection", "ImgDirection"},
        {"GPSDestBearingRef", "DestBearingRef"}, {"GPSDestBearing", "DestBearing"},
        {"GPSProcessingMethod", "ProcessingMethod"},
        {"SubSecTimeOriginal", "SubsecTimeOriginal"}, {"SubSecTimeDigitized", "SubsecTimeDigitized"}, {"SubSecTime", "SubsecTime"},
    };
    const std::map<std::string, std::string> sectionOf = {{"IFD0", "TIFF"}, {"ExifIFD", "Exif"}, {"GPS", "GPS"}};
    const auto listed = e2e::runProgram("exiftool", "-G1 -s -a " + photo.string(), photo.parent_path());
    int compared = 0;
    for (const auto& line : lines(listed.output)) {
        const auto close = line.find(']');
        if (line.empty() || line[0] != '[' || close == std::string::npos) continue;
        const auto group = line.substr(1, close - 1);
        if (!sectionOf.count(group)) continue;
        std::istringstream words(line.substr(close + 1));
        std::string tag;
        words >> tag;
        const auto key = renamed.count(tag) ? renamed.at(tag) : tag;
        EXPECT_EQ(rows[sectionOf.at(group)].count(key), 1U) << group << " " << tag << " is not in the table as " << key;
        ++compared;
    }
    EXPECT_GT(compared, 25);
    // The colour profile's name, as exiftool reads the file's ICC profile.
    const auto profile = std::find(model.keyArrayForGeneral.begin(), model.keyArrayForGeneral.end(), "ProfileName");
    ASSERT_NE(profile, model.keyArrayForGeneral.end());
    EXPECT_EQ(model.valueArrayForGeneral[static_cast<std::size_t>(profile - model.keyArrayForGeneral.begin())],
              exiftool(photo, "ProfileDescription"));
}

}  // namespace

namespace {

// A movie with what the summary reads: HEVC, 30 frames a second, a stereo sound track, Rec. 709
// colour and the recording camera. The encoder's fastest preset: the summary reads the stream's
// properties, not its quality.
fs::path writeMovie(const fs::path& folder) {
    const fs::path clip = folder / "clip.mov";
    const auto made = e2e::runProgram(
        "ffmpeg",
        "-v error -y -f lavfi -i testsrc=size=1280x720:rate=30 -f lavfi -i sine=frequency=440:sample_rate=48000 -t 2 "
        "-c:v libx265 -preset ultrafast -x265-params log-level=error -tag:v hvc1 -pix_fmt yuv420p -color_primaries bt709 -color_trc bt709 "
        "-colorspace bt709 -c:a aac -ac 2 -movflags use_metadata_tags -metadata com.apple.quicktime.make=Orvela "
        "-metadata com.apple.quicktime.model=Orvela_Rig " + clip.string(),
        folder);
    EXPECT_EQ(made.status, 0) << made.errors;
    return clip;
}

std::string ffprobe(const fs::path& file, const std::string& stream, const std::string& entry) {
    auto out = e2e::runProgram("ffprobe", "-v error -select_streams " + stream + " -show_entries stream=" + entry +
                                              " -of default=noprint_wrappers=1:nokey=1 " + file.string(),
                               file.parent_path());
    std::string value = out.output;
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
}

}  // namespace

// A video's summary shows what its movie holds: codec, data rate, frame rate, running time,
// camera, sound layout and colour primaries, and its size with its class; it has no histogram
// and no full table.
TEST_F(MetadataViewerRunTest, ADngsSummaryShowsItsSizeAndColourSpace) {
    // A photo taken in RAW: its only file is the DNG, whose summary shows the size of the picture
    // and its colour space as a processed photo's does.
    TempHome home;
    const auto at = [&](const std::string& name) { return (home.path / name).string(); };
    auto result = run(home, "capture", "wait-until camera-ready 120\nbutton capture-secondary\nwait-until library-count >= 1 120\nwait-until idle 120\nquit\n",
                      "--setting FileFormatNumberBackCamera=4 --setting SettingsShootingModeNumber=1");
    ASSERT_EQ(result.status, 0) << result.errors;
    fs::path dng;
    for (const auto& entry : fs::recursive_directory_iterator(home.path / "data")) {
        if (entry.path().extension() == ".dng") dng = entry.path();
    }
    ASSERT_FALSE(dng.empty());
    result = run(home, "viewer", openPanel() + "wait-until still 120\ndump " + at("summary.txt") + "\nsnapshot " + at("summary.png") + "\nquit\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("summary.png"), "metadata-viewer-dng-summary.png");
    const auto summary = lines(e2e::readFile(at("summary.txt")));
    auto size = exiftoolTags(dng, {"ImageWidth", "ImageHeight"});
    const int width = std::stoi(size["ImageWidth"]), height = std::stoi(size["ImageHeight"]);
    std::ostringstream mp;
    mp << std::round(width * static_cast<double>(height) / 100000.0) / 10;
    EXPECT_TRUE(hasText(summary, grouped(width) + "\u00A0\u00D7\u00A0" + grouped(height) + " \u2022 " + mp.str() + "\u00A0mp"))
        << lineOf(summary, "\u2022");
    // The colour badge at the right end of the badge row (drawn, not a label): its outline, its
    // dots and its name make dark and coloured pixels where the card is otherwise plain grey.
    const auto shot = gfx::Bitmap::readPNG(at("summary.png"));
    ASSERT_TRUE(shot);
    const auto cell = ViewFrame::of(lineOf(summary, "ExifSummaryCell"));
    ASSERT_TRUE(cell);
    const double s = shot->pixelWidth() / 390.0;
    int marked = 0;
    for (int y = static_cast<int>((cell->y + 120) * s); y < static_cast<int>((cell->y + 142) * s); ++y) {
        for (int x = static_cast<int>(290 * s); x < static_cast<int>(364 * s); ++x) {
            const auto p = shot->pixel(x, y);
            if (p.r < 100 || p.g < 100 || p.b < 100) ++marked;
        }
    }
    EXPECT_GT(marked, 100) << "the colour badge";
}

TEST_F(MetadataViewerRunTest, AVideosSummaryShowsWhatItsMovieHolds) {
    const fs::path clip = writeMovie(paris.path);
    const auto at = [&](const std::string& name) { return (paris.path / name).string(); };
    const auto result = run(paris, "video",
                            "wait-until camera-ready 120\nkey cmd+l\nwait-until still 120\nkey cmd+l\n"
                            "wait-until presented CameraRollVC 120\nwait-until still 120\n"
                            "drag 120 730 120 150 0.4\nwait-until still 120\nwait-until shown HEVC 120\nwait-until still 120\ndump " +
                                at("video.txt") + "\nsnapshot " + at("video.png") + "\nquit\n",
                            "--photos-access granted --import " + clip.string());
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("video.png"), "metadata-viewer-video.png");
    const auto dump = lines(e2e::readFile(at("video.txt")));
    EXPECT_EQ(ffprobe(clip, "v:0", "codec_name"), "hevc");
    EXPECT_TRUE(hasText(dump, "HEVC"));
    const double rate = std::stod(ffprobe(clip, "v:0", "bit_rate"));
    std::ostringstream kbps;
    kbps << std::round(rate / 10) / 100 << " Kb/s";
    EXPECT_TRUE(hasText(dump, kbps.str())) << kbps.str();
    EXPECT_EQ(ffprobe(clip, "v:0", "avg_frame_rate"), "30/1");
    EXPECT_TRUE(hasText(dump, "30.0 FPS"));
    EXPECT_TRUE(hasText(dump, "00:02"));
    EXPECT_TRUE(hasText(dump, "Orvela"));
    EXPECT_TRUE(hasText(dump, "Orvela_Rig"));
    EXPECT_TRUE(hasText(dump, "1,280\u00A0\u00D7\u00A0720 \u2022 720p"));
    EXPECT_EQ(ffprobe(clip, "a:0", "channels"), "2");
    EXPECT_EQ(ffprobe(clip, "v:0", "color_primaries"), "bt709");
    // No histogram and no full table for a video.
    const auto histogram = ViewFrame::of(lineOf(dump, "label \"Histogram\""));
    if (histogram) {
        EXPECT_EQ(histogram->w * histogram->h, 0);
    }
    EXPECT_TRUE(lineOf(dump, "Full Metadata Table").empty());
}

// The location card's long press shows a live map of the place, and tapping it opens Maps; the
// histogram's shows a larger histogram; the full table closes when pulled down past 60 points,
// and not before.
TEST_F(MetadataViewerRunTest, PreviewsOfTheMapAndHistogramAndTheTablesPullToClose) {
    capture(marseille, "43.2965,5.3698,12");
    const fs::path photo = photoIn(marseille.path);
    ASSERT_FALSE(photo.empty());
    const auto at = [&](const std::string& name) { return (marseille.path / name).string(); };
    const auto result = run(
        marseille, "previews",
        openPanel() + toMap() + "hold-shown Photo Location Map 0.8\nwait-until still 120\ndump " + at("map.txt") + "\nsnapshot " +
            at("map.png") + "\ntap-shown Photo Location Preview Map\nwait-until still 120\ndump " + at("committed.txt") +
            "\nhold-shown Histogram 0.8\nwait-until still 120\ndump " + at("histogram.txt") + "\nsnapshot " + at("histogram.png") +
            "\ntap 195 820\nwait-until still 120\ntap-shown Full Metadata\nwait-until still 120\nwait-until shown Close Full Metadata 120\n"
            "wait-until idle 120\ndump " + at("table.txt") + "\nsnapshot " + at("table.png") +
            "\ndrag 195 300 195 420 0.5\nwait-until still 120\ndump " + at("short.txt") + "\ndrag 195 300 195 470 0.5\nwait-until still 120\ndump " +
            at("pulled.txt") + "\nsnapshot " + at("pulled.png") + "\nquit\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("map.png"), "metadata-viewer-map-preview.png");
    e2e::keepForLooking(at("histogram.png"), "metadata-viewer-histogram-preview.png");
    e2e::keepForLooking(at("table.png"), "metadata-viewer-full-table.png");
    e2e::keepForLooking(at("pulled.png"), "metadata-viewer-table-pulled.png");

    const auto map = lines(e2e::readFile(at("map.txt")));
    EXPECT_NE(lineOf(map, "controllers ").find("ContextMenuViewController"), std::string::npos);
    EXPECT_FALSE(lineOf(map, "label \"Photo Location Preview Map\"").empty());
    EXPECT_EQ(lineOf(map, "controllers ").find("AlertVC"), std::string::npos) << "the held press is no tap";
    const auto committed = lines(e2e::readFile(at("committed.txt")));
    EXPECT_EQ(lineOf(committed, "opened-urls "), "opened-urls maps://?ll=43.296500,5.369800&q=Photo%20Location");
    EXPECT_EQ(lineOf(committed, "controllers ").find("ContextMenuViewController"), std::string::npos);

    const auto histogram = lines(e2e::readFile(at("histogram.txt")));
    const auto enlarged = ViewFrame::of(lineOf(histogram, "label \"Enlarged Histogram\""));
    const auto card = ViewFrame::of(lineOf(histogram, "label \"Histogram\""));
    ASSERT_TRUE(enlarged && card);
    EXPECT_NEAR(enlarged->h, card->h * 2 - 48, 1) << "twice the card's height, less 24 points above and below";

    // The table names the colour profile; a pull of 60 points leaves it open, one beyond closes it.
    const auto table = lines(e2e::readFile(at("table.txt")));
    EXPECT_TRUE(hasText(table, "ProfileName"));
    EXPECT_TRUE(hasText(table, exiftool(photo, "ProfileDescription")));
    EXPECT_FALSE(lineOf(lines(e2e::readFile(at("short.txt"))), "Full Metadata Table").empty()) << "a pull of 60 points";
    const auto pulled = lines(e2e::readFile(at("pulled.txt")));
    EXPECT_TRUE(lineOf(pulled, "Full Metadata Table").empty());
    EXPECT_NE(lineOf(pulled, "feedback ").find("selection"), std::string::npos);
    EXPECT_FALSE(lineOf(pulled, "label \"Full Metadata\"").empty());
}
}  // namespace metadata_viewer_run_tests
