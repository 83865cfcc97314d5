#include "platform/imaging/ProfileNameReader.h"

#include "platform/imaging/BigEndian.h"
#include "platform/imaging/JpegMarker.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/TypeIdentifier.h"

#include <libheif/heif.h>
#include <lcms2.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace imaging {

namespace profile_name_reader {

using foundation::Bytes;

// The standard name of the colour space that a PNG sRGB chunk declares.
constexpr const char* kSRGBName = "sRGB IEC61966-2.1";

void appendUTF8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        if (c >= 0xD800 && c <= 0xDFFF) return;
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// JPEG: the profile is cut into APP2 segments "ICC_PROFILE\0", each with its number (from 1)
// and the count; all of them make the profile, in order.
std::optional<std::string> fromJpeg(std::span<const std::uint8_t> data) {
    constexpr std::string_view kTag{"ICC_PROFILE\0", 12};
    std::vector<std::pair<const std::uint8_t*, std::size_t>> pieces;
    std::size_t total = 0;
    std::size_t pos = 2;
    if (data.size() < 4 || data[0] != jpeg_marker::kMarker || data[1] != jpeg_marker::kStartOfImage)
        return std::nullopt;
    while (pos + 4 <= data.size()) {
        if (data[pos] != jpeg_marker::kMarker) return std::nullopt;
        const std::uint8_t marker = data[pos + 1];
        if (marker == jpeg_marker::kMarker) {
            ++pos;
            continue;
        }
        if (marker == jpeg_marker::kStartOfScan || marker == jpeg_marker::kEndOfImage)
            break;  // the picture's data: no more header
        if (marker == jpeg_marker::kTemporary ||
            (marker >= jpeg_marker::kFirstRestart && marker <= jpeg_marker::kLastRestart)) {
            pos += 2;
            continue;
        }
        const std::size_t length = (std::size_t{data[pos + 2]} << 8) | data[pos + 3];
        if (length < 2 || pos + 2 + length > data.size()) return std::nullopt;
        const std::uint8_t* payload = data.data() + pos + 4;
        const std::size_t payloadSize = length - 2;
        if (marker == jpeg_marker::kApp2 && payloadSize > kTag.size() + 2 &&
            std::memcmp(payload, kTag.data(), kTag.size()) == 0) {
            const int number = payload[kTag.size()], count = payload[kTag.size() + 1];
            if (count == 0 || number == 0 || number > count) return std::nullopt;
            if (pieces.empty()) pieces.assign(static_cast<std::size_t>(count), {nullptr, 0});
            if (pieces.size() != static_cast<std::size_t>(count) || pieces[static_cast<std::size_t>(number - 1)].first)
                return std::nullopt;
            const std::size_t size = payloadSize - kTag.size() - 2;
            total += size;
            if (total > ProfileNameReader::maxProfileBytes) return std::nullopt;
            pieces[static_cast<std::size_t>(number - 1)] = {payload + kTag.size() + 2, size};
        }
        pos += 2 + length;
    }
    if (pieces.empty()) return std::nullopt;
    Bytes profile;
    profile.reserve(total);
    for (const auto& [at, size] : pieces) {
        if (!at) return std::nullopt;  // a piece is missing
        profile.insert(profile.end(), at, at + size);
    }
    return ProfileNameReader::iccDescription(profile.data(), profile.size());
}

// TIFF and DNG: the profile is the InterColorProfile field (34675) of the first directory.
std::optional<std::string> fromTiff(std::span<const std::uint8_t> data) {
    if (data.size() < 8) return std::nullopt;
    const bool little = data[0] == 'I' && data[1] == 'I';
    if (!little && !(data[0] == 'M' && data[1] == 'M')) return std::nullopt;
    const auto u16 = [&](std::size_t at) {
        return little ? static_cast<std::uint32_t>(data[at] | (data[at + 1] << 8))
                      : static_cast<std::uint32_t>((data[at] << 8) | data[at + 1]);
    };
    const auto u32 = [&](std::size_t at) {
        const std::uint32_t b0 = data[at], b1 = data[at + 1], b2 = data[at + 2], b3 = data[at + 3];
        return little ? (b0 | (b1 << 8) | (b2 << 16) | (b3 << 24)) : ((b0 << 24) | (b1 << 16) | (b2 << 8) | b3);
    };
    if (u16(2) != 42) return std::nullopt;
    const std::uint64_t directory = u32(4);
    if (directory + 2 > data.size()) return std::nullopt;
    const std::uint64_t count = u16(static_cast<std::size_t>(directory));
    if (directory + 2 + count * 12 > data.size()) return std::nullopt;
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto entry = static_cast<std::size_t>(directory + 2 + i * 12);
        if (u16(entry) != 0x8773) continue;
        const std::uint32_t type = u16(entry + 2);
        if (type != 1 && type != 7) return std::nullopt;  // bytes or undefined
        const std::uint64_t size = u32(entry + 4);
        if (size <= 4 || size > ProfileNameReader::maxProfileBytes) return std::nullopt;  // no profile is that small
        const std::uint64_t at = u32(entry + 8);
        if (at + size > data.size()) return std::nullopt;
        return ProfileNameReader::iccDescription(data.data() + at, static_cast<std::size_t>(size));
    }
    return std::nullopt;
}

