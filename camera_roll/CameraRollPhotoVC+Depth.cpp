// The photo page's depth views: the depth map and mattes shown in place of the photo, one step per
// press of the metadata panel's depth-maps button, and the depth effect (a synthetic depth of
// field) previewed at an f-number and saved as a new photo.
#include "camera_roll/CameraRollPhotoVC.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumericConversion.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/DepthBlurEffect.h"
#include "platform/imaging/Filters.h"
#include "platform/imaging/FloatPlane.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/MatteType.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/Transition.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/ContentEditingInput.h"
#include "platform/photos/ContentEditingOutput.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace camera_roll_photo_vc_depth {

using DepthView = CameraRollPhotoVC::DepthView;

// The editor's own mark on what it records of an edit.
constexpr const char* kAdjustmentFormat = "app.orvela.camera";
// Stored with an edit together with kAdjustmentFormat. saveDepthEffect accepts earlier adjustment
// data only when both match exactly, so changing this string makes edits recorded under the old
// value count as foreign ones.
constexpr const char* kAdjustmentVersion = "1.0";
constexpr const char* kDepthEffectName = "CIDepthBlurEffect";

// One step of the depth-maps button. showNextDepthMap takes rows 0 and 1 by index to start a
// round, so the depth map and the portrait matte must stay first and second. Later steps go by the
// integer value of `view`, not by the row's place in the table.
struct DepthViewRow {
    DepthView view;
    const char* caption;
    // A minimum of 0.0 is met by every system. The pair is compared as one version: the sky
    // matte's 14 and 3 mean 14.3, so a 14.1 system gets the glasses matte but not the sky.
    int minimumSystemMajor;
    int minimumSystemMinor;
};

// The views in the order the button steps through them, with the system each needs.
constexpr DepthViewRow kDepthViews[] = {
    {DepthView::depthMap, "DEPTH MAP", 0, 0},        {DepthView::portraitMatte, "PORTRAIT MATTE", 0, 0},
    {DepthView::hairMatte, "HAIR MATTE", 0, 0},      {DepthView::skinMatte, "SKIN MATTE", 0, 0},
    {DepthView::teethMatte, "TEETH MATTE", 0, 0},    {DepthView::glassesMatte, "GLASSES MATTE", 14, 1},
    {DepthView::skyMatte, "SKY MATTE", 14, 3},
};

// Finds the row whose view has this integer value. The null for a value without a row is part of
// the stepping: showNextDepthMap asks for the current mode plus one, and null after the last matte
// sends the page back to the photo. The pointer leads into a constant table, so it stays valid.
const DepthViewRow* rowFor(int mode) {
    for (const auto& row : kDepthViews)
        if (static_cast<int>(row.view) == mode) return &row;
    return nullptr;
}

// The data's Exif orientation: 0 when it has none.
std::uint32_t orientationOf(const imaging::ImageSource& source) {
    const auto properties = source.properties(0);
    const auto* value = properties ? properties->find(imaging::property::orientation) : nullptr;
    const auto raw = value ? value->intValue() : std::nullopt;
    // A value that is not an integer, or that an unsigned 32-bit number cannot hold (-1, say),
    // counts as no orientation. The 0 lies outside Exif's range of 1 to 8, so it cannot be
    // mistaken for a real one.
    return raw ? foundation::exactCast<std::uint32_t>(*raw).value_or(0) : 0;
}

// A file without an orientation shows as stored.
imaging::Orientation orientationOrUp(std::uint32_t raw) {
    return imaging::orientationFromRaw(raw).value_or(imaging::Orientation::up);
}

