/*
 * Lets libtiff read from a span and write to a byte buffer or a file, through callbacks that share
 * one Memory: where the bytes are, the position and the last error. open() ties that Memory to a
 * libtiff handle for the factory functions. Writing needs an order: setMetadata while the
 * picture's directory is being built, writeMetadataDirectories once it is written, then finish(),
 * which closes the handle and has completeMetadata patch offsets and exact fractions into the
 * finished bytes. A failure, once recorded, stays recorded, and finish() reports it.
 */
#include "platform/imaging/TiffStream.h"

#include "platform/foundation/Log.h"
#include "platform/imaging/FileOutput.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include <tiffio.h>

namespace imaging {

namespace tiff_stream {

using Memory = TiffStream::Memory;

// The handle given to libtiff is the address of the stream's memory_ member, so the stream must
// stay at one address while the handle is open.
Memory& memoryOf(thandle_t handle) { return *static_cast<Memory*>(handle); }

// The stream's bytes, in memory or in a file being written.
std::uint64_t lengthOf(const Memory& memory) {
    if (memory.file) return memory.file->size();
    return memory.bytes ? memory.bytes->size() : memory.input.size();
}

bool readAt(Memory& memory, std::uint64_t offset, void* data, std::size_t size) {
    if (memory.file) return memory.file->read(offset, data, size);
    const std::span<const std::uint8_t> bytes = memory.bytes ? std::span<const std::uint8_t>(*memory.bytes) : memory.input;
    // Written as a subtraction because offset + size could wrap round. With 100 bytes, an offset
    // of 90 and a size of 20, the test 20 > 10 refuses the read.
    if (offset > bytes.size() || size > bytes.size() - offset) return false;
    std::memcpy(data, bytes.data() + offset, size);
    return true;
}

bool writeAt(Memory& memory, std::uint64_t offset, const void* data, std::size_t size) {
    if (memory.file) return memory.file->write(offset, data, size);
    auto& bytes = *memory.bytes;
    const auto* in = static_cast<const std::uint8_t*>(data);
    const std::uint64_t end = offset + size;
    // Over what is there, then appended (libtiff mostly appends; a gap is filled with zeros).
    if (offset > bytes.size()) bytes.resize(static_cast<std::size_t>(offset));
    // The part that replaces existing bytes; the rest is appended. Writing 6 bytes at offset 8 of
    // a 10-byte buffer replaces 2 and appends 4, giving 14 bytes.
    const auto overlap = static_cast<std::size_t>(std::min<std::uint64_t>(end, bytes.size()) - offset);
    std::memcpy(bytes.data() + offset, in, overlap);
    bytes.insert(bytes.end(), in + overlap, in + size);
    return true;
}

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size) {
    Memory& memory = memoryOf(handle);
    const std::uint64_t length = lengthOf(memory);
    if (size < 0 || memory.position >= length) return 0;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(size), length - memory.position));
    if (!readAt(memory, memory.position, buffer, count)) return -1;
    memory.position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t writeProc(thandle_t handle, void* buffer, tmsize_t size) {
    Memory& memory = memoryOf(handle);
    // A stream opened for reading has neither a buffer nor a file to write to; without this test
    // writeAt would follow a null pointer.
    if (!memory.writable || size < 0) return -1;
    if (!writeAt(memory, memory.position, buffer, static_cast<std::size_t>(size))) {
        if (memory.file) {
            memory.error = memory.file->error();
            memory.failed = true;
        }
        return -1;
    }
    memory.position += static_cast<std::uint64_t>(size);
    return size;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    Memory& memory = memoryOf(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) base = memory.position;
    if (whence == SEEK_END) base = lengthOf(memory);
    // SEEK_SET leaves the base at 0. The offset is unsigned, so a step back arrives as a huge
    // number and the sum wraps to the right place: 100 + (2^64 - 20) gives 80. A position past the
    // end is allowed, and writeAt fills the gap.
    memory.position = base + offset;
    return memory.position;
}

