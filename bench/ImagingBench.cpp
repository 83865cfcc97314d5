// What writing a 12-megapixel capture (4032 x 3024) costs in each file format through the image
// destination, with the metadata a capture carries, beside the bare codec library called on the
// same pixels with the same settings. Later capture benchmarks compare against these.
#include "platform/foundation/Bytes.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>

namespace {

using namespace imaging;
using foundation::Bytes;
using foundation::ValueArray;
using foundation::ValueDictionary;

constexpr int kWidth = 4032;
constexpr int kHeight = 3024;

// A photo-like picture: smooth gradients with a little grain, opaque.
std::shared_ptr<const Image> picture() {
    static const std::shared_ptr<const Image> image = [] {
        auto buffer = PixelBuffer::make(kWidth, kHeight, PixelFormat::bgra8);
        std::uint32_t noise = 12345;
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* p = buffer->row(y);
            for (int x = 0; x < kWidth; ++x, p += 4) {
                noise = noise * 1664525u + 1013904223u;
                const int grain = static_cast<int>(noise >> 28) - 8;
                p[0] = static_cast<std::uint8_t>(std::clamp(40 + x * 160 / kWidth + grain, 0, 255));
                p[1] = static_cast<std::uint8_t>(std::clamp(60 + y * 150 / kHeight + grain, 0, 255));
                p[2] = static_cast<std::uint8_t>(std::clamp(200 - (x + y) * 120 / (kWidth + kHeight) + grain, 0, 255));
                p[3] = 255;
            }
        }
        return Image::make(buffer);
    }();
    return image;
}

std::shared_ptr<const Image> bayer() {
    static const std::shared_ptr<const Image> image = [] {
        auto buffer = PixelBuffer::make(kWidth, kHeight, PixelFormat::bayer16);
        buffer->setBayerLayout(BayerLayout{CfaPattern::rggb, 64, 4095});
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<std::uint16_t*>(buffer->row(y));
            for (int x = 0; x < kWidth; ++x) row[x] = static_cast<std::uint16_t>(64 + (x * 3 + y * 2) % 4000);
        }
        return Image::make(buffer);
    }();
    return image;
}

ValueDictionary captureProperties() {
    namespace P = property;
    return {
        {P::orientation, 6},
        {P::tiff::dictionary, ValueDictionary{{P::tiff::software, "Orvela 1.0"}, {P::tiff::copyright, "Someone"},
                                             {P::tiff::make, "Orvela"}, {P::tiff::model, "Phone"}}},
        {P::exif::dictionary, ValueDictionary{{P::exif::exposureTime, 1.0 / 120}, {P::exif::fNumber, 1.8},
                                             {P::exif::isoSpeedRatings, ValueArray{100}},
                                             {P::exif::dateTimeOriginal, "2024:01:01 12:00:00"}}},
        {P::gps::dictionary, ValueDictionary{{P::gps::latitude, 48.85}, {P::gps::latitudeRef, "N"},
                                            {P::gps::longitude, 2.35}, {P::gps::longitudeRef, "E"},
                                            {P::gps::timeStamp, "12:00:00.000000"}, {P::gps::dateStamp, "2024:01:01"}}},
    };
}

