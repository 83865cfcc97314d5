/*
 * Makes the application's own fonts known to fontconfig. ensureRegistered() takes a cache folder,
 * has unpackFolder() fill it with plain font files, decoding the WOFF ones through decodeWoff(),
 * and then adds the folder to fontconfig's current configuration. The folder must be filled first,
 * because fontconfig scans it when it is added. Files already there at the expected size are kept,
 * which spares later launches the decoding and writing. A font that cannot be decoded is skipped
 * without stopping the rest.
 */
#include "platform/gfx/FontLibrary.h"

#include "platform/foundation/Log.h"

#include <fontconfig/fontconfig.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace gfx {

namespace font_library {

// Big-endian, as font files store their numbers: the bytes 00 01 00 00 read as 65536. Each byte is
// widened before its shift, since 128 or more shifted by 24 does not fit a signed int. Nothing
// checks the bounds here, so the caller must know that at + 3 lies inside.
std::uint32_t read32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) |
           std::uint32_t{d[at + 3]};
}

std::uint16_t read16(const std::vector<std::uint8_t>& d, std::size_t at) {
    return static_cast<std::uint16_t>((d[at] << 8) | d[at + 1]);
}

// The bytes must exist already; the vector is not grown.
void write32(std::vector<std::uint8_t>& d, std::size_t at, std::uint32_t v) {
    d[at] = static_cast<std::uint8_t>(v >> 24);
    d[at + 1] = static_cast<std::uint8_t>(v >> 16);
    d[at + 2] = static_cast<std::uint8_t>(v >> 8);
    d[at + 3] = static_cast<std::uint8_t>(v);
}

void write16(std::vector<std::uint8_t>& d, std::size_t at, std::uint16_t v) {
    d[at] = static_cast<std::uint8_t>(v >> 8);
    d[at + 1] = static_cast<std::uint8_t>(v);
}

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path) {
    // In one read of the file's size (a byte at a time through a stream iterator, the fonts read
    // at every launch took a few percent of it in the debug build).
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // The stream was opened at its end, so its position is the file's size, or -1 on failure.
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    in.seekg(0);
    // An empty file skips the read and gives an empty vector, not a failure.
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) return std::nullopt;
    return data;
}

// Writes under a temporary name in the same folder and then renames, so that another process
// reading the target meets the old file or the whole new one. The process id and the counter keep
// the temporary names of concurrent writers apart.
bool writeFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& data) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Closed before the check, because buffered bytes may be written only now, and a full disk
        // may not show earlier.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

bool makeDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The state of the folder decides, not the outcome of the creation: a folder that was there
    // before counts, provided that it can be written to.
    return std::filesystem::is_directory(dir, ec) && ::access(dir.c_str(), W_OK) == 0;
}

}  // namespace font_library

// Works in two passes. The first checks the directory and adds up the unpacked size; the second
// writes the new records and unpacks the tables into a buffer of that size. Tables keep their
// order, tags and checksums, and only their offsets are new.
foundation::Result<std::vector<std::uint8_t>> FontLibrary::decodeWoff(const std::vector<std::uint8_t>& woff) {
    auto fail = [](const char* why) -> foundation::Result<std::vector<std::uint8_t>> { return foundation::fail(why); };
    constexpr std::size_t kHeader = 44, kEntry = 20;
    if (woff.size() < kHeader || font_library::read32(woff, 0) != 0x774F4646)  // "wOFF"
        return fail("not a WOFF file");
    const std::uint32_t flavor = font_library::read32(woff, 4);
    const std::uint32_t length = font_library::read32(woff, 8);
    const std::uint16_t numTables = font_library::read16(woff, 12);
    const std::uint32_t totalSfntSize = font_library::read32(woff, 16);
    if (length != woff.size()) return fail("WOFF length does not match the file");
    if (numTables == 0 || kHeader + std::size_t{numTables} * kEntry > woff.size()) return fail("WOFF table directory is truncated");
    if (totalSfntSize > 64u * 1024 * 1024) return fail("WOFF font is implausibly large");

    struct Table {
        std::uint32_t tag, offset, compLength, origLength, checksum;
    };
    std::vector<Table> tables;
    // A 12-byte header and a 16-byte record per table: with 10 tables, the first table's data
    // starts at byte 172. The buffer is sized from the entries, not from the total that the header
    // claims.
    std::size_t sfntSize = 12 + 16 * std::size_t{numTables};
    for (std::size_t i = 0; i < numTables; ++i) {
        const std::size_t at = kHeader + i * kEntry;
        Table t{font_library::read32(woff, at), font_library::read32(woff, at + 4), font_library::read32(woff, at + 8),
                font_library::read32(woff, at + 12), font_library::read32(woff, at + 16)};
        // Widened before adding, so that on a 64-bit machine offset plus length cannot wrap past
        // the check.
        if (std::size_t{t.offset} + t.compLength > woff.size() || t.compLength > t.origLength)
            return fail("WOFF table lies outside the file");
        // Tables are padded to 4 bytes, so 13 bytes take up 16. The limit is tested inside the
        // loop, before the buffer is allocated.
        sfntSize += (std::size_t{t.origLength} + 3) & ~std::size_t{3};
        if (sfntSize > 64u * 1024 * 1024) return fail("WOFF font is implausibly large");
        tables.push_back(t);
    }

    std::vector<std::uint8_t> out(sfntSize, 0);
    font_library::write32(out, 0, flavor);
    font_library::write16(out, 4, numTables);
    // Finds the largest power of two not above the table count, for the header's search fields.
    // With 12 tables the selector ends at 3, the search range is 16 * 8 = 128 and the last field
    // 192 - 128 = 64.
    std::uint16_t entrySelector = 0;
    while ((2u << entrySelector) <= numTables) ++entrySelector;
    const std::uint16_t searchRange = static_cast<std::uint16_t>(16u << entrySelector);
    font_library::write16(out, 6, searchRange);
    font_library::write16(out, 8, entrySelector);
    font_library::write16(out, 10, static_cast<std::uint16_t>(numTables * 16 - searchRange));
    std::size_t offset = 12 + 16 * std::size_t{numTables};
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const Table& t = tables[i];
        const std::size_t record = 12 + 16 * i;
        font_library::write32(out, record, t.tag);
        font_library::write32(out, record + 4, t.checksum);
        font_library::write32(out, record + 8, static_cast<std::uint32_t>(offset));
        font_library::write32(out, record + 12, t.origLength);
        // Equal lengths mark a table stored without compression, which must be copied, not
        // inflated.
        if (t.compLength == t.origLength) {
            std::copy_n(woff.begin() + t.offset, t.origLength, out.begin() + static_cast<std::ptrdiff_t>(offset));
        } else {
            // Goes in as the room for the table and comes back as the bytes written, so a table
            // that unpacks short is refused like one that overruns.
            uLongf size = t.origLength;
            if (uncompress(out.data() + offset, &size, woff.data() + t.offset, t.compLength) != Z_OK || size != t.origLength)
                return fail("WOFF table does not unpack");
        }
        offset += (std::size_t{t.origLength} + 3) & ~std::size_t{3};
    }
    return out;
}

