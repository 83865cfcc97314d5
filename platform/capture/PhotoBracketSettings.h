#pragma once
// Settings of an exposure bracket: one capture that takes a photo per bracketed still-image
// setting (at most the output's maxBracketedCapturePhotoCount), each with its own exposure. A
// RAW bracket with a processed format delivers two photos per shot. Brackets never fire the flash.

#include "platform/capture/BracketedStillImageSettings.h"
#include "platform/capture/PhotoSettings.h"

#include <vector>

namespace capture {

class PhotoBracketSettings : public PhotoSettings {
public:
    // `rawPixelFormatType` 0 asks for processed photos only (`processedFormat`, or the default
    // codec when that is nothing).
    static std::shared_ptr<PhotoBracketSettings> withRawPixelFormatType(
        std::uint32_t rawPixelFormatType, std::optional<foundation::ValueDictionary> processedFormat,
        std::vector<BracketedStillImageSettings> bracketedSettings, std::string rawFileType = {},
        std::string processedFileType = {});

    explicit PhotoBracketSettings(Key key) : PhotoSettings(key) {}

    const std::vector<BracketedStillImageSettings>& bracketedSettings() const { return bracketedSettings_; }
    // Needs PhotoOutput::isLensStabilizationDuringBracketedCaptureSupported.
    bool isLensStabilizationEnabled() const { return lensStabilization_; }
    void setLensStabilizationEnabled(bool enabled) { lensStabilization_ = enabled; }

private:
    friend class PhotoSettings;
    std::vector<BracketedStillImageSettings> bracketedSettings_;
    bool lensStabilization_ = false;
};

}  // namespace capture