// The depth map as a picture: near white, far black, over the range the map holds.
std::shared_ptr<imaging::PixelBuffer> depthPicture(const imaging::PixelBuffer& depth) {
    imaging::FloatPlane disparity;
    // Disparity grows as things get nearer, so mapping it straight to brightness makes near points
    // white without inverting anything. The empty check has to come before the first sample is
    // read as the starting value of the range.
    if (!imaging::disparityPlane(depth, disparity) || disparity.isEmpty()) return nullptr;
    float lowest = disparity.at(0, 0), highest = lowest;
    for (int y = 0; y < disparity.height(); ++y)
        for (int x = 0; x < disparity.width(); ++x) {
            lowest = std::min(lowest, disparity.at(x, y));
            highest = std::max(highest, disparity.at(x, y));
        }
    // A flat map has no range to stretch. A span of 1 avoids dividing by zero, and as each sample
    // then equals the lowest, the picture comes out black.
    const float span = highest > lowest ? highest - lowest : 1.0f;
    auto out = imaging::PixelBuffer::make(disparity.width(), disparity.height(), imaging::PixelFormat::bgra8);
    if (!out) return nullptr;
    for (int y = 0; y < disparity.height(); ++y) {
        std::uint8_t* row = out->row(y);
        for (int x = 0; x < disparity.width(); ++x) {
            // Stretches the map's own range over 0 to 255. With samples from 0.5 to 2.5, a sample
            // of 1.0 gives 0.5 / 2.0 * 255 = 63.75, rounded to 64; the lowest gives 0 and the
            // highest 255, so the result fits a byte.
            const auto grey = static_cast<std::uint8_t>(std::lround((disparity.at(x, y) - lowest) / span * 255.0f));
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = grey;
            // Full alpha: the fourth byte of each BGRA pixel has to be set, or the picture could
            // show as transparent.
            row[x * 4 + 3] = 255;
        }
    }
    return out;
}

// The matte a view shows.
std::optional<imaging::MatteType> matteOf(DepthView view) {
    // There is no default case, so a compiler that checks enum switches can point out a view added
    // to DepthView but not given a matte here. The photo and the depth map are not mattes and fall
    // through to the empty result.
    switch (view) {
    case DepthView::portraitMatte: return imaging::MatteType::portraitEffects;
    case DepthView::hairMatte: return imaging::MatteType::hair;
    case DepthView::skinMatte: return imaging::MatteType::skin;
    case DepthView::teethMatte: return imaging::MatteType::teeth;
    case DepthView::glassesMatte: return imaging::MatteType::glasses;
    case DepthView::skyMatte: return imaging::MatteType::sky;
    case DepthView::photo:
    case DepthView::depthMap: break;
    }
    return std::nullopt;
}

// The auxiliary picture of the data for a view, as stored (before its orientation); none when the
// data carries none.
std::shared_ptr<const imaging::PixelBuffer> auxiliaryPicture(const imaging::ImageSource& source, DepthView view) {
    if (view == DepthView::depthMap) {
        // A read error and a missing depth map both become null here, so callers only learn that
        // there is nothing to show. The depth map needs depthPicture to turn its measurements into
        // greys; a matte is handed on as it is stored.
        const auto depth = source.depthData(0).valueOr(nullptr);
        return depth ? depthPicture(depth->depthDataMap()) : nullptr;
    }
    const auto matte = matteOf(view);
    return matte ? source.matte(0, *matte).valueOr(nullptr) : nullptr;
}

// The still's upright picture and depth map from its file bytes, the picture reduced to fit
// `maxPixelSize` (0: full size); false when either is missing.
bool decodeForDepthEffect(const foundation::Bytes& data, int maxPixelSize,
                          std::shared_ptr<const imaging::PixelBuffer>& picture,
                          std::shared_ptr<const imaging::PixelBuffer>& depth) {
    // Works from one decoded source, so that the picture, the map and the orientation belong to
    // the same file. The two output pointers are not touched by the early returns, only once both
    // parts have been found and the picture converted.
    const auto source = imaging::ImageSource::create(data).valueOr(nullptr);
    if (!source) return false;
    const auto map = source->depthData(0).valueOr(nullptr);
    const auto image = source->image(0).valueOr(nullptr);
    if (!map || !image) return false;
    std::shared_ptr<const imaging::PixelBuffer> pixels = image->sharedPixelBuffer();
    // The picture is brought to BGRA before scaling and filtering. The conversion can yield null,
    // which is why the pointer is tested again on the next line.
    if (pixels->format() != imaging::PixelFormat::bgra8) pixels = imaging::convertedToBGRA8(*pixels);
    if (!pixels) return false;
    // Only the picture is reduced; the map keeps its own pixel size. The two then match by
    // covering the same scene, not by having equal dimensions.
    if (maxPixelSize > 0) pixels = imaging::scaledToFit(pixels, maxPixelSize);
    const auto orientation = orientationOrUp(orientationOf(*source));
    // The picture and the map are stored in the same direction and must be turned alike. Turning
    // only one would put the blur in the wrong places on a rotated photo.
    picture = imaging::orientedUpright(pixels, orientation);
    depth = imaging::orientedUpright(map->sharedDepthDataMap(), orientation);
    return picture && depth;
}

}  // namespace camera_roll_photo_vc_depth

