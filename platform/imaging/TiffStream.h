// A libtiff handle over bytes in memory, for the TIFF and DNG codecs. Errors that libtiff
// reports are kept with the handle instead of going to stderr.
#pragma once

#include "platform/foundation/Bytes.h"

#include <cstdint>
#include <memory>
#include <string>

typedef struct tiff TIFF;

namespace imaging {

class TiffStream {
public:
    // Reads the data, which must outlive the stream; nothing (with libtiff's message) when it is
    // no TIFF.
    static std::unique_ptr<TiffStream> openForReading(const foundation::Bytes& data, std::string* error);
    // Writes into `output`, which must outlive the stream; the file is complete after finish().
    static std::unique_ptr<TiffStream> openForWriting(foundation::Bytes& output, std::string* error);

    ~TiffStream();
    TiffStream(const TiffStream&) = delete;
    TiffStream& operator=(const TiffStream&) = delete;

    TIFF* tiff() const { return tiff_; }
    // Closes the handle, writing what remains; false when libtiff failed at any point.
    bool finish();
    // Rows per strip for strips of about 256 KiB: few enough that rewriting the file's
    // directories (for metadata) stays cheap, small enough for readers that load a strip whole.
    static std::uint32_t rowsPerStrip(std::size_t bytesPerRow);

    // libtiff's last error message, or a generic one.
    std::string lastError() const;

    // The stream's state, shared with libtiff's callbacks.
    struct Memory {
        foundation::Bytes* bytes = nullptr;
        bool writable = false;
        std::uint64_t position = 0;
        std::string error;
        bool failed = false;
    };

    TiffStream() = default;

private:
    static std::unique_ptr<TiffStream> open(foundation::Bytes* bytes, bool writable, std::string* error);

    Memory memory_;
    TIFF* tiff_ = nullptr;
};

}  // namespace imaging
