// Photos taken with the device turned, by script on the notched phone and the tablet: in each of
// the four orientations one format (JPG, HEIF, PNG, RAW+ in turn), a Live Photo in landscape, and
// on the phone every format in one landscape orientation, a photo of the front camera and a
// depth photo, whose depth map and mattes (decoded by libheif with their turn) lie as the picture. Each file is read by outside readers where there is one (heif-convert,
// ffmpeg for the movie's frame, exiftool for the orientation tag) or by our own decoder with the
// file's orientation applied: the room's top (the lamp and the window, bright) is at the top of
// the picture as shown and its floor at the bottom, wherever the interface turned with the device.
// The library row's pixel size is the shown picture's, and every HEIF item gives its coded size in
// ispe and turns by an essential irot after it.
#include "platform/device/DeviceStorage.h"
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/photos/Library.h"
#include "tests/e2e/support/ExifTool.h"
#include "tests/e2e/support/ProcessFixtures.h"
#include "tests/support/HeifItemProperties.h"

#include <gtest/gtest.h>

#include <libheif/heif.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace turned_capture_run_tests {
namespace {

struct Shot {
    std::string device;
    std::string orientation;  // as the host's orient command names it
    int fileFormat;           // 0 JPG, 3 PNG, 5 RAW+, 6 HEIF
    bool livePhoto = false;
    bool front = false;
    bool depth = false;  // a depth photo (HEIF) of the dual wide camera, with its mattes
};

std::vector<Shot> shots() {
    const std::string orientations[] = {"portrait", "landscape-left", "upside-down", "landscape-right"};
    const int formats[] = {0, 6, 3, 5};
    std::vector<Shot> all;
    for (const std::string device : {"phone-notched", "tablet"}) {
        // One format per orientation, rotating through the set (from another start on the tablet),
        // and a Live Photo.
        const int offset = device == "tablet" ? 2 : 0;
        for (int k = 0; k < 4; ++k) all.push_back({device, orientations[k], formats[(k + offset) % 4]});
        all.push_back({device, "landscape-left", 0, true});
    }
    // The rest of the set in one orientation.
    for (const int format : {0, 6, 3}) all.push_back({"phone-notched", "landscape-right", format});
    // The front camera, mirrored; a depth photo.
    all.push_back({"phone-notched", "landscape-left", 0, false, true});
    all.push_back({"phone-notched", "portrait", 6, false, false, true});
    return all;
}

std::string nameOf(const Shot& shot) {
    return shot.device + "-" + shot.orientation + "-" + std::to_string(shot.fileFormat) + (shot.livePhoto ? "-live" : "") +
           (shot.front ? "-front" : "") + (shot.depth ? "-depth" : "");
}

// A picture as shown, reduced to the luma of every kStep-th pixel both ways; its size is the
// picture's.
constexpr int kStep = 8;
struct Shown {
    int width = 0, height = 0;  // sampled
    std::vector<double> luma;
    int fullWidth = 0, fullHeight = 0;
    // Mean luma of the top fifth minus that of the bottom fifth.
    double topOverBottom() const {
        double top = 0, bottom = 0;
        const int band = std::max(1, height / 5);
        for (int y = 0; y < band; ++y)
            for (int x = 0; x < width; ++x) {
                top += luma[std::size_t(y) * width + x];
                bottom += luma[std::size_t(height - 1 - y) * width + x];
            }
        return (top - bottom) / (double(band) * width);
    }
    // Where the clipped highlights (the lamp, the window) lie down the picture, 0 (top) to 1;
    // -1 without any.
    double highlightsDown() const {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (luma[std::size_t(y) * width + x] > 240) sum += (y + 0.5) / height, ++count;
        return count ? sum / count : -1;
    }
};

std::optional<Shown> fromPNG(const fs::path& png) {
    const auto bitmap = gfx::Bitmap::readPNG(png);
    if (!bitmap) return std::nullopt;
    Shown shown{bitmap->pixelWidth() / kStep, bitmap->pixelHeight() / kStep, {}, bitmap->pixelWidth(), bitmap->pixelHeight()};
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const auto p = bitmap->pixel(x * kStep, y * kStep);
            shown.luma.push_back(0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b);
        }
    return shown;
}

