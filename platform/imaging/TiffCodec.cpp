/*
 * Turns TIFF data into pixel buffers and back through a libtiff handle owned by a TiffStream that
 * lives for one call. Reading selects a directory with openDirectory and copies its tags with
 * readDirectory; isDirect then decides between converting stored rows and using libtiff's RGBA
 * reader. Both encoders share writePicture, which depends on its order: tags and metadata, then
 * strips, the directory, the Exif and GPS directories, and finish() last. The thumbnail feeds rows
 * to a RowReducer where it can and otherwise falls back on the base class.
 */
#include "platform/imaging/TiffCodec.h"

#include "platform/imaging/DecodeCounter.h"

#include "platform/imaging/CodecOptions.h"
#include "platform/imaging/FileOutput.h"
#include "platform/imaging/MetadataCodec.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/SRGBProfile.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/RowReducer.h"
#include "platform/imaging/TiffStream.h"
#include "platform/imaging/TypeIdentifier.h"

#include <tiffio.h>

#include <algorithm>
#include <vector>

namespace imaging {

namespace tiff_codec {
namespace {

// The most directories imageCount reports: a file with 1500 is counted as 1000, which bounds the
// walk along the chain. openDirectory does not apply this limit.
constexpr std::size_t kMaxDirectories = 1000;

// One directory's tags as plain values. Those read with TIFFGetField keep the values below when
// the tag is absent, so a directory without a photometric tag has 0, min-is-white, and is not read
// directly.
struct Directory {
    std::uint32_t width = 0, height = 0;
    std::uint16_t bitsPerSample = 1, samplesPerPixel = 1, photometric = 0, planar = PLANARCONFIG_CONTIG;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    bool alpha = false, associatedAlpha = false, tiled = false;
};

Directory readDirectory(TIFF* tiff) {
    Directory d;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &d.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &d.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &d.bitsPerSample);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &d.samplesPerPixel);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &d.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &d.orientation);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &d.photometric);
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0) {
        // Only the first extra sample decides. One of unspecified meaning leaves alpha false, and
        // isDirect then turns a four-sample picture away.
        d.alpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
        d.associatedAlpha = extra[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    d.tiled = TIFFIsTiled(tiff) != 0;
    return d;
}

foundation::Result<std::unique_ptr<TiffStream>> openDirectory(std::span<const std::uint8_t> data, std::size_t index) {
    auto stream = TiffStream::openForReading(data);
    if (!stream) return foundation::fail("damaged TIFF data: " + stream.error());
    if (index > 0xFFFF || !TIFFSetDirectory((*stream)->tiff(), static_cast<tdir_t>(index)))
        return foundation::fail("the TIFF file has no picture " + std::to_string(index));
    return stream;
}

// RGB or RGBA rows of 8 or 16 bits, one plane, in strips: the layout that is read row by row
// (anything else goes through libtiff's RGBA reader).
bool isDirect(const Directory& d) {
    // Compression is not tested, since libtiff's scanline and strip calls decompress. A fourth
    // sample is accepted only as alpha, because the row converters treat it as nothing else.
    return !d.tiled && d.planar == PLANARCONFIG_CONTIG && d.photometric == PHOTOMETRIC_RGB &&
           (d.bitsPerSample == 8 || d.bitsPerSample == 16) &&
           (d.samplesPerPixel == 3 || (d.samplesPerPixel == 4 && d.alpha));
}

// A stored 8-bit row as premultiplied BGRA8: RGB opaque, RGBA premultiplied unless the file
// stores it so already (then taken as it is, each colour held to its alpha).
void storedRowToBGRA8(const Directory& d, const std::uint8_t* in, std::uint8_t* out, int width) {
    if (d.samplesPerPixel == 4 && d.associatedAlpha) {
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            const std::uint8_t a = in[3];
            // A premultiplied colour cannot exceed its alpha: a stored red of 120 with an alpha of
            // 100 is written as 100. The indexes turn RGBA into BGRA on the way.
            out[0] = std::min(in[2], a);
            out[1] = std::min(in[1], a);
            out[2] = std::min(in[0], a);
            out[3] = a;
        }
        return;
    }
    rgbRowToBGRA8(in, out, width, d.samplesPerPixel == 4);
}

}  // namespace
}  // namespace tiff_codec

const char* TiffCodec::typeIdentifier() const { return type::tiff; }

foundation::Result<void> TiffCodec::canEncode(PixelFormat format) const {
    if (format == PixelFormat::bgra8 || format == PixelFormat::rgba16 || format == PixelFormat::rgb48) return {};
    return foundation::fail(std::string("TIFF cannot hold ") + pixelFormatName(format) + " pixels");
}

