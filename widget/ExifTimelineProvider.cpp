/*
 * Supplies the metadata widget's entries. Snapshot and timeline both check photo-library access
 * first, then either answer from the callback of the fetch or answer at once with a substitute
 * summary. The timeline path sends both outcomes through one local function, which adds the reload
 * time.
 */
#include "widget/ExifTimelineProvider.h"

#include "platform/photos/Library.h"
#include "platform/resources/Localization.h"

#include <memory>
#include <utility>

namespace widget {

namespace exif_timeline_provider {

// Limited access is enough to read the items the user has shared; every other status, not
// determined included, takes the branch without a fetch.
bool canRead(photos::AuthorizationStatus status) {
    return status == photos::AuthorizationStatus::authorized || status == photos::AuthorizationStatus::limited;
}

// Moves the bitmap into shared ownership. No bitmap becomes a null pointer, which ExifWidgetView
// replaces by the placeholder picture.
std::shared_ptr<const gfx::Bitmap> shared(std::optional<gfx::Bitmap> image) {
    return image ? std::make_shared<const gfx::Bitmap>(std::move(*image)) : nullptr;
}

}  // namespace exif_timeline_provider

ExifEntry ExifTimelineProvider::placeholder(const widgets::TimelineProviderContext&) {
    return ExifEntry{foundation::Date::now(), nullptr, MetadataSummary::emptySummary(), true};
}

void ExifTimelineProvider::getSnapshot(const widgets::TimelineProviderContext& context,
                                       std::function<void(ExifEntry)> completion) {
    if (exif_timeline_provider::canRead(photos::Library::openForReading()->authorizationStatus())) {
        MetadataSummary::fetchLastPhotoImage(
            context.displaySize, [completion](std::optional<gfx::Bitmap> image, MetadataSummary::Summary summary) {
                completion(ExifEntry{foundation::Date::now(), exif_timeline_provider::shared(std::move(image)),
                                     std::move(summary), true});
            });
        return;
    }
    MetadataSummary::Summary blanks = MetadataSummary::emptySummary();
    // A space is not an empty text, so ExifView still draws the top bar with its shade and
    // location symbol for this entry.
    for (auto& [key, value] : blanks) value = " ";
    completion(ExifEntry{foundation::Date::now(), nullptr, std::move(blanks), true});
}

void ExifTimelineProvider::getTimeline(const widgets::TimelineProviderContext& context,
                                       std::function<void(widgets::Timeline<ExifEntry>)> completion) {
    const auto deliver = [completion](ExifEntry entry) {
        // Read before the entry is moved into the timeline. An entry of 14:00 asks for a new
        // timeline after 15:00.
        const foundation::Date reload = entry.date.addingTimeInterval(60 * 60);
        completion(widgets::Timeline<ExifEntry>{{std::move(entry)}, widgets::TimelineReloadPolicy::after(reload)});
    };
    if (exif_timeline_provider::canRead(photos::Library::openForReading()->authorizationStatus())) {
        MetadataSummary::fetchLastPhotoImage(
            context.displaySize, [deliver](std::optional<gfx::Bitmap> image, MetadataSummary::Summary summary) {
                deliver(ExifEntry{foundation::Date::now(), exif_timeline_provider::shared(std::move(image)),
                                  std::move(summary), true});
            });
        return;
    }
    MetadataSummary::Summary denied = MetadataSummary::emptySummary();
    // The message travels under the focal-length key because ExifView, when hasPermission is
    // false, shows that text in red in place of the bottom row.
    denied[std::string(MetadataSummary::kFocalLength)] =
        resources::localizedString("Photos access denied!", "Photos access denied label");
    deliver(ExifEntry{foundation::Date::now(), nullptr, std::move(denied), false});
}

}  // namespace widget
