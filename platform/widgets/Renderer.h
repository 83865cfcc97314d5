#pragma once
// Lays a view tree out in a canvas and draws it with platform/gfx, finds the URL behind a point,
// and lists what was drawn where (for tests and the host's dump).
//
//     widgets::Environment env;
//     env.widgetFamily = widgets::WidgetFamily::accessoryCircular;
//     gfx::Bitmap image = widgets::Renderer::render(view, {76, 76}, 2.0, env);
//     image.writePNG(std::string(ORVELA_TEST_OUTPUT_DIR) + "/launcher.png");
//     auto items = widgets::Renderer::layout(view, {76, 76}, env);   // frames of texts, images, shapes
//     auto url = widgets::Renderer::urlAt(view, {76, 76}, env, {38, 38});
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/widgets/Environment.h"
#include "platform/widgets/View.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace widgets {

// One drawn leaf, in drawing order.
struct RenderedItem {
    enum class Kind { text, image, shape, color, gradient };
    Kind kind = Kind::shape;
    // Texts: the text as shown (after truncation); images: "bitmap", "named:<name>" or
    // "symbol:<name>"; shapes: the shape's name ("Rectangle", "Circle", ...).
    std::string description{};
    gfx::Rect frame{};              // in canvas points
    double fontSize = 0;            // texts: the point size drawn (after shrinking to fit)
    int lineCount = 0;              // texts: lines drawn
    bool accentable = false;        // inside widgetAccentable(true)
    std::optional<std::string> link{};  // the innermost link around it
};

class Renderer {
public:
    // Proposes `size` to the view and places it centred in the canvas (as a widget host does).
    static gfx::Bitmap render(const View& view, gfx::Size size, double scale, const Environment& environment);
    // Draws into a context (its current transform maps canvas points), without the rendering
    // mode's recolouring. The context must be owned by a shared_ptr (text is drawn through the
    // thread's current-context stack).
    static void draw(const View& view, gfx::Size size, const Environment& environment, gfx::Context& context);
    static foundation::Result<void> renderPNG(const View& view, gfx::Size size, double scale,
                                              const Environment& environment, const std::filesystem::path& path);

    static std::vector<RenderedItem> layout(const View& view, gfx::Size size, const Environment& environment);

    // The URL behind a point: the innermost Link containing it, else the tree's widget URL, else
    // nothing. Points outside the canvas have none.
    static std::optional<std::string> urlAt(const View& view, gfx::Size size, const Environment& environment,
                                            gfx::Point point);
    // The tree's widget URL (the outermost widgetURL), if any.
    static std::optional<std::string> widgetURL(const View& view, gfx::Size size, const Environment& environment);

    // The size the view chooses for a proposal.
    static gfx::Size sizeThatFits(const View& view, const ProposedSize& proposal, const Environment& environment);
};

}  // namespace widgets
