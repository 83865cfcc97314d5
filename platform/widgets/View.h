#pragma once
// The declarative views: a View is an immutable tree of nodes built from the functions of
// Views.h and Shape.h and from modifiers, evaluated when it is laid out and drawn (Renderer.h).
//
//     View label = VStack(HorizontalAlignment::leading, 0, {
//                      Text("24 mm").font(Font::custom("SofiaSans-Regular_Bold", 16, TextStyle::title1))
//                          .lineLimit(1).minimumScaleFactor(0.4),
//                      Text("f/1.8").opacity(0.8),
//                  })
//                      .padding(8)
//                      .frame(FrameLimits{.maxWidth = infinity, .alignment = Alignment::leading})
//                      .widgetURL("orvela://");
//
// A custom view is any copyable type with `View body() const` or `View body(const Environment&)
// const`; it converts to View implicitly and its body is evaluated each time the tree is laid out
// or drawn. Modifiers return a new view and leave this one as it was; their order matters as it
// does in any declarative layout (padding then background differs from background then padding).
#include "platform/widgets/Environment.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Style.h"

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace widgets {

class Node;
class Shape;
class View;

template <typename T>
concept PlainBodyView = requires(const T& v) {
    { v.body() } -> std::convertible_to<View>;
};
template <typename T>
concept EnvironmentBodyView = requires(const T& v, const Environment& environment) {
    { v.body(environment) } -> std::convertible_to<View>;
};

// A view that reads the environment where it is evaluated.
View EnvironmentReader(std::function<View(const Environment&)> content);

// The limits of a flexible frame; empty values leave the child's choice alone.
struct FrameLimits {
    std::optional<double> minWidth = std::nullopt;
    std::optional<double> idealWidth = std::nullopt;
    std::optional<double> maxWidth = std::nullopt;
    std::optional<double> minHeight = std::nullopt;
    std::optional<double> idealHeight = std::nullopt;
    std::optional<double> maxHeight = std::nullopt;
    Alignment alignment = Alignment::center;
};

enum class ImageRenderingMode { original, template_ };
enum class ContainerBackgroundPlacement { widget };

class View {
public:
    // An empty view (takes no space, draws nothing).
    View();
    explicit View(std::shared_ptr<const Node> node);
    // A colour, gradient or shape as a view fills the space proposed to it.
    View(const Color& color);              // NOLINT: implicit
    View(const gfx::Color& color);         // NOLINT: implicit
    View(const LinearGradient& gradient);  // NOLINT: implicit
    View(const RadialGradient& gradient);  // NOLINT: implicit
    View(const AngularGradient& gradient); // NOLINT: implicit
    View(const Shape& shape);              // NOLINT: implicit; filled with the foreground style

    template <typename T>
        requires(PlainBodyView<T> && !std::same_as<T, View>)
    View(const T& custom)  // NOLINT: implicit
        : View(EnvironmentReader([custom](const Environment&) -> View { return View(custom.body()); })) {}
    template <typename T>
        requires(EnvironmentBodyView<T> && !PlainBodyView<T> && !std::same_as<T, View>)
    View(const T& custom)  // NOLINT: implicit
        : View(EnvironmentReader([custom](const Environment& e) -> View { return View(custom.body(e)); })) {}

    const std::shared_ptr<const Node>& node() const { return node_; }
    bool isEmpty() const;

    // ---- Layout ----
    // A fixed frame: the given dimensions replace the child's, the child is proposed them and
    // placed in the frame by `alignment`.
    View frame(std::optional<double> width, std::optional<double> height,
               Alignment alignment = Alignment::center) const;
    // A flexible frame (min / ideal / max per dimension).
    View frame(const FrameLimits& limits) const;
    View padding(double length = 16) const;
    View padding(unsigned edges, double length) const;
    View padding(const EdgeInsets& insets) const;
    // Takes the whole size proposed to it and puts the child's centre at (x, y) of that space.
    View position(double x, double y) const;
    View position(gfx::Point p) const { return position(p.x, p.y); }
    // Draws (and hit-tests) the view moved by (x, y); its layout does not change.
    View offset(double x, double y) const;
    // Sizes the view to a width-to-height ratio (the view's ideal size's ratio when empty) inside
    // the proposed size: fit takes the largest such size within it, fill the smallest covering it.
    View aspectRatio(std::optional<double> ratio = std::nullopt, ContentMode mode = ContentMode::fit) const;
    View scaledToFit() const { return aspectRatio(std::nullopt, ContentMode::fit); }
    View scaledToFill() const { return aspectRatio(std::nullopt, ContentMode::fill); }

    // ---- Composition ----
    // Laid out in the view's frame (proposed its size), behind or in front of it.
    View background(const View& content, Alignment alignment = Alignment::center) const;
    View overlay(const View& content, Alignment alignment = Alignment::center) const;
    // Keeps the view where `mask` (laid out in the view's frame) is opaque, by the mask's alpha.
    View mask(const View& mask, Alignment alignment = Alignment::center) const;
    View clipShape(const Shape& shape, FillStyle style = {}) const;
    View clipped() const;

    // ---- Appearance ----
    View opacity(double opacity) const;
    View foregroundColor(const Color& color) const;
    View foregroundStyle(const ShapeStyle& style) const;
    View shadow(const Color& color, double radius, double x = 0, double y = 0) const;

    // ---- Text (set for every text below) ----
    View font(const Font& font) const;
    View kerning(double kerning) const;
    View lineLimit(std::optional<int> lines) const;
    View minimumScaleFactor(double factor) const;
    View multilineTextAlignment(TextAlignment alignment) const;
    View truncationMode(TruncationMode mode) const;

    // ---- Images (act on an Image view; any other view is returned as it is) ----
    View resizable() const;
    View renderingMode(ImageRenderingMode mode) const;

    // ---- Widgets ----
    // The URL a tap on the widget opens when no link lies under the point. The outermost
    // widgetURL of the tree wins.
    View widgetURL(std::string url) const;
    // Puts the view in the accent group (tinted in the accented rendering mode).
    View widgetAccentable(bool accentable = true) const;
    // The widget's container background: drawn by the host behind the whole widget, full bleed,
    // in full colour only. The view itself draws nothing for it.
    View containerBackground(const View& background, ContainerBackgroundPlacement placement,
                             Alignment alignment = Alignment::center) const;

    // ---- Environment ----
    View environment(std::function<void(Environment&)> change) const;
    View colorScheme(ColorScheme scheme) const;
    View widgetFamily(WidgetFamily family) const;
    View widgetRenderingMode(WidgetRenderingMode mode) const;

private:
    std::shared_ptr<const Node> node_;
};

}  // namespace widgets