// Nothing is closed here: the bytes or the file belong to whoever opened the stream, and finish()
// still patches them after libtiff has closed its handle.
int closeProc(thandle_t) { return 0; }

toff_t sizeProc(thandle_t handle) { return lengthOf(memoryOf(handle)); }

int mapProc(thandle_t, void**, toff_t*) { return 0; }

void unmapProc(thandle_t, void*, toff_t) {}

int onError(TIFF*, void* user, const char*, const char* format, va_list arguments) {
    auto& memory = *static_cast<Memory*>(user);
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    memory.error = text;
    // libtiff says only that it could not write; the file says why (a full disk, say).
    if (memory.file && !memory.file->error().empty()) memory.error += ": " + memory.file->error();
    // Set even where libtiff itself carries on, so that finish() fails although a return value was
    // ignored.
    memory.failed = true;
    // Nonzero means handled, which keeps libtiff from calling its global error handler as well.
    return 1;
}

int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// --- Metadata fields ---------------------------------------------------------------------------

using Tag = MetadataCodec::TiffTag;

constexpr std::uint16_t kExifDirectoryTag = 0x8769;
constexpr std::uint16_t kGpsDirectoryTag = 0x8825;

bool isFraction(const Tag& tag) { return tag.type == Tag::Type::rational || tag.type == Tag::Type::srational; }

std::size_t valueCount(const Tag& tag) { return isFraction(tag) ? tag.fractions.size() : tag.numbers.size(); }

template <typename T>
std::vector<T> valuesAs(const Tag& tag) {
    std::vector<T> values;
    if (isFraction(tag)) {
        // setField refuses zero denominators before this runs. The division loses the exact pair
        // (1/3 becomes 0.3333), which is why completeMetadata writes the fractions again.
        for (const auto& [numerator, denominator] : tag.fractions)
            values.push_back(static_cast<T>(static_cast<double>(numerator) / static_cast<double>(denominator)));
    } else {
        for (std::uint32_t number : tag.numbers)
            values.push_back(static_cast<T>(number));
    }
    return values;
}

// Sets the field with an array of values: with its count where libtiff takes one.
template <typename T>
int setArray(TIFF* tiff, const TIFFField* field, const Tag& tag) {
    const std::vector<T> values = valuesAs<T>(tag);
    if (!TIFFFieldPassCount(field)) return TIFFSetField(tiff, tag.tag, values.data());
    // The count's type must match what libtiff takes from the varargs: an int for a two-byte
    // count, 32 unsigned bits otherwise.
    if (TIFFFieldSetGetCountSize(field) == 2)
        return TIFFSetField(tiff, tag.tag, static_cast<int>(values.size()), values.data());
    return TIFFSetField(tiff, tag.tag, static_cast<std::uint32_t>(values.size()), values.data());
}