// The luma plane of a YUV4MPEG2 file of 8-bit samples (its first frame's planes follow the
// "FRAME" line, luma first). The luma of a full-range picture, as a HEIF's is, reads as the
// picture's; the file is read for it alone, with no colour conversion and no compression on either
// side.
std::optional<Shown> fromY4M(const fs::path& y4m) {
    std::ifstream in(y4m, std::ios::binary);
    std::string header, frame;
    if (!std::getline(in, header) || header.rfind("YUV4MPEG2 ", 0) != 0 || !std::getline(in, frame) ||
        frame.rfind("FRAME", 0) != 0)
        return std::nullopt;
    int width = 0, height = 0;
    std::istringstream fields(header.substr(10));
    for (std::string field; fields >> field;) {
        if (field[0] == 'W') width = std::atoi(field.c_str() + 1);
        if (field[0] == 'H') height = std::atoi(field.c_str() + 1);
        // Samples of more than 8 bits ("C420p10", "Cmono16" and the like) are two bytes each.
        if (field[0] == 'C' && (field.find("p1") != std::string::npos || field.find("16") != std::string::npos))
            return std::nullopt;
    }
    if (width <= 0 || height <= 0) return std::nullopt;
    std::vector<std::uint8_t> plane(std::size_t(width) * std::size_t(height));
    if (!in.read(reinterpret_cast<char*>(plane.data()), std::streamsize(plane.size()))) return std::nullopt;
    Shown shown{width / kStep, height / kStep, {}, width, height};
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) shown.luma.push_back(plane[std::size_t(y * kStep) * width + x * kStep]);
    return shown;
}

// The sampled luma as a grey picture, small, to be looked at.
void keepLumaForLooking(const Shown& shown, const fs::path& png, const std::string& name) {
    gfx::Bitmap picture(shown.width, shown.height);
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const auto v = static_cast<std::uint8_t>(std::clamp(shown.luma[std::size_t(y) * shown.width + x], 0.0, 255.0));
            picture.setPixel(x, y, {v, v, v, 255});
        }
    if (picture.writePNG(png)) e2e::keepForLooking(png, name);
}

std::optional<Shown> fromBuffer(const imaging::PixelBuffer& bgra) {
    Shown shown{bgra.width() / kStep, bgra.height() / kStep, {}, bgra.width(), bgra.height()};
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const std::uint8_t* p = bgra.row(y * kStep) + x * kStep * 4;
            shown.luma.push_back(0.2126 * p[2] + 0.7152 * p[1] + 0.0722 * p[0]);
        }
    return shown;
}

// The orientation tag exiftool read of a file (1, upright, when it has none).
int orientationTag(const std::map<fs::path, e2e::ExifTags>& read, const fs::path& file) {
    const auto tags = read.find(file);
    if (tags == read.end() || !tags->second.count("Orientation")) return 1;
    return std::atoi(tags->second.at("Orientation").c_str());
}

// A JPEG or PNG decoded by our own decoder, turned by the orientation exiftool reads.
std::optional<Shown> decodedAndTurned(const std::vector<std::uint8_t>& bytes, int orientation) {
    const auto source = imaging::ImageSource::create(foundation::Bytes(bytes.begin(), bytes.end())).valueOr(nullptr);
    if (!source) return std::nullopt;
    const auto image = source->image(0).valueOr(nullptr);
    if (!image) return std::nullopt;
    const auto turn = imaging::orientationFromRaw(static_cast<std::uint32_t>(orientation));
    if (!turn) return std::nullopt;
    const auto upright = imaging::orientedUpright(image->sharedPixelBuffer(), *turn);
    if (!upright) return std::nullopt;
    const auto bgra = upright->format() == imaging::PixelFormat::bgra8 ? upright : imaging::convertedToBGRA8(*upright);
    return fromBuffer(*bgra);
}

