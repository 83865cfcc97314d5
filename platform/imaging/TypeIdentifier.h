// The type identifiers of the image files the service reads and writes.
#pragma once

#include "platform/foundation/Bytes.h"

#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace imaging::type {

inline constexpr const char* jpeg = "public.jpeg";
inline constexpr const char* heic = "public.heic";
inline constexpr const char* png = "public.png";
inline constexpr const char* tiff = "public.tiff";
inline constexpr const char* dng = "com.adobe.raw-image";

// The five above, in that order.
const std::vector<std::string>& supportedTypes();
bool isSupported(std::string_view typeIdentifier);

// The type of a file's contents, from its first bytes (a TIFF with DNG tags is a DNG); nothing
// when they are none of the five.
std::optional<std::string> sniff(std::span<const std::uint8_t> data);

// Whether files of the type can keep depth data beside their picture (JPEG and HEIF).
bool holdsDepthData(std::string_view typeIdentifier);

}  // namespace imaging::type