namespace tiff_codec {
namespace {

// The picture and its metadata through the stream, finished.
foundation::Result<void> writePicture(const Codec::Item& item, TiffStream& stream) {
    const PixelBuffer& pixels = item.image->pixelBuffer();
    // canEncode has admitted only bgra8, rgba16 and rgb48, so whatever is not bgra8 has 16-bit
    // samples.
    const bool sixteen = pixels.format() != PixelFormat::bgra8;
    const bool alpha = hasTransparency(pixels);
    const int channels = alpha ? 4 : 3;
    TIFF* tiff = stream.tiff();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(pixels.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(pixels.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, sixteen ? 16 : 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    // The stored row size sets the strip's height: 1000 opaque 8-bit pixels take 3000 bytes, so a
    // strip holds 262144 / 3000 = 87 rows.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TiffStream::rowsPerStrip(static_cast<std::size_t>(pixels.width()) * channels * (sixteen ? 2 : 1)));
    if (alpha) {
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    // The resolution the properties give, 72 pixels per inch otherwise.
    const foundation::Value& tiffProperties = entry(item.properties, property::tiff::dictionary);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION,
                 static_cast<float>(tiffProperties[property::tiff::xResolution].doubleValue().value_or(72)));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION,
                 static_cast<float>(tiffProperties[property::tiff::yResolution].doubleValue().value_or(72)));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT,
                 static_cast<int>(tiffProperties[property::tiff::resolutionUnit].intValue().value_or(RESUNIT_INCH)));
    // The metadata goes in with the picture: its fields on this directory, the Exif and GPS
    // directories after it.
    if (const auto& profile = SRGBProfile::iccData(); !profile.empty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(profile.size()), profile.data());
    // Has to come before TIFFWriteDirectory, as it sets fields on the directory being built. A
    // main-directory tag set here replaces the value given above for the same tag.
    stream.setMetadata(MetadataCodec::encodeForTiff(item.properties, pixels.width(), pixels.height()));
    // Each strip's rows are converted once, into the strip, which libtiff writes as it is (the
    // file is uncompressed): no row is copied again on its way to the stream.
    const std::size_t bytesPerRow = static_cast<std::size_t>(pixels.width()) * channels * (sixteen ? 2 : 1);
    // The same figure as in the rows-per-strip tag above; if the two differed, a strip would not
    // hold the rows a reader expects under its number.
    const std::uint32_t rowsPerStrip = TiffStream::rowsPerStrip(bytesPerRow);
    // Room for one full strip, or for the whole picture when that is shorter. The memory starts
    // uninitialised, so each row must be filled completely before its strip is written.
    std::vector<std::uint8_t, PixelBuffer::UninitialisedAllocator<std::uint8_t>> strip(
        bytesPerRow * std::min<std::size_t>(rowsPerStrip, static_cast<std::size_t>(pixels.height())));
    bool written = true;
    for (int first = 0, index = 0; first < pixels.height() && written; first += static_cast<int>(rowsPerStrip), ++index) {
        // The last strip may be short: 200 rows at 87 a strip go out as 87, 87 and 26.
        const int count = std::min(static_cast<int>(rowsPerStrip), pixels.height() - first);
        for (int k = 0; k < count; ++k) {
            std::uint8_t* row = strip.data() + static_cast<std::size_t>(k) * bytesPerRow;
            // A raw strip bypasses libtiff's byte swapping. The 16-bit samples can stay in machine
            // order because the stream creates its files in that order.
            if (sixteen)
                rgb16RowToStraight(reinterpret_cast<const std::uint16_t*>(pixels.row(first + k)),
                                   pixels.format() == PixelFormat::rgba16, reinterpret_cast<std::uint16_t*>(row), alpha,
                                   pixels.width());
            else
                bgra8RowToRGB(pixels.row(first + k), row, pixels.width(), alpha);
        }
        written = TIFFWriteRawStrip(tiff, static_cast<std::uint32_t>(index), strip.data(),
                                    static_cast<tmsize_t>(static_cast<std::size_t>(count) * bytesPerRow)) >= 0;
    }
    // The order matters: the picture's directory must be written before the Exif and GPS ones take
    // its place as the current directory, and finish() then patches the completed file. The first
    // step that fails skips the rest.
    if (!written || !TIFFWriteDirectory(tiff) || !stream.writeMetadataDirectories() || !stream.finish())
        return foundation::fail("cannot encode TIFF: " + stream.lastError());
    return {};
}

}  // namespace
}  // namespace tiff_codec

foundation::Result<foundation::Bytes> TiffCodec::encode(const Item& item) const {
    const PixelBuffer& pixels = item.image->pixelBuffer();
    if (auto encodable = canEncode(pixels.format()); !encodable) return encodable.failure();
    foundation::Bytes output;
    output.reserve(pixels.size() + 4096);
    foundation::adviseLargePages(output.data(), output.capacity());
    {
        // The stream keeps a pointer to the output, so the block ends its life before the output
        // is returned. After a failed write its destructor may still write there, which is why the
        // output is declared first.
        auto stream = TiffStream::openForWriting(output);
        if (!stream) return stream.failure();
        if (auto written = tiff_codec::writePicture(item, **stream); !written) return written.failure();
    }
    return output;
}