// The depth map and the mattes of a HEIF, each decoded by libheif as shown (its turn applied),
// by kind ("depth" or the matte's auxiliary type).
std::vector<std::pair<std::string, Shown>> shownAuxiliaries(const fs::path& file) {
    std::vector<std::pair<std::string, Shown>> out;
    heif_context* context = heif_context_alloc();
    heif_image_handle* primary = nullptr;
    const auto decode = [&](heif_image_handle* handle, const std::string& kind) {
        heif_image* image = nullptr;
        if (heif_decode_image(handle, &image, heif_colorspace_monochrome, heif_chroma_monochrome, nullptr).code !=
            heif_error_Ok)
            return;
        int stride = 0;
        const std::uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_Y, &stride);
        const int width = heif_image_get_width(image, heif_channel_Y), height = heif_image_get_height(image, heif_channel_Y);
        const int bytes = heif_image_get_bits_per_pixel(image, heif_channel_Y) > 8 ? 2 : 1;
        Shown shown{width / kStep, height / kStep, {}, width, height};
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const std::uint8_t* p = plane + std::ptrdiff_t(y * kStep) * stride + x * kStep * bytes;
                shown.luma.push_back(bytes == 2 ? (p[0] | (p[1] << 8)) / 4.0 : p[0]);
            }
        out.emplace_back(kind, std::move(shown));
        heif_image_release(image);
    };
    if (heif_context_read_from_file(context, file.c_str(), nullptr).code == heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &primary).code == heif_error_Ok) {
        std::vector<heif_item_id> ids(8);
        const int depths = heif_image_handle_get_list_of_depth_image_IDs(primary, ids.data(), int(ids.size()));
        for (int i = 0; i < depths; ++i) {
            heif_image_handle* depth = nullptr;
            if (heif_image_handle_get_depth_image_handle(primary, ids[std::size_t(i)], &depth).code != heif_error_Ok) continue;
            decode(depth, "depth");
            heif_image_handle_release(depth);
        }
        const int filter = LIBHEIF_AUX_IMAGE_FILTER_OMIT_ALPHA | LIBHEIF_AUX_IMAGE_FILTER_OMIT_DEPTH;
        const int mattes = heif_image_handle_get_list_of_auxiliary_image_IDs(primary, filter, ids.data(), int(ids.size()));
        for (int i = 0; i < mattes; ++i) {
            heif_image_handle* matte = nullptr;
            if (heif_image_handle_get_auxiliary_image_handle(primary, ids[std::size_t(i)], &matte).code != heif_error_Ok)
                continue;
            const char* type = nullptr;
            std::string kind = "matte";
            if (heif_image_handle_get_auxiliary_type(matte, &type).code == heif_error_Ok && type) {
                kind = type;
                heif_image_handle_free_auxiliary_types(matte, &type);
            }
            decode(matte, kind);
            heif_image_handle_release(matte);
        }
        heif_image_handle_release(primary);
    }
    heif_context_free(context);
    return out;
}

struct Outcome {
    e2e::ProcessResult process;
    std::string interfaceOrientation;
};

// A run's asset as the library gives it, each resource's bytes written to a file of its own.
struct SavedResource {
    std::string type;
    photos::ResourceType kind;
    fs::path file;
};
struct SavedAsset {
    std::size_t count = 0;  // of the library's assets
    int pixelWidth = 0, pixelHeight = 0;
    std::vector<SavedResource> resources;
};

SavedAsset savedAsset(const fs::path& folder) {
    SavedAsset saved;
    device::DeviceStorage::setDataFolder(folder / "home" / "data");
    photos::Library::resetShared();
    const auto library = photos::Library::shared();
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    const auto assets = library->fetchAssets();
    saved.count = assets.count();
    if (saved.count > 0) {
        const auto asset = *assets.firstObject();
        saved.pixelWidth = asset.pixelWidth();
        saved.pixelHeight = asset.pixelHeight();
        int fileNumber = 0;
        for (const auto& resource : asset.resources()) {
            const auto data = library->resourceData(resource).valueOr(foundation::Bytes{});
            const fs::path file = folder / ("file-" + std::to_string(++fileNumber));
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
            saved.resources.push_back({resource.uniformTypeIdentifier(), resource.type(), file});
        }
    }
    photos::Library::resetShared();
    return saved;
}

}  // namespace

