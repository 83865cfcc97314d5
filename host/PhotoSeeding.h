#pragma once
// The photo library as a test wants it at launch: photos, videos and albums imported from files
// (--import FILE[:album=NAME]).

#include "platform/photos/AuthorizationStatus.h"

#include <filesystem>
#include <optional>
#include <string>

namespace host {

struct PhotoImport {
    std::filesystem::path file;
    // The top-level album to put the asset in (made when missing); empty for none.
    std::string album;

    // "FILE" or "FILE:album=NAME", where only the last ":album=" starts the album and an empty
    // NAME stands for none. A file whose own name holds ":album=" is named whole when no file is
    // named by the text before the marker, or by adding ":album=" (with or without a name).
    // Nothing when no file is named.
    static std::optional<PhotoImport> parse(const std::string& text);
};

// Saves the file into the shared library, whole or not at all, and into its album, once it is
// known to be a photo or video that decodes (ImportCheck); otherwise nothing is added and the
// message names the cause. The import
// writes whatever the user's access (as a sync from a computer would). Answers an error message,
// empty on success.
std::string importIntoLibrary(const PhotoImport& import);

}  // namespace host