// Sets one metadata field on the directory being written; false, with the reason, when libtiff
// does not know the tag or its values do not fit the field libtiff defines.
bool setField(TIFF* tiff, const Tag& tag, std::string& problem) {
    // The lookup goes by the field set of the current directory, so an Exif or GPS tag must be set
    // after its directory has been created.
    const TIFFField* field = TIFFFindField(tiff, tag.tag, TIFF_ANY);
    if (!field) {
        problem = "is no tag the writer knows";
        return false;
    }
    const TIFFDataType type = TIFFFieldDataType(field);
    const bool passCount = TIFFFieldPassCount(field) != 0;
    if (tag.type == Tag::Type::ascii) {
        if (type != TIFF_ASCII) {
            problem = "is not a text field";
            return false;
        }
        if (!passCount) return TIFFSetField(tiff, tag.tag, tag.text.c_str()) == 1;
        const auto count = static_cast<std::uint32_t>(tag.text.size() + 1);
        return (TIFFFieldSetGetCountSize(field) == 2
                    ? TIFFSetField(tiff, tag.tag, static_cast<int>(count), tag.text.c_str())
                    : TIFFSetField(tiff, tag.tag, count, tag.text.c_str())) == 1;
    }

    const bool fraction = isFraction(tag);
    const bool typeFits =
        fraction ? type == (tag.type == Tag::Type::rational ? TIFF_RATIONAL : TIFF_SRATIONAL)
                 : (type == TIFF_BYTE || type == TIFF_UNDEFINED || type == TIFF_SHORT || type == TIFF_LONG);
    if (!typeFits) {
        problem = "has values of another type than the field";
        return false;
    }
    const std::size_t count = valueCount(tag);
    const int writeCount = TIFFFieldWriteCount(field);
    const std::size_t expected = writeCount > 0 ? static_cast<std::size_t>(writeCount) : 1;
    // An array shorter than a fixed-length field would be read past its end, so the counts must be
    // equal. A two-byte count cannot express more than 65535 values.
    if (count == 0 || (!passCount && count != expected) ||
        (passCount && TIFFFieldSetGetCountSize(field) == 2 && count > 0xFFFF)) {
        problem = "has " + std::to_string(count) + " values, which the field cannot hold";
        return false;
    }
    // Without this limit valuesAs would cut the number: 70000 in a 16-bit field would become 70000
    // - 65536 = 4464.
    const std::uint32_t largest = type == TIFF_SHORT ? 0xFFFF : type == TIFF_LONG ? 0xFFFFFFFF : 0xFF;
    if (!fraction &&
        std::any_of(tag.numbers.begin(), tag.numbers.end(), [&](std::uint32_t n) { return n > largest; })) {
        problem = "has a value too large for the field";
        return false;
    }
    // A zero denominator would have valuesAs hand libtiff an infinity or a NaN.
    for (const auto& [numerator, denominator] : tag.fractions) {
        if (denominator == 0) {
            problem = "has a fraction with no denominator";
            return false;
        }
    }

    // The width of the value TIFFSetField takes, which need not be the width in the file: a
    // fraction is passed as a float or a double.
    const int size = TIFFFieldSetGetSize(field);
    if (count == 1 && !passCount && expected == 1) {
        // A single value goes by value, as the C varargs promote it.
        if (fraction) return TIFFSetField(tiff, tag.tag, valuesAs<double>(tag)[0]) == 1;
        if (size <= 2) return TIFFSetField(tiff, tag.tag, static_cast<int>(tag.numbers[0])) == 1;
        if (size == 4) return TIFFSetField(tiff, tag.tag, tag.numbers[0]) == 1;
        return TIFFSetField(tiff, tag.tag, static_cast<std::uint64_t>(tag.numbers[0])) == 1;
    }
    // libtiff reads the array in elements of this width, so the element type must have exactly
    // that size. A fraction in a one- or two-byte layout is refused with no problem text, and the
    // callers then log nothing.
    switch (size) {
        case 1: return !fraction && setArray<std::uint8_t>(tiff, field, tag) == 1;
        case 2: return !fraction && setArray<std::uint16_t>(tiff, field, tag) == 1;
        case 4: return (fraction ? setArray<float>(tiff, field, tag) : setArray<std::uint32_t>(tiff, field, tag)) == 1;
        case 8: return (fraction ? setArray<double>(tiff, field, tag) : setArray<std::uint64_t>(tiff, field, tag)) == 1;
        default: problem = "has a field layout the writer does not take"; return false;
    }
}

void warnDropped(const Tag& tag, const std::string& problem) {
    char name[16];
    std::snprintf(name, sizeof name, "0x%04x", tag.tag);
    // The key holds only the tag number, so the same tag dropped from another directory or file
    // shares it.
    foundation::logOnce(std::string("imaging.tiff.tag.") + name,
                        std::string("imaging: TIFF tag ") + name + " " + problem + "; not written");
}

// Reads and writes the numbers of a finished classic TIFF file in its byte order.
class FileView {
public:
    explicit FileView(Memory& memory) : memory_(memory) {
        std::uint8_t order[2] = {0, 0};
        // Anything but "MM", an unreadable start included, is taken as little-endian;
        // completeMetadata's test for 42 then decides whether to go on.
        bigEndian_ = readAt(memory_, 0, order, 2) && order[0] == 'M' && order[1] == 'M';
    }