class TurnedCaptureRun : public ::testing::Test {
protected:
    e2e::TempHome scratch;
};

TEST_F(TurnedCaptureRun, EveryFileShowsTheRoomUprightAndSaysItsSizeAsShown) {
    for (const char* tool : {"exiftool", "heif-convert", "ffmpeg"})
        if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << tool << " is not installed";
    const auto all = shots();
    // The runs go a few at a time, each in a home of its own.
    std::vector<Outcome> outcomes(all.size());
    const auto runOne = [&](std::size_t i) {
        const Shot& shot = all[i];
        const fs::path folder = scratch.path / nameOf(shot);
        fs::create_directories(folder);
        const std::string script = std::string(shot.front ? "wait-until camera-ready 120\nopen orvela://selfieCamera\n" : "") +
                                   "orient " + shot.orientation +
                                   "\nwait-until camera-ready 120\nwait-until still 120\ndump " + (folder / "turned.txt").string() +
                                   "\nbutton volume-up\nwait-until library-count >= 1 900\nwait-until idle 120\nquit\n";
        std::ofstream(folder / "script.txt") << script;
        Outcome outcome;
        outcome.process = e2e::runProgram(
            ORVELA_EXECUTABLE,
            std::string(e2e::kGuidesSeen) + " --headless --device " + shot.device + " --home " + (folder / "home").string() +
                " --camera-access granted --photos-access authorized --setting FileFormatNumber" +
                (shot.front ? "FrontCamera=" : "BackCamera=") + std::to_string(shot.fileFormat) + " --setting Settings" +
                (shot.front ? "Front" : "") + "ShootingModeNumber=" + (shot.livePhoto ? "6" : shot.depth ? "7" : "1") +
                (shot.depth ? " --setting CameraChoice=builtInDualWideCamera" : "") +
                " --script " + (folder / "script.txt").string(),
            folder);
        const std::string dump = e2e::readFile(folder / "turned.txt");
        const auto at = dump.find("\norientation ");
        if (at != std::string::npos) outcome.interfaceOrientation = dump.substr(at + 13, dump.find('\n', at + 13) - at - 13);
        return outcome;
    };
    e2e::runAtOnce(all.size(), 3, [&](std::size_t i) { outcomes[i] = runOne(i); });
    std::vector<SavedAsset> saved;
    std::vector<fs::path> jpegsAndPngs;
    for (const Shot& shot : all) {
        saved.push_back(savedAsset(scratch.path / nameOf(shot)));
        for (const auto& resource : saved.back().resources)
            if (resource.type == "public.jpeg" || resource.type == "public.png") jpegsAndPngs.push_back(resource.file);
    }
    // Their orientation, as exiftool reads it, all in one call.
    const auto orientations = e2e::exiftoolTags(jpegsAndPngs, "-Orientation");

    for (std::size_t i = 0; i < all.size(); ++i) {
        const Shot& shot = all[i];
        const std::string name = nameOf(shot);
        SCOPED_TRACE(name);
        ASSERT_EQ(outcomes[i].process.status, 0) << outcomes[i].process.errors;
        // The photo is oriented as the device is held, whether or not the screen shown turned
        // with it (the notched phone's screen stays in portrait when it is held upside down): the
        // room stands upright in every photo.
        SCOPED_TRACE("the screen shown in " + outcomes[i].interfaceOrientation);
        const fs::path folder = scratch.path / name;

        const SavedAsset& asset = saved[i];
        ASSERT_EQ(asset.count, 1u);
        int fileNumber = 0;
        std::optional<Shown> primary;
        for (const auto& resource : asset.resources) {
            const std::string bytesRead = e2e::readFile(resource.file);
            const std::vector<std::uint8_t> bytes(bytesRead.begin(), bytesRead.end());
            const std::string& type = resource.type;
            const fs::path& file = resource.file;
            ++fileNumber;
            SCOPED_TRACE(type);
            std::optional<Shown> shown;
            if (type == "public.jpeg" || type == "public.png") {
                shown = decodedAndTurned(bytes, orientationTag(orientations, file));
                if (type == "public.png") {
                    EXPECT_EQ(orientationTag(orientations, file), 1) << "PNG pixels stored upright";
                }
            } else if (type == "public.heic") {
                // Decoded by heif-convert with its turn, to a plain file of planes.
                const fs::path y4m = folder / ("heif-" + std::to_string(fileNumber) + ".y4m");
                e2e::runProgram("heif-convert", "--quiet " + file.string() + " " + y4m.string(), folder);
                shown = fromY4M(y4m);
                ASSERT_TRUE(shown);
                keepLumaForLooking(*shown, folder / ("heif-" + std::to_string(fileNumber) + ".png"), "turned-" + name + "-heif.png");
                // The boxes: every item's ispe is its coded size and its irot essential, after it.
                const auto items = heif_test::readItemProperties(bytes);
                ASSERT_FALSE(items.empty());
                // The tiles of a picture stored as a grid are shown through the grid, which turns.
                const auto tiles = heif_test::gridTiles(bytes);
                for (const auto& [id, properties] : items) {
                    std::uint32_t w = 0, h = 0;
                    int turns = 0;
                    for (const auto& p : properties) {
                        if (p.type == "ispe") w = p.width, h = p.height;
                        if (p.type == "irot") turns = p.quarterTurns;
                    }
                    // Shown turned back by the rotation: each item is coded as the sensor sees
                    // (wider than high), whatever the turn.
                    EXPECT_EQ(heif_test::itemPropertyProblems(properties, std::max(w, h), std::min(w, h)), "") << id;
                    const bool shownTall = shown->fullHeight > shown->fullWidth;
                    if (tiles.count(id) != 0) {
                        EXPECT_EQ(turns, 0) << id;
                    } else {
                        EXPECT_EQ(turns % 2 == 1, shownTall) << id;
                    }
                }
                if (shot.depth) {
                    SCOPED_TRACE("depth and mattes");
                    const auto auxiliaries = shownAuxiliaries(file);
                    ASSERT_GE(auxiliaries.size(), 2u) << "the depth map and a matte";
                    for (const auto& [kind, picture] : auxiliaries) {
                        SCOPED_TRACE(kind);
                        // Turned as the picture is: tall where it is tall.
                        EXPECT_EQ(picture.fullHeight > picture.fullWidth, shown->fullHeight > shown->fullWidth);
                        // The floor near the camera below: nearer (larger disparity, in the
                        // subject's matte) at the bottom.
                        if (kind == "depth") {
                            EXPECT_LT(picture.topOverBottom(), 0);
                        }
                    }
                }
                if (resource.kind == photos::ResourceType::photo) {
                    std::uint32_t w = 0, h = 0;
                    for (const auto& p : items.begin()->second)
                        if (p.type == "ispe") w = p.width, h = p.height;
                    EXPECT_EQ(std::max(w, h), std::uint32_t(std::max(shown->fullWidth, shown->fullHeight)));
                }
            } else if (resource.kind == photos::ResourceType::pairedVideo) {
                const fs::path png = folder / "movie.png";
                e2e::runProgram("ffmpeg", "-v error -y -i " + file.string() + " -frames:v 1 -compression_level 1 " + png.string(), folder);
                e2e::keepForLooking(png, "turned-" + name + "-movie.png");
                shown = fromPNG(png);
                ASSERT_TRUE(shown) << "the movie's frame";
            } else {
                continue;  // the RAW of RAW+: its turn is the processed picture's, checked with it
            }
            ASSERT_TRUE(shown);
            EXPECT_GT(shown->topOverBottom(), 5) << "the wall above is lighter than the floor below";
            const double highlights = shown->highlightsDown();
            EXPECT_GE(highlights, 0) << "the lamp shows";
            EXPECT_LT(highlights, 0.35) << "the lamp and the window high up";
            if (resource.kind == photos::ResourceType::photo) primary = shown;
        }
        ASSERT_TRUE(primary);
        EXPECT_EQ(asset.pixelWidth, primary->fullWidth) << "the library's size is the shown picture's";
        EXPECT_EQ(asset.pixelHeight, primary->fullHeight);
    }
}

