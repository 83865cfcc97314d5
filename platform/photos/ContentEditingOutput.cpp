#include "platform/photos/ContentEditingOutput.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"

namespace photos {

ContentEditingOutput::ContentEditingOutput(const ContentEditingInput&)
    : folder_(foundation::FileSystem::temporaryDirectory() / ("edit-" + foundation::UUID::random().string())),
      renderedContentURL_(foundation::URL::fileURL(folder_ / "FullSizeRender.jpg")) {
    std::string error;
    if (!foundation::FileSystem::createDirectories(folder_, &error))
        foundation::logMessage(foundation::LogLevel::Warning, "cannot make a folder for an edit: " + error);
}

ContentEditingOutput::~ContentEditingOutput() {
    std::string error;
    if (!foundation::FileSystem::remove(folder_, &error))
        foundation::logMessage(foundation::LogLevel::Debug, "cannot remove an edit's folder: " + error);
}

}  // namespace photos
