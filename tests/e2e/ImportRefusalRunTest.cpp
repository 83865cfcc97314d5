// `--import` admits only what decodes: for each kind of hostile file the run ends with a non-zero
// status and a message naming the cause, and the library's rows and files are as they were; a
// good file under an awkward name goes in. No import takes more than 200 MB of memory. The table
// of what each kind gave is kept in the test output (e2e/import-refusals.txt).
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/URL.h"
#include "platform/imaging/BayerLayout.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/photos/Library.h"
#include "tests/e2e/support/ProcessFixtures.h"
#include "tests/support/DetailedMovie.h"
#include "tests/support/DetailedPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace import_refusal_run_tests {

namespace fs = std::filesystem;
using foundation::Bytes;

namespace {

Bytes readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}


std::shared_ptr<imaging::Image> picture(int width, int height) { return imaging::Image::make(test_support::detailedPixels(width, height)); }

Bytes encode(const char* type, std::shared_ptr<imaging::Image> image, const foundation::ValueDictionary& properties = {}) {
    auto destination = imaging::ImageDestination::createWithData(type).valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(std::move(image), properties));
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

Bytes dng() {
    auto buffer = imaging::PixelBuffer::make(96, 64, imaging::PixelFormat::bayer16);
    buffer->setBayerLayout(imaging::BayerLayout{imaging::CfaPattern::rggb, 64, 4095});
    for (int y = 0; y < 64; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(buffer->row(y));
        for (int x = 0; x < 96; ++x) row[x] = static_cast<std::uint16_t>(64 + (x * 37 + y * 11) % 4000);
    }
    return encode(imaging::type::dng, imaging::Image::make(buffer),
                  {{imaging::property::tiff::dictionary,
                    foundation::ValueDictionary{{imaging::property::tiff::make, "Orvela"}, {imaging::property::tiff::model, "Phone"}}}});
}

// The offset of a four-letter box or marker name, or npos.
std::size_t find(const Bytes& bytes, const std::string& name) {
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    return at == bytes.end() ? std::string::npos : static_cast<std::size_t>(at - bytes.begin());
}

Bytes cut(Bytes bytes, double keep) {
    bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * keep));
    return bytes;
}

// A box's payload overwritten with `fill` from `skip` bytes after its name.
Bytes spoilBox(Bytes bytes, const std::string& name, std::size_t skip, std::size_t length, std::uint8_t fill) {
    const auto at = find(bytes, name);
    EXPECT_NE(at, std::string::npos) << name;
    if (at == std::string::npos) return bytes;
    for (std::size_t i = at + 4 + skip; i < std::min(bytes.size(), at + 4 + skip + length); ++i) bytes[i] = fill;
    return bytes;
}

// The JPEG with its GPS latitude made 200 degrees, beyond the pole: no place on Earth.
Bytes beyondThePole(Bytes bytes) {
    const auto exif = find(bytes, std::string("Exif\0\0", 6));
    EXPECT_NE(exif, std::string::npos);
    if (exif == std::string::npos) return bytes;
    const std::size_t tiff = exif + 6;
    const bool little = bytes[tiff] == 'I';
    const auto read = [&](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint32_t byte = bytes[tiff + at + static_cast<std::size_t>(i)];
            value |= little ? byte << (8 * i) : byte << (8 * (size - 1 - i));
        }
        return value;
    };
    // The entry of `tag` in the directory at `ifd`: its value's offset.
    const auto entry = [&](std::size_t ifd, std::uint32_t tag) -> std::size_t {
        const std::uint32_t count = read(ifd, 2);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = ifd + 2 + i * 12;
            if (read(at, 2) == tag) return read(at + 8, 4);
        }
        return 0;
    };
    const std::size_t gps = entry(read(4, 4), 0x8825);
    EXPECT_NE(gps, 0u);
    const std::size_t latitude = gps ? entry(gps, 0x0002) : 0;
    EXPECT_NE(latitude, 0u);
    if (latitude == 0) return bytes;
    // Degrees, minutes and seconds as fractions: 200/1, 0/1, 0/1.
    for (std::size_t i = 0; i < 24; ++i) bytes[tiff + latitude + i] = 0;
    const auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            const int shift = little ? 8 * i : 8 * (3 - i);
            bytes[tiff + at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> shift);
        }
    };
    put(latitude, 200);
    for (std::size_t i = 0; i < 3; ++i) put(latitude + i * 8 + 4, 1);
    return bytes;
}

