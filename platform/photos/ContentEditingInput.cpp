/*
 * Answers an edit request on a background queue. It picks the asset's still, asks the library for
 * that still's file, and fills an input with the file's URL, orientation, date and place. The
 * handler is called once on each path, with either the input or a reason.
 */
#include "platform/photos/ContentEditingInput.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/NumericConversion.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/photos/Error.h"
#include "platform/photos/Library.h"

namespace photos {

namespace content_editing_input {

// A full photo wins wherever it stands in the list; the first proxy is only the fallback, so proxy
// then photo gives the photo.
const AssetResource* stillResource(const Asset& asset) {
    const AssetResource* chosen = nullptr;
    for (const auto& resource : asset.resources()) {
        if (resource.type() == ResourceType::photo) return &resource;
        if (!chosen && resource.type() == ResourceType::photoProxy) chosen = &resource;
    }
    return chosen;
}

}  // namespace content_editing_input

// The job captures its own copy of the asset, because the caller's reference may be gone when it
// runs.
void ContentEditingInput::request(const Asset& asset, RequestOptions, Handler handler) {
    dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([asset, handler = std::move(handler)] {
        const AssetResource* still = content_editing_input::stillResource(asset);
        if (!still) return handler(std::nullopt, "the asset has no photo to edit");
        auto url = Library::shared()->resourceFileURL(*still);
        if (!url) return handler(std::nullopt, url.error());
        std::optional<ContentEditingInput> found;
        found.emplace(std::move(*url));
        ContentEditingInput& input = *found;
        // Orientation is optional: an unreadable file, a missing property or a number that does
        // not fit an int leaves 1, and the request still succeeds.
        if (const auto source = imaging::ImageSource::createWithFile(input.fullSizeImageURL.path()).valueOr(nullptr))
            if (const auto properties = source->properties(0))
                if (const auto* value = properties->find(imaging::property::orientation))
                    if (const auto raw = value->intValue())
                        input.fullSizeImageOrientation = foundation::exactCast<int>(*raw).value_or(1);
        input.creationDate = asset.creationDate();
        input.location = asset.location();
        handler(std::move(found), {});
    });
}

}  // namespace photos
