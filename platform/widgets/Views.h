#pragma once
// The primitive views: stacks, spacer, text, images, geometry reader, links and the widget's own
// background. Shapes are in Shape.h; colours and gradients convert to views (View.h).
#include "platform/gfx/Bitmap.h"
#include "platform/widgets/Shape.h"
#include "platform/widgets/View.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace widgets {

// The spacing a stack uses between children when none is given.
inline constexpr double defaultStackSpacing = 8;

// Children top to bottom, aligned horizontally by `alignment`. Flexible children (spacers, frames
// with an infinite maximum) share what the fixed ones leave, in order of their flexibility.
View VStack(std::vector<View> children);
View VStack(HorizontalAlignment alignment, std::optional<double> spacing, std::vector<View> children);
// Children leading to trailing, aligned vertically (also on the first or last text baseline).
View HStack(std::vector<View> children);
View HStack(VerticalAlignment alignment, std::optional<double> spacing, std::vector<View> children);
// Children on top of each other, back to front, each aligned in the stack's frame.
View ZStack(std::vector<View> children);
View ZStack(Alignment alignment, std::vector<View> children);
// Children laid out as if each were given to the parent on its own; here, a centred z-stack.
View Group(std::vector<View> children);
View EmptyView();
// Takes the space a stack has left along its axis, at least `minLength` (none by default).
View Spacer(std::optional<double> minLength = std::nullopt);

// Text shown verbatim. Its font, colour, kerning, line limit, minimum scale factor, alignment and
// truncation come from the environment. Text wraps at the proposed width; when it does not fit the
// proposed size it first shrinks (down to the minimum scale factor), then is truncated with "…".
View Text(std::string_view verbatim);
// The localised text of `key` (the key itself when the table has none).
View LocalizedText(std::string_view key, std::string_view comment = {});
// The localised text of a key with "%@" placeholders, filled in order with `arguments`.
std::string localizedFormat(std::string_view key, const std::vector<std::string>& arguments,
                            std::string_view comment = {});

// Images. A bitmap keeps its size in points unless made resizable, then it takes the proposed
// size (use aspectRatio / scaledToFit to keep its proportions). The original rendering mode draws
// its own colours; the template mode draws its alpha in the foreground style.
View Image(const gfx::Bitmap& bitmap);
View Image(std::shared_ptr<const gfx::Bitmap> bitmap);
// An image of the asset catalogue (ORVELA_RESOURCE_DIR/images/<name>.png); empty when missing.
View ImageNamed(std::string_view name);
// A system symbol (resources::Symbol), a template image sized by the font (a square of the font's
// line height), drawn in the foreground style.
View SystemImage(std::string_view name);
// The bitmap of an asset-catalogue image, or nothing when there is none.
std::optional<gfx::Bitmap> loadImageNamed(std::string_view name);

struct GeometryProxy {
    gfx::Size size{};
};
// Takes the whole proposed size; its content is proposed that size and placed at its top leading
// corner. The proxy reports the size.
View GeometryReader(std::function<View(const GeometryProxy&)> content);

// A tap anywhere in the label opens `url`. The innermost link under a point wins.
View Link(std::string url, const View& label);

// The lock screen's standard backdrop of an accessory widget: a translucent fill of its frame.
View AccessoryWidgetBackground();

}  // namespace widgets
