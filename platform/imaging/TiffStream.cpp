#include "platform/imaging/TiffStream.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <tiffio.h>

namespace imaging {

namespace {

using Memory = TiffStream::Memory;

Memory& memoryOf(thandle_t handle) { return *static_cast<Memory*>(handle); }

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size) {
    Memory& memory = memoryOf(handle);
    const std::uint64_t length = memory.bytes->size();
    if (size < 0 || memory.position >= length) return 0;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(size), length - memory.position));
    std::memcpy(buffer, memory.bytes->data() + memory.position, count);
    memory.position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t writeProc(thandle_t handle, void* buffer, tmsize_t size) {
    Memory& memory = memoryOf(handle);
    if (!memory.writable || size < 0) return -1;
    auto& bytes = *memory.bytes;
    const auto* data = static_cast<const std::uint8_t*>(buffer);
    const std::uint64_t end = memory.position + static_cast<std::uint64_t>(size);
    // Over what is there, then appended (libtiff mostly appends; a gap is filled with zeros).
    if (memory.position > bytes.size()) bytes.resize(static_cast<std::size_t>(memory.position));
    const auto overlap = static_cast<std::size_t>(std::min<std::uint64_t>(end, bytes.size()) - memory.position);
    std::memcpy(bytes.data() + memory.position, data, overlap);
    bytes.insert(bytes.end(), data + overlap, data + size);
    memory.position = end;
    return size;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    Memory& memory = memoryOf(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) base = memory.position;
    if (whence == SEEK_END) base = memory.bytes->size();
    memory.position = base + offset;
    return memory.position;
}

int closeProc(thandle_t) { return 0; }

toff_t sizeProc(thandle_t handle) { return memoryOf(handle).bytes->size(); }

int mapProc(thandle_t, void**, toff_t*) { return 0; }

void unmapProc(thandle_t, void*, toff_t) {}

int onError(TIFF*, void* user, const char*, const char* format, va_list arguments) {
    auto& memory = *static_cast<Memory*>(user);
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    memory.error = text;
    memory.failed = true;
    return 1;
}

int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

std::unique_ptr<TiffStream> TiffStream::open(foundation::Bytes* bytes, bool writable, std::string* error) {
    auto stream = std::make_unique<TiffStream>();
    stream->memory_.bytes = bytes;
    stream->memory_.writable = writable;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, onError, &stream->memory_);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, &stream->memory_);
    // Reading stays within the data: no memory mapping, and no allocation beyond 1 GiB at once.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t{1} << 30);
    stream->tiff_ = TIFFClientOpenExt("memory", writable ? "w" : "rm", &stream->memory_, readProc, writeProc,
                                      seekProc, closeProc, sizeProc, mapProc, unmapProc, options);
    TIFFOpenOptionsFree(options);
    if (!stream->tiff_) {
        if (error) *error = stream->lastError();
        return nullptr;
    }
    return stream;
}

std::unique_ptr<TiffStream> TiffStream::openForReading(const foundation::Bytes& data, std::string* error) {
    // Never written through: the handle is opened for reading.
    return open(const_cast<foundation::Bytes*>(&data), false, error);
}

std::unique_ptr<TiffStream> TiffStream::openForWriting(foundation::Bytes& output, std::string* error) {
    output.clear();
    return open(&output, true, error);
}

TiffStream::~TiffStream() {
    if (tiff_) TIFFClose(tiff_);
}

bool TiffStream::finish() {
    if (tiff_) {
        if (memory_.writable && !TIFFFlush(tiff_)) memory_.failed = true;
        TIFFClose(tiff_);
        tiff_ = nullptr;
    }
    return !memory_.failed;
}

std::uint32_t TiffStream::rowsPerStrip(std::size_t bytesPerRow) {
    return static_cast<std::uint32_t>(std::max<std::size_t>(1, (std::size_t{256} << 10) / std::max<std::size_t>(1, bytesPerRow)));
}

std::string TiffStream::lastError() const {
    return memory_.error.empty() ? std::string("the data is no TIFF file") : memory_.error;
}

}  // namespace imaging
