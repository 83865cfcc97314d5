/*
 * Shows the frames handed to it and converts points and rectangles between layer coordinates and
 * the camera's unit coordinates. The layer holds its session weakly and tells it when it attaches
 * or leaves. A conversion to the device finds the video's rectangle from format, orientation and
 * gravity, scales the point to fractions of it, then undoes rotation and mirroring; the way back
 * reverses these steps. Without a connection, the video counts as filling the bounds, in portrait
 * and unmirrored.
 */
#include "platform/capture/PreviewLayer.h"

#include "platform/capture/Device.h"
#include "platform/capture/FrameGeometry.h"
#include "platform/capture/Session.h"

#include <algorithm>
#include <cmath>

namespace capture {

namespace preview_layer {

layers::ContentsGravity contentsGravityOf(VideoGravity gravity) {
    switch (gravity) {
        case VideoGravity::resizeAspect: return layers::ContentsGravity::resizeAspect;
        case VideoGravity::resize: return layers::ContentsGravity::resize;
        case VideoGravity::resizeAspectFill: break;
    }
    return layers::ContentsGravity::resizeAspectFill;
}

}  // namespace preview_layer

PreviewLayer::PreviewLayer() {
    setContentsGravity(preview_layer::contentsGravityOf(gravity_));
    // Aspect fill can make the picture larger than the layer; without the mask it would spill over
    // the edges.
    setMasksToBounds(true);
}

PreviewLayer::~PreviewLayer() {
    // Passes the raw pointer, because shared_from_this no longer works during destruction.
    if (auto session = session_.lock()) session->detachPreviewLayer(this);
}

std::shared_ptr<PreviewLayer> PreviewLayer::make(std::shared_ptr<Session> session) {
    auto layer = std::make_shared<PreviewLayer>();
    // The session is set after construction, since setSession calls shared_from_this, which needs
    // a shared_ptr to own the layer already.
    if (session) layer->setSession(session);
    return layer;
}

void PreviewLayer::setSession(const std::shared_ptr<Session>& session) {
    auto former = session_.lock();
    if (former == session) return;
    if (former) former->detachPreviewLayer(this);
    // Cleared before the new session attaches, so that a connection set during attachPreviewLayer
    // is not wiped.
    connection_ = nullptr;
    session_ = session;
    if (session) session->attachPreviewLayer(std::static_pointer_cast<PreviewLayer>(shared_from_this()));
}

std::shared_ptr<Connection> PreviewLayer::connection() const { return connection_; }

void PreviewLayer::setConnection(std::shared_ptr<Connection> connection) { connection_ = std::move(connection); }

void PreviewLayer::setVideoGravity(VideoGravity gravity) {
    // Both change together: videoRect reads gravity_ while the contents gravity places the
    // picture, so a mismatch would shift converted points.
    gravity_ = gravity;
    setContentsGravity(preview_layer::contentsGravityOf(gravity));
}

// The reference points into the current frame; do not keep it across showFrame, which may free
// that bitmap.
const gfx::Bitmap& PreviewLayer::latestFrame() const {
    static const gfx::Bitmap none;
    return latest_ ? *latest_ : none;
}

void PreviewLayer::showFrame(gfx::Bitmap frame) { showFrame(std::make_shared<const gfx::Bitmap>(std::move(frame))); }

void PreviewLayer::showFrame(std::shared_ptr<const gfx::Bitmap> frame) {
    if (!frame) return;
    ++frameCount_;
    latest_ = frame;
    setContents(layers::Contents(std::move(frame)));
}

std::optional<double> PreviewLayer::displayAspect() const {
    if (!connection_ || !connection_->device()) return std::nullopt;
    const auto format = connection_->device()->activeFormat();
    if (!format || format->dimensions().width <= 0 || format->dimensions().height <= 0) return std::nullopt;
    const double w = format->dimensions().width, h = format->dimensions().height;
    const auto orientation = connection_->videoOrientation();
    const bool portrait =
        orientation == VideoOrientation::portrait || orientation == VideoOrientation::portraitUpsideDown;
    // Portrait swaps the sides: a 4032 × 3024 format gives 0.75 in portrait and about 1.33 in
    // landscape.
    return portrait ? h / w : w / h;
}

gfx::Rect PreviewLayer::videoRect() const {
    const gfx::Rect b = bounds();
    const auto aspect = displayAspect();
    if (!aspect || gravity_ == VideoGravity::resize || b.size.width <= 0 || b.size.height <= 0) return b;
    const double boundsAspect = b.size.width / b.size.height;
    // Fit and fill compare in opposite directions. In 400 × 800 bounds (0.5), a 0.75 video fits as
    // 400 × 533 but fills as 600 × 800, running 100 past each side.
    const bool widthLimited = gravity_ == VideoGravity::resizeAspect ? *aspect > boundsAspect : *aspect < boundsAspect;
    gfx::Size size = widthLimited ? gfx::Size{b.size.width, b.size.width / *aspect}
                                  : gfx::Size{b.size.height * *aspect, b.size.height};
    return {{b.midX() - size.width / 2, b.midY() - size.height / 2}, size};
}

gfx::Point PreviewLayer::displayToDevice(gfx::Point unit) const {
    const auto orientation = connection_ ? connection_->videoOrientation() : VideoOrientation::portrait;
    const bool mirrored = connection_ && connection_->isVideoMirrored();
    return frame_geometry::frameToSensor(unit, orientation, mirrored);
}

gfx::Point PreviewLayer::deviceToDisplay(gfx::Point device) const {
    const auto orientation = connection_ ? connection_->videoOrientation() : VideoOrientation::portrait;
    const bool mirrored = connection_ && connection_->isVideoMirrored();
    return frame_geometry::sensorToFrame(device, orientation, mirrored);
}

gfx::Point PreviewLayer::captureDevicePointOfInterestForPoint(gfx::Point layerPoint) const {
    const gfx::Rect video = videoRect();
    // Avoids dividing by zero; an empty video rectangle gives the centre.
    if (video.size.width <= 0 || video.size.height <= 0) return {0.5, 0.5};
    // Not clamped here: in the bars beside a fitted video, a value falls below 0 or above 1.
    const gfx::Point unit{(layerPoint.x - video.origin.x) / video.size.width,
                          (layerPoint.y - video.origin.y) / video.size.height};
    return displayToDevice(unit);
}

gfx::Point PreviewLayer::pointForCaptureDevicePointOfInterest(gfx::Point devicePoint) const {
    // An empty rectangle needs no check in this direction: nothing is divided, and the point lands
    // on its origin.
    const gfx::Rect video = videoRect();
    const gfx::Point unit = deviceToDisplay(devicePoint);
    return {video.origin.x + unit.x * video.size.width, video.origin.y + unit.y * video.size.height};
}

gfx::Rect PreviewLayer::metadataOutputRectOfInterestForRect(const gfx::Rect& layerRect) const {
    const gfx::Point a = captureDevicePointOfInterestForPoint(layerRect.origin);
    const gfx::Point b = captureDevicePointOfInterestForPoint(
        {layerRect.origin.x + layerRect.size.width, layerRect.origin.y + layerRect.size.height});
    // Rotation or mirroring can swap which corner has the smaller coordinate, so minimums and
    // absolute differences keep the size from going negative.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::fabs(a.x - b.x), std::fabs(a.y - b.y)}};
}

gfx::Rect PreviewLayer::rectForMetadataOutputRectOfInterest(const gfx::Rect& metadataRect) const {
    const gfx::Point a = pointForCaptureDevicePointOfInterest(metadataRect.origin);
    const gfx::Point b = pointForCaptureDevicePointOfInterest(
        {metadataRect.origin.x + metadataRect.size.width, metadataRect.origin.y + metadataRect.size.height});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::fabs(a.x - b.x), std::fabs(a.y - b.y)}};
}

}  // namespace capture