TEST_F(TurnedCaptureRun, EveryPhotoOfABurstHeldThroughTurnsShowsTheRoomUpright) {
    // The shutter held in burst mode on the notched phone while the device turns to landscape and
    // back: the photos taken while the screen is still turning, as well as those before and after,
    // show the room upright, each decoded and turned by the orientation exiftool reads. The fixed
    // waits are the device held in each way while the burst goes on (nothing else can be waited
    // for while it does), and the shot in flight at the release coming off the camera.
    if (std::system("command -v exiftool >/dev/null 2>&1") != 0) GTEST_SKIP() << "exiftool is not installed";
    const fs::path folder = scratch.path / "burst";
    fs::create_directories(folder);
    std::ofstream(folder / "script.txt") << "wait-until settled 120\ndump " << (folder / "before.txt").string()
                                         << "\npress 195 761\nwait-until library-count >= 2 300\norient landscape-left\n"
                                            "wait 2\norient portrait\nwait 2\nrelease 195 761\nwait 4\nwait-until idle 300\nquit\n";
    const auto process = e2e::runProgram(
        ORVELA_EXECUTABLE,
        std::string(e2e::kGuidesSeen) + " --headless --device phone-notched --home " + (folder / "home").string() +
            " --camera-access granted --photos-access authorized --setting FileFormatNumberBackCamera=0"
            " --setting fileFormatShootingMode5=0 --setting SettingsShootingModeNumber=0 --script " +
            (folder / "script.txt").string(),
        folder);
    ASSERT_EQ(process.status, 0) << process.errors;
    ASSERT_NE(e2e::readFile(folder / "before.txt").find("ShutterButton (151, 716.625, 88, 88)"), std::string::npos)
        << "the shutter is not where the script presses";
    std::vector<fs::path> photos;
    for (const auto& entry : fs::recursive_directory_iterator(folder / "home" / "data"))
        if (entry.path().extension() == ".jpg") photos.push_back(entry.path());
    std::sort(photos.begin(), photos.end());
    // Photos before, through and after each turn.
    ASSERT_GE(photos.size(), 6u);
    const auto orientations = e2e::exiftoolTags(photos, "-Orientation");
    int landscape = 0;
    for (std::size_t i = 0; i < photos.size(); ++i) {
        SCOPED_TRACE(photos[i].filename().string());
        const std::string bytesRead = e2e::readFile(photos[i]);
        const int tag = orientationTag(orientations, photos[i]);
        const auto shown = decodedAndTurned(std::vector<std::uint8_t>(bytesRead.begin(), bytesRead.end()), tag);
        ASSERT_TRUE(shown);
        keepLumaForLooking(*shown, folder / ("shown-" + std::to_string(i) + ".png"), "turned-burst-" + std::to_string(i) + ".png");
        landscape += shown->fullWidth > shown->fullHeight;
        EXPECT_GT(shown->topOverBottom(), 5) << "the wall above is lighter than the floor below (orientation " << tag << ")";
        const double highlights = shown->highlightsDown();
        EXPECT_GE(highlights, 0) << "the lamp shows";
        EXPECT_LT(highlights, 0.35) << "the lamp and the window high up (orientation " << tag << ")";
    }
    EXPECT_GT(landscape, 0) << "a photo taken while the device was held in landscape";
    EXPECT_LT(landscape, int(photos.size())) << "photos taken in portrait";
}

}  // namespace turned_capture_run_tests
