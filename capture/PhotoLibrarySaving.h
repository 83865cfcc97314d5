#pragma once
// What the two capture delegates share on the way into the photo library: the metadata rule that
// gives every photo the application's tags, the temporary files staged before they move into the
// library, the TIFF and PNG encoder, the access check before a save, and the reporting of
// failures (printed, and shown to the user in an alert).

#include "common/FileFormat.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/photos/ResourceCreationOptions.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace imaging {
class PixelBuffer;
}

namespace photo_saving {

bool isEncodedByDelegate(FileFormat fileFormatNumber);  // TIFF and PNG
bool isRawOnly(FileFormat fileFormatNumber);            // RAW and ProRAW

// The tags a capture writes into its photos.
struct MetadataTags {
    std::optional<std::string> software;
    std::optional<std::string> copyright;
    // Replaces the photo's GPS dictionary when present.
    std::optional<foundation::ValueDictionary> gps;
    // Depth photos are marked as custom rendered (8).
    bool customRendered = false;
};

// The photo's metadata with the TIFF Copyright (when set) and Software (empty when unset), the
// GPS dictionary (when set) and, when asked, the EXIF CustomRendered 8. Dictionaries the photo
// lacks are made.
foundation::ValueDictionary applyMetadataRule(foundation::ValueDictionary metadata, const MetadataTags& tags);

// A new file URL in the temporary directory: a globally unique name with the extension.
foundation::URL temporaryFileURL(std::string_view extension);
// Removes the file when one is there. Fails, with the error's description, when that failed.
foundation::Result<void> removeFileIfPresent(const foundation::URL& url);
bool fileExists(const foundation::URL& url);
// Writes the bytes to a new file at the URL, flushed to the disk as the library's own files are
// (a large one around the page cache). Fails, with nothing left behind, when that failed.
foundation::Result<void> stageFile(const foundation::URL& url, std::span<const std::uint8_t> bytes);

// A staged file moved into the library.
photos::ResourceCreationOptions movedFileOptions();
// The DNG beside a processed photo: moved, named "RAW.DNG", typed `imaging::type::dng`.
photos::ResourceCreationOptions rawAlternatePhotoOptions();

// One line on the console.
void printLine(std::string_view text);

// Prints the message, then shows it in an untitled alert with one "OK" (on the main queue, over
// whatever is on top, after the alerts before it: ErrorAlertQueue). With `alert`, the console
// has the message and the alert says `alert`.
void reportError(const std::string& message, std::optional<std::string> alert = std::nullopt);
void presentErrorAlert(const std::string& message);

// Whether a failed write's message says the storage is full (no space left, the quota or the
// file-size limit reached).
bool isOutOfSpace(std::string_view error);
// The alert for a file of the photo that could not be written, in the user's words: which file,
// why (a full storage said so), and what is kept instead, if anything.
std::string unwrittenFileAlert(std::string_view file, std::string_view error, std::string_view kept = {});

// Whether the photo library lets the application add photos: at once when access is granted
// (in full or limited), after asking when it is not yet determined; refused otherwise. The
// answer may come on another thread.
void authorizeSaving(std::function<void(bool granted)> decision);
// A refusal: reports "Not authorized to save photo" and asks the library for read-write access.
void refuseSaving();

// TIFF (FileFormat::tiff) or PNG (otherwise) of the pixels with the metadata, written to a new
// temporary file named with the type identifier as its extension. Nothing when the encoding or
// the writing failed; a failed write is reported, and no file is left behind.
std::optional<foundation::URL> encodeTIFFOrPNG(const std::shared_ptr<const imaging::PixelBuffer>& pixelBuffer,
                                               const foundation::ValueDictionary& metadata, FileFormat fileFormatNumber);

// The message of every failed save.
inline constexpr const char* kSaveFailedMessage = "Error occurered while saving photo to photo library: ";

}  // namespace photo_saving