    bool fits(std::uint64_t offset, std::uint64_t length) const {
        const std::uint64_t size = lengthOf(memory_);
        return offset <= size && length <= size - offset;
    }
    std::uint32_t read(std::uint64_t offset, int width) const {
        std::uint8_t bytes[4] = {0, 0, 0, 0};
        // 0 stands for a failed read as well as for a stored zero, so callers test with fits()
        // first. The width is at most 4, the size of the buffer.
        if (!readAt(memory_, offset, bytes, static_cast<std::size_t>(width))) return 0;
        std::uint32_t value = 0;
        // The bytes 00 2A in a big-endian file give 0 << 8 | 42 = 42; a little-endian file holds
        // 2A 00 for the same number.
        for (int i = 0; i < width; ++i)
            value |= std::uint32_t{bytes[i]} << (8 * (bigEndian_ ? width - 1 - i : i));
        return value;
    }
    bool write32(std::uint64_t offset, std::uint32_t value) {
        std::uint8_t bytes[4];
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * (bigEndian_ ? 3 - i : i)));
        return writeAt(memory_, offset, bytes, 4);
    }

private:
    Memory& memory_;
    bool bigEndian_ = false;
};

}  // namespace tiff_stream

foundation::Result<std::unique_ptr<TiffStream>> TiffStream::open(foundation::Bytes* bytes, FileOutput* file,
                                                                 std::span<const std::uint8_t> input, bool writable) {
    auto stream = std::make_unique<TiffStream>();
    stream->memory_.bytes = bytes;
    stream->memory_.input = input;
    stream->memory_.file = file;
    stream->memory_.writable = writable;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiff_stream::onError, &stream->memory_);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiff_stream::onWarning, &stream->memory_);
    // Reading stays within the data: no memory mapping, and no allocation beyond 1 GiB at once.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t{1} << 30);
    // The "m" turns memory mapping off. A plain "w" creates a classic TIFF in the machine's byte
    // order, and completeMetadata can patch only the classic layout.
    stream->tiff_ = TIFFClientOpenExt("memory", writable ? "w" : "rm", &stream->memory_, tiff_stream::readProc,
                                      tiff_stream::writeProc, tiff_stream::seekProc, tiff_stream::closeProc,
                                      tiff_stream::sizeProc, tiff_stream::mapProc, tiff_stream::unmapProc, options);
    TIFFOpenOptionsFree(options);
    if (!stream->tiff_) return foundation::fail(stream->lastError());
    return stream;
}

