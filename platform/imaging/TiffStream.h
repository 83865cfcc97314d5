// A libtiff handle over bytes in memory or, for writing, over a file being written (FileOutput),
// for the TIFF and DNG codecs. Errors that libtiff
// reports are kept with the handle instead of going to stderr.
//
// A written file carries its metadata in the same pass as its picture: setMetadata() before the
// picture's directory is written (the main directory's fields and the XMP packet),
// writeMetadataDirectories() after it (the Exif and GPS directories), and finish() then points
// the main directory at those and stores every fraction exactly, as libtiff itself keeps
// fractions as floating-point numbers.
#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"
#include "platform/imaging/MetadataCodec.h"

#include <span>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct tiff TIFF;

namespace imaging {

class FileOutput;

class TiffStream {
public:
    // Reads the data, which must outlive the stream; a failure with libtiff's message when it is
    // no TIFF.
    static foundation::Result<std::unique_ptr<TiffStream>> openForReading(std::span<const std::uint8_t> data);
    // Writes into `output`, which must outlive the stream; the file is complete after finish().
    static foundation::Result<std::unique_ptr<TiffStream>> openForWriting(foundation::Bytes& output);
    // Writes into the file, which must outlive the stream; the caller finishes the file after
    // finish().
    static foundation::Result<std::unique_ptr<TiffStream>> openForWriting(FileOutput& output);

    ~TiffStream();
    TiffStream(const TiffStream&) = delete;
    TiffStream& operator=(const TiffStream&) = delete;

    TIFF* tiff() const { return tiff_; }
    // Closes the handle, writing what remains, and completes the metadata; false when libtiff
    // failed at any point.
    bool finish();
    // For a file: flushes what is already on its way to the disk (FileOutput::flushWritten), while
    // the writer waits on other work. False, failing the stream, when the disk reports an error.
    bool flushWritten();
    // Rows per strip for strips of about 256 KiB, small enough for readers that load a strip
    // whole.
    static std::uint32_t rowsPerStrip(std::size_t bytesPerRow);

    // Sets the metadata's main-directory fields and XMP packet, and room for the pointers to the
    // Exif and GPS directories, on the directory being written. Fields that libtiff does not know
    // or whose values do not fit are left out with a warning in the log (once per tag).
    void setMetadata(MetadataCodec::TiffMetadata metadata);
    // Writes the Exif and GPS directories, once the picture's directory is written.
    bool writeMetadataDirectories();

    // For reading: hands each of the current directory's `height` stored rows of `rowBytes` to
    // `take`, top to bottom, for a picture in strips: straight from the data where a strip lies
    // uncompressed within it in the machine's byte order (samples of `sampleBytes` each, on
    // addresses they may be read from), else from the strip decoded once into a buffer. A row
    // stays readable while the next one is taken. False when a strip cannot be read.
    bool readStoredRows(std::uint32_t height, std::size_t rowBytes, int sampleBytes,
                        const std::function<void(const std::uint8_t*)>& take);

    // libtiff's last error message, or a generic one.
    std::string lastError() const;

    // The stream's state, shared with libtiff's callbacks.
    struct Memory {
        foundation::Bytes* bytes = nullptr;  // written into
        std::span<const std::uint8_t> input;  // read from
        FileOutput* file = nullptr;
        bool writable = false;
        std::uint64_t position = 0;
        std::string error;
        bool failed = false;
    };

    TiffStream() = default;

private:
    static foundation::Result<std::unique_ptr<TiffStream>> open(foundation::Bytes* bytes, FileOutput* file,
                                                                std::span<const std::uint8_t> input, bool writable);

    bool completeMetadata();

    Memory memory_;
    TIFF* tiff_ = nullptr;
    MetadataCodec::TiffMetadata metadata_;
    // The fields libtiff took, by directory, and where it wrote the Exif and GPS directories.
    std::vector<const MetadataCodec::TiffTag*> written_;
    std::uint64_t exifOffset_ = 0;
    std::uint64_t gpsOffset_ = 0;
};

}  // namespace imaging
