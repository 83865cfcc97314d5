// The blurred still of the latest frame that covers the preview while the live image stops or
// jumps, and the notched phones' control-centre background made from the latest frame.
#include "capture/MainViewController.h"

#include "capture/ControlCenterBackground.h"

#include "platform/foundation/DebugLog.h"
#include "platform/foundation/Value.h"
#include "preview/MetalObject.h"
#include "platform/capture/Connection.h"
#include "platform/capture/PreviewLayer.h"

#include "manual_screens/ControlStripView.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/ui/Device.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "preview/PreviewView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace main_view_controller_preview_blur {

constexpr double kBlurSigma = 30;

// Animations ask for their frame rates only on systems that take such a request (15 on).
bool namesFrameRates() { return ui::Device::current()->isSystemVersionAtLeast(15); }
// The value under which a background cross-fade carries the cycle it belongs to.
constexpr const char* kGenerationKey = "ctrlCntrBkgrndGeneration";

// One pass of a box blur of the given radius along rows (horizontal) or columns, with the edge
// pixels repeated beyond the picture (the frame clamped to its extent).
void boxPass(gfx::Bitmap& bitmap, int radius, bool horizontal) {
    const int w = bitmap.pixelWidth();
    const int h = bitmap.pixelHeight();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<std::array<int, 4>> line(static_cast<std::size_t>(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i) {
            const auto p = horizontal ? bitmap.pixel(i, l) : bitmap.pixel(l, i);
            line[static_cast<std::size_t>(i)] = {p.r, p.g, p.b, p.a};
        }
        const auto at = [&](int i) -> const std::array<int, 4>& {
            return line[static_cast<std::size_t>(std::clamp(i, 0, length - 1))];
        };
        std::array<int, 4> sum{0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i)
            for (int c = 0; c < 4; ++c) sum[static_cast<std::size_t>(c)] += at(i)[static_cast<std::size_t>(c)];
        for (int i = 0; i < length; ++i) {
            const gfx::RGBA8 out{static_cast<std::uint8_t>(sum[0] / window), static_cast<std::uint8_t>(sum[1] / window),
                                 static_cast<std::uint8_t>(sum[2] / window), static_cast<std::uint8_t>(sum[3] / window)};
            if (horizontal)
                bitmap.setPixel(i, l, out);
            else
                bitmap.setPixel(l, i, out);
            for (int c = 0; c < 4; ++c)
                sum[static_cast<std::size_t>(c)] +=
                    at(i + radius + 1)[static_cast<std::size_t>(c)] - at(i - radius)[static_cast<std::size_t>(c)];
        }
    }
}

// Whether every pixel is opaque (a camera frame's): its stored bytes are then its colour.
bool isWhollyOpaque(const gfx::Bitmap& bitmap) {
    const std::uint32_t* pixels = bitmap.data();
    const std::size_t count = static_cast<std::size_t>(bitmap.pixelWidth()) * static_cast<std::size_t>(bitmap.pixelHeight());
    for (std::size_t i = 0; i < count; ++i)
        if ((pixels[i] >> 24) != 0xFF) return false;
    return true;
}

// A window's sum divided by its size, rounded down, as a multiply and a shift: exact for sums
// below 256 × the window, which a window of bytes never reaches (see scaledToFit).
struct WindowMean {
    explicit WindowMean(int window)
        : inverse(((std::uint64_t{1} << 40) + static_cast<std::uint64_t>(window) - 1) / static_cast<std::uint64_t>(window)) {}
    std::uint8_t operator()(std::uint32_t sum) const { return static_cast<std::uint8_t>((sum * inverse) >> 40); }
    std::uint64_t inverse;
};

