/*
 * Provides the steps between a finished capture and the photo library: metadata dictionaries are
 * completed, bytes or pixels are staged as uniquely named temporary files, and resource options
 * ask the library to move those files in. Failures come back as results or empty optionals; those
 * handed to reportError are printed, logged and queued as an alert on the main queue. Access is
 * settled through a callback that may run at once or only after the user has answered. Apart from
 * one mutex that keeps console lines apart, the functions share no state of their own.
 */
#include "capture/PhotoLibrarySaving.h"

#include "capture/ErrorAlertQueue.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/DebugLog.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/photos/Error.h"
#include "platform/photos/FileStaging.h"
#include "platform/photos/Library.h"
#include "platform/resources/Localization.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

namespace photo_saving {

namespace photo_library_saving {

namespace property = imaging::property;

// Built on the first call, and C++ makes that initialisation thread-safe, so the first lines may
// come from several threads at once.
std::mutex& printMutex() {
    static std::mutex mutex;
    return mutex;
}

// The nested dictionary under the key, or an empty one.
foundation::ValueDictionary dictionaryAt(const foundation::ValueDictionary& metadata, const char* key) {
    // An entry of another type than a dictionary counts as missing, so a caller that sets the
    // result back replaces that entry.
    if (const foundation::Value* value = metadata.find(key)) {
        if (auto dictionary = value->dictionaryValue()) return *dictionary;
    }
    return {};
}

// Limited access counts like full access; an undetermined status does not, and authorizeSaving
// handles that one separately.
bool allowsAdding(photos::AuthorizationStatus status) {
    return status == photos::AuthorizationStatus::authorized || status == photos::AuthorizationStatus::limited;
}

}  // namespace photo_library_saving

void printLine(std::string_view text) {
    // Held until the line is out, so that lines printed here from different threads cannot
    // interleave.
    const std::lock_guard lock(photo_library_saving::printMutex());
    foundation::logDebug(text);
}

bool isEncodedByDelegate(FileFormat fileFormatNumber) {
    return fileFormatNumber == FileFormat::tiff || fileFormatNumber == FileFormat::png;
}

// The Plus formats are left out because they carry a processed photo beside the RAW.
bool isRawOnly(FileFormat fileFormatNumber) {
    return fileFormatNumber == FileFormat::raw || fileFormatNumber == FileFormat::proRaw;
}

// Works on its own copy of the metadata. Nested dictionaries are copied out, changed and set back,
// so their other entries survive; without the set back the change would be lost.
foundation::ValueDictionary applyMetadataRule(foundation::ValueDictionary metadata, const MetadataTags& tags) {
    foundation::ValueDictionary tiff = photo_library_saving::dictionaryAt(metadata,
        imaging::property::tiff::dictionary);
    if (tags.copyright) tiff.set(imaging::property::tiff::copyright, *tags.copyright);
    tiff.set(imaging::property::tiff::software, tags.software.value_or(""));
    metadata.set(imaging::property::tiff::dictionary, std::move(tiff));
    if (tags.gps) metadata.set(imaging::property::gps::dictionary, *tags.gps);
    if (tags.customRendered) {
        // Started from the photo's own EXIF entries, so only CustomRendered changes; the GPS
        // dictionary above is replaced whole instead.
        foundation::ValueDictionary exif = photo_library_saving::dictionaryAt(metadata,
            imaging::property::exif::dictionary);
        exif.set(imaging::property::exif::customRendered, 8);
        metadata.set(imaging::property::exif::dictionary, std::move(exif));
    }
    return metadata;
}

// The dot is added here, so the extension is passed without one: "dng" gives "<UUID>.dng". Only
// the name is made; no file exists yet.
foundation::URL temporaryFileURL(std::string_view extension) {
    std::string name = foundation::UUID::random().string();
    name += '.';
    name += extension;
    return foundation::URL::fileURL(foundation::FileSystem::temporaryDirectory() / name);
}

bool fileExists(const foundation::URL& url) { return foundation::FileSystem::exists(url.path()); }

foundation::Result<void> stageFile(const foundation::URL& url, std::span<const std::uint8_t> bytes) {
    // The error is printed here and also returned; whether the user is told is left to the caller.
    if (const auto written = photos::FileStaging::writeData(url.path(), bytes); !written) {
        printLine(written.error());
        return foundation::fail(written.error());
    }
    return {};
}

// A missing file counts as success, so cleaning up can be repeated or done for a file that was
// never staged.
foundation::Result<void> removeFileIfPresent(const foundation::URL& url) {
    if (!fileExists(url)) return {};
    return foundation::FileSystem::remove(url.path());
}

photos::ResourceCreationOptions movedFileOptions() {
    photos::ResourceCreationOptions options;
    options.shouldMoveFile = true;
    return options;
}

photos::ResourceCreationOptions rawAlternatePhotoOptions() {
    // Starts from the moved-file options, so the DNG too is taken over by the library instead of
    // being copied.
    photos::ResourceCreationOptions options = movedFileOptions();
    options.originalFilename = "RAW.DNG";
    options.uniformTypeIdentifier = imaging::type::dng;
    return options;
}

void reportError(const std::string& message, std::optional<std::string> alert) {
    printLine(message);
    // A save that failed is told on the log too, where it outlasts the alert.
    foundation::logMessage(foundation::LogLevel::Warning, message);
    // The text is captured by value because the block runs after this function has returned. Going
    // through the main queue lets any thread report an error.
    dispatch::Queue::main()->async([text = alert.value_or(message)] { presentErrorAlert(text); });
}

// Only the error's text is available here, so the system's own wording for each code is searched
// for inside it. For example, a message ending in the text of ENOSPC matches even with a path in
// front. The comparison is case-sensitive.
bool isOutOfSpace(std::string_view error) {
    for (const int code : {ENOSPC, EDQUOT, EFBIG})
        if (error.find(std::strerror(code)) != std::string_view::npos) return true;
    // The library's own words for a full disk (at a save, or at its open, which left it closed).
    for (const std::string_view words : {"disk full", "disk is full", "not enough space"})
        if (error.find(words) != std::string_view::npos) return true;
    return false;
}

// With "TIFF photo" and a disk-full error the text is "The TIFF photo could not be saved: the
// device's storage is full."; with another error it ends after "saved." A non-empty `kept` follows
// as a further sentence.
std::string unwrittenFileAlert(std::string_view file, std::string_view error, std::string_view kept) {
    std::string text = "The " + std::string(file) + " could not be saved";
    text += isOutOfSpace(error) ? ": the device's storage is full." : ".";
    if (!kept.empty()) text += " " + std::string(kept);
    return text;
}

void presentErrorAlert(const std::string& message) { ErrorAlertQueue::shared().present(message); }

// The decision runs before this returns when the status is already settled, and later from the
// library's callback when the user must be asked. Whatever it captures has to stay valid until
// then.
void authorizeSaving(std::function<void(bool granted)> decision) {
    const auto library = photos::Library::shared();
    const photos::AuthorizationStatus status = library->authorizationStatus();
    if (photo_library_saving::allowsAdding(status)) {
        decision(true);
    } else if (status == photos::AuthorizationStatus::notDetermined) {
        // Asked now, the user decides before the photo is dropped.
        library->requestAuthorization(
            photos::AccessLevel::readWrite,
            [decision = std::move(decision)](photos::AuthorizationStatus answer) { decision(photo_library_saving::allowsAdding(answer)); });
    } else {
        decision(false);
    }
}

void refuseSaving() {
    reportError("Not authorized to save photo");
    // The answer is ignored: the refused photo is not tried again here, and a grant can only help
    // a later save.
    photos::Library::shared()->requestAuthorization(photos::AccessLevel::readWrite, [](photos::AuthorizationStatus) {});
}

std::optional<foundation::URL> encodeTIFFOrPNG(const std::shared_ptr<const imaging::PixelBuffer>& pixelBuffer,
                                               const foundation::ValueDictionary& metadata, FileFormat fileFormatNumber) {
    printLine("makePNG 1");
    const char* type = fileFormatNumber == FileFormat::tiff ? imaging::type::tiff : imaging::type::png;
    // Encoded straight into the staged file: the photo's bytes are never held whole in memory,
    // and the file is whole on the disk, or absent, when the destination is finalised.
    const foundation::URL url = temporaryFileURL(type);
    // The 1 is the number of images the file will hold, matched by the single addImage below.
    const auto created = imaging::ImageDestination::createWithFile(url.path(), type, 1);
    if (!created) {
        printLine("Could not create the image destination: " + created.error());
        return std::nullopt;
    }
    const auto& destination = *created;
    // The file holds 8-bit BGRA pixels, as the photo output delivers them for these formats.
    if (!pixelBuffer) {
        printLine("No pixels to encode.");
        return std::nullopt;
    }
    std::shared_ptr<const imaging::PixelBuffer> pixels = pixelBuffer;
    // Pixels already in BGRA are shared with the caller's buffer; only another format costs a
    // converted copy.
    if (pixelBuffer->format() != imaging::PixelFormat::bgra8) pixels = imaging::convertedToBGRA8(*pixelBuffer);
    const auto image = imaging::Image::make(pixels);
    const char* name = fileFormatNumber == FileFormat::tiff ? "TIFF photo" : "PNG photo";
    // The image is tested first, so addImage never receives a null one. The metadata has to be
    // handed over here, together with the pixels.
    if (!image || !destination->addImage(image, metadata)) {
        printLine("Could not encode the photo: " + destination->error());
        // Nothing is saved: told, as a failed write is.
        reportError("Couldn't write TIFF file to the URL.", unwrittenFileAlert(name, destination->error()));
        return std::nullopt;
    }
    // The URL may be returned only after this succeeds, since the file is not complete before.
    // From then on the caller has the staged file to move or remove.
    if (!destination->finalize()) {
        printLine("Could not encode the photo: " + destination->error());
        reportError("Couldn't write TIFF file to the URL.", unwrittenFileAlert(name, destination->error()));
        return std::nullopt;
    }
    return url;
}

}  // namespace photo_saving