// Does nothing when no label is up, so callers need not check. Clearing the pointer as well as
// removing the layer matters: showAuxiliaryImage creates a new label only when the pointer is
// empty.
void CameraRollPhotoVC::removeDepthMapLabel() {
    if (!depthMapLabel_) return;
    depthMapLabel_->removeFromSuperlayer();
    depthMapLabel_.reset();
}

// Fetches the bytes for one step of the button and passes them, with their orientation, to
// showNextDepthMap on the main queue. A RAW resource is preferred over the asset's ordinary image
// data. The page is held by a strong pointer until the step is done.
void CameraRollPhotoVC::loadImageDataForDepthEditing() {
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    const photos::AssetResource* raw = nullptr;
    for (const auto& resource : asset_.resources())
        if (resource.uniformTypeIdentifier().find("raw-image") != std::string::npos) raw = &resource;
    if (raw) {
        // The RAW file's bytes, read off the main queue.
        dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([self, resource = *raw] {
            auto read = photos::Library::shared()->resourceData(resource);
            if (!read) {
                foundation::logDebug("Can't read the RAW data: ", read.error());
                return;
            }
            foundation::Bytes data = std::move(read).value();
            // Data that does not open as an image still goes on, with orientation 0.
            // showAuxiliaryImage then fails to open it too, and the step ends at the photo.
            const auto source = imaging::ImageSource::create(data).valueOr(nullptr);
            const std::uint32_t orientation = source ? camera_roll_photo_vc_depth::orientationOf(*source) : 0;
            // The step changes depthMapMode_, the image view and the label, so it has to run on
            // the main queue, while reading and opening the file stay off it.
            dispatch::Queue::main()->async([self, data = std::move(data), orientation] {
                self->showNextDepthMap(data, orientation);
            });
        });
        return;
    }
    photos::ImageManager(photos::Library::shared()).requestImageData(asset_, [self](std::optional<foundation::Bytes> data) {
        // Without the photo's data the page goes back to the photo.
        foundation::Bytes bytes = data ? std::move(*data) : foundation::Bytes{};
        // Empty bytes stand for a failed request and are not decoded. They are still passed on,
        // because showAuxiliaryImage refuses them and showNextDepthMap then returns to the photo.
        const auto source = bytes.empty() ? nullptr : imaging::ImageSource::create(bytes).valueOr(nullptr);
        const std::uint32_t orientation = source ? camera_roll_photo_vc_depth::orientationOf(*source) : 0;
        dispatch::Queue::main()->async([self, bytes = std::move(bytes), orientation] {
            self->showNextDepthMap(bytes, orientation);
        });
    });
}

