#pragma once
// A layer that shows what a session's camera sees: the latest frame, fitted by videoGravity
// (aspect fill by default), turned and mirrored as its connection says (portrait by default).
// While the connection is disabled it keeps showing the last frame.
//
// It converts between its own coordinates and the capture device's: a device point of interest
// and a metadata-output rectangle are in 0...1 of the unrotated sensor frame (landscape, (0, 0)
// top left with the home button on the right), so for a portrait connection a layer point at
// the top right of the picture is near device (0, 0). The conversions follow the gravity (the
// cropped parts of an aspect-filled frame lie outside the layer) and the mirroring.
//
// Main thread only, like every layer; frames arrive from the capture thread through the main
// queue.

#include "platform/capture/Connection.h"
#include "platform/capture/VideoGravity.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"
#include "platform/layers/Layer.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace capture {

class Session;

class PreviewLayer : public layers::Layer {
public:
    PreviewLayer();
    ~PreviewLayer() override;

    // A layer attached to the session (or to none).
    static std::shared_ptr<PreviewLayer> make(std::shared_ptr<Session> session = nullptr);

    std::shared_ptr<Session> session() const { return session_.lock(); }
    // Leaves the former session and joins this one (null: none); the session makes the
    // connection when it has a video input.
    void setSession(const std::shared_ptr<Session>& session);
    // Null until the session has a video input.
    std::shared_ptr<Connection> connection() const;

    VideoGravity videoGravity() const { return gravity_; }
    void setVideoGravity(VideoGravity gravity);

    // ---- Geometry -----------------------------------------------------------------------------
    gfx::Point captureDevicePointOfInterestForPoint(gfx::Point layerPoint) const;
    gfx::Point pointForCaptureDevicePointOfInterest(gfx::Point devicePoint) const;
    gfx::Rect metadataOutputRectOfInterestForRect(const gfx::Rect& layerRect) const;
    gfx::Rect rectForMetadataOutputRectOfInterest(const gfx::Rect& metadataRect) const;
    // Where the whole (uncropped) frame lies in the layer's coordinates.
    gfx::Rect videoRect() const;

    // ---- Frames -------------------------------------------------------------------------------
    // The latest frame shown, as a bitmap (empty before the first), and how many have arrived.
    const gfx::Bitmap& latestFrame() const;
    std::uint64_t frameCount() const { return frameCount_; }

    // For the session: the connection it made (or null), and a frame to show (main thread).
    void setConnection(std::shared_ptr<Connection> connection);
    void showFrame(gfx::Bitmap frame);
    // As above, the frame shared with the layer's contents as it is (no copy of its pixels).
    void showFrame(std::shared_ptr<const gfx::Bitmap> frame);

private:
    // The displayed frame's aspect (width over height) after turning.
    std::optional<double> displayAspect() const;
    // Maps a point of the displayed frame (0...1) to device coordinates and back.
    gfx::Point displayToDevice(gfx::Point unit) const;
    gfx::Point deviceToDisplay(gfx::Point device) const;

    std::weak_ptr<Session> session_;
    std::shared_ptr<Connection> connection_;
    VideoGravity gravity_ = VideoGravity::resizeAspectFill;
    // The layer's contents as the last frame set them.
    std::shared_ptr<const gfx::Bitmap> latest_;
    std::uint64_t frameCount_ = 0;
};

}  // namespace capture
