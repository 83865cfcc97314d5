/*
 * Lays out the bottom row by looking up five texts of the summary and styling them alike through
 * one lambda. The summary is moved in at construction, and body() only reads it.
 */
#include "widget/ExifInfoBottomView.h"

#include "widget/ExifInfoTopView.h"

#include <utility>

namespace widget {

ExifInfoBottomView::ExifInfoBottomView(MetadataSummary::Summary summary)
    : exif(std::move(summary)), mainFont(ExifInfoTopView::makeMainFont()) {}

widgets::View ExifInfoBottomView::body() const {
    // Uses find rather than operator[], which would insert and cannot be called on the const
    // summary. A missing key gives an empty text, so the row keeps its number of children.
    const auto text = [this](std::string_view key) {
        const auto found = exif.find(std::string(key));
        return widgets::Text(found == exif.end() ? std::string() : found->second)
            .font(mainFont)
            .foregroundColor(widgets::Color::white())
            .shadow(widgets::Color::black(), 0.5);
    };
    // The four exposure values are children of the row itself, spaced like any other.
    return widgets::HStack(widgets::VerticalAlignment::firstTextBaseline, std::nullopt,
                           {
                               text(MetadataSummary::kFocalLength),
                               text(MetadataSummary::kAperture),
                               text(MetadataSummary::kISO),
                               text(MetadataSummary::kDuration),
                               widgets::Spacer(),
                               text(MetadataSummary::kFileType),
                           });
}

}  // namespace widget