// Moves one view forward, with depthMapMode_ as the only memory between presses. The next view is
// the current value plus one, so DepthView's values must run without gaps from the depth map to
// the last matte. The first missing matte ends the round: a photo with a portrait and a skin matte
// but no hair matte returns to the photo after the portrait, and the skin matte is not reached.
void CameraRollPhotoVC::showNextDepthMap(const foundation::Bytes& data, std::uint32_t orientation) {
    // Resets the mode, the picture and the caption together. Leaving the mode behind would make
    // the next press continue the old round instead of starting a new one.
    const auto backToPhoto = [this] {
        depthMapMode_ = static_cast<int>(camera_roll_photo_vc_depth::DepthView::photo);
        updateStaticImage();
        removeDepthMapLabel();
    };
    // Tries one view and reports whether it is now on screen. The mode changes only after the
    // picture was shown, so a failed try leaves it as it was and the caller can try another row or
    // go back.
    const auto show = [&](const camera_roll_photo_vc_depth::DepthViewRow& row) {
        const auto device = ui::Device::current();
        // Without a current device there is no version to compare, and the view is tried anyway.
        if (device && !device->isSystemVersionAtLeast(row.minimumSystemMajor, row.minimumSystemMinor)) return false;
        if (!showAuxiliaryImage(row.view, row.caption, data, orientation)) return false;
        depthMapMode_ = static_cast<int>(row.view);
        return true;
    };
    if (depthMapMode_ == static_cast<int>(camera_roll_photo_vc_depth::DepthView::photo)) {
        // The depth map, else the portrait matte, else the photo stays.
        if (!show(camera_roll_photo_vc_depth::kDepthViews[0]) && !show(camera_roll_photo_vc_depth::kDepthViews[1])) backToPhoto();
        return;
    }
    // The next view; one the data lacks (or the system cannot show) ends the round.
    const camera_roll_photo_vc_depth::DepthViewRow* next = camera_roll_photo_vc_depth::rowFor(depthMapMode_ + 1);
    if (!next || !show(*next)) backToPhoto();
}

// Shows one auxiliary picture with its caption. Everything that can fail comes before the first
// change to the page, so false means that the image view, the label and the preview counter are as
// they were. The orientation comes from the caller, who read it from the same bytes.
bool CameraRollPhotoVC::showAuxiliaryImage(camera_roll_photo_vc_depth::DepthView which,
                                           const std::string& label, const foundation::Bytes& data,
                                           std::uint32_t orientation) {
    if (data.empty()) return false;
    const auto source = imaging::ImageSource::create(data).valueOr(nullptr);
    if (!source) return false;
    const auto stored = camera_roll_photo_vc_depth::auxiliaryPicture(*source, which);
    if (!stored) return false;
    // The depth map and the mattes are stored in the photo's unrotated layout, so they need the
    // photo's orientation to appear the same way up as it does.
    const auto upright = imaging::orientedUpright(stored,
                                                  camera_roll_photo_vc_depth::orientationOrUp(orientation));
    const auto image = upright ? imaging::Image::make(upright) : nullptr;
    const auto bitmap = image ? imaging::bitmapFromImage(*image) : std::nullopt;
    if (!bitmap) return false;
    // Aspect fit: a matte smaller than the photo is scaled up to the same place. A depth-effect
    // preview still being rendered is not shown over it.
    ++depthPreviewGeneration_;
    imageView_->setImage(ui::Image::withBitmap(*bitmap));
    const auto pageView = view();
    // The label is made for the first view of a round and reused for the next ones, which only
    // change its text. It has to be in the layer tree and in depthMapLabel_ before placeOverlays
    // runs, as that call is what positions it.
    if (!depthMapLabel_) {
        depthMapLabel_ = std::make_shared<ExifAssetLayer>();
        depthMapLabel_->setIconNumber(5);
        depthMapLabel_->setBounds({0, 0, 240, 32});
        depthMapLabel_->setContentsScale(ui::Screen::main() ? ui::Screen::main()->scale() : 2.0);
        pageView->layer()->addSublayer(depthMapLabel_);
        placeOverlays();
    }
    depthMapLabel_->setString(label);
    // Lets the new caption slide in from below over 0.3 seconds, slowing at the end, on a reused
    // label as well as a new one.
    const auto transition = layers::Transition::make(layers::TransitionType::moveIn, layers::TransitionSubtype::fromBottom);
    transition->duration = 0.3;
    transition->timingFunction = layers::MediaTimingFunction::easeOut();
    depthMapLabel_->add(transition, "");
    depthMapLabel_->setNeedsDisplay();
    return true;
}

