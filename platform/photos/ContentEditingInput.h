#pragma once
// What an edit of a photo starts from: its full-size picture in a file to read in place, how that
// picture is turned, and the asset's date and place. Asked for an asset with request(); answered
// once, off the caller's thread.

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/URL.h"
#include "platform/location/Location.h"
#include "platform/photos/Asset.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace photos {

// What an editor records of an edit, so that it can take it up again later.
struct AdjustmentData {
    std::string formatIdentifier;
    std::string formatVersion;
    foundation::Bytes data;
};

class ContentEditingInput {
public:
    struct RequestOptions {
        // Whether the editor can take up an earlier edit of the asset recorded this way. The
        // library keeps no edits of its own, so an input always starts from the original.
        std::function<bool(const AdjustmentData&)> canHandleAdjustmentData;
    };
    // The input, or nothing with the reason in `error` (an asset without a still, no read access,
    // a still that is gone).
    using Handler = std::function<void(std::optional<ContentEditingInput> input, const std::string& error)>;
    static void request(const Asset& asset, RequestOptions options, Handler handler);

    explicit ContentEditingInput(foundation::URL imageURL) : fullSizeImageURL(std::move(imageURL)) {}

    foundation::URL fullSizeImageURL;
    // The still's Exif orientation, 1 (upright) when it has none.
    int fullSizeImageOrientation = 1;
    foundation::Date creationDate;
    std::optional<location::Location> location;
};

}  // namespace photos
