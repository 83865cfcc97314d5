// The codec libraries called directly, with none of the product's code between them and the pixels:
// the references the capture and imaging benchmarks measure the product's files against. Each
// takes the pixels as the camera delivers them (BGRA8, or a 16-bit Bayer mosaic for DNG) and
// writes the file either into `output`, whose memory a caller may keep from one call to the next
// (the library's work alone, beside the product's encoder writing into memory), or into a new
// file (`File`) through the library's own file output, flushed to the disk or not: what the
// library costs when it saves a photo, beside the product's save.
#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/imaging/PixelBuffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <libheif/heif.h>
#include <png.h>
#include <fcntl.h>
#include <tiffio.h>
#include <unistd.h>

namespace bare {

// A new file the library writes through its own file output. With `flush`, the call returns
// once the file's bytes are on the disk (fsync), as a saved photo's are; without, the kernel
// writes them back later.
struct File {
    std::filesystem::path path;
    bool flush = false;
};

namespace detail {

inline void flushed(int fd, const std::filesystem::path& path) {
    if (fd < 0 || ::fsync(fd) != 0) throw std::runtime_error("cannot flush " + path.string());
}

// A stdio stream on a new file, closed (and flushed to the disk when asked) by finish().
struct Stream {
    explicit Stream(const File& target) : file(target), handle(std::fopen(target.path.c_str(), "wbx")) {
        if (!handle) throw std::runtime_error("cannot create " + target.path.string());
    }
    ~Stream() {
        if (handle) std::fclose(handle);
    }
    void finish() {
        if (std::fflush(handle) != 0) throw std::runtime_error("cannot write " + file.path.string());
        if (file.flush) flushed(fileno(handle), file.path);
        std::fclose(handle);
        handle = nullptr;
    }
    const File& file;
    std::FILE* handle;
};

}  // namespace detail

namespace detail {

// libjpeg-turbo straight from BGRA rows into the destination the caller set on `info`.
inline void jpegRows(jpeg_compress_struct& info, const imaging::PixelBuffer& pixels, int quality) {
    info.image_width = static_cast<JDIMENSION>(pixels.width());
    info.image_height = static_cast<JDIMENSION>(pixels.height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.row(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
}

}  // namespace detail

// libjpeg-turbo with its own memory destination.
inline void jpeg(const imaging::PixelBuffer& pixels, int quality, foundation::Bytes& output) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    detail::jpegRows(info, pixels, quality);
    jpeg_destroy_compress(&info);
    output.assign(out, out + size);
    std::free(out);
}

// libjpeg-turbo with its own file destination.
inline void jpeg(const imaging::PixelBuffer& pixels, int quality, const File& file) {
    detail::Stream stream(file);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, stream.handle);
    detail::jpegRows(info, pixels, quality);
    jpeg_destroy_compress(&info);
    stream.finish();
}

namespace detail {

inline heif_error appendHeif(heif_context*, const void* data, size_t size, void* user) {
    auto* bytes = static_cast<foundation::Bytes*>(user);
    bytes->insert(bytes->end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

inline void appendPng(png_structp png, png_bytep data, png_size_t size) {
    auto* bytes = static_cast<foundation::Bytes*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + size);
}

inline void bgraToRgb(const std::uint8_t* in, std::uint8_t* out, int width) {
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
    }
}

// libtiff over a growing buffer in memory.
struct TiffMemory {
    foundation::Bytes& bytes;
    std::uint64_t position = 0;
};
inline tmsize_t tiffRead(thandle_t, void*, tmsize_t) { return 0; }
inline tmsize_t tiffWrite(thandle_t handle, void* data, tmsize_t size) {
    auto* memory = static_cast<TiffMemory*>(handle);
    const auto* in = static_cast<const std::uint8_t*>(data);
    if (memory->position == memory->bytes.size()) {
        memory->bytes.insert(memory->bytes.end(), in, in + size);  // appended: no zero fill first
    } else {
        if (memory->position + size > memory->bytes.size()) memory->bytes.resize(memory->position + size);
        std::memcpy(memory->bytes.data() + memory->position, in, static_cast<std::size_t>(size));
    }
    memory->position += size;
    return size;
}
inline toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
    auto* memory = static_cast<TiffMemory*>(handle);
    memory->position = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? memory->position : memory->bytes.size()) + offset;
    return memory->position;
}
inline int tiffClose(thandle_t) { return 0; }
inline toff_t tiffSize(thandle_t handle) { return static_cast<TiffMemory*>(handle)->bytes.size(); }
inline int tiffMap(thandle_t, void**, toff_t*) { return 0; }
inline void tiffUnmap(thandle_t, void*, toff_t) {}

inline TIFF* openTiff(TiffMemory& memory, std::size_t expected) {
    memory.bytes.clear();
    memory.bytes.reserve(expected + 4096);
    TIFF* tiff = TIFFClientOpen("bench", "w", &memory, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap,
                                tiffUnmap);
    if (!tiff) throw std::runtime_error("libtiff did not open its output");
    return tiff;
}

}  // namespace detail