struct Launch {
    int status = -1;
    std::string errors;
    long maxResidentKB = 0;
};

// One launch of orvela with the options, its memory peak measured by the kernel.
Launch launch(const std::string& options, const fs::path& folder) {
    const std::string command = std::string("exec ") + ORVELA_EXECUTABLE + " --headless " + options + " </dev/null >" +
                                (folder / "out.txt").string() + " 2>" + (folder / "err.txt").string();
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    Launch run;
    if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return run;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.maxResidentKB = usage.ru_maxrss;
    run.errors = e2e::readFile(folder / "err.txt");
    return run;
}

// What the library holds: its assets (identifier and resource files) and every file under it.
struct Contents {
    std::vector<std::string> assets;
    std::map<std::string, std::uintmax_t> files;
    bool operator==(const Contents&) const = default;
};

Contents contents(const fs::path& data) {
    Contents found;
    device::DeviceStorage::setDataFolder(data);
    const auto library = photos::Library::openForReading();
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    const auto assets = library->fetchAssets();
    for (std::size_t i = 0; i < assets.count(); ++i) {
        std::string row = assets.at(i).localIdentifier();
        for (const auto& resource : assets.at(i).resources()) row += " " + resource.originalFilename();
        found.assets.push_back(row);
    }
    device::DeviceStorage::setDataFolder({});
    for (const auto& entry : fs::recursive_directory_iterator(data / "photos" / "originals")) {
        if (entry.is_regular_file()) found.files[fs::relative(entry.path(), data).string()] = entry.file_size();
    }
    return found;
}