// boxPass on an opaque bitmap's bytes in place, both ways in turn: the same sums and quotients,
// without taking each pixel out and putting it back (six passes over a frame a pixel at a time
// were most of what opening the roll cost). The columns are summed a row at a time, as the rows
// are laid out.
void opaqueBoxPasses(gfx::Bitmap& bitmap, int radius) {
    const int w = bitmap.pixelWidth();
    const int h = bitmap.pixelHeight();
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    auto* bytes = reinterpret_cast<std::uint8_t*>(bitmap.data());
    const WindowMean mean(2 * radius + 1);
    // Along the rows.
    std::vector<std::uint8_t> line(rowBytes);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = bytes + static_cast<std::size_t>(y) * rowBytes;
        std::memcpy(line.data(), row, rowBytes);
        const auto at = [&](int i) { return line.data() + static_cast<std::size_t>(std::clamp(i, 0, w - 1)) * 4; };
        std::uint32_t sum[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i)
            for (int c = 0; c < 4; ++c) sum[c] += at(i)[c];
        for (int i = 0; i < w; ++i) {
            for (int c = 0; c < 4; ++c) row[i * 4 + c] = mean(sum[c]);
            const std::uint8_t* in = at(i + radius + 1);
            const std::uint8_t* out = at(i - radius);
            for (int c = 0; c < 4; ++c) sum[c] = sum[c] + in[c] - out[c];
        }
    }
    // Down the columns, from a copy of the rows the first pass gave.
    const std::vector<std::uint8_t> source(bytes, bytes + rowBytes * static_cast<std::size_t>(h));
    const auto sourceRow = [&](int y) {
        return source.data() + static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * rowBytes;
    };
    std::vector<std::uint32_t> sums(rowBytes, 0);
    for (int y = -radius; y <= radius; ++y) {
        const std::uint8_t* in = sourceRow(y);
        for (std::size_t i = 0; i < rowBytes; ++i) sums[i] += in[i];
    }
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = bytes + static_cast<std::size_t>(y) * rowBytes;
        for (std::size_t i = 0; i < rowBytes; ++i) row[i] = mean(sums[i]);
        const std::uint8_t* in = sourceRow(y + radius + 1);
        const std::uint8_t* out = sourceRow(y - radius);
        for (std::size_t i = 0; i < rowBytes; ++i) sums[i] = sums[i] + in[i] - out[i];
    }
}

// A Gaussian blur of the given sigma, approximated by three box passes each way.
void gaussianBlur(gfx::Bitmap& bitmap, double sigma) {
    if (bitmap.pixelWidth() == 0 || bitmap.pixelHeight() == 0) return;
    const int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    // An opaque picture stays opaque through the passes: its bytes are blurred as they lie.
    const bool opaque = isWhollyOpaque(bitmap);
    for (int pass = 0; pass < 3; ++pass) {
        if (opaque) {
            opaqueBoxPasses(bitmap, radius);
            continue;
        }
        boxPass(bitmap, radius, true);
        boxPass(bitmap, radius, false);
    }
}

// The strip behind the panel: the frame flipped top to bottom (oriented "down mirrored", Exif 4),
// of which the upper half, the frame's lower half turned over, is kept. Left and right stay as
// they are, so that each column of the strip lies under the same column of the preview above
// it, as a reflection in the panel's top edge; a half turn would swap the two sides.
std::optional<gfx::Bitmap> backgroundStrip(const imaging::Image& frame) {
    const auto flipped =
        imaging::Image::make(imaging::orientedUpright(frame.sharedPixelBuffer(), imaging::Orientation::downMirrored));
    if (!flipped) return std::nullopt;
    const auto bitmap = imaging::bitmapFromImage(*flipped);
    if (!bitmap || bitmap->pixelWidth() == 0 || bitmap->pixelHeight() < 2) return std::nullopt;
    gfx::Bitmap strip(bitmap->pixelWidth(), bitmap->pixelHeight() / 2, 1.0);
    std::memcpy(strip.data(), bitmap->data(), static_cast<std::size_t>(strip.stride()) * static_cast<std::size_t>(strip.pixelHeight()));
    return strip;
}

}  // namespace main_view_controller_preview_blur

