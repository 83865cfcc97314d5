/*
 * Holds the separate steps between a library asset and a share sheet, with no state kept between
 * calls. Staging is asynchronous: a TemporaryShareFile is made first, then filled by the resource
 * manager or an export session, and the result reaches the caller's Staged callback on the main
 * queue. A failed fill removes the file before the error is reported. After a success the caller
 * passes the file on to makeShareSheet, whose completion handler removes it.
 */
#include "camera_roll/AssetSharing.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/media/AssetExportSession.h"
#include "platform/photos/AssetResourceManager.h"
#include "platform/photos/ImageManager.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cctype>

namespace asset_sharing {

// A white level of one third is about 85 on a scale of 255.
gfx::Color alertTint(bool dark) { return dark ? gfx::Color::white() : gfx::Color::fromWhite(1.0 / 3.0); }

// The block is queued even when the caller is already on the main queue, so `done` does not run
// inside this call. It must hold a function, since calling an empty std::function throws.
void onMain(AssetSharing::Staged done, std::optional<TemporaryShareFile> file, std::string error) {
    dispatch::Queue::main()->async([done = std::move(done), file = std::move(file), error = std::move(error)] { done(file, error); });
}

}  // namespace asset_sharing

bool AssetSharing::isRawResource(const photos::AssetResource& resource) {
    const auto& type = resource.uniformTypeIdentifier();
    return imaging::type::isRaw(type);
}

// An asset with a single resource gives nothing even if that resource is RAW: there is then no
// second format to choose between.
std::optional<photos::AssetResource> AssetSharing::rawCompanion(const photos::Asset& asset) {
    const auto& resources = asset.resources();
    if (resources.size() < 2) return std::nullopt;
    const auto found = std::find_if(resources.begin(), resources.end(), isRawResource);
    if (found == resources.end()) return std::nullopt;
    return *found;
}