bool TiffStream::readStoredRows(std::uint32_t height, std::size_t rowBytes, int sampleBytes,
                                const std::function<void(const std::uint8_t*)>& take) {
    // A height of 0 must stop here: the clamp below needs an upper bound of at least 1, and height
    // - 1 would wrap.
    if (!tiff_ || memory_.writable || height == 0 || TIFFIsTiled(tiff_)) return false;
    std::uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tiff_, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // An absent tag defaults to the largest 32-bit number, one strip for the whole picture, and
    // the clamp turns that into the height. A stored 0 becomes 1, which keeps the division below
    // defined.
    rowsPerStrip = std::clamp<std::uint32_t>(rowsPerStrip, 1, height);
    // The strips needed, rounded up: 200 rows at 87 a strip give 199 / 87 + 1 = 3. With fewer in
    // the file, the loop would index past the strip arrays.
    if (TIFFNumberOfStrips(tiff_) < (height - 1) / rowsPerStrip + 1) return false;
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff_, TIFFTAG_COMPRESSION, &compression);
    std::uint64_t* offsets = nullptr;
    std::uint64_t* counts = nullptr;
    const std::span<const std::uint8_t> data = memory_.input;
    const bool uncompressed = compression == COMPRESSION_NONE;
    if (uncompressed && (!TIFFGetField(tiff_, TIFFTAG_STRIPOFFSETS, &offsets) || !offsets ||
                         !TIFFGetField(tiff_, TIFFTAG_STRIPBYTECOUNTS, &counts) || !counts))
        return false;
    const bool machineOrder = sampleBytes == 1 || !TIFFIsByteSwapped(tiff_);
    // Strips are decoded into two buffers in turn: a row handed over stays readable while the
    // next one is taken.
    std::vector<std::uint8_t> buffers[2];
    int next = 0;
    // The step is cut to the rows that are left, so `first` ends exactly at the height and cannot
    // wrap round.
    for (std::uint32_t strip = 0, first = 0; first < height; ++strip, first += std::min(rowsPerStrip, height - first)) {
        const std::uint32_t rows = std::min(rowsPerStrip, height - first);
        const std::uint64_t needed = std::uint64_t{rows} * rowBytes;
        const std::uint8_t* at = nullptr;
        // An uncompressed strip must lie whole within the data (the library would read a strip
        // it has no bytes for from wherever its offset points).
        if (uncompressed && (offsets[strip] > data.size() || needed > data.size() - offsets[strip] || counts[strip] < needed))
            return false;
        // Rows are handed over in place, without a copy, when the strip's address is a multiple of
        // the sample size, so that 16-bit samples can be read as such. At an odd address a 16-bit
        // strip goes through a buffer instead.
        if (uncompressed && machineOrder &&
            (reinterpret_cast<std::uintptr_t>(data.data()) + offsets[strip]) % std::uintptr_t(std::max(1, sampleBytes)) == 0) {
            at = data.data() + offsets[strip];
        } else {
            // The bound open() sets for libtiff's own allocations, repeated because this buffer is
            // not allocated by libtiff.
            if (needed > (std::uint64_t{1} << 30)) return false;
            std::vector<std::uint8_t>& buffer = buffers[next];
            next = 1 - next;
            if (buffer.size() < needed) buffer.resize(static_cast<std::size_t>(needed));
            // A strip that decodes to fewer bytes than its rows need is refused, as the rest of
            // the buffer would hold zeros or rows of an earlier strip.
            if (TIFFReadEncodedStrip(tiff_, strip, buffer.data(), static_cast<tmsize_t>(needed)) < static_cast<tmsize_t>(needed))
                return false;
            at = buffer.data();
        }
        for (std::uint32_t k = 0; k < rows; ++k) take(at + std::size_t(k) * rowBytes);
    }
    return true;
}

foundation::Result<std::unique_ptr<TiffStream>> TiffStream::openForReading(std::span<const std::uint8_t> data) {
    return open(nullptr, nullptr, data, false);
}

foundation::Result<std::unique_ptr<TiffStream>> TiffStream::openForWriting(foundation::Bytes& output) {
    output.clear();
    return open(&output, nullptr, {}, true);
}

foundation::Result<std::unique_ptr<TiffStream>> TiffStream::openForWriting(FileOutput& output) {
    return open(nullptr, &output, {}, true);
}

TiffStream::~TiffStream() {
    // finish() clears the handle, so this closes one that was only read from or whose writing was
    // given up. Closing a writable handle may still write, so the buffer or file has to outlive
    // the stream.
    if (tiff_) TIFFClose(tiff_);
}

bool TiffStream::finish() {
    if (tiff_) {
        // TIFFClose returns nothing, so the flush comes first to learn whether the last data went
        // out.
        if (memory_.writable && !TIFFFlush(tiff_)) memory_.failed = true;
        TIFFClose(tiff_);
        tiff_ = nullptr;
        // Patching waits for the close, after which libtiff can no longer write over it.
        if (!memory_.failed && !metadata_.empty() && !completeMetadata()) {
            memory_.error = "the metadata's directories cannot be completed";
            memory_.failed = true;
        }
    }
    return !memory_.failed;
}

