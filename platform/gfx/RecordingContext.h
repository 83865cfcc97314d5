#pragma once
// A context that draws nothing and logs every operation with the state in force, so that tests
// can assert geometry: paths in user space and in device space, transforms, colours, widths.
// It can also forward every operation to another context, so a test can record and render at once.

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/GraphicsStateStack.h"

#include <string>
#include <vector>

namespace gfx {

class RecordingContext : public Context {
public:
    enum class Op {
        save, restore, translate, scale, rotate, concat, setFillColor, setStrokeColor, setAlpha,
        setBlendMode, setShadow, fill, stroke, fillRect, clearRect, clip, clipRect,
        linearGradient, radialGradient, image, text, beginTransparencyLayer, endTransparencyLayer,
        setShouldSmoothFonts
    };

    struct Operation {
        Op op;
        // The path as given (user space) and mapped through the transform in force (device space).
        // For rect operations these hold the rectangle as a path.
        Path path;
        Path devicePath;
        AffineTransform ctm;          // the transform in force after the operation
        Color fillColor;              // the state in force at the operation
        Color strokeColor;
        double alpha = 1;
        BlendMode blendMode = BlendMode::normal;
        Shadow shadow;
        bool smoothFonts = false;     // font smoothing in force (the new value, for its own op)
        double lineWidth = 0;         // the path's width, for strokes
        int depth = 0;                // saved-state depth at the operation
        int layerDepth = 0;           // transparency-layer depth at the operation
        // Operation arguments.
        double x = 0, y = 0;          // translate / scale arguments; rotate uses x for the angle
        AffineTransform argument;     // concat
        Gradient gradient{{}};
        Point start, end;
        double startRadius = 0, endRadius = 0;
        unsigned options = 0;
        Rect rect;                    // fillRect, clearRect, clipRect, image, text
        std::string text;
        AttributedString attributedText;  // text: the string with its attributes
    };

    explicit RecordingContext(std::shared_ptr<Context> forwardTo = nullptr);

    const std::vector<Operation>& operations() const { return ops_; }
    // Only the operations of one kind, in order.
    std::vector<Operation> operations(Op kind) const;
    void clear() { ops_.clear(); }

    // Context
    void saveGState() override;
    void restoreGState() override;
    int gStateDepth() const override;
    void translateCTM(double tx, double ty) override;
    void scaleCTM(double sx, double sy) override;
    void rotateCTM(double radians) override;
    void concatCTM(const AffineTransform& t) override;
    AffineTransform ctm() const override;
    void setFillColor(const Color& c) override;
    void setStrokeColor(const Color& c) override;
    Color fillColor() const override;
    Color strokeColor() const override;
    void setAlpha(double alpha) override;
    void setBlendMode(BlendMode mode) override;
    double alpha() const override;
    BlendMode blendMode() const override;
    void setShadow(Size offset, double blur, const Color& color) override;
    void setShouldSmoothFonts(bool smooth) override;
    bool shouldSmoothFonts() const override;
    void fillPath(const Path& p) override;
    void strokePath(const Path& p) override;
    void fillRect(const Rect& r) override;
    void clearRect(const Rect& r) override;
    void clipToPath(const Path& p) override;
    void clipToRect(const Rect& r) override;
    void drawLinearGradient(const Gradient& g, Point start, Point end, unsigned options) override;
    void drawRadialGradient(const Gradient& g, Point startCenter, double startRadius,
                            Point endCenter, double endRadius, unsigned options) override;
    void drawImage(const Bitmap& image, const Rect& r) override;
    void drawText(const AttributedString& text, const Rect& r) override;
    void beginTransparencyLayer() override;
    void endTransparencyLayer() override;

private:
    // An operation stamped with the state in force.
    Operation make(Op op) const;
    // One that carries a path, in user and in device space.
    Operation makeWithPath(Op op, const Path& p) const;
    // One that carries a rectangle, as the rectangle and as a path.
    Operation makeWithRect(Op op, const Rect& r) const;
    GraphicsStateStack stack_;
    std::vector<Operation> ops_;
    std::shared_ptr<Context> forward_;
};

}  // namespace gfx
