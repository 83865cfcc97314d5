/*
 * Ties a randomly named temporary folder to the life of one output object, from constructor to
 * destructor.
 */
#include "platform/photos/ContentEditingOutput.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"

namespace photos {

// The URL is built from folder_, which must therefore stay declared before it.
ContentEditingOutput::ContentEditingOutput(const ContentEditingInput&)
    : folder_(foundation::FileSystem::temporaryDirectory() / ("edit-" + foundation::UUID::random().string())),
      renderedContentURL_(foundation::URL::fileURL(folder_ / "FullSizeRender.jpg")) {
    // A failure is logged rather than thrown, so the object is still constructed.
    if (const auto made = foundation::FileSystem::createDirectories(folder_); !made)
        foundation::logMessage(foundation::LogLevel::Warning, "cannot make a folder for an edit: " + made.error());
}

ContentEditingOutput::~ContentEditingOutput() {
    if (const auto removed = foundation::FileSystem::remove(folder_); !removed)
        foundation::logMessage(foundation::LogLevel::Debug, "cannot remove an edit's folder: " + removed.error());
}

}  // namespace photos