bool TiffStream::flushWritten() {
    // In memory there is nothing to flush, and after a failure the reason already recorded is
    // kept.
    if (!memory_.file || memory_.failed) return !memory_.failed;
    if (memory_.file->flushWritten()) return true;
    memory_.error = memory_.file->error();
    memory_.failed = true;
    return false;
}

void TiffStream::setMetadata(MetadataCodec::TiffMetadata metadata) {
    // written_ collects pointers into these tags, so the metadata must not be changed or replaced
    // until finish() has used them.
    metadata_ = std::move(metadata);
    written_.clear();
    bool exif = false, gps = false;
    for (const MetadataCodec::TiffTag& tag : metadata_.tags) {
        exif = exif || tag.directory == MetadataCodec::TiffTag::Directory::exif;
        gps = gps || tag.directory == MetadataCodec::TiffTag::Directory::gps;
        if (tag.directory != MetadataCodec::TiffTag::Directory::main) continue;
        std::string problem;
        if (tiff_stream::setField(tiff_, tag, problem))
            written_.push_back(&tag);
        else if (!problem.empty())
            tiff_stream::warnDropped(tag, problem);
    }
    if (!metadata_.xmp.empty())
        TIFFSetField(tiff_, TIFFTAG_XMLPACKET, static_cast<std::uint32_t>(metadata_.xmp.size()), metadata_.xmp.data());
    // Pointers to the directories written after this one; finish() fills them in.
    if (exif) TIFFSetField(tiff_, TIFFTAG_EXIFIFD, std::uint64_t{0});
    // The entry must exist when the directory is written, since completeMetadata can overwrite an
    // entry's value but cannot add an entry; the 0 only holds its place.
    if (gps) TIFFSetField(tiff_, TIFFTAG_GPSIFD, std::uint64_t{0});
}

bool TiffStream::writeMetadataDirectories() {
    bool wrote = false;
    for (const MetadataCodec::TiffTag::Directory directory :
         {MetadataCodec::TiffTag::Directory::exif, MetadataCodec::TiffTag::Directory::gps}) {
        const bool any = std::any_of(metadata_.tags.begin(), metadata_.tags.end(),
                                     [&](const MetadataCodec::TiffTag& tag) { return tag.directory == directory; });
        if (!any) continue;
        // Creating a directory does not free the one before it (the Exif one, before the GPS one).
        TIFFFreeDirectory(tiff_);
        const int created = directory == MetadataCodec::TiffTag::Directory::exif ? TIFFCreateEXIFDirectory(tiff_)
                                                                                 : TIFFCreateGPSDirectory(tiff_);
        // These two calls return 0 on success, whereas TIFFSetField and TIFFSetDirectory return 1.
        if (created != 0) return false;
        for (const MetadataCodec::TiffTag& tag : metadata_.tags) {
            if (tag.directory != directory) continue;
            std::string problem;
            if (tiff_stream::setField(tiff_, tag, problem))
                written_.push_back(&tag);
            else if (!problem.empty())
                tiff_stream::warnDropped(tag, problem);
        }
        std::uint64_t offset = 0;
        // libtiff reports where it put the directory. An offset left at 0 means that none was
        // written, and completeMetadata then skips that directory.
        if (!TIFFWriteCustomDirectory(tiff_, &offset)) return false;
        (directory == MetadataCodec::TiffTag::Directory::exif ? exifOffset_ : gpsOffset_) = offset;
        wrote = true;
    }
    // Back on the picture's directory, so that closing the handle writes nothing more.
    return !wrote || TIFFSetDirectory(tiff_, 0) == 1;
}

