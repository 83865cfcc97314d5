#pragma once
// A context that paints with Cairo into an image or PDF surface.
//
// Transforms, colours, alpha, blend mode and shadow are kept here and handed to Cairo at each
// painting operation; Cairo's own save/restore carries only the clip. So a singular transform
// never reaches Cairo (which would put its context into a lasting error state): painting under
// it draws nothing, and a restore brings the context back.
//
// ctm() is the user transform, without the device scale.

#include "platform/gfx/Context.h"
#include "platform/gfx/GraphicsStateStack.h"

#include <functional>
#include <memory>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class ScaledImageCache;

class CairoContext : public Context {
public:
    // Paints into the surface, which it keeps a reference to. scale is device units per point;
    // deviceSize the surface's extent in device units; shadowScale the resolution at which shadows
    // are rasterised, in pixels per device unit (more than 1 for vector surfaces).
    CairoContext(cairo_surface_t* surface, double scale, Size deviceSize, double shadowScale = 1.0);
    ~CairoContext() override;
    CairoContext(const CairoContext&) = delete;
    CairoContext& operator=(const CairoContext&) = delete;

    cairo_t* cairo() const { return cr_; }
    // Ends open transparency layers and restores every saved state, so the surface holds
    // everything drawn. Done before the pixels or the page are read.
    void finish();
    // Lets go of the surface: from now on the context draws into a scratch surface of its own.
    // A PDF page's context is detached when the page ends.
    void detach();
    // Keeps the pictures of unchanging bitmaps it draws scaled (camera frames, layers' contents: see
    // ScaledImageCache), for a context that draws them again in parts of its lasting target (a
    // window's picture).
    void keepScaledImages();
    // How far, in device pixels, a shadow's blur (set as setShadow's, at `scale` device pixels per
    // point, rasterised at the device's own resolution) spreads what casts it: its three boxes'
    // radii.
    static int shadowBlurReach(double blur, double scale);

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
    void fillRectUnderImage(const Rect& r, const Bitmap& image, const Rect& imageRect) override;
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
    double scale() const override { return scale_; }
    // Kept where keepScaledImages() asked for pictures to be kept.
    bool drawKeptLayer(const void* owner, std::uint64_t version, const Rect& extent,
                       const std::function<void(Context&)>& draw) override;

    // Sets cr's matrix to the device transform of the current state times extraScale; false
    // when that transform is singular, and then cr is left alone.
    bool applyTransform(cairo_t* cr, double extraScale = 1.0) const;

    // Paints one shape with the state in force: shadow first, then the shape with the blend mode.
    // draw sets the transform (through applyTransform), the path and the source on the cairo_t it
    // is given, then fills or paints; alpha is the global alpha to fold into the source; bounded
    // asks it to confine operators that Cairo would apply outside the shape. It returns false
    // when there is nothing to draw.
    using ShapeDrawer = std::function<bool(cairo_t* cr, double extraScale, double alpha, bool bounded)>;
    void paintShape(const ShapeDrawer& draw);

private:
    using State = GraphicsState;
    State& state() { return stack_.top(); }
    const State& state() const { return stack_.top(); }
    bool shadowActive(const State& s) const;
    // Draws the shadow of what draw paints, blurred and offset, under the current clip.
    void paintShadow(const State& s, const std::function<bool(cairo_t*, double)>& drawMask);
    // That shadow's blurred mask (of the part of the surface the clip shows with what the blurs
    // gather from around it, or of the whole surface), laid by layShadowMask(): the part of it
    // the shadow covers, from mask pixel (x, y) on. Empty where there is no shadow to draw.
    struct ShadowMask {
        cairo_surface_t* mask = nullptr;  // owns the pixels
        cairo_surface_t* part = nullptr;
        int x = 0, y = 0;
        void release();
    };
    ShadowMask makeShadowMask(const State& s, const std::function<bool(cairo_t*, double)>& drawMask, bool whole);
    void layShadowMask(const State& s, const ShadowMask& shadow);
    bool appendPath(cairo_t* cr, const Path& p) const;
    void checkStatus(const char* operation);

    cairo_t* cr_ = nullptr;
    double scale_ = 1;
    Size deviceSize_;
    double shadowScale_ = 1;
    GraphicsStateStack stack_;
    // Null unless keepScaledImages() asked for it.
    std::unique_ptr<ScaledImageCache> scaledImages_;
    // The layers' pictures drawKeptLayer() keeps (with the scaled images).
    struct KeptLayers;
    std::unique_ptr<KeptLayers> keptLayers_;
};

}  // namespace gfx
