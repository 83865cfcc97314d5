#pragma once
// Where an editor writes the picture it renders from a ContentEditingInput: a file of its own in a
// fresh folder of the process's temporary directory, removed with the output. Save what it holds
// (as a new asset, say) before letting the output go.

#include "platform/foundation/URL.h"
#include "platform/photos/ContentEditingInput.h"

#include <filesystem>
#include <optional>

namespace photos {

class ContentEditingOutput {
public:
    explicit ContentEditingOutput(const ContentEditingInput& input);
    ~ContentEditingOutput();
    ContentEditingOutput(const ContentEditingOutput&) = delete;
    ContentEditingOutput& operator=(const ContentEditingOutput&) = delete;

    // "FullSizeRender.jpg" in the output's folder; the folder exists, the file does not yet.
    const foundation::URL& renderedContentURL() const { return renderedContentURL_; }
    std::optional<AdjustmentData> adjustmentData;

private:
    std::filesystem::path folder_;
    foundation::URL renderedContentURL_;
};

}  // namespace photos
