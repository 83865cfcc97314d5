#pragma once
// The filtered preview: a view of its own over the camera preview that shows each video frame
// through a filter. Filter kind 3 is the depth-blur preview, which keeps the subject at the
// centre of the picture sharp and blurs what lies nearer or farther, as the latest depth map
// says; other kinds show the frame as it is.
//
// The camera controller makes at most one, on the main queue, and inserts `metalView` into its
// view. Frames come on the controller's frame queue (update), depth maps on its depth queue
// (setDepthPixelBuffer); the filtering runs on the caller's queue and only the finished picture
// goes to the view, on the main queue. Frames and depth maps arrive turned and mirrored as their
// connections say (the front camera's already mirrored), so both line up as they come.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace imaging {
class ColorSpace;
class Image;
class PixelBuffer;
}  // namespace imaging
namespace ui {
class View;
}

class MetalObject {
public:
    // The kinds of filter.
    static constexpr int focusPeakingFilter = 1;
    static constexpr int depthBlurFilter = 3;

    // Main queue. The drawing view gets `frame`; `isMirrored` is true for the front camera.
    MetalObject(std::shared_ptr<imaging::ColorSpace> colorSpace, int filterType, bool isMagnifier, bool isMirrored,
                const gfx::Rect& frame);
    MetalObject(const MetalObject&) = delete;
    MetalObject& operator=(const MetalObject&) = delete;

    // The view that shows the filtered frames (the picture fills it, cropped to its aspect).
    const std::shared_ptr<ui::View> metalView;
    const int filterType;
    const bool isMagnifier;
    const bool isMirrored;
    const std::shared_ptr<imaging::ColorSpace> colorSpace;

    // The latest depth map (depth or disparity, half or full float), or null. Any thread.
    std::shared_ptr<const imaging::PixelBuffer> depthPixelBuffer() const;
    void setDepthPixelBuffer(std::shared_ptr<const imaging::PixelBuffer> depth);

    // Filters a video frame (BGRA) by the filter kind and hands the picture to metalView on the
    // main queue. Called on one queue at a time (the frame queue); an empty image is ignored.
    void update(const std::shared_ptr<const imaging::Image>& image);

    // The last picture update() made (empty before the first). Any thread.
    gfx::Bitmap lastRenderedFrame() const;

    // Focus peaking (kind 1) only: whether the peaking shows (true) or the plain frame. Any thread.
    bool showFilter() const { return showFilter_.load(); }
    void setShowFilter(bool show) { showFilter_.store(show); }

    // Focus peaking: the frame with its sharp edges lightened in cyan (a screen blend of the
    // edge strength times the gain); a flat frame comes back unchanged. The magnifier's gain is
    // lower than the full-screen one (kMagnifierPeakingGain, kFullScreenPeakingGain).
    static gfx::Bitmap focusPeaking(const gfx::Bitmap& frame, double gain);
    static constexpr double kMagnifierPeakingGain = 0.05 * 200;
    static constexpr double kFullScreenPeakingGain = 0.1 * 500;

    // The depth blur of one frame: pixels whose depth is near the depth at the centre of the map
    // stay as they are; the farther a pixel's depth lies from it, the more it takes of a blurred
    // copy of the frame, fully from kFullBlurDistance (relative disparity difference) on. Without
    // a usable depth map the frame comes back unchanged.
    static gfx::Bitmap depthBlur(const gfx::Bitmap& frame, const imaging::PixelBuffer* depth);
    static constexpr int kBlurRadius = 9;
    static constexpr double kFullBlurDistance = 0.5;

private:
    std::atomic<bool> showFilter_{true};
    mutable std::mutex mutex_;
    std::shared_ptr<const imaging::PixelBuffer> depth_;
    gfx::Bitmap lastFrame_;
};