// Renders the blurred photo for one aperture off the main queue and shows it if it is still
// wanted. The decoded inputs come from the cache fields when both are there; otherwise the task
// decodes them and hands them back for the next call.
void CameraRollPhotoVC::renderDepthEffectPreview(float aperture) {
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    // Raising the counter makes each render already under way outdated. showAuxiliaryImage raises
    // it too, so a late preview cannot cover a depth map or matte.
    const unsigned generation = ++depthPreviewGeneration_;
    const double scale = ui::Screen::main() ? ui::Screen::main()->scale() : 2.0;
    const auto size = imageView_->bounds().size;
    // The longer side in pixels, which is all the preview needs: a view of 390 by 520 points at
    // scale 3 gives 520 * 3 = 1560.
    const int maxPixelSize = static_cast<int>(std::lround(std::max(size.width, size.height) * scale));
    // The cache fields are written on the main queue, so the task gets its own copies of the
    // pointers and does not read the fields from another thread.
    const auto cachedPicture = depthPreviewPicture_;
    const auto cachedMap = depthPreviewMap_;
    // The inputs are decoded once, the effect rendered off the main queue; only the newest
    // aperture's picture is shown.
    dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async(
        [self, generation, aperture, maxPixelSize, decodedPicture = cachedPicture, decodedMap = cachedMap, asset = asset_] {
            auto picture = decodedPicture;
            auto map = decodedMap;
            if (!picture || !map) {
                std::optional<foundation::Bytes> data;
                // The handler writes to a local variable by reference and the result is tested
                // right after the call. This depends on requestImageData running its handler
                // before it returns.
                photos::ImageManager(photos::Library::shared()).requestImageData(asset, [&data](auto bytes) {
                    data = std::move(bytes);
                });
                if (!data || !camera_roll_photo_vc_depth::decodeForDepthEffect(*data, maxPixelSize,
                    picture, map)) return;
            }
            const auto blurred = imaging::DepthBlurEffect::apply(*picture, *map, aperture).valueOr(nullptr);
            const auto image = blurred ? imaging::Image::make(blurred) : nullptr;
            auto bitmap = image ? imaging::bitmapFromImage(*image) : std::nullopt;
            if (!bitmap) return;
            dispatch::Queue::main()->async([self, generation, picture, map, bitmap = std::move(*bitmap)] {
                // The inputs are kept even when this render turns out to be outdated: they do not
                // depend on the aperture, so the next call can skip the decoding. That is why
                // these two lines stand before the generation check.
                self->depthPreviewPicture_ = picture;
                self->depthPreviewMap_ = map;
                if (generation != self->depthPreviewGeneration_ || !self->isOnScreen()) return;
                self->imageView_->setImage(ui::Image::withBitmap(bitmap));
            });
        });
    // Runs at once, without waiting for the render. The page counts as showing the photo again, so
    // the next press of the button starts a new round.
    depthMapMode_ = static_cast<int>(camera_roll_photo_vc_depth::DepthView::photo);
    removeDepthMapLabel();
}

