#pragma once
// The folders and index files of a library, made sure of before it opens for writing: each must be
// the library's own. A symbolic link there (wherever it leads: into `originals`, out of the
// library, to a file) would have the library list, write and delete through it, and a file or a
// device where a folder belongs would stop it; either is set aside (renamed beside itself, never
// followed) with a warning in the log, and the library goes on with a folder of its own.

#include "platform/foundation/Result.h"
#include "platform/photos/Error.h"

#include <filesystem>
#include <string>

namespace photos {

class LibraryFolders {
public:
    // The index's file name in the library's folder; its log, shared memory and journal are named
    // after it ("-wal", "-shm", "-journal").
    static constexpr const char* kIndexName = "library.sqlite";

    // In the library's folder `root`: `originals` and `staging` are made when missing (with the
    // library's folder mode) and, with `thumbnails`, set aside and made afresh when they are not
    // folders of their own; so are the shards in `originals` and `thumbnails` (the two-character
    // folders named after the start of a photo's UUID). The index, its log, its shared memory
    // and its journal are set aside when they are anything but regular files (an index that is a
    // folder is left to go aside as a damaged one does); an index set aside takes the files named
    // after it along, so that a new one never reads another's log. Fails
    // (writeFailed) only when a folder cannot be made or something cannot be set aside.
    static foundation::Result<void, ErrorCode> makeOwn(const std::filesystem::path& root);

    // Whether `name` is a shard's name as the library gives it: two of the characters a UUID is
    // written with ("0"-"9", "A"-"F").
    static bool isShardName(const std::string& name);
};

}  // namespace photos