std::shared_ptr<layers::Layer> MainViewController::makePreviewBlurLayer() {
    const auto latest = latestCameraBufferImage();
    if (!latest) return nullptr;
    auto frame = imaging::bitmapFromImage(*latest);
    if (!frame || frame->pixelWidth() == 0 || frame->pixelHeight() == 0) return nullptr;
    // The still must show the scene the way the live preview does. The video-data connection
    // mirrors the front camera's frames already, as the preview layer mirrors what it shows, so
    // the frame is taken as it comes: mirroring it again would swap left and right under the blur.
    gfx::Bitmap picture = std::move(*frame);
    main_view_controller_preview_blur::gaussianBlur(picture,
                                                    main_view_controller_preview_blur::kBlurSigma);

    auto layer = std::make_shared<layers::Layer>();
    layer->setFrame(previewView->bounds());
    layer->setMasksToBounds(true);
    layer->setOpacity(0);
    layer->setContents(std::move(picture));
    layer->setContentsGravity(layers::ContentsGravity::resizeAspectFill);
    return layer;
}

void MainViewController::addPreviewBlur() {
    // The plain preview shows under the blur while the filtered renderer is hidden.
    if (metalObject) {
        if (metalObject->metalView) metalObject->metalView->setHidden(true);
        if (const auto connection = previewView->videoPreviewLayer()->connection()) connection->setEnabled(true);
    }
    if (!latestCameraBufferImage()) return;
    if (!previewBlurLayer) {
        previewBlurLayer = makePreviewBlurLayer();
        if (!previewBlurLayer) return;
        previewView->layer()->addSublayer(previewBlurLayer);
    }
    auto fadeIn = layers::BasicAnimation::make("opacity");
    fadeIn->fromValue = previewBlurLayer->presentation()->opacity();
    fadeIn->toValue = 1.0;
    fadeIn->duration = 0.2;
    fadeIn->fillMode = layers::FillMode::forwards;
    fadeIn->isRemovedOnCompletion = false;
    if (main_view_controller_preview_blur::namesFrameRates()) fadeIn->preferredFrameRateRange = {80, 120, 120};
    previewBlurLayer->add(fadeIn);
    if (controlStripView) controlStripView->view()->setHidden(true);
}

void MainViewController::removePreviewBlur(double duration) {
    previewContainerView->setHidden(false);
    if (controlStripView) controlStripView->view()->setHidden(false);
    if (!previewBlurLayer) {
        replayParkedExternalRequest();
        return;
    }
    auto fadeOut = layers::BasicAnimation::make("opacity");
    fadeOut->fromValue = 1.0;
    fadeOut->toValue = 0.0;
    fadeOut->duration = duration;
    fadeOut->timingFunction = layers::MediaTimingFunction::easeIn();
    fadeOut->fillMode = layers::FillMode::forwards;
    fadeOut->isRemovedOnCompletion = false;
    setAnimationDelegate(*fadeOut, "previewBlurRemove", previewBlurLayer);
    if (main_view_controller_preview_blur::namesFrameRates()) fadeOut->preferredFrameRateRange = {80, 120, 120};
    previewBlurLayer->add(fadeOut);
}

void MainViewController::previewBlurRemoveDidStop() {
    if (metalObject) {
        if (metalObject->metalView) metalObject->metalView->setHidden(false);
        if (!isMagnifierUp) {
            if (const auto connection = previewView->videoPreviewLayer()->connection()) connection->setEnabled(false);
        }
    }
    if (previewBlurLayer) {
        previewBlurLayer->removeAllAnimations();
        previewBlurLayer->removeFromSuperlayer();
        previewBlurLayer.reset();
    }
    replayParkedExternalRequest();
}

// ---- Control-centre background ----------------------------------------------------------------