// Reads the editing input's full-size picture, blurs it with the depth map of the asset's image
// data, writes the result to a file and adds that file to the library as a new asset. The
// completion may run on a background queue, so a caller that touches views must switch to the main
// queue itself. On success it gets the new asset's identifier, otherwise an empty string.
void CameraRollPhotoVC::saveDepthEffect(float aperture, DepthSaveCompletion completion) {
    // Set by the metadata reading, and empty until that has finished. It is copied now because the
    // work below runs on other queues.
    const auto fileType = assetFileType_.value_or("");
    const photos::Asset source = asset_;
    photos::ContentEditingInput::RequestOptions options;
    options.canHandleAdjustmentData = [](const photos::AdjustmentData& data) {
        return data.formatIdentifier == camera_roll_photo_vc_depth::kAdjustmentFormat && data.formatVersion == camera_roll_photo_vc_depth::kAdjustmentVersion;
    };
    // Every way out tells the completion once, so that the pager takes touches again.
    photos::ContentEditingInput::request(source, options, [source, aperture, fileType, completion](
                                                              std::optional<photos::ContentEditingInput> input,
                                                              const std::string& error) {
        if (!input) {
            foundation::logMessage(foundation::LogLevel::Warning, "Can't get the content-editing input: " + error);
            return completion(false, {});
        }
        dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([source, aperture, fileType, completion,
                                                                                   input = std::move(*input)] {
            auto output = std::make_shared<photos::ContentEditingOutput>(input);
            const std::string name = camera_roll_photo_vc_depth::kDepthEffectName;
            output->adjustmentData = photos::AdjustmentData{camera_roll_photo_vc_depth::kAdjustmentFormat, camera_roll_photo_vc_depth::kAdjustmentVersion,
                                                            foundation::Bytes(name.begin(), name.end())};
            const auto file = imaging::ImageSource::createWithFile(input.fullSizeImageURL.path()).valueOr(nullptr);
            const auto picture = file ? file->image(0).valueOr(nullptr) : nullptr;
            if (!picture) {
                foundation::logMessage(foundation::LogLevel::Warning, "Can't load the input image to edit.");
                return completion(false, {});
            }
            // The unedited data's depth map, as stored (the picture is filtered as stored too, and
            // keeps its orientation in the new file).
            std::optional<foundation::Bytes> original;
            photos::ImageManager(photos::Library::shared()).requestImageData(source, [&original](auto bytes) {
                original = std::move(bytes);
            });
            const auto originalSource = original ? imaging::ImageSource::create(*original).valueOr(nullptr) : nullptr;
            const auto depth = originalSource ? originalSource->depthData(0).valueOr(nullptr) : nullptr;
            if (!depth) {
                foundation::logMessage(foundation::LogLevel::Warning, "Can't apply the depth effect: the photo has no depth map.");
                return completion(false, {});
            }
            std::shared_ptr<const imaging::PixelBuffer> pixels = picture->sharedPixelBuffer();
            if (pixels->format() != imaging::PixelFormat::bgra8) pixels = imaging::convertedToBGRA8(*pixels);
            // Keeps the effect's error for the single failure exit further down, where filtering
            // and writing problems are logged in the same way.
            std::string filterError;
            std::shared_ptr<imaging::PixelBuffer> blurred;
            if (pixels) {
                auto applied = imaging::DepthBlurEffect::apply(*pixels, depth->depthDataMap(), aperture);
                if (applied) {
                    blurred = std::move(applied).value();
                } else {
                    filterError = applied.error();
                }
            }
            // A HEIF photo stays HEIF; any other becomes JPEG.
            const bool heif = fileType == "heic";
            std::filesystem::path destination = output->renderedContentURL().path();
            // The file name has to agree with the type given to the image destination, so both
            // follow the same flag.
            if (heif) destination.replace_extension("heic");
            bool written = false;
            std::string writeError = filterError;
            if (blurred) {
                // The source file's properties go into the new file. The pixels were filtered
                // without being turned, so the orientation among these properties is what makes
                // the result show upright.
                auto properties = file->properties(0).valueOr(foundation::ValueDictionary{});
                auto writer = imaging::ImageDestination::createWithFile(destination,
                                                                        heif ? imaging::type::heic : imaging::type::jpeg)
                                  .valueOr(nullptr);
                // The order counts: the image is added first, and the file is finalized only if
                // that worked. Without a writer neither is tried, and the error text stays as the
                // filter left it.
                written = writer && writer->addImage(imaging::Image::make(blurred), properties) && writer->finalize();
                if (writer && !written) writeError = writer->error();
            }
            if (!written) {
                foundation::logMessage(foundation::LogLevel::Warning,
                                       "Can't apply the filter to the image: " + writeError + ".");
                return completion(false, {});
            }
            // The new photo sorts beside the one it was made from; that one stays as it was.
            auto identifier = std::make_shared<std::string>();
            // The identifier exists only once the creation request has been made inside the change
            // block, yet the outcome block reports it. The shared string carries it from one to
            // the other and outlives this function.
            photos::Library::shared()->performChanges(
                [identifier, destination, date = input.creationDate, location = input.location] {
                    const auto request = photos::AssetCreationRequest::creationRequestForAsset();
                    request->addResource(photos::ResourceType::photo, foundation::URL::fileURL(destination));
                    request->setCreationDate(date);
                    request->setLocation(location);
                    *identifier = request->placeholderLocalIdentifier();
                },
                [identifier, completion, output](const photos::Outcome& outcome) {
                    if (!outcome)
                        foundation::logMessage(foundation::LogLevel::Warning, "Can't edit the asset: " + outcome.error());
                    completion(outcome.ok(), outcome ? *identifier : std::string{});
                });
        });
    });
}
