#pragma once
// A drawing context: the state stack (transform, colours, line attributes, clip, alpha, blend
// mode, shadow) and the painting operations. Cairo draws the pixels (bitmaps and PDF pages);
// a recording context logs every operation for geometry tests.
//
// Each thread has a stack of current contexts; the drawing conveniences of Path and Color act on
// the top of it, and do nothing when the stack is empty.

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Path.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace gfx {

class Bitmap;
class AttributedString;

enum class BlendMode { normal = 0, multiply, screen, overlay, clear, copy, sourceIn, sourceOut,
                       sourceAtop, destinationOver, destinationIn, destinationOut, destinationAtop,
                       xorMode, plusLighter };

struct Shadow {
    Size offset;
    double blur = 0;
    Color color;
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

class Context : public std::enable_shared_from_this<Context> {
public:
    virtual ~Context() = default;

    // State stack.
    virtual void saveGState() = 0;
    virtual void restoreGState() = 0;
    virtual int gStateDepth() const = 0;

    // Current transformation matrix. Each operation applies before the current matrix (so a
    // translate then a scale maps p to t + s·p). A singular matrix makes later painting draw
    // nothing, and the context stays usable.
    virtual void translateCTM(double tx, double ty) = 0;
    virtual void scaleCTM(double sx, double sy) = 0;
    virtual void rotateCTM(double radians) = 0;
    virtual void concatCTM(const AffineTransform& t) = 0;
    virtual AffineTransform ctm() const = 0;

    // Paint state.
    virtual void setFillColor(const Color& c) = 0;
    virtual void setStrokeColor(const Color& c) = 0;
    virtual Color fillColor() const = 0;
    virtual Color strokeColor() const = 0;
    virtual void setAlpha(double alpha) = 0;
    virtual double alpha() const = 0;
    virtual void setBlendMode(BlendMode mode) = 0;
    virtual BlendMode blendMode() const = 0;
    // A blur of 0 with a clear colour turns the shadow off.
    virtual void setShadow(Size offset, double blur, const Color& color) = 0;
    // Whether text is to be drawn with font smoothing: part of the saved state, off in a new
    // context. Glyphs are painted with the same grey antialiasing either way; the setting is kept
    // for the callers that ask for it and read back.
    virtual void setShouldSmoothFonts(bool smooth) = 0;
    virtual bool shouldSmoothFonts() const = 0;

    // Painting. The path carries its own line attributes and fill rule.
    virtual void fillPath(const Path& p) = 0;
    virtual void strokePath(const Path& p) = 0;
    virtual void fillRect(const Rect& r) = 0;
    virtual void clearRect(const Rect& r) = 0;
    virtual void clipToPath(const Path& p) = 0;
    virtual void clipToRect(const Rect& r) = 0;
    virtual void drawLinearGradient(const Gradient& g, Point start, Point end, unsigned options) = 0;
    virtual void drawRadialGradient(const Gradient& g, Point startCenter, double startRadius,
                                    Point endCenter, double endRadius, unsigned options) = 0;
    virtual void drawImage(const Bitmap& image, const Rect& r) = 0;
    // Fills `r` as fillRect() does, under a bitmap that drawImage(image, imageRect) draws next in
    // the same state: a context may leave out the device pixels that drawing paints wholly and
    // opaquely (an opaque bitmap within the clip, as a camera frame over its layer's background),
    // the result after the bitmap being the same pixel for pixel.
    virtual void fillRectUnderImage(const Rect& r, const Bitmap& image, const Rect& imageRect) { fillRect(r); }
    virtual void drawText(const AttributedString& text, const Rect& r) = 0;

    // A transparency layer: everything until the matching end is composited as one group, with
    // the alpha, blend mode and shadow in force at the begin.
    virtual void beginTransparencyLayer() = 0;
    virtual void endTransparencyLayer() = 0;

    // Device pixels per point of this context (1 for PDF and recordings, the image scale for
    // image contexts).
    virtual double scale() const { return 1.0; }

    // For a context that keeps pictures of what it draws again (a window's): a transparency
    // layer whose content is kept. Lays the picture kept for `owner` at `version` as
    // endTransparencyLayer() would lay that content (its shadow with the shadow in force, then
    // the content), the content drawn by `draw` into a context of its own over `extent` (user
    // space; what it draws outside is left out) when there is none. `draw` draws the same for a
    // given owner and version. False, with nothing drawn, for the caller to draw the layer
    // itself: a context that keeps no pictures, or a state (alpha, blend) or target that a
    // picture would not match.
    virtual bool drawKeptLayer(const void* owner, std::uint64_t version, const Rect& extent,
                               const std::function<void(Context&)>& draw) {
        return false;
    }
};

// The current-context stack of the calling thread.
std::shared_ptr<Context> currentContext();
void pushContext(std::shared_ptr<Context> ctx);
void popContext();

// Pushes a context for the life of the scope.
class ContextScope {
public:
    explicit ContextScope(std::shared_ptr<Context> ctx);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
};

}  // namespace gfx