std::string AssetSharing::mainFormatName(const photos::Asset& asset) {
    const auto type = asset.uniformTypeIdentifier();
    // Keeps what follows the last dot: in "public.jpeg" the dot is at index 6, so the name starts
    // at 7 and becomes "JPEG". A type without a dot is used whole.
    std::string name = type.substr(type.rfind('.') == std::string::npos ? 0 : type.rfind('.') + 1);
    // The character is taken as unsigned because std::toupper is undefined for negative values
    // other than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

// The handler writes into a local variable by reference, so this relies on requestImageData
// calling it before it returns. Empty data is turned into no data, which leaves callers one case
// to test.
std::optional<foundation::Bytes> AssetSharing::imageData(const photos::Asset& asset) {
    std::optional<foundation::Bytes> data;
    photos::ImageManager::defaultManager()->requestImageData(asset, [&](std::optional<foundation::Bytes> bytes) { data = std::move(bytes); });
    if (data && data->empty()) data.reset();
    return data;
}

// An empty result means the data may be shared. Data that opens as an image source but holds no
// picture is refused as well; the exact cause goes to the log, while the user gets a general
// sentence.
std::optional<std::string> AssetSharing::refusalOf(const foundation::Bytes& data) {
    const auto source = imaging::ImageSource::create(data);
    if (source && (*source)->count() > 0) return std::nullopt;
    foundation::logMessage(foundation::LogLevel::Warning,
                           "Not shared, not a readable picture: " + (source ? std::string("no picture in it") : source.error()));
    return "This photo cannot be shared: its file is damaged or is not a picture.";
}

void AssetSharing::stageRawResource(const photos::AssetResource& resource, Staged done) {
    auto file = TemporaryShareFile::make(resource.originalFilename(), "RAW.DNG");
    if (!file) {
        asset_sharing::onMain(std::move(done), std::nullopt, file.error());
        return;
    }
    photos::AssetResourceRequestOptions options;
    // Lets a resource that is not stored on the device be downloaded first, so the callback can
    // come much later than the call.
    options.isNetworkAccessAllowed = true;
    photos::AssetResourceManager::defaultManager()->writeData(
        resource, file->path(), options, [file = *file, done = std::move(done)](photos::Outcome outcome) mutable {
            // A failed write can leave part of a file behind, so it is removed before the error
            // goes out and the caller gets no file.
            if (!outcome) {
                file.remove();
                asset_sharing::onMain(std::move(done), std::nullopt, outcome.error());
                return;
            }
            asset_sharing::onMain(std::move(done), file, {});
        });
}

void AssetSharing::stageVideo(const photos::Asset& asset, Staged done) {
    photos::ImageManager::defaultManager()->requestVideo(asset, [done = std::move(done)](std::optional<foundation::URL> movie) mutable {
        if (!movie) {
            asset_sharing::onMain(std::move(done), std::nullopt, "The video could not be loaded.");
            return;
        }
        const std::filesystem::path source = movie->path();
        std::string extension = source.extension().string();
        // extension() keeps its dot, so ".mov" is cut to "mov" before the name is built. A path
        // without an extension passes on an empty string.
        if (!extension.empty()) extension.erase(0, 1);
        auto file = TemporaryShareFile::make(TemporaryShareFile::videoFileName(foundation::Date::now(), extension), "Video");
        if (!file) {
            foundation::logMessage(foundation::LogLevel::Warning, "Cannot Write File: " + file.error());
            asset_sharing::onMain(std::move(done), std::nullopt,
                                  "The video could not be prepared for sharing (" + file.error() + ").");
            return;
        }
        // The movie as it is, streamed into the staged file; only a completed export is shared.
        const auto session = media::AssetExportSession::make(source);
        session->outputURL = file->path();
        // The handler holds the session itself, which keeps it alive until the export ends and its
        // status and error can be read. It is mutable so that `done` can be moved out on whichever
        // path is taken.
        session->exportAsynchronously([session, file = *file, done = std::move(done)]() mutable {
            if (session->status() == media::AssetExportSession::Status::completed) {
                asset_sharing::onMain(std::move(done), file, {});
                return;
            }
            file.remove();
            foundation::logMessage(foundation::LogLevel::Warning, "Cannot Write File: " + session->error());
            asset_sharing::onMain(std::move(done), std::nullopt,
                                  "The video could not be prepared for sharing (" + session->error() + ").");
        });
    });
}

// `staged` stays empty for an item with no temporary file behind it. The removal waits for the
// completion handler because the chosen activity may read the file for as long as the sheet is at
// work.
std::shared_ptr<ui::ActivityViewController> AssetSharing::makeShareSheet(ui::ActivityItem item, std::optional<TemporaryShareFile> staged,
                                                                         const std::shared_ptr<ui::View>& anchor,
                                                                         std::function<void()> finished) {
    auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<ui::ActivityItem>{std::move(item)});
    sheet->excludedActivityTypes = {kSaveToCameraRoll};
    // On a tablet the sheet appears as a popover and needs a view to point at.
    sheet->popoverSourceView = anchor;
    sheet->completionWithItemsHandler = [staged = std::move(staged), finished = std::move(finished)](std::optional<std::string>, bool) {
        if (staged) staged->remove();
        if (finished) finished();
    };
    return sheet;
}

std::shared_ptr<ui::AlertController> AssetSharing::makeErrorAlert(const std::string& message, bool dark) {
    auto alert = ui::AlertController::make(std::string("Error"), message, ui::AlertController::Style::alert);
    alert->view()->setTintColor(asset_sharing::alertTint(dark));
    alert->addAction(ui::AlertAction::make(std::string("Close"), ui::AlertAction::Style::cancel));
    return alert;
}

std::shared_ptr<ui::AlertController> AssetSharing::makeRawChooser(const std::string& mainFormat, bool dark,
                                                                 const std::shared_ptr<ui::View>& anchor, std::function<void()> cancel,
                                                                 std::function<void()> main, std::function<void()> raw) {
    auto sheet = ui::AlertController::make(std::nullopt, std::nullopt, ui::AlertController::Style::actionSheet);
    sheet->popoverSourceView = anchor;
    sheet->view()->setTintColor(asset_sharing::alertTint(dark));
    // Adapts a block without arguments to the handler an action expects and lets it be empty, in
    // which case the button only closes the sheet.
    const auto run = [](std::function<void()> block) { return [block = std::move(block)](ui::AlertAction&) { if (block) block(); }; };
    sheet->addAction(ui::AlertAction::make(std::string("Cancel"), ui::AlertAction::Style::cancel, run(std::move(cancel))));
    sheet->addAction(ui::AlertAction::make(mainFormat, ui::AlertAction::Style::standard, run(std::move(main))));
    sheet->addAction(ui::AlertAction::make(std::string("RAW"), ui::AlertAction::Style::standard, run(std::move(raw))));
    return sheet;
}
