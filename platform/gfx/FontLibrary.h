#pragma once
// The application's font files, made known to fontconfig (and so to Pango) once per process.
//
// The fonts are shipped as WOFF files, which the text shaper cannot read; each is unpacked once
// into a plain OpenType file in a cache folder, and that folder is registered. Unpacked files are
// written to a temporary name and renamed, so processes running side by side never see half a file.

#include "platform/foundation/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gfx {

class FontLibrary {
public:
    // Registers the fonts of ORVELA_FONT_DIR; later calls do nothing. Returns whether the fonts
    // are registered. Failures are logged once.
    static bool ensureRegistered();
    // The folder of the unpacked font files: $XDG_CACHE_HOME/orvela/fonts, ~/.cache/orvela/fonts,
    // or the temporary folder when neither can be made.
    static std::filesystem::path cacheDirectory();

    // Unpacks a WOFF 1.0 file into the OpenType font it wraps. Fails, with the reason, for a
    // damaged or truncated file.
    static foundation::Result<std::vector<std::uint8_t>> decodeWoff(const std::vector<std::uint8_t>& woff);
    // Unpacks every .woff of sourceDir into targetDir (skipping files already unpacked there) and
    // copies .ttf and .otf files. Returns the number of font files in targetDir afterwards; fails
    // when there is no source folder, the target cannot be made, or no font could be written.
    static foundation::Result<int> unpackFolder(const std::filesystem::path& sourceDir,
                                                const std::filesystem::path& targetDir);
};

}  // namespace gfx