// libheif with x265 at the preset and quality, its thread pool at `threads`: a new context and
// encoder each time, RGB planes converted from BGRA by the caller's loop. `write` then writes
// the encoded context.
template <class Write>
void heifEncoded(const imaging::PixelBuffer& pixels, const char* preset, int quality, int threads, Write write) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    if (!encoder) throw std::runtime_error("libheif has no HEVC encoder");
    heif_encoder_set_lossy_quality(encoder, quality);
    heif_encoder_set_parameter_string(encoder, "preset", preset);
    // The sample-adaptive offset filter on, as the product's encoders have it at every preset.
    heif_encoder_set_parameter_string(encoder, "x265:sao", "1");
    heif_encoder_set_parameter_string(encoder, "x265:pools", std::to_string(threads).c_str());
    heif_image* image = nullptr;
    heif_image_create(pixels.width(), pixels.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, pixels.width(), pixels.height(), 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < pixels.height(); ++y)
        detail::bgraToRgb(pixels.row(y), plane + static_cast<std::ptrdiff_t>(y) * stride, pixels.width());
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->macOS_compatibility_workaround = 0;
    heif_context_encode_image(context, image, encoder, options, nullptr);
    write(context);
    heif_encoding_options_free(options);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
}

// The same, written into memory.
inline void heif(const imaging::PixelBuffer& pixels, const char* preset, int quality, int threads,
                 foundation::Bytes& output) {
    heifEncoded(pixels, preset, quality, threads, [&](heif_context* context) {
        output.clear();
        heif_writer writer{};
        writer.writer_api_version = 1;
        writer.write = detail::appendHeif;
        heif_context_write(context, &writer, &output);
    });
}

// The same, written by libheif's own file output.
inline void heif(const imaging::PixelBuffer& pixels, const char* preset, int quality, int threads, const File& file) {
    heifEncoded(pixels, preset, quality, threads, [&](heif_context* context) {
        if (heif_context_write_to_file(context, file.path.c_str()).code != heif_error_Ok)
            throw std::runtime_error("cannot write " + file.path.string());
    });
    if (file.flush) {
        const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
        detail::flushed(fd, file.path);
        ::close(fd);
    }
}

namespace detail {

// libpng at the zlib level with the sub and up filters, RGB rows, into the output the caller
// set on `png`.
inline void pngRows(png_structp png, png_infop info, const imaging::PixelBuffer& pixels, int level) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(pixels.width()) * 3);
    png_set_compression_level(png, level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width()), static_cast<png_uint_32>(pixels.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < pixels.height(); ++y) {
        bgraToRgb(pixels.row(y), row.data(), pixels.width());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
}

}  // namespace detail

inline void png(const imaging::PixelBuffer& pixels, int level, foundation::Bytes& output) {
    output.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &output, detail::appendPng, nullptr);
    detail::pngRows(png, info, pixels, level);
    png_destroy_write_struct(&png, &info);
}

// libpng through its stdio output.
inline void png(const imaging::PixelBuffer& pixels, int level, const File& file) {
    detail::Stream stream(file);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, stream.handle);
    detail::pngRows(png, info, pixels, level);
    png_destroy_write_struct(&png, &info);
    stream.finish();
}

namespace detail {

// Uncompressed RGB in strips of about 256 KiB.
inline void tiffRows(TIFF* tiff, const imaging::PixelBuffer& pixels) {
    const int width = pixels.width(), height = pixels.height();
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, (256 << 10) / (width * 3));
    for (int y = 0; y < height; ++y) {
        bgraToRgb(pixels.row(y), row.data(), width);
        TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
    }
    TIFFWriteDirectory(tiff);
}

// A 16-bit RGGB mosaic with the DNG tags a reader needs to find it.
inline void dngRows(TIFF* tiff, const imaging::PixelBuffer& mosaic) {
    const std::uint8_t version[4] = {1, 4, 0, 0};
    const std::uint16_t repeat[2] = {2, 2};
    const std::uint8_t pattern[4] = {0, 1, 1, 2};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, mosaic.width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, mosaic.height());
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CFA);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, (256 << 10) / static_cast<int>(mosaic.bytesPerRow()));
    TIFFSetField(tiff, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tiff, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
    TIFFSetField(tiff, TIFFTAG_CFAPATTERN, 4, pattern);
    for (int y = 0; y < mosaic.height(); ++y)
        TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(mosaic.row(y)), static_cast<std::uint32_t>(y), 0);
    TIFFWriteDirectory(tiff);
}

// libtiff's own file output on a new file: the rows, then the file flushed when asked.
template <class Rows>
void tiffFile(const File& file, Rows rows) {
    TIFF* tiff = TIFFOpen(file.path.c_str(), "w");
    if (!tiff) throw std::runtime_error("libtiff cannot create " + file.path.string());
    rows(tiff);
    if (file.flush) {
        TIFFFlush(tiff);
        flushed(TIFFFileno(tiff), file.path);
    }
    TIFFClose(tiff);
}

}  // namespace detail

// libtiff over a growing buffer in memory.
inline void tiff(const imaging::PixelBuffer& pixels, foundation::Bytes& output) {
    detail::TiffMemory memory{output};
    TIFF* tiff = detail::openTiff(memory, static_cast<std::size_t>(pixels.width()) * pixels.height() * 3);
    detail::tiffRows(tiff, pixels);
    TIFFClose(tiff);
}

inline void tiff(const imaging::PixelBuffer& pixels, const File& file) {
    detail::tiffFile(file, [&](TIFF* tiff) { detail::tiffRows(tiff, pixels); });
}

inline void dng(const imaging::PixelBuffer& mosaic, foundation::Bytes& output) {
    detail::TiffMemory memory{output};
    TIFF* tiff = detail::openTiff(memory, mosaic.size());
    detail::dngRows(tiff, mosaic);
    TIFFClose(tiff);
}

inline void dng(const imaging::PixelBuffer& mosaic, const File& file) {
    detail::tiffFile(file, [&](TIFF* tiff) { detail::dngRows(tiff, mosaic); });
}

}  // namespace bare