// PNG: libpng reads the chunks before the picture's data, inflating an iCCP profile within the
// size allowed; its errors jump back here, where nothing of C++ needs unwinding.
struct PngSession {
    std::span<const std::uint8_t> input;
    std::size_t offset = 0;
};

void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}
void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    if (session->input.size() - session->offset < length) png_error(png, "the data ends early");
    std::memcpy(out, session->input.data() + session->offset, length);
    session->offset += length;
}

// libpng sets aside a chunk's declared length (up to two gigabytes) before it reads the data, even
// for a chunk it has warned is too large. No chunk holds more than the file, and libpng's own
// buffers stay within twice the profile allowance (an inflated profile and its chunk's name), so a
// larger request is refused, which libpng takes as a damaged chunk.
png_voidp pngAllocate(png_structp png, png_alloc_size_t size) {
    const auto* session = static_cast<const PngSession*>(png_get_mem_ptr(png));
    if (size > std::max(session->input.size(), 2 * ProfileNameReader::maxProfileBytes)) return nullptr;
    return std::malloc(size);
}

void pngRelease(png_structp, png_voidp memory) { std::free(memory); }

// 0 none, 1 sRGB chunk, 2 profile copied into `profile`.
int pngProfile(std::span<const std::uint8_t> data, Bytes& profile) {
    PngSession session{data, 0};
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning, &session,
                                               pngAllocate, pngRelease);
    if (!png) return 0;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return 0;
    }
    volatile int found = 0;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &session, pngRead);
        png_set_chunk_malloc_max(png, ProfileNameReader::maxProfileBytes);
        png_read_info(png, info);
        png_charp name = nullptr;
        int compression = 0;
        png_bytep bytes = nullptr;
        png_uint_32 length = 0;
        int intent = 0;
        if (png_get_iCCP(png, info, &name, &compression, &bytes, &length) != 0 && bytes && length > 0) {
            profile.assign(bytes, bytes + length);
            found = 2;
        } else if (png_get_sRGB(png, info, &intent) != 0) {
            found = 1;
        }
    } else {
        found = 0;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return found;
}

std::optional<std::string> fromPng(std::span<const std::uint8_t> data) {
    Bytes profile;
    switch (pngProfile(data, profile)) {
        case 1: return kSRGBName;
        case 2: return ProfileNameReader::iccDescription(profile.data(), profile.size());
        default: return std::nullopt;
    }
}

// HEIF: the primary picture's colour box, an nclx set or an ICC profile.
std::optional<std::string> fromHeif(std::span<const std::uint8_t> data) {
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    if (!context) return std::nullopt;
    // The same bound on a picture's size as the HEIF codec sets before it reads.
    heif_context_set_maximum_image_size_limit(context.get(), PixelBuffer::kMaxSide);
    if (heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr).code != heif_error_Ok)
        return std::nullopt;
    // The first top-level picture, as the HEIF codec reads it.
    heif_item_id first = 0;
    if (heif_context_get_list_of_top_level_image_IDs(context.get(), &first, 1) != 1) return std::nullopt;
    heif_image_handle* raw = nullptr;
    if (heif_context_get_image_handle(context.get(), first, &raw).code != heif_error_Ok || !raw) return std::nullopt;
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(raw, heif_image_handle_release);
    switch (heif_image_handle_get_color_profile_type(handle.get())) {
        case heif_color_profile_type_nclx: {
            heif_color_profile_nclx* box = nullptr;
            const heif_error read = heif_image_handle_get_nclx_color_profile(handle.get(), &box);
            // The box is ours to free even when reading it failed.
            std::unique_ptr<heif_color_profile_nclx, decltype(&heif_nclx_color_profile_free)> nclx(box, heif_nclx_color_profile_free);
            if (read.code != heif_error_Ok || !nclx) return std::nullopt;
            return ProfileNameReader::nclxName(nclx->color_primaries, nclx->transfer_characteristics);
        }
        case heif_color_profile_type_prof:
        case heif_color_profile_type_rICC: {
            const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle.get());
            if (size == 0 || size > ProfileNameReader::maxProfileBytes) return std::nullopt;
            Bytes profile(size);
            if (heif_image_handle_get_raw_color_profile(handle.get(), profile.data()).code != heif_error_Ok)
                return std::nullopt;
            return ProfileNameReader::iccDescription(profile.data(), profile.size());
        }
        default: return std::nullopt;
    }
}