void throughDestination(benchmark::State& state, const char* type, std::shared_ptr<const Image> image) {
    const ValueDictionary properties = captureProperties();
    std::size_t size = 0;
    for (auto _ : state) {
        auto destination = ImageDestination::createWithData(type);
        if (!destination->addImage(image, properties) || !destination->finalize()) {
            state.SkipWithError(destination->error().c_str());
            return;
        }
        size = destination->data().size();
        benchmark::DoNotOptimize(destination->data().data());
    }
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

// --- The bare libraries -------------------------------------------------------------------------

void bareJpeg(benchmark::State& state) {
    const PixelBuffer& pixels = picture()->pixelBuffer();
    for (auto _ : state) {
        jpeg_compress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        unsigned char* out = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &out, &size);
        info.image_width = kWidth;
        info.image_height = kHeight;
        info.input_components = 4;
        info.in_color_space = JCS_EXT_BGRA;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(pixels.row(static_cast<int>(info.next_scanline)));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
}

heif_error appendBytes(heif_context*, const void* data, size_t size, void* user) {
    auto* bytes = static_cast<Bytes*>(user);
    bytes->insert(bytes->end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

void bareHeif(benchmark::State& state) {
    const PixelBuffer& pixels = picture()->pixelBuffer();
    for (auto _ : state) {
        heif_context* context = heif_context_alloc();
        heif_encoder* encoder = nullptr;
        heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_encoder_set_parameter_string(encoder, "preset", "fast");
        heif_image* image = nullptr;
        heif_image_create(kWidth, kHeight, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
        heif_image_add_plane(image, heif_channel_interleaved, kWidth, kHeight, 8);
        int stride = 0;
        std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < kHeight; ++y) {
            const std::uint8_t* in = pixels.row(y);
            std::uint8_t* out = plane + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < kWidth; ++x, in += 4, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
        heif_encoding_options* options = heif_encoding_options_alloc();
        options->macOS_compatibility_workaround = 0;
        heif_context_encode_image(context, image, encoder, options, nullptr);
        Bytes output;
        heif_writer writer{};
        writer.writer_api_version = 1;
        writer.write = appendBytes;
        heif_context_write(context, &writer, &output);
        benchmark::DoNotOptimize(output.data());
        heif_encoding_options_free(options);
        heif_image_release(image);
        heif_encoder_release(encoder);
        heif_context_free(context);
    }
}

void appendPng(png_structp png, png_bytep data, png_size_t size) {
    auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + size);
}

void barePng(benchmark::State& state) {
    const PixelBuffer& pixels = picture()->pixelBuffer();
    std::vector<std::uint8_t> row(kWidth * 3);
    for (auto _ : state) {
        Bytes output;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &output, appendPng, nullptr);
        png_set_compression_level(png, 3);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
        png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                     PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        for (int y = 0; y < kHeight; ++y) {
            const std::uint8_t* in = pixels.row(y);
            for (int x = 0; x < kWidth; ++x) {
                row[x * 3] = in[x * 4 + 2];
                row[x * 3 + 1] = in[x * 4 + 1];
                row[x * 3 + 2] = in[x * 4];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(output.data());
    }
}

// libtiff over a growing buffer in memory.
struct TiffMemory {
    Bytes bytes;
    std::uint64_t position = 0;
};
tmsize_t tiffRead(thandle_t, void*, tmsize_t) { return 0; }
tmsize_t tiffWrite(thandle_t handle, void* data, tmsize_t size) {
    auto* memory = static_cast<TiffMemory*>(handle);
    if (memory->position + size > memory->bytes.size()) memory->bytes.resize(memory->position + size);
    std::memcpy(memory->bytes.data() + memory->position, data, static_cast<std::size_t>(size));
    memory->position += size;
    return size;
}
toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
    auto* memory = static_cast<TiffMemory*>(handle);
    memory->position = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? memory->position : memory->bytes.size()) + offset;
    return memory->position;
}
int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t handle) { return static_cast<TiffMemory*>(handle)->bytes.size(); }
int tiffMap(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmap(thandle_t, void*, toff_t) {}

TIFF* openTiff(TiffMemory& memory) {
    memory.bytes.reserve(static_cast<std::size_t>(kWidth) * kHeight * 3 + 4096);
    return TIFFClientOpen("bench", "w", &memory, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap, tiffUnmap);
}

void bareTiff(benchmark::State& state) {
    const PixelBuffer& pixels = picture()->pixelBuffer();
    std::vector<std::uint8_t> row(kWidth * 3);
    for (auto _ : state) {
        TiffMemory memory;
        TIFF* tiff = openTiff(memory);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // Strips of about 256 KiB, as the service writes them.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, (256 << 10) / (kWidth * 3));
        for (int y = 0; y < kHeight; ++y) {
            const std::uint8_t* in = pixels.row(y);
            for (int x = 0; x < kWidth; ++x) {
                row[x * 3] = in[x * 4 + 2];
                row[x * 3 + 1] = in[x * 4 + 1];
                row[x * 3 + 2] = in[x * 4];
            }
            TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
        }
        TIFFWriteDirectory(tiff);
        TIFFClose(tiff);
        benchmark::DoNotOptimize(memory.bytes.data());
    }
}

void bareDng(benchmark::State& state) {
    const PixelBuffer& pixels = bayer()->pixelBuffer();
    for (auto _ : state) {
        TiffMemory memory;
        TIFF* tiff = openTiff(memory);
        const std::uint8_t version[4] = {1, 4, 0, 0};
        const std::uint16_t repeat[2] = {2, 2};
        const std::uint8_t pattern[4] = {0, 1, 1, 2};
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CFA);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, (256 << 10) / static_cast<int>(pixels.bytesPerRow()));
        TIFFSetField(tiff, TIFFTAG_DNGVERSION, version);
        TIFFSetField(tiff, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
        TIFFSetField(tiff, TIFFTAG_CFAPATTERN, 4, pattern);
        for (int y = 0; y < kHeight; ++y)
            TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(pixels.row(y)), static_cast<std::uint32_t>(y), 0);
        TIFFWriteDirectory(tiff);
        TIFFClose(tiff);
        benchmark::DoNotOptimize(memory.bytes.data());
    }
}

// What copying the picture's bytes once costs: the floor for any format.
void copyPicture(benchmark::State& state) {
    const PixelBuffer& pixels = picture()->pixelBuffer();
    Bytes copy(pixels.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), pixels.data(), pixels.size());
        benchmark::DoNotOptimize(copy.data());
    }
}

void jpegDestination(benchmark::State& state) { throughDestination(state, type::jpeg, picture()); }
void heifDestination(benchmark::State& state) { throughDestination(state, type::heic, picture()); }
void pngDestination(benchmark::State& state) { throughDestination(state, type::png, picture()); }
void tiffDestination(benchmark::State& state) { throughDestination(state, type::tiff, picture()); }
void dngDestination(benchmark::State& state) { throughDestination(state, type::dng, bayer()); }

}  // namespace

BENCHMARK(copyPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(jpegDestination)->Unit(benchmark::kMillisecond);
BENCHMARK(bareJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(heifDestination)->Unit(benchmark::kMillisecond);
BENCHMARK(bareHeif)->Unit(benchmark::kMillisecond);
BENCHMARK(pngDestination)->Unit(benchmark::kMillisecond);
BENCHMARK(barePng)->Unit(benchmark::kMillisecond);
BENCHMARK(tiffDestination)->Unit(benchmark::kMillisecond);
BENCHMARK(bareTiff)->Unit(benchmark::kMillisecond);
BENCHMARK(dngDestination)->Unit(benchmark::kMillisecond);
BENCHMARK(bareDng)->Unit(benchmark::kMillisecond);
