#pragma once
// The bytes of one resource of an asset, read from the library as a stream: delivered in ordered
// chunks, or written to a file of the caller's choosing. Either way the completion runs exactly
// once, after the last chunk, with the error when the request failed.

#include "platform/foundation/Bytes.h"
#include "platform/photos/AssetResource.h"
#include "platform/photos/Error.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace dispatch {
class Queue;
}

namespace photos {

class Library;

struct AssetResourceRequestOptions {
    // A resource kept only in the cloud may be downloaded. Every resource of this library is on
    // the device, so the flag changes nothing here; callers set it as they would elsewhere.
    bool isNetworkAccessAllowed = false;
};

class AssetResourceManager {
public:
    using DataReceivedHandler = std::function<void(const foundation::Bytes& chunk)>;
    using CompletionHandler = std::function<void(Outcome outcome)>;

    // The size of the chunks a request delivers (the last one may be shorter).
    static constexpr std::size_t kChunkSize = 256 * 1024;

    // A manager of the shared library.
    static std::shared_ptr<AssetResourceManager> defaultManager();
    explicit AssetResourceManager(std::shared_ptr<Library> library);

    // Delivers the resource's bytes in order, in chunks of kChunkSize, then completes; both on a
    // queue of the manager's, never the caller's. A failure (no access, the asset gone, the file
    // unreadable) completes with the failure after whatever chunks had been delivered.
    void requestData(const AssetResource& resource, const AssetResourceRequestOptions& options,
                     DataReceivedHandler dataReceived, CompletionHandler completion) const;

    // Writes the resource's bytes to `file`, which must not exist yet: an existing file (or a
    // link) is never replaced and fails the request, as does a folder that does not exist. A write
    // that fails part way removes what it had written. Completes on a queue of the manager's.
    void writeData(const AssetResource& resource, const std::filesystem::path& file,
                   const AssetResourceRequestOptions& options, CompletionHandler completion) const;

private:
    std::shared_ptr<Library> library_;
    std::shared_ptr<dispatch::Queue> queue_;
};

}  // namespace photos
