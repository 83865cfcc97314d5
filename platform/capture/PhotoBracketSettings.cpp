#include "platform/capture/PhotoBracketSettings.h"

namespace capture {

std::shared_ptr<PhotoBracketSettings> PhotoBracketSettings::withRawPixelFormatType(
    std::uint32_t rawPixelFormatType, std::optional<foundation::ValueDictionary> processedFormat,
    std::vector<BracketedStillImageSettings> bracketedSettings, std::string rawFileType, std::string processedFileType) {
    auto base = PhotoSettings::withRawPixelFormatType(rawPixelFormatType, std::move(processedFormat),
                                                      std::move(rawFileType), std::move(processedFileType));
    auto settings = std::make_shared<PhotoBracketSettings>(Key{});
    settings->copySettingsFrom(*base);
    // Processed photos only, in the default codec, when neither a RAW nor a processed format is
    // given.
    if (rawPixelFormatType == 0 && !settings->format()) settings->copySettingsFrom(*PhotoSettings::make());
    settings->bracketedSettings_ = std::move(bracketedSettings);
    return settings;
}

}  // namespace capture