// Returns how many fonts are ready in the target folder, whether written now or kept from before.
foundation::Result<int> FontLibrary::unpackFolder(const std::filesystem::path& sourceDir,
                                                  const std::filesystem::path& targetDir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(sourceDir, ec)) return foundation::fail("no font folder at " + sourceDir.string());
    if (!font_library::makeDirectory(targetDir)) return foundation::fail("cannot make the font cache folder " + targetDir.string());
    int count = 0;
    std::string unwritten;
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir, ec)) {
        const auto& src = entry.path();
        const std::string ext = src.extension().string();
        if (ext == ".woff") {
            auto data = font_library::readFile(src);
            if (!data) continue;
            // Shorter files have no full header to read from; they go on to decodeWoff(), which
            // refuses them.
            if (data->size() >= 44) {
                // Already unpacked: the header gives the unpacked size and the flavour.
                auto done = targetDir / src.stem();
                // Must choose the extension as the code after decoding does, or the unpacked file
                // would not be found again.
                done += font_library::read32(*data, 4) == 0x4F54544F ? ".otf" : ".ttf";
                const auto size = std::filesystem::file_size(done, ec);
                if (!ec && size == font_library::read32(*data, 16)) {
                    ++count;
                    continue;
                }
            }
            auto font = decodeWoff(*data);
            if (!font) {
                foundation::logOnce("gfx.font.woff." + src.filename().string(),
                                    "Font file " + src.string() + " skipped: " + font.error());
                continue;
            }
            const bool cff = font->size() >= 4 && font_library::read32(*font, 0) == 0x4F54544F;  // "OTTO"
            auto target = targetDir / src.stem();
            target += cff ? ".otf" : ".ttf";
            // Reached with a good file in place when the header's total differs from the decoded
            // size; the write is then still spared. A missing file reports an error and is
            // written.
            if (std::filesystem::file_size(target, ec) != font->size() || ec) {
                if (!font_library::writeFileAtomically(target, *font)) {
                    unwritten = "cannot write " + target.string();
                    continue;
                }
            }
            ++count;
        } else if (ext == ".ttf" || ext == ".otf") {
            const auto target = targetDir / src.filename();
            if (std::filesystem::file_size(target, ec) != std::filesystem::file_size(src, ec)) {
                auto data = font_library::readFile(src);
                if (!data || !font_library::writeFileAtomically(target, *data)) continue;
            }
            ++count;
        }
    }
    // A failed write matters only when no font at all is ready. A folder without fonts gives 0,
    // not a failure, and ensureRegistered() tests for that itself.
    if (count == 0 && !unwritten.empty()) return foundation::fail(unwritten);
    return count;
}

std::filesystem::path FontLibrary::cacheDirectory() {
    std::vector<std::filesystem::path> candidates;
    // A base that is unset, empty or relative is passed over, so the cache does not depend on the
    // working directory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') candidates.emplace_back(xdg);
    if (const char* home = std::getenv("HOME"); home && *home == '/') candidates.push_back(std::filesystem::path(home) / ".cache");
    for (const auto& base : candidates) {
        const auto dir = base / "orvela" / "fonts";
        if (font_library::makeDirectory(dir)) return dir;
    }
    return std::filesystem::temp_directory_path() / ("orvela-fonts-" + std::to_string(::getuid()));
}

bool FontLibrary::ensureRegistered() {
    static std::once_flag once;
    static bool registered = false;
    // The first call does the work and concurrent callers wait for it, so the flag can be read
    // below without a lock. A failure that is logged here is also final: later calls return false
    // without another try.
    std::call_once(once, [] {
        const auto dir = cacheDirectory();
        const auto count = unpackFolder(ORVELA_FONT_DIR, dir);
        if (!count || *count == 0) {
            foundation::logOnce("gfx.font.register", "The application's fonts are not available: " +
                                                         (count ? std::string("no font files") : count.error()));
            return;
        }
        FcInit();
        if (!FcConfigAppFontAddDir(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(dir.c_str()))) {
            foundation::logOnce("gfx.font.register", "fontconfig did not accept the font folder " + dir.string());
            return;
        }
        registered = true;
    });
    return registered;
}

}  // namespace gfx
