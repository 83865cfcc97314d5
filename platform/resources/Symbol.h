#pragma once
// Placeholders for the platform's system symbols: each named symbol is a small, recognisable
// drawing (a trash can for "trash", a cross for "xmark") that stands in where the interface
// shows a system symbol. The drawings are read from symbols/symbols.json in the resource folder.
//
// A drawing is a list of layers in a unit square (y down), each a path filled or stroked in the
// symbol's colour, or erased out of what the layers before it drew. A path is written as
// commands with numbers: M x y, L x y, C x1 y1 x2 y2 x y, Z, O x y w h (an oval in a box),
// R x y w h r (a rounded rectangle) and A cx cy r startDegrees endDegrees clockwise(0|1).

#include "platform/foundation/Result.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

class Symbol {
public:
    struct Layer {
        enum class Mode { fill, stroke };
        gfx::Path path;  // in the unit square, with its line width
        Mode mode = Mode::fill;
        bool erase = false;
    };

    // The placeholder of that name, or nothing when there is none (logged once).
    static std::optional<Symbol> named(std::string_view name);
    static std::vector<std::string> names();
    // ORVELA_RESOURCE_DIR "/symbols/symbols.json".
    static std::filesystem::path defaultPath();
    // Reads a symbol file; used for the default file on first use.
    static foundation::Result<std::vector<Symbol>> readFile(const std::filesystem::path& path);
    // Parses the path syntax above; fails, with the reason, for text that is not a path.
    static foundation::Result<gfx::Path> parsePath(std::string_view text);

    const std::string& name() const { return name_; }
    const std::vector<Layer>& layers() const { return layers_; }

    // Draws into the current context, in the largest square centred in rect. Leaves the
    // context's state as it was; does nothing without a current context.
    void draw(const gfx::Rect& rect, const gfx::Color& color) const;
    // The symbol alone in a transparent square image of pointSize points at the scale.
    gfx::Bitmap image(double pointSize, double scale, const gfx::Color& color) const;

private:
    std::string name_;
    std::vector<Layer> layers_;
};

}  // namespace resources
