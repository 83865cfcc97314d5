#include "preview/MetalObject.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/imaging/ColorKernel.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/FilterRows.h"
#include "platform/imaging/Filters.h"
#include "platform/imaging/FloatPlane.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PixelFormat.h"
#include "platform/imaging/RenderTarget.h"
#include "platform/imaging/RowParallel.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Sharp edges lightened in cyan: edges, coloured by their luma, screen-blended over the input.
// The three steps run row by row, so the frame passes through memory once.
class FocusPeakingFilter final : public imaging::Filter {
public:
    FocusPeakingFilter(float edgeIntensity, float colorIntensity)
        : edgeIntensity_(edgeIntensity), colorIntensity_(colorIntensity) {}

    bool renderOutput(const imaging::MutableImageView& out) const override {
        const imaging::ImageView& in = inputImage();
        if (in.isEmpty() || out.width != in.width || out.height != in.height) return false;
        imaging::parallelRows(in.height, [&](int begin, int end) {
            // Two float rows per thread, kept from frame to frame.
            thread_local std::vector<float> glow, frame;
            const auto floats = static_cast<std::size_t>(in.width) * 4;
            if (glow.size() < floats) glow.resize(floats);
            if (frame.size() < floats) frame.resize(floats);
            for (int y = begin; y < end; ++y) {
                imaging::edgesRow(in, y, edgeIntensity_, glow.data());
                imaging::colorMonochromeRow(glow.data(), in.width, kCyan, colorIntensity_);
                imaging::loadRow(in, y, frame.data());
                imaging::screenBlendRow(glow.data(), frame.data(), glow.data(), in.width);
                imaging::storeRow(glow.data(), in.width, out.row(y));
            }
        });
        return true;
    }

private:
    static constexpr imaging::FilterColor kCyan{0.0f, 1.0f, 1.0f};
    float edgeIntensity_;
    float colorIntensity_;
};

// The clipping kernel's rows: BGRA floats through MetalObject::thresholdFilter.
void thresholdRows(const float* in, float* out, int count, std::span<const float> arguments) {
    const float threshold = arguments[0];
    for (int x = 0; x < count; ++x) {
        const float* p = in + x * 4;
        const auto c = MetalObject::thresholdFilter({p[2], p[1], p[0], p[3]}, threshold);
        float* q = out + x * 4;
        q[0] = c[2];
        q[1] = c[1];
        q[2] = c[0];
        q[3] = c[3];
    }
}

// Highlights red, shadows blue, the rest as it is.
class HighlightShadowFilterOld final : public imaging::Filter {
public:
    HighlightShadowFilterOld() : thresholdKernel(imaging::ColorKernel::make("thresholdFilter", thresholdRows, 1)) {}

    bool renderOutput(const imaging::MutableImageView& out) const override {
        if (inputImage().isEmpty() || !thresholdKernel) return false;
        const float arguments[] = {static_cast<float>(inputThreshold)};
        return thresholdKernel->apply(inputImage(), out, arguments);
    }

    const double inputThreshold = MetalObject::kClippingThreshold;
    const std::shared_ptr<imaging::ColorKernel> thresholdKernel;
};

// A blur as strong as the mask says, up to the radius.
class MaskedVariableBlurFilter final : public imaging::Filter {
public:
    explicit MaskedVariableBlurFilter(float radius) : radius_(radius) {}

    // The mask for the next render; it must stay valid until then.
    void setMask(const imaging::FloatPlane* mask) { mask_ = mask; }

    bool renderOutput(const imaging::MutableImageView& out) const override {
        if (inputImage().isEmpty() || !mask_) return false;
        return imaging::maskedVariableBlur(inputImage(), *mask_, out, radius_);
    }

private:
    float radius_;
    const imaging::FloatPlane* mask_ = nullptr;
};

// The depth path's mask: the map as disparity, inverted, scaled by the frame's width over the
// map's (one factor for both sides). False without a usable map.
bool depthMask(const imaging::PixelBuffer& depth, int frameWidth, imaging::FloatPlane& disparity,
               imaging::FloatPlane& mask) {
    if (!imaging::disparityPlane(depth, disparity) || disparity.isEmpty()) return false;
    imaging::colorInvert(disparity);
    const float scale = static_cast<float>(frameWidth) / static_cast<float>(disparity.width());
    return imaging::bicubicScale(disparity, mask, scale);
}

void copyPixels(const imaging::ImageView& in, const imaging::MutableImageView& out) {
    for (int y = 0; y < in.height; ++y) std::memcpy(out.row(y), in.row(y), static_cast<std::size_t>(in.width) * 4);
}

gfx::Bitmap render(const imaging::Filter& filter, const gfx::Bitmap& frame) {
    gfx::Bitmap out(frame.pixelWidth(), frame.pixelHeight(), frame.scale());
    if (!filter.renderOutput(imaging::mutableViewOf(out))) return frame;
    return out;
}

}  // namespace