TEST(ImportRefusalRunTest, OnlyWhatDecodesGoesInAndARefusalNamesItsCause) {
    e2e::TempHome home;
    const fs::path files = home.path / "files";
    fs::create_directories(files);
    const fs::path data = home.path / "home" / "data";

    const Bytes jpeg = encode(imaging::type::jpeg, picture(640, 480));
    const Bytes heic = encode(imaging::type::heic, picture(640, 480));
    const Bytes tiff = encode(imaging::type::tiff, picture(320, 240));
    const Bytes raw = dng();
    const fs::path movie = files / "good.mov";
    ASSERT_TRUE(test_support::writeDetailedMovie(movie));
    const Bytes mov = readBytes(movie);

    // A JPEG whose header claims 60000 x 60000 pixels.
    Bytes huge = jpeg;
    {
        std::size_t frame = 0;
        while (frame + 1 < huge.size() && !(huge[frame] == 0xFF && huge[frame + 1] >= 0xC0 && huge[frame + 1] <= 0xC2)) ++frame;
        ASSERT_LT(frame + 9, huge.size());
        for (std::size_t i : {frame + 5, frame + 7}) huge[i] = 0xEA, huge[i + 1] = 0x60;
    }
    // A photo whose GPS block places it beyond the pole.
    const Bytes nowhere = beyondThePole(encode(
        imaging::type::jpeg, picture(64, 48),
        {{imaging::property::gps::dictionary,
          foundation::ValueDictionary{{imaging::property::gps::latitude, 52.5},
                                      {imaging::property::gps::latitudeRef, "N"},
                                      {imaging::property::gps::longitude, 13.4},
                                      {imaging::property::gps::longitudeRef, "E"}}}}));

    // The JPEG with a third of its entropy-coded data overwritten with noise: it decodes, as noise.
    Bytes noisy = jpeg;
    {
        std::size_t scan = 2;
        while (scan + 4 < noisy.size() && noisy[scan + 1] != 0xDA) scan += 2 + (static_cast<std::size_t>(noisy[scan + 2]) << 8 | noisy[scan + 3]);
        scan += 2 + (static_cast<std::size_t>(noisy[scan + 2]) << 8 | noisy[scan + 3]);
        std::uint32_t state = 12345;
        for (std::size_t i = scan + (noisy.size() - scan) / 3; i < scan + 2 * (noisy.size() - scan) / 3; ++i) {
            state = state * 1664525u + 1013904223u;
            noisy[i] = static_cast<std::uint8_t>(state >> 24);
        }
    }
    // The movie with every track's time scale made zero.
    Bytes timeless = mov;
    for (std::size_t at = find(timeless, "mdhd"); at != std::string::npos;) {
        const std::size_t scale = at + 4 + 4 + (timeless[at + 4] == 1 ? 16 : 8);
        for (std::size_t i = scale; i < scale + 4; ++i) timeless[i] = 0;
        const auto next = std::search(timeless.begin() + static_cast<std::ptrdiff_t>(at + 4), timeless.end(), std::begin("mdhd"), std::end("mdhd") - 1);
        at = next == timeless.end() ? std::string::npos : static_cast<std::size_t>(next - timeless.begin());
    }
    // The JPEG padded with 600 MB of zeros (a hole in the file, taking no disk): what is stored
    // is the JPEG, and the padding is never read.
    const auto padded = [&](const fs::path& f) {
        writeBytes(f, jpeg);
        fs::resize_file(f, jpeg.size() + (600u << 20));
    };

    struct Case {
        const char* kind;
        std::string file;
        std::function<void(const fs::path&)> make;
        // Words the refusal must hold; empty for a file that goes in.
        std::string cause;
        // For a file that goes in: the size of the file stored, where it is not the file's own.
        std::uintmax_t stored = 0;
    };
    const auto bytes = [](Bytes b) { return [b](const fs::path& f) { writeBytes(f, b); }; };
    const std::vector<Case> cases = {
        {"a text file named .jpg", "notes.jpg", [](const fs::path& f) { std::ofstream(f) << "this is not a picture\n"; },
         "not a photo or video"},
        {"a truncated JPEG", "cut.jpg", bytes(cut(jpeg, 0.5)), "cannot be decoded"},
        {"a zero-byte file", "empty.jpg", bytes({}), "the file is empty"},
        {"a directory", "folder.jpg", [](const fs::path& f) { fs::create_directory(f); }, "is a folder"},
        {"a FIFO", "pipe.jpg", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, "is a pipe"},
        {"a device", "/dev/null", nullptr, "is a device"},
        {"a missing file", "gone.jpg", nullptr, "no such file"},
        {"a HEIF with a broken item location box", "iloc.heic", bytes(spoilBox(heic, "iloc", 4, 64, 0xFF)), "damaged"},
        {"a HEIF cut short", "cut.heic", bytes(cut(heic, 0.6)), "damaged"},
        {"an MP4 without moov", "nomoov.mp4",
         bytes(Bytes{0, 0, 0, 16, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm', 0, 0, 2, 0, 0, 0, 0, 16, 'm', 'd', 'a', 't',
                     1, 2, 3, 4, 5, 6, 7, 8}),
         "movie cannot be read"},
        {"a MOV whose moov is spoilt", "spoilt.mov", bytes(spoilBox(mov, "moov", 0, 400, 0)), "movie"},
        {"a MOV cut short", "cut.mov", bytes(cut(mov, 0.3)), "movie"},
        {"a TIFF cut short", "cut.tiff", bytes(cut(tiff, 0.5)), "damaged"},
        {"a DNG cut short", "cut.dng", bytes(cut(raw, 0.5)), "picture"},
        {"a picture beyond the pixel budget", "huge.jpg", bytes(huge), "too large"},
        {"a GPS latitude beyond the pole", "nowhere.jpg", bytes(nowhere), "GPS position"},
        {"a JPEG whose scan data is noise", "noise.jpg", bytes(noisy), "Corrupt JPEG data"},
        {"a MOV whose time scale is zero", "timeless.mov", bytes(timeless), "movie"},
        {"a JPEG padded with 600 MB", "padded.jpg", padded, "", jpeg.size()},
        {"a JPEG named x:album=.jpg", "x:album=.jpg", bytes(jpeg), ""},
        {"the same, named by its empty album", "y:album=.jpg:album=", [&](const fs::path&) { writeBytes(files / "y:album=.jpg", jpeg); }, ""},
        {"a good HEIF", "good.heic", bytes(heic), ""},
        {"a good TIFF", "good.tiff", bytes(tiff), ""},
        {"a good DNG", "good.dng", bytes(raw), ""},
        {"a good MOV", "good.mov", nullptr, ""},
    };

    // A library with a photo in it to start with.
    const auto seeded = launch("--home " + (home.path / "home").string() + " --import " + (files / "seed.jpg").string(), home.path);
    ASSERT_NE(seeded.status, 0) << "no seed yet: the missing file is refused";
    writeBytes(files / "seed.jpg", jpeg);
    ASSERT_EQ(launch("--home " + (home.path / "home").string() + " --import " + (files / "seed.jpg").string(), home.path).status, 0);

    std::ostringstream table;
    table << "| kind | exit status | message | library before → after (assets, files) | peak RSS |\n|---|---|---|---|---|\n";
    long peakKB = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const fs::path file = c.file.front() == '/' ? fs::path(c.file) : files / c.file;
        if (c.make) c.make(file);
        const Contents before = contents(data);
        const Launch run = launch("--home " + (home.path / "home").string() + " --import '" + file.string() + "'", home.path);
        const Contents after = contents(data);
        peakKB = std::max(peakKB, run.maxResidentKB);
        // The program's own line (the libraries' lines go to the log, but a refusal is found
        // among any).
        std::string message;
        for (std::istringstream lines(run.errors); std::getline(lines, message);) {
            if (message.find("cannot import") != std::string::npos) break;
        }
        if (message.find("cannot import") == std::string::npos) message = run.errors.substr(0, run.errors.find('\n'));
        table << "| " << c.kind << " | " << run.status << " | " << message << " | " << before.assets.size() << ", "
              << before.files.size() << " → " << after.assets.size() << ", " << after.files.size() << " | "
              << run.maxResidentKB / 1024 << " MB |\n";
        if (c.cause.empty()) {
            EXPECT_EQ(run.status, 0) << run.errors;
            EXPECT_EQ(after.assets.size(), before.assets.size() + 1);
            EXPECT_EQ(after.files.size(), before.files.size() + 1);
            if (c.stored > 0) {
                std::vector<std::uintmax_t> added;
                for (const auto& [name, size] : after.files)
                    if (!before.files.contains(name)) added.push_back(size);
                EXPECT_EQ(added, std::vector<std::uintmax_t>{c.stored});
            }
        } else {
            EXPECT_NE(run.status, 0);
            EXPECT_NE(message.find("cannot import"), std::string::npos) << run.errors;
            EXPECT_NE(message.find(c.cause), std::string::npos) << run.errors;
            // Plain words: no library's component prefix with its address in memory.
            EXPECT_EQ(message.find(" @ 0x"), std::string::npos) << message;
            EXPECT_EQ(after, before);
        }
        EXPECT_LT(run.maxResidentKB, 200 * 1024);
    }
    const fs::path kept = fs::path(ORVELA_TEST_OUTPUT_DIR) / "e2e" / "import-refusals.txt";
    fs::create_directories(kept.parent_path());
    std::ofstream(kept) << table.str() << "\nPeak RSS of any import: " << peakKB / 1024 << " MB\n";
}

}  // namespace
}  // namespace import_refusal_run_tests