bool TiffStream::completeMetadata() {
    tiff_stream::FileView file(memory_);
    // The classic header has 8 bytes: byte order, the number 42 and the first directory's offset.
    // BigTIFF has 43 there and larger entries, which the steps below could not patch.
    if (!file.fits(0, 8) || file.read(2, 2) != 42) return false;
    const auto patch = [&](std::uint64_t offset, MetadataCodec::TiffTag::Directory directory) {
        if (!file.fits(offset, 2)) return false;
        const std::uint32_t entries = file.read(offset, 2);
        if (!file.fits(offset + 2, std::uint64_t{entries} * 12)) return false;
        for (std::uint32_t i = 0; i < entries; ++i) {
            // A directory is a two-byte count followed by 12 bytes an entry: tag, type, count,
            // then the value or its offset. In a directory at 8 the third entry starts at 8 + 2 +
            // 2 × 12 = 34.
            const std::uint64_t entry = offset + 2 + std::uint64_t{i} * 12;
            const std::uint32_t tag = file.read(entry, 2);
            const std::uint32_t type = file.read(entry + 2, 2);
            const std::uint32_t count = file.read(entry + 4, 4);
            if (directory == MetadataCodec::TiffTag::Directory::main && tag == tiff_stream::kExifDirectoryTag &&
                exifOffset_ != 0) {
                // The entry's last four bytes hold the value, here the directory's real offset in
                // place of the 0 from setMetadata. Offsets in a classic file have 32 bits.
                if (!file.write32(entry + 8, static_cast<std::uint32_t>(exifOffset_))) return false;
                continue;
            }
            if (directory == MetadataCodec::TiffTag::Directory::main && tag == tiff_stream::kGpsDirectoryTag &&
                gpsOffset_ != 0) {
                if (!file.write32(entry + 8, static_cast<std::uint32_t>(gpsOffset_))) return false;
                continue;
            }
            // libtiff was given a float or double and worked out a fraction of its own, so 10/600
            // may be stored as 1/60. The steps below put the exact pair back.
            if (type != TIFF_RATIONAL && type != TIFF_SRATIONAL) continue;
            // The directory is compared too, since one tag number can mean different things in
            // different directories.
            const auto written = std::find_if(written_.begin(), written_.end(), [&](const MetadataCodec::TiffTag* t) {
                return t->directory == directory && t->tag == tag && tiff_stream::isFraction(*t);
            });
            // A fraction that did not come from the metadata, or whose count differs, keeps what
            // libtiff wrote.
            if (written == written_.end() || (*written)->fractions.size() != count) continue;
            // Fractions take 8 bytes each, so they always lie outside the entry.
            const std::uint64_t values = file.read(entry + 8, 4);
            if (!file.fits(values, std::uint64_t{count} * 8)) return false;
            for (std::uint32_t k = 0; k < count; ++k) {
                const auto& [numerator, denominator] = (*written)->fractions[k];
                // The cast keeps the bits of a negative numerator: -1 goes out as 0xFFFFFFFF,
                // which a signed rational reads as -1.
                if (!file.write32(values + k * 8, static_cast<std::uint32_t>(numerator)) ||
                    !file.write32(values + k * 8 + 4, static_cast<std::uint32_t>(denominator)))
                    return false;
            }
        }
        return true;
    };
    // Bytes 4 to 7 of the header give the picture's directory. The first patch that fails ends the
    // chain, and finish() then reports failure.
    return patch(file.read(4, 4), MetadataCodec::TiffTag::Directory::main) &&
           (exifOffset_ == 0 || patch(exifOffset_, MetadataCodec::TiffTag::Directory::exif)) &&
           (gpsOffset_ == 0 || patch(gpsOffset_, MetadataCodec::TiffTag::Directory::gps));
}

std::uint32_t TiffStream::rowsPerStrip(std::size_t bytesPerRow) {
    // As many rows as fit in 256 KiB, but at least one: a row of 300000 bytes gives 262144 /
    // 300000 = 0, raised to 1. The inner maximum prevents a division by zero.
    return static_cast<std::uint32_t>(std::max<std::size_t>(1, (std::size_t{256} << 10) / std::max<std::size_t>(1, bytesPerRow)));
}

std::string TiffStream::lastError() const {
    // The fixed text stands in when neither libtiff nor the file has left a message.
    return memory_.error.empty() ? std::string("the data is no TIFF file") : memory_.error;
}

}  // namespace imaging
