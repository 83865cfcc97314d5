#pragma once
// What an import takes into the library: a regular file whose picture or movie decodes, cut where
// its format's data ends. The file
// is read whole before anything is added, within a pixel budget checked from its header before
// any picture is allocated, so that what the library shows afterwards is what the file holds.

#include "platform/foundation/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace host {

class ImportCheck {
public:
    // The most pixels a picture may have to be imported (a 48-megapixel photo fits).
    static constexpr std::int64_t kPixelBudget = 50'000'000;

    struct Verdict {
        // Why the file cannot be imported, in a person's words; nothing when it can.
        std::optional<std::string> refusal;
        // Whether the file is a movie (by its contents, not its name).
        bool video = false;
        // How many of the file's bytes to keep: where its format's data ends, so that bytes
        // appended after it are not stored (a file without such bytes is kept whole).
        std::uint64_t length = 0;
        // The grid's picture of a still (see photos::AssetThumbnail), made from the kept bytes
        // while the check has them decoded; nothing for a movie, a refused file or a picture no
        // larger than the grid's.
        std::optional<foundation::Bytes> thumbnail = {};
    };

    static Verdict check(const std::filesystem::path& file);
};

}  // namespace host