void MainViewController::refreshControlCenterBackground() {
    foundation::logDebug("refreshControlCenterBackground");
    auto& background = *controlCenterBackground_;
    // Under a paused camera (the settings sheet, the camera roll) the panel keeps its picture;
    // the resume starts the cycle again.
    if (background.stoppedByPause) return;
    // One cycle at a time: while its fade runs, the fade's end takes the next look; otherwise
    // this refresh carries the cycle on, and a look or a picture an earlier one queued is dropped.
    if (const auto fade = controlCenterContainerView->layer()->animationForKey("contents");
        fade && fade->value(main_view_controller_preview_blur::kGenerationKey).intValue() ==
                    static_cast<std::int64_t>(background.generation))
        return;
    const std::uint64_t generation = ++background.generation;
    std::weak_ptr<MainViewController> weak = weakSelf();
    const auto current = [generation](const MainViewController& self) {
        return self.controlCenterBackground_->generation == generation;
    };
    const auto frame = latestCameraBufferImage();
    // No frame, or none since the last fade: looked at again in two seconds, rather than fading
    // the panel into the picture it shows.
    if (!frame || frame == background.lastFrame.lock()) {
        dispatch::Queue::main()->after(2.0, [weak, current] {
            if (const auto self = weak.lock(); self && current(*self)) self->refreshControlCenterBackground();
        });
        return;
    }
    background.lastFrame = frame;
    dispatch::Queue::global(dispatch::QualityOfService::background)->async([weak, frame, current, generation] {
        auto picture = main_view_controller_preview_blur::backgroundStrip(*frame);
        if (!picture) return;
        auto strip = std::make_shared<gfx::Bitmap>(std::move(*picture));
        dispatch::Queue::main()->async([weak, strip, current, generation] {
            const auto self = weak.lock();
            // A pause since the picture was asked for: the cycle stands still.
            if (!self || !current(*self)) return;
            const auto& panel = self->controlCenterContainerView->layer();
            auto crossFade = layers::BasicAnimation::make("contents");
            crossFade->fromValue = panel->contents();
            crossFade->toValue = *strip;
            crossFade->duration = 5.0;
            crossFade->fillMode = layers::FillMode::forwards;
            self->setAnimationDelegate(*crossFade, "ctrlCntrBkgrndAnimation", panel);
            crossFade->setValue(foundation::Value(static_cast<std::int64_t>(generation)),
                                main_view_controller_preview_blur::kGenerationKey);
            if (main_view_controller_preview_blur::namesFrameRates()) crossFade->preferredFrameRateRange = {5, 10, 0};
            panel->add(crossFade, "contents");
            panel->setContents(*strip);
        });
    });
}

void MainViewController::controlCenterBackgroundDidStop(const layers::Animation& animation, bool finished) {
    // A fade of a cycle since superseded (by a refresh or a pause) speaks for nothing.
    const auto generation = animation.value(main_view_controller_preview_blur::kGenerationKey).intValue();
    if (!generation || static_cast<std::uint64_t>(*generation) != controlCenterBackground_->generation) return;
    if (finished) {
        refreshControlCenterBackground();
        return;
    }
    controlCenterContainerView->layer()->removeAllAnimations();
}

void MainViewController::pauseControlCenterBackground() {
    // The cycle runs on notched phones only.
    if (!isNotchedPhone || !controlCenterContainerView) return;
    auto& background = *controlCenterBackground_;
    background.stoppedByPause = true;
    ++background.generation;
    // A picture asked for and not yet shown is dropped with the generation.
    background.lastFrame.reset();
    // A fade under way is interrupted: the panel shows the picture it was fading to (its
    // contents already), and nothing redraws what covers it ten times a second.
    controlCenterContainerView->layer()->removeAnimation("contents");
}

void MainViewController::resumeControlCenterBackground() {
    auto& background = *controlCenterBackground_;
    if (!background.stoppedByPause) return;
    background.stoppedByPause = false;
    refreshControlCenterBackground();
}
