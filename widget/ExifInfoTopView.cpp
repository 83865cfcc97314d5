/*
 * Builds the top row from two texts of the summary, date and place, with the location symbol
 * between them. It also supplies the font that both metadata rows share, so a change to
 * makeMainFont() alters the bottom row too.
 */
#include "widget/ExifInfoTopView.h"

#include <utility>

namespace widget {

namespace exif_info_top_view {

// Returns a copy, so the result does not depend on the summary's lifetime. A missing key reads as
// an empty text.
std::string valueOf(const MetadataSummary::Summary& summary, std::string_view key) {
    const auto found = summary.find(std::string(key));
    return found == summary.end() ? std::string() : found->second;
}

}  // namespace exif_info_top_view

ExifInfoTopView::ExifInfoTopView(MetadataSummary::Summary summary)
    : exif(std::move(summary)), mainFont(makeMainFont()) {}

widgets::Font ExifInfoTopView::makeMainFont() {
    return widgets::Font::custom("SofiaSansSemiCondensed-Regular_Bold", 14, widgets::TextStyle::body);
}

widgets::View ExifInfoTopView::body() const {
    using widgets::Color;
    // The symbol's offset shifts only where it is drawn, 4 points right and 1.6 up; the row's
    // spacing of 6 is laid out as if it had not moved.
    return widgets::HStack(widgets::VerticalAlignment::lastTextBaseline, 6,
                           {
                               widgets::Text(exif_info_top_view::valueOf(exif, MetadataSummary::kDate))
                                   .font(mainFont)
                                   .foregroundColor(Color::white())
                                   .shadow(Color::black(), 0.5),
                               widgets::SystemImage("location.fill")
                                   .font(widgets::Font::system(8, gfx::FontWeight::bold, gfx::FontDesign::rounded))
                                   .offset(4, -1.6)
                                   .foregroundColor(Color::white())
                                   .shadow(Color::black(), 0.5),
                               widgets::Text(exif_info_top_view::valueOf(exif, MetadataSummary::kLocation))
                                   .font(mainFont)
                                   .foregroundColor(Color::white())
                                   .shadow(Color::black(), 1.0),
                           });
}

}  // namespace widget