foundation::Result<void> TiffCodec::encodeToFile(const Item& item, FileOutput& file) const {
    // Checked before the stream opens, so an unsupported format writes nothing to the file. A
    // failure later on can leave part of a TIFF in it.
    if (auto encodable = canEncode(item.image->pixelFormat()); !encodable) return encodable;
    auto stream = TiffStream::openForWriting(file);
    if (!stream) return stream.failure();
    return tiff_codec::writePicture(item, **stream);
}

foundation::Result<std::size_t> TiffCodec::imageCount(std::span<const std::uint8_t> data) const {
    auto stream = TiffStream::openForReading(data);
    if (!stream) return foundation::fail("damaged TIFF data: " + stream.error());
    // Opening has already read the first directory, hence the start at 1. A later directory that
    // cannot be read ends the count and is no error.
    std::size_t count = 1;
    while (count < tiff_codec::kMaxDirectories && TIFFReadDirectory((*stream)->tiff())) ++count;
    return count;
}

foundation::Result<foundation::ValueDictionary> TiffCodec::properties(std::span<const std::uint8_t> data,
                                                                     std::size_t index) const {
    auto opened = tiff_codec::openDirectory(data, index);
    if (!opened) return opened.failure();
    const auto& stream = *opened;
    const tiff_codec::Directory d = tiff_codec::readDirectory(stream->tiff());
    // Both gray photometrics count as gray; everything else, palette pictures included, is
    // reported as RGB.
    const bool gray = d.photometric == PHOTOMETRIC_MINISBLACK || d.photometric == PHOTOMETRIC_MINISWHITE;
    foundation::ValueDictionary properties{
        {property::pixelWidth, static_cast<std::int64_t>(d.width)},
        {property::pixelHeight, static_cast<std::int64_t>(d.height)},
        {property::depth, d.bitsPerSample},
        {property::colorModel, gray ? property::colorModelGray : property::colorModelRGB},
        {property::hasAlpha, d.alpha},
    };
    // The metadata belongs to the first directory.
    if (index == 0) MetadataCodec::readFromTiff(data, properties);
    return properties;
}

foundation::Result<std::shared_ptr<PixelBuffer>> TiffCodec::decode(const foundation::Bytes& data,
                                                                   std::size_t index) const {
    auto opened = tiff_codec::openDirectory(data, index);
    if (!opened) return opened.failure();
    const auto& stream = *opened;
    TIFF* tiff = stream->tiff();
    const tiff_codec::Directory d = tiff_codec::readDirectory(tiff);
    const bool direct = tiff_codec::isDirect(d);
    // Only direct pictures keep 16 bits. A 16-bit gray or tiled picture goes through the RGBA
    // reader and comes out with 8.
    const bool sixteen = direct && d.bitsPerSample == 16;
    // Held to 2^30 before the cast, as a width of 3000000000 would turn negative in an int.
    // checkSize then judges the held value before the buffer is allocated.
    const int width = static_cast<int>(std::min<std::uint32_t>(d.width, 1u << 30));
    const int height = static_cast<int>(std::min<std::uint32_t>(d.height, 1u << 30));
    if (auto size = PixelBuffer::checkSize(width, height); !size) return size.failure();
    auto pixels = PixelBuffer::make(width, height, sixteen ? PixelFormat::rgba16 : PixelFormat::bgra8);
    DecodeCounter::noteFullDecode(pixels->width(), pixels->height());
    auto fail = [&]() -> foundation::Result<std::shared_ptr<PixelBuffer>> {
        return foundation::fail("damaged TIFF data: " + stream->lastError());
    };
    if (direct) {
        // Stored rows as they are, in stored order.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
        const std::size_t expected = static_cast<std::size_t>(d.width) * d.samplesPerPixel * (sixteen ? 2 : 1);
        // The conversions below read this many bytes from the row, so a shorter scanline would be
        // read past its end. A longer one is accepted and its tail ignored.
        if (row.size() < expected) return fail();
        for (std::uint32_t y = 0; y < d.height; ++y) {
            // Rows are asked for in rising order, which suits compressed strips: going back within
            // one makes libtiff decode it again from its start.
            if (TIFFReadScanline(tiff, row.data(), y, 0) < 0) return fail();
            std::uint8_t* out = pixels->row(static_cast<int>(y));
            if (!sixteen) {
                tiff_codec::storedRowToBGRA8(d, row.data(), out, pixels->width());
            } else {
                const auto* in = reinterpret_cast<const std::uint16_t*>(row.data());
                auto* o = reinterpret_cast<std::uint16_t*>(out);
                for (int x = 0; x < pixels->width(); ++x) {
                    for (int c = 0; c < 3; ++c) o[x * 4 + c] = in[x * d.samplesPerPixel + c];
                    o[x * 4 + 3] = d.samplesPerPixel == 4 ? in[x * 4 + 3] : 0xFFFF;
                }
                // Associated alpha means that the colours are multiplied already; doing it twice
                // would darken them.
                if (d.samplesPerPixel == 4 && !d.associatedAlpha)
                    premultiplyRGBA16Row(o, pixels->width());
            }
        }
        return pixels;
    }
    // Anything else through libtiff's RGBA reader (8 bits, premultiplied), kept in stored order.
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(d.width) * d.height);
    // Asking for the orientation the file states keeps libtiff from flipping rows or columns. That
    // works for orientations 1 to 4; 5 to 8 swap the axes and are asked for as top left.
    const int keep = d.orientation >= ORIENTATION_TOPLEFT && d.orientation <= ORIENTATION_BOTLEFT ? d.orientation
                                                                                                   : ORIENTATION_TOPLEFT;
    // The last argument tells libtiff to go on after a strip or tile it cannot read, so success
    // does not mean that each one was decoded.
    if (!TIFFReadRGBAImageOriented(tiff, d.width, d.height, raster.data(), keep, 0))
        return foundation::fail("unsupported TIFF picture: " + stream->lastError());
    for (std::uint32_t y = 0; y < d.height; ++y) {
        std::uint8_t* out = pixels->row(static_cast<int>(y));
        const std::uint32_t* in = raster.data() + static_cast<std::size_t>(y) * d.width;
        for (std::uint32_t x = 0; x < d.width; ++x, out += 4) {
            out[0] = static_cast<std::uint8_t>(TIFFGetB(in[x]));
            out[1] = static_cast<std::uint8_t>(TIFFGetG(in[x]));
            out[2] = static_cast<std::uint8_t>(TIFFGetR(in[x]));
            out[3] = static_cast<std::uint8_t>(TIFFGetA(in[x]));
        }
    }
    return pixels;
}