MetalObject::MetalObject(std::shared_ptr<imaging::ColorSpace> space, int type, bool magnifier, bool mirrored,
                         const gfx::Rect& frame)
    : metalView(ui::View::make(frame)),
      filterType(type),
      isMagnifier(magnifier),
      isMirrored(mirrored),
      colorSpace(std::move(space)),
      boundSize(frame.size),
      screenScale_(ui::Screen::main()->scale()) {
    metalView->setUserInteractionEnabled(false);
    metalView->setClipsToBounds(true);
    metalView->layer()->setContentsScale(ui::Screen::main()->nativeScale());
    metalView->layer()->setContentsGravity(layers::ContentsGravity::resizeAspectFill);

    std::weak_ptr<ui::View> view = metalView;
    target_ = std::make_shared<imaging::RenderTarget>([view](std::shared_ptr<const gfx::Bitmap> picture) {
        dispatch::Queue::main()->async([view, picture = std::move(picture)] {
            if (const auto shown = view.lock()) shown->layer()->setContents(picture);
        });
    });

    switch (filterType) {
        case focusPeakingFilter:
            edgeIntensity_ = isMagnifier ? kMagnifierEdgeIntensity : kFullScreenEdgeIntensity;
            colorIntensity_ = isMagnifier ? kMagnifierColorIntensity : kFullScreenColorIntensity;
            filter_ = std::make_unique<FocusPeakingFilter>(edgeIntensity_, colorIntensity_);
            break;
        case clippingFilter: filter_ = std::make_unique<HighlightShadowFilterOld>(); break;
        case depthBlurFilter: filter_ = std::make_unique<MaskedVariableBlurFilter>(kBlurRadius); break;
        default: break;
    }
}

MetalObject::~MetalObject() = default;

std::shared_ptr<const imaging::PixelBuffer> MetalObject::depthPixelBuffer() const { return depth_.load(); }

void MetalObject::setDepthPixelBuffer(std::shared_ptr<const imaging::PixelBuffer> depth) { depth_.store(std::move(depth)); }

std::shared_ptr<const gfx::Bitmap> MetalObject::filteredImage() const { return filteredImage_; }

gfx::Bitmap MetalObject::lastRenderedFrame() const {
    std::lock_guard lock(drawnMutex_);
    return drawn_ ? *drawn_ : gfx::Bitmap();
}

void MetalObject::update(const std::shared_ptr<const imaging::Image>& image) {
    if (!shouldUpdate()) return;
    if (!image || image->pixelFormat() != imaging::PixelFormat::bgra8) return;
    const imaging::ImageView frame = imaging::viewOf(image->pixelBuffer());
    if (frame.isEmpty()) return;
    auto picture = target_->nextDrawable(frame.width, frame.height);
    if (!picture) return;
    const imaging::MutableImageView out = imaging::mutableViewOf(*picture);

    bool filtered = false;
    bool depthBlurred = false;
    if (filter_) {
        filter_->setInputImage(frame);
        if (filterType == focusPeakingFilter) {
            if (showFilter()) filtered = filter_->renderOutput(out);
        } else if (filterType == clippingFilter) {
            filtered = filter_->renderOutput(out);
        } else if (filterType == depthBlurFilter) {
            const auto depth = depthPixelBuffer();
            auto& blur = static_cast<MaskedVariableBlurFilter&>(*filter_);
            if (depth && depthMask(*depth, frame.width, disparity_, mask_)) {
                blur.setMask(&mask_);
                filtered = depthBlurred = blur.renderOutput(out);
                blur.setMask(nullptr);
            }
        }
        filter_->setInputImage({});
    }
    // Without an output the frame shows as it is.
    if (!filtered) copyPixels(frame, out);
    if (isMirrored) imaging::mirrorHorizontally(out);

    // The depth picture is brought to the view's width in screen pixels.
    if (depthBlurred) {
        const double wanted = boundSize.width * screenScale_;
        if (static_cast<double>(frame.width) != wanted) {
            foundation::logDebug("resize");
            const auto size = imaging::bicubicScaledSize(frame.width, frame.height, static_cast<float>(wanted / frame.width));
            if (auto resized = target_->nextDrawable(size.width, size.height)) {
                imaging::bicubicScale(out, imaging::mutableViewOf(*resized));
                picture = std::move(resized);
            }
        }
    }
    filteredImage_ = std::move(picture);
    draw();
}

void MetalObject::draw() {
    if (!filteredImage_) return;
    {
        std::lock_guard lock(drawnMutex_);
        drawn_ = filteredImage_;
    }
    target_->present(filteredImage_);
}

gfx::Bitmap MetalObject::focusPeaking(const gfx::Bitmap& frame, float edgeIntensity, float colorIntensity) {
    FocusPeakingFilter filter(edgeIntensity, colorIntensity);
    filter.setInputImage(imaging::viewOf(frame));
    return render(filter, frame);
}

gfx::Bitmap MetalObject::focusPeaking(const gfx::Bitmap& frame, double gain) {
    return focusPeaking(frame, static_cast<float>(gain), 1.0f);
}

std::array<float, 4> MetalObject::thresholdFilter(const std::array<float, 4>& rgba, float threshold) {
    const float luma = imaging::lumaOf(rgba[0], rgba[1], rgba[2]);
    if (luma > kShadowLuma && luma < threshold) return rgba;
    if (luma >= threshold) return {1.0f, 0.1f, 0.1f, 1.0f};
    return {0.0f, 0.1f, 1.0f, 1.0f};
}

gfx::Bitmap MetalObject::clipping(const gfx::Bitmap& frame) {
    HighlightShadowFilterOld filter;
    filter.setInputImage(imaging::viewOf(frame));
    return render(filter, frame);
}

gfx::Bitmap MetalObject::depthBlur(const gfx::Bitmap& frame, const imaging::PixelBuffer* depth) {
    if (frame.isEmpty() || !depth) return frame;
    imaging::FloatPlane disparity, mask;
    if (!depthMask(*depth, frame.pixelWidth(), disparity, mask)) return frame;
    MaskedVariableBlurFilter filter(kBlurRadius);
    filter.setInputImage(imaging::viewOf(frame));
    filter.setMask(&mask);
    return render(filter, frame);
}
