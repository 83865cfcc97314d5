#pragma once
// Renders frames of the current scene as a camera would take them: through the frame settings'
// exposure (duration × ISO against the scene's brightness), white-balance gains, focus (blur
// grows with the distance between a point's depth and the focus distance), zoom (a centred crop
// of the camera's field of view) and torch (light falling off with distance), with sensor noise
// that grows with ISO, and a tone curve that clips highlights. It also meters the scene for the
// automatic modes without rendering.
//
// One simulator for the process; render() and meter() may run on any thread at once.

#include "platform/capture/FrameSettings.h"
#include "platform/capture/Scene.h"
#include "platform/capture/VideoOrientation.h"
#include "platform/foundation/ObserverList.h"
#include "platform/gfx/Geometry.h"
#include "platform/imaging/PixelBuffer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace capture {

// What the automatic modes learn from the scene through the current settings.
struct Metering {
    // Mean luminance the sensor records at these settings, centre- or point-weighted, before
    // the tone curve (0.18 is a well exposed middle grey).
    double exposureLevel = 0;
    // Mean raw red, green and blue over the view (before white balance), for grey-world gains.
    double red = 0, green = 0, blue = 0;
    // Scene depth in metres at the point of interest.
    double depthAtPoint = 1;
};

class SceneSimulator {
public:
    static SceneSimulator& shared();

    SceneSimulator();

    std::shared_ptr<const Scene> scene() const;
    // Null restores the default scene.
    void setScene(std::shared_ptr<const Scene> scene);
    // Called after every setScene, on the thread that set it.
    foundation::ObserverToken addSceneObserver(std::function<void()> observer);
    void removeSceneObserver(foundation::ObserverToken token);

    // A BGRA frame of width × height (after turning: for portrait give the portrait size).
    // `frameIndex` seeds the noise, so the same index gives the same frame.
    std::shared_ptr<imaging::PixelBuffer> render(const FrameSettings& settings, int width, int height,
                                                 VideoOrientation orientation, bool mirrored,
                                                 std::uint64_t frameIndex) const;
    // A frame of a session's live stream (preview or video data): the same bytes as render(). The
    // rendering thread keeps the light of its last two sizes of frame before their noise (12 bytes
    // a pixel each), so that the next frame of the same view and focus (at any exposure and gain)
    // only adds its own noise and finishes it. A frame of a preview's size (any device's, up to four
    // megapixels) takes one of eight patterns of noise, never the one of the frame before; while
    // the settings stay, the frame finished for each pattern is kept (32 bytes a pixel in all) and
    // handed out again, shared, as the frame of every later index that takes that pattern.
    std::shared_ptr<imaging::PixelBuffer> renderLive(const FrameSettings& settings, int width, int height,
                                                     VideoOrientation orientation, bool mirrored,
                                                     std::uint64_t frameIndex) const;
    // A disparity map (1 / metres, 16-bit float) of the same view.
    std::shared_ptr<imaging::PixelBuffer> renderDisparity(const FrameSettings& settings, int width, int height,
                                                          VideoOrientation orientation, bool mirrored) const;
    // Metering around a point of interest in device coordinates (0...1 of the unrotated frame).
    Metering meter(const FrameSettings& settings, gfx::Point pointOfInterest) const;

    // Frees the working memory kept from the last still for the next shot of a burst (at the end
    // of a burst, once its photos are saved); the next still makes its own.
    static void releaseKeptStillScratch();

private:
    std::shared_ptr<imaging::PixelBuffer> renderFrame(const FrameSettings& settings, int width, int height,
                                                      VideoOrientation orientation, bool mirrored,
                                                      std::uint64_t frameIndex, bool live) const;

    mutable std::mutex mutex_;
    mutable std::shared_ptr<const Scene> scene_;
    foundation::ObserverList<> sceneObservers_;
};

}  // namespace capture
