#pragma once
// The filtered preview: a view of its own, laid over the plain camera preview, that shows every
// video frame through one filter chosen when it is built:
//   1  focus peaking: sharp edges glow cyan (the focus magnifier and full-screen peaking);
//   2  highlight and shadow clipping: near-white areas turn red, near-black areas blue;
//   3  depth blur: the frame blurred by the latest depth map, near things sharp, far ones soft.
//
// Threads: the owner builds it and places `metalView` on the main queue. Frames come through
// update() on the owner's serial frame queue, where the filter runs and the picture is drawn into
// the renderer's target; the finished picture becomes the view's contents on the main queue.
// Depth maps are handed over from the depth queue (an atomic exchange); shouldUpdate and
// showFilter are atomic flags set on the main queue.
//
// The picture fills the view as the plain preview fills its layer (aspect fill), so the filtered
// frame lines up with the live preview under it.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"
#include "platform/imaging/FloatPlane.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace imaging {
class ColorSpace;
class Filter;
class Image;
class PixelBuffer;
class RenderTarget;
}  // namespace imaging
namespace ui {
class View;
}

class MetalObject {
public:
    // The kinds of filter.
    static constexpr int focusPeakingFilter = 1;
    static constexpr int clippingFilter = 2;
    static constexpr int depthBlurFilter = 3;

    // Main queue. The drawing view gets `frame`; `isMirrored` is true for the front camera: every
    // picture is then mirrored left to right.
    MetalObject(std::shared_ptr<imaging::ColorSpace> colorSpace, int filterType, bool isMagnifier,
                bool isMirrored, const gfx::Rect& frame);
    ~MetalObject();
    MetalObject(const MetalObject&) = delete;
    MetalObject& operator=(const MetalObject&) = delete;

    // The view that shows the filtered frames; the owner places, hides, transforms and removes it.
    const std::shared_ptr<ui::View> metalView;
    const int filterType;
    const bool isMagnifier;
    const bool isMirrored;
    // The owner's working colour space, as given; the filters work on the frames' sRGB-encoded
    // values whatever it names.
    const std::shared_ptr<imaging::ColorSpace> colorSpace;
    // The frame's size given at construction, in points (the view's layer scales each picture to
    // it).
    const gfx::Size boundSize;

    // The latest depth map (disparity, or depth in metres), or null when the depth output dropped
    // one. Any thread.
    std::shared_ptr<const imaging::PixelBuffer> depthPixelBuffer() const;
    void setDepthPixelBuffer(std::shared_ptr<const imaging::PixelBuffer> depth);

    // False while the camera is paused: frames are then ignored and the view keeps its picture.
    bool shouldUpdate() const { return shouldUpdate_.load(); }
    void setShouldUpdate(bool update) { shouldUpdate_.store(update); }

    // Focus peaking only: whether the peaking shows (true) or the plain frame. Any thread.
    bool showFilter() const { return showFilter_.load(); }
    void setShowFilter(bool show) { showFilter_.store(show); }

    // Filters and mirrors a BGRA video frame into the filtered image and draws it at once. On the
    // frame queue; a missing or empty frame, or one in another format, is ignored.
    void update(const std::shared_ptr<const imaging::Image>& image);
    // Hands the filtered image to the view (on the main queue); nothing before the first frame.
    // update() calls it; on the frame queue.
    void draw();

    // The last frame after filtering and mirroring: what the view shows or is about to. Null before
    // the first frame. On the frame queue (or once frames have stopped).
    std::shared_ptr<const gfx::Bitmap> filteredImage() const;
    // A copy of the last drawn picture (empty before the first). Any thread.
    gfx::Bitmap lastRenderedFrame() const;

    // Focus peaking's two strengths: the edges' intensity and the cyan colouring's intensity.
    float edgeIntensity() const { return edgeIntensity_; }
    float colorIntensity() const { return colorIntensity_; }
    static constexpr float kMagnifierEdgeIntensity = 0.05f;
    static constexpr float kMagnifierColorIntensity = 200.0f;
    static constexpr float kFullScreenEdgeIntensity = 0.1f;
    static constexpr float kFullScreenColorIntensity = 500.0f;
    // Their products: how strongly an edge glows overall.
    static constexpr double kMagnifierPeakingGain = 0.05 * 200;
    static constexpr double kFullScreenPeakingGain = 0.1 * 500;

    // Focus peaking of one frame: the edges (times edgeIntensity) coloured cyan by their luma
    // (times colorIntensity) and screen-blended over the frame, whose edge pixels are repeated
    // beyond it. Where there are no edges the frame is unchanged.
    static gfx::Bitmap focusPeaking(const gfx::Bitmap& frame, float edgeIntensity, float colorIntensity);
    // The same with the two intensities as one gain (their product).
    static gfx::Bitmap focusPeaking(const gfx::Bitmap& frame, double gain);

    // The clipping colour of one pixel (red, green, blue, alpha, 0...1): unchanged while its
    // BT.709 luma lies strictly between kShadowLuma and the threshold; opaque red (1, 0.1, 0.1)
    // from the threshold up; opaque blue (0, 0.1, 1) at kShadowLuma and below.
    static std::array<float, 4> thresholdFilter(const std::array<float, 4>& rgba, float threshold);
    static constexpr float kClippingThreshold = 0.9f;
    static constexpr float kShadowLuma = 0.002f;
    // The clipping preview of one frame, at kClippingThreshold.
    static gfx::Bitmap clipping(const gfx::Bitmap& frame);

    // The depth blur of one frame: the map as disparity, inverted (near dark, far light), scaled by
    // the frame's width over the map's, masks a blur of up to kBlurRadius pixels (a Gaussian's
    // standard deviation). Disparity 1 (1 m) and more stays sharp; the farther, the softer.
    // Without a depth map the frame comes back unchanged.
    static gfx::Bitmap depthBlur(const gfx::Bitmap& frame, const imaging::PixelBuffer* depth);
    static constexpr float kBlurRadius = 20.0f;

private:
    // Frame queue.
    bool filterInto(const std::shared_ptr<const imaging::Image>& frame);

    std::atomic<bool> showFilter_{true};
    std::atomic<bool> shouldUpdate_{true};
    // Set on the depth data's queue, read on the frame queue. Under a mutex: the standard library's
    // atomic shared pointer releases its lock after a load without ordering it, so a load and the
    // next store race on the pointer (the thread sanitizer reports it).
    mutable std::mutex depthMutex_;
    std::shared_ptr<const imaging::PixelBuffer> depth_;
    float edgeIntensity_ = 0;
    float colorIntensity_ = 0;
    // Frame queue only.
    std::unique_ptr<imaging::Filter> filter_;
    std::shared_ptr<imaging::RenderTarget> target_;
    std::shared_ptr<gfx::Bitmap> filteredImage_;
    imaging::FloatPlane disparity_;
    imaging::FloatPlane mask_;
    // The depth map and frame width the mask was made for, and whether it was usable.
    std::shared_ptr<const imaging::PixelBuffer> maskDepth_;
    int maskWidth_ = 0;
    // A copy of the map's bytes as the mask was made from them (a map may be filled again in place).
    std::shared_ptr<const imaging::PixelBuffer> maskContents_;
    bool maskUsable_ = false;
    // The last drawn picture, for any thread.
    mutable std::mutex drawnMutex_;
    std::shared_ptr<const gfx::Bitmap> drawn_;
};