foundation::Result<std::shared_ptr<const PixelBuffer>> TiffCodec::thumbnail(const foundation::Bytes& data,
                                                                            std::size_t index, int maxPixelSize) const {
    auto opened = tiff_codec::openDirectory(data, index);
    if (!opened) return opened.failure();
    const auto& stream = *opened;
    TIFF* tiff = stream->tiff();
    const tiff_codec::Directory d = tiff_codec::readDirectory(tiff);
    // 8-bit RGB(A) rows are reduced as they are read; anything else (and a picture that fits) is
    // decoded whole, then reduced.
    const bool eight = tiff_codec::isDirect(d) && d.bitsPerSample == 8;
    const int width = static_cast<int>(std::min<std::uint32_t>(d.width, 1u << 30));
    const int height = static_cast<int>(std::min<std::uint32_t>(d.height, 1u << 30));
    const bool opaque = d.samplesPerPixel == 3;
    auto reducer = eight ? RowReducer::make(width, height, maxPixelSize,
                                            opaque ? RowReducer::Samples::rgb8 : RowReducer::Samples::bgra8)
                         : nullptr;
    // There is also no reducer when the picture already fits or its size is outside the limits.
    // The base class then takes over, starting again from the data.
    if (!reducer) return Codec::thumbnail(data, index, maxPixelSize);
    const std::size_t rowBytes = std::size_t(d.width) * d.samplesPerPixel;
    // readStoredRows steps from row to row by this size, so it must match exactly. decode can
    // accept longer rows because it has libtiff fetch them one at a time.
    if (static_cast<std::size_t>(TIFFScanlineSize(tiff)) != rowBytes)
        return foundation::fail("damaged TIFF data: unexpected row size");
    std::vector<std::uint8_t, PixelBuffer::UninitialisedAllocator<std::uint8_t>> converted(opaque ? 0 : std::size_t(width) * 4);
    // Each row is used up within the callback, as the memory behind it may be reused for a later
    // strip.
    const bool read = stream->readStoredRows(d.height, rowBytes, d.bitsPerSample / 8, [&](const std::uint8_t* row) {
        if (opaque) {
            reducer->addRow(row);
        } else {
            tiff_codec::storedRowToBGRA8(d, row, converted.data(), width);
            reducer->addRow(converted.data());
        }
    });
    // finish() gives nothing until every row has been added, so a picture is returned only when
    // the reading ran to its end.
    std::shared_ptr<const PixelBuffer> reduced = read ? reducer->finish() : nullptr;
    if (!reduced) return foundation::fail("damaged TIFF data: " + stream->lastError());
    return reduced;
}

}  // namespace imaging
