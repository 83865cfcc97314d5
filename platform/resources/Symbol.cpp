/*
 * Reads placeholder drawings for system symbols from JSON and paints them in a given colour.
 * readFile() turns each entry into layers, with parsePath() reading a small path language; the
 * catalogue keeps the result, named() looks it up, and draw() or image() paints it. Paths are laid
 * out in a unit square, which draw() scales to the target, so line widths are fractions of the
 * symbol's side. Layers are painted in file order, which matters because an erasing layer cuts
 * only what came before it.
 */
#include "platform/resources/Symbol.h"

#include "platform/foundation/Log.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/JsonObjectFile.h"
#include "platform/gfx/NamedCatalog.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <sstream>

namespace resources {

namespace symbol {

// Shared by named() and names(), and created on the first call. The reader passes a failure on and
// otherwise indexes the symbols by name.
gfx::NamedCatalog<Symbol>& catalog() {
    static gfx::NamedCatalog<Symbol> symbols{
        Symbol::defaultPath(),
        [](const std::filesystem::path& path) -> foundation::Result<gfx::NamedCatalog<Symbol>::Map> {
            auto read = Symbol::readFile(path);
            if (!read) return read.failure();
            gfx::NamedCatalog<Symbol>::Map table;
            for (Symbol& symbol : *read) table.emplace(symbol.name(), std::move(symbol));
            return table;
        },
        "resources.symbols.load", "Symbol placeholders not loaded: "};
    return symbols;
}

}  // namespace symbol

std::filesystem::path Symbol::defaultPath() {
    return std::filesystem::path(ORVELA_RESOURCE_DIR) / "symbols" / "symbols.json";
}

// Commands and numbers must be separated by white space and the letters are case-sensitive: "M 0 0
// L 1 1" is a line, while "M0,0" is read as one unknown command. The first error abandons the
// whole path.
foundation::Result<gfx::Path> Symbol::parsePath(std::string_view text) {
    std::istringstream in{std::string(text)};
    gfx::Path path;
    std::string command;
    auto fail = [](const std::string& why) -> foundation::Result<gfx::Path> { return foundation::fail(why); };
    while (in >> command) {
        auto numbers = [&](std::size_t n, double* out) {
            // Infinite and NaN values are refused along with missing ones, so they never reach the
            // path's geometry.
            for (std::size_t i = 0; i < n; ++i)
                if (!(in >> out[i]) || !std::isfinite(out[i])) return false;
            return true;
        };
        // Six is the most that a command takes (C and A).
        double v[6];
        if (command == "M") {
            if (!numbers(2, v)) return fail("M needs x y");
            path.moveTo({v[0], v[1]});
        } else if (command == "L") {
            if (!numbers(2, v)) return fail("L needs x y");
            // A line or curve starts at the current point, so the text has to set one first, for
            // instance with M.
            if (!path.hasCurrentPoint()) return fail("L needs a point to start from");
            path.lineTo({v[0], v[1]});
        } else if (command == "C") {
            if (!numbers(6, v)) return fail("C needs x1 y1 x2 y2 x y");
            if (!path.hasCurrentPoint()) return fail("C needs a point to start from");
            // The text gives the two control points first and the end point last, but curveTo
            // wants the end point first.
            path.curveTo({v[4], v[5]}, {v[0], v[1]}, {v[2], v[3]});
        } else if (command == "Z") {
            path.closePath();
        } else if (command == "O") {
            if (!numbers(4, v)) return fail("O needs x y w h");
            path.append(gfx::Path::oval({v[0], v[1], v[2], v[3]}));
        } else if (command == "R") {
            if (!numbers(5, v)) return fail("R needs x y w h r");
            path.append(gfx::Path::roundedRect({v[0], v[1], v[2], v[3]}, v[4]));
        } else if (command == "A") {
            if (!numbers(6, v)) return fail("A needs cx cy r start end clockwise");
            constexpr double toRadians = std::numbers::pi / 180;
            // Angles are written in degrees and converted here; a last number other than 0 means
            // clockwise.
            path.addArc({v[0], v[1]}, v[2], v[3] * toRadians, v[4] * toRadians, v[5] != 0);
        } else {
            return fail("unknown path command \"" + command + "\"");
        }
    }
    // Text without any command gets through the loop without an error and is caught here.
    if (path.isEmpty()) return fail("empty path");
    return path;
}

foundation::Result<std::vector<Symbol>> Symbol::readFile(const std::filesystem::path& file) {
    std::vector<Symbol> out;
    const auto read = gfx::JsonObjectFile::read(
        file, "expected an object from symbol name to layers",
        [&](const std::string& name, const nlohmann::json& layers) -> foundation::Result<void> {
            // Puts the symbol's name before each reason, so that an error from parsePath() can
            // also be traced to its entry.
            auto fail = [&](const std::string& reason) -> foundation::Result<void> {
                return foundation::fail("symbol \"" + name + "\": " + reason);
            };
            if (!layers.is_array() || layers.empty()) return fail("expected a list of layers");
            Symbol symbol;
            symbol.name_ = name;
            for (const auto& l : layers) {
                if (!l.is_object()) return fail("a layer is not an object");
                Layer layer;
                std::string text;
                // If a layer has both texts, "fill" wins and "stroke" is ignored.
                if (l.contains("fill") && l["fill"].is_string()) {
                    text = l["fill"].get<std::string>();
                } else if (l.contains("stroke") && l["stroke"].is_string()) {
                    text = l["stroke"].get<std::string>();
                    layer.mode = Layer::Mode::stroke;
                } else {
                    return fail("a layer needs \"fill\" or \"stroke\"");
                }
                // value() below throws for members of the wrong kind; refuse them instead.
                if (l.contains("width") && !l["width"].is_number()) return fail("a layer's width is not a number");
                for (const char* flag : {"evenOdd", "erase"})
                    if (l.contains(flag) && !l[flag].is_boolean())
                        return fail(std::string("a layer's ") + flag + " is not true or false");
                auto path = parsePath(text);
                if (!path) return fail(path.error());
                layer.path = *path;
                // Set after the path is copied in, as the options live on the path itself. The
                // default width is 8 % of the side: 8 points for a symbol drawn 100 points wide.
                layer.path.lineWidth = l.value("width", 0.08);
                layer.path.lineCapStyle = gfx::LineCap::round;
                layer.path.lineJoinStyle = gfx::LineJoin::round;
                layer.path.usesEvenOddFillRule = l.value("evenOdd", false);
                layer.erase = l.value("erase", false);
                symbol.layers_.push_back(std::move(layer));
            }
            out.push_back(std::move(symbol));
            return {};
        });
    if (!read) return read.failure();
    return out;
}

std::optional<Symbol> Symbol::named(std::string_view name) {
    auto symbol = symbol::catalog().find(name);
    // The name is part of the log key, so each missing symbol is reported once however often it is
    // asked for.
    if (!symbol)
        foundation::logOnce("resources.symbol." + std::string(name),
                            "No placeholder for the system symbol \"" + std::string(name) + "\"");
    return symbol;
}

std::vector<std::string> Symbol::names() {
    return symbol::catalog().names();
}

// Needs a current graphics context and does nothing without one. The symbol keeps its proportions:
// it fills the largest centred square of the rectangle, and the rest stays untouched.
void Symbol::draw(const gfx::Rect& rect, const gfx::Color& color) const {
    auto ctx = gfx::currentContext();
    if (!ctx) return;
    const gfx::Rect r = rect.standardized();
    const double side = std::min(r.width(), r.height());
    // Written as a negation so that a NaN side is refused as well as zero.
    if (!(side > 0)) return;
    // Remembered so that the loop at the end can bring the caller's state back to exactly this
    // depth.
    const int depth = ctx->gStateDepth();
    ctx->saveGState();
    // The move comes before the scaling so that it is measured in the caller's units. In a 40 × 20
    // rectangle at the origin the side is 20 and the square starts at (10, 0).
    ctx->translateCTM(r.midX() - side / 2, r.midY() - side / 2);
    ctx->scaleCTM(side, side);
    ctx->setFillColor(color);
    ctx->setStrokeColor(color);
    // One layer for the whole drawing, so that erasing layers cut only the symbol.
    ctx->beginTransparencyLayer();
    for (const Layer& layer : layers_) {
        if (layer.erase) {
            ctx->saveGState();
            // destinationOut removes what is already in the layer where the path falls. The state
            // saved around it keeps this mode from spreading to the next layer.
            ctx->setBlendMode(gfx::BlendMode::destinationOut);
        }
        if (layer.mode == Layer::Mode::fill) ctx->fillPath(layer.path);
        else ctx->strokePath(layer.path);
        if (layer.erase) ctx->restoreGState();
    }
    ctx->endTransparencyLayer();
    while (ctx->gStateDepth() > depth) ctx->restoreGState();
}

gfx::Bitmap Symbol::image(double pointSize, double scale, const gfx::Color& color) const {
    // draw() paints into the current context, so it has to run inside the callback, while the
    // image's context is in place.
    return gfx::renderImage({pointSize, pointSize}, scale, false, [&] { draw({0, 0, pointSize, pointSize}, color); });
}

}  // namespace resources