void quietLcms(cmsContext, cmsUInt32Number, const char*) {}

// Whether each description tag of a multi-localised text type holds the records it counts. The
// colour library sizes its table of records by that count before it reads any, so a count of
// millions in a tag of a few bytes would cost it a table of hundreds of megabytes zero-filled.
bool descriptionsHoldTheirRecords(const unsigned char* profile, std::size_t size) {
    constexpr std::size_t tableAt = 128, entrySize = 12, headerSize = 16, recordSize = 12;
    const std::size_t listed = readBE32(profile + tableAt);
    const std::size_t tags = std::min(listed, (size - tableAt - 4) / entrySize);
    for (std::size_t i = 0; i < tags; ++i) {
        const unsigned char* entry = profile + tableAt + 4 + i * entrySize;
        if (std::memcmp(entry, "desc", 4) != 0 && std::memcmp(entry, "dscm", 4) != 0) continue;
        const std::uint64_t offset = readBE32(entry + 4), length = readBE32(entry + 8);
        if (offset + length > size || length < headerSize) continue;  // refused by the library itself
        const unsigned char* tag = profile + offset;
        if (std::memcmp(tag, "mluc", 4) != 0 || readBE32(tag + 12) != recordSize) continue;
        if (readBE32(tag + 8) > (length - headerSize) / recordSize) return false;
    }
    return true;
}

}  // namespace profile_name_reader

std::optional<std::string> ProfileNameReader::iccDescription(const unsigned char* profile, std::size_t size) {
    // A profile's header alone is 128 bytes, and it states its own size.
    if (!profile || size < 132 || size > maxProfileBytes || readBE32(profile) > size) return std::nullopt;
    if (!profile_name_reader::descriptionsHoldTheirRecords(profile, size)) return std::nullopt;
    std::unique_ptr<std::remove_pointer_t<cmsContext>, decltype(&cmsDeleteContext)> context(cmsCreateContext(nullptr, nullptr), cmsDeleteContext);
    if (!context) return std::nullopt;
    cmsSetLogErrorHandlerTHR(context.get(), profile_name_reader::quietLcms);
    cmsHPROFILE opened = cmsOpenProfileFromMemTHR(context.get(), profile, static_cast<cmsUInt32Number>(size));
    if (!opened) return std::nullopt;
    std::unique_ptr<void, decltype(&cmsCloseProfile)> handle(opened, cmsCloseProfile);
    const cmsUInt32Number bytes = cmsGetProfileInfo(opened, cmsInfoDescription, "en", "US", nullptr, 0);
    if (bytes < sizeof(wchar_t) || bytes > 64 * 1024) return std::nullopt;
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    if (cmsGetProfileInfo(opened, cmsInfoDescription, "en", "US", text.data(), bytes) == 0) return std::nullopt;
    std::string name;
    for (const wchar_t c : text) {
        if (c == L'\0') break;
        profile_name_reader::appendUTF8(name, static_cast<std::uint32_t>(c));
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) return std::nullopt;
    return name;
}

std::optional<std::string> ProfileNameReader::nclxName(int colorPrimaries, int transferCharacteristics) {
    constexpr int bt709 = 1, bt2020 = 9, displayP3 = 12;
    constexpr int transferBT709 = 1, transferSRGB = 13, transferPQ = 16, transferHLG = 18;
    if (colorPrimaries == bt709 && transferCharacteristics == transferSRGB) return profile_name_reader::kSRGBName;
    if (colorPrimaries == displayP3 && transferCharacteristics == transferSRGB) return "Display P3";
    if (colorPrimaries == bt709 && transferCharacteristics == transferBT709) return "ITU-R BT.709";
    if (colorPrimaries == bt2020 && transferCharacteristics == transferPQ) return "ITU-R BT.2100 PQ";
    if (colorPrimaries == bt2020 && transferCharacteristics == transferHLG) return "ITU-R BT.2100 HLG";
    if (colorPrimaries == bt2020) return "ITU-R BT.2020";
    return std::nullopt;
}

std::optional<std::string> ProfileNameReader::read(std::span<const std::uint8_t> data, const std::string& type) {
    if (data.empty()) return std::nullopt;
    if (type == type::jpeg) return profile_name_reader::fromJpeg(data);
    if (type == type::png) return profile_name_reader::fromPng(data);
    if (type == type::heic) return profile_name_reader::fromHeif(data);
    if (type == type::tiff || type == type::dng) return profile_name_reader::fromTiff(data);
    return std::nullopt;
}

}  // namespace imaging
