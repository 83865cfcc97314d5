#include "preview/MetalObject.h"

#include "platform/dispatch/Queue.h"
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

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <cstring>
#include <vector>

namespace metal_object {

// Sharp edges lightened in cyan, in one integer pass over the frame: the luma's Sobel gradient,
// compared squared against a threshold set above the frame's noise, lightens green and blue by
// the edge's strength (full at the gradient where the edge and colour intensities saturate).
class FocusPeakingFilter final : public imaging::Filter {
public:
    // The noise gate samples every seventh row, from this one.
    static constexpr int kRowStep = 7;

    // The luma of the rows around each row the noise gate samples (rows y - 1, y and y + 1 of
    // sampled row y, three to a sample), which the peaking pass reads instead of working out again.
    struct SampledLuma {
        std::int16_t* rows = nullptr;
        std::size_t width = 0;
        int first = 0;
        int samples = 0;

        // Row y's luma, or null where it was not sampled.
        const std::int16_t* row(int y) const {
            const int k = y - first + 1;
            if (rows == nullptr || k < 0 || k % kRowStep > 2 || k / kRowStep >= samples) return nullptr;
            return rows + (static_cast<std::size_t>(k / kRowStep) * 3 + static_cast<std::size_t>(k % kRowStep)) * width;
        }
    };

    FocusPeakingFilter(float edgeIntensity, float colorIntensity)
        : edgeIntensity_(edgeIntensity), colorIntensity_(colorIntensity) {
        // The glow by squared gradient, up to the first at full glow. A unit step of the sRGB value
        // gives a gradient of 4 × 255; the glow is full at 1 / gain of it.
        // No gradient squared exceeds 2 × 1020².
        constexpr double kSteepest = 2.0 * 1020.0 * 1020.0;
        const float gain = edgeIntensity_ * colorIntensity_;
        const float fullGlow = 1020.0f / gain;
        const float toAmount = 255.0f / fullGlow;
        const auto full = gain > 0 && std::isfinite(toAmount)
                              ? static_cast<std::size_t>(std::min(std::ceil(double(fullGlow) * fullGlow), kSteepest))
                              : 0;
        glow_.resize(full + 1);
        for (std::size_t m = 0; m <= full; ++m)
            glow_[m] = static_cast<std::uint8_t>(std::min(255.0f, std::sqrt(static_cast<float>(m)) * toAmount) + 0.5f);
    }

    bool renderOutput(const imaging::MutableImageView& out) const override {
        const imaging::ImageView& in = inputImage();
        if (in.isEmpty() || out.width != in.width || out.height != in.height) return false;
        SampledLuma sampled;
        const std::int32_t gate = noiseGate(in, sampled);
        const int width = in.width, height = in.height;
        const imaging::PeakingGlow glow{gate, glow_.data(), static_cast<std::int32_t>(glow_.size()) - 1};
        imaging::parallelRows(height, [&in, &out, &glow, &sampled, width, height](int begin, int end) {
            // A luma row and three rows of gradient shares per thread, kept between frames: each
            // row's shares are worked out once and serve the three rows around it.
            thread_local std::vector<std::int16_t> scratch;
            const auto w = static_cast<std::size_t>(width);
            if (scratch.size() < 7 * w + 2) scratch.resize(7 * w + 2);
            std::int16_t* const rows = scratch.data();
            imaging::PeakingRing ring{{rows, rows + w, rows + 2 * w}, {rows + 3 * w, rows + 4 * w, rows + 5 * w}, rows + 6 * w};
            for (int slot = 0; slot < 2; ++slot) {
                imaging::lumaBytesRow(in.row(std::clamp(begin - 1 + slot, 0, height - 1)), width, ring.luma + 1);
                imaging::sobelAcrossRow(ring.luma + 1, width, ring.across[slot], ring.smoothed[slot]);
            }
            for (int y = begin; y < end; ++y) {
                const int below = std::min(y + 1, height - 1);
                imaging::peakingStep(in.row(below), sampled.row(below), width, ring, glow, in.row(y), out.row(y));
                std::rotate(ring.across, ring.across + 1, ring.across + 3);
                std::rotate(ring.smoothed, ring.smoothed + 1, ring.smoothed + 3);
            }
        });
        return true;
    }

    // The squared gradient below which nothing is marked: well above the grain of flat areas,
    // read from the frame itself as 160 times the mean of the smallest fifth of the squared
    // gradients along every seventh row (a step that meets every phase of a regular pattern), so
    // that a high ISO's grain is not taken for edges while a clean frame's faintest edges are.
    // The smallest fifth of a frame's squares nearly always lies below a small bound: they are
    // counted first in a table that small (which stays in the nearest cache), all larger squares
    // together in its last entry, and counted again in the full table only when the fifth reaches
    // that entry.
    // The luma of the rows around each sampled one is kept in `sampled` for the peaking that
    // follows.
    static std::int32_t noiseGate(const imaging::ImageView& in, SampledLuma& sampled) {
        constexpr std::int32_t kSmallLargest = 1024;
        const int first = std::min(3, in.height - 1);
        const int samples = (in.height - first + kRowStep - 1) / kRowStep;
        const std::uint64_t wanted = static_cast<std::uint64_t>(samples) * static_cast<std::uint64_t>(in.width) / 5;
        if (wanted == 0) return 1;
        std::vector<std::int16_t>& store = sampledLumaStore();
        const auto w = static_cast<std::size_t>(in.width);
        if (store.size() < 3 * w * static_cast<std::size_t>(samples)) store.resize(3 * w * static_cast<std::size_t>(samples));
        sampled = {store.data(), w, first, samples};
        std::uint64_t sum = 0;
        if (!smallestSum(in, sampled, kSmallLargest, wanted, sum)) smallestSum(in, sampled, kLargestSquare, wanted, sum);
        const double mean = static_cast<double>(sum) / static_cast<double>(wanted);
        return static_cast<std::int32_t>(std::clamp(160.0 * mean, 1.0, 2.0e9));
    }

    // Counts the squared gradients of the sampled rows, each capped at `largest`, and adds up the
    // `wanted` smallest into `sum`; false (and no sum) when they reach the cap, which then stands
    // for larger squares too. The rows are counted in one band for each row worker (each band's
    // tables are cleared and added up once); neighbouring pixels count into tables of their own,
    // side by side, so that a flat run's equal squares do not wait on one another's count.
    static bool smallestSum(const imaging::ImageView& in, const SampledLuma& sampled, std::int32_t largest,
                            std::uint64_t wanted, std::uint64_t& sum) {
        constexpr std::size_t kLanes = 4;
        const auto entries = static_cast<std::size_t>(largest) + 1;
        std::vector<std::uint32_t>& counts = gateCounts();
        counts.assign(entries, 0);
        std::mutex mutex;
        const int workers = imaging::rowParallelism();
        imaging::parallelRows(
            sampled.samples,
            [&](int begin, int end) {
                thread_local std::vector<std::uint32_t> band;
                thread_local std::vector<std::uint16_t> capped;
                // Left all zero by the last count (added up and cleared together below).
                if (band.size() < entries * kLanes) band.resize(entries * kLanes, 0);
                const auto w = static_cast<std::size_t>(in.width);
                if (capped.size() < w) capped.resize(w);
                std::uint32_t* const lane[kLanes] = {band.data(), band.data() + entries, band.data() + 2 * entries,
                                                     band.data() + 3 * entries};
                for (int s = begin; s < end; ++s) {
                    const int y = sampled.first + s * kRowStep;
                    std::int16_t* const lumas = sampled.rows + static_cast<std::size_t>(s) * 3 * w;
                    for (int k = 0; k < 3; ++k)
                        imaging::lumaBytesRow(in.row(std::clamp(y - 1 + k, 0, in.height - 1)), in.width, lumas + k * w);
                    imaging::sobelCappedRow(lumas, lumas + w, lumas + 2 * w, in.width, static_cast<std::int16_t>(largest),
                                            capped.data());
                    const std::uint16_t* const square = capped.data();
                    std::size_t x = 0;
                    for (; x + 2 * kLanes <= w; x += 2 * kLanes)
                        for (std::size_t k = 0; k < 2 * kLanes; ++k) ++lane[k % kLanes][square[x + k]];
                    for (; x < w; ++x) ++lane[x % kLanes][square[x]];
                }
                std::lock_guard lock(mutex);
                for (std::size_t i = 0; i < entries; ++i) {
                    counts[i] += lane[0][i] + lane[1][i] + lane[2][i] + lane[3][i];
                    lane[0][i] = lane[1][i] = lane[2][i] = lane[3][i] = 0;
                }
            },
            std::max(1, (sampled.samples + workers - 1) / workers));
        std::uint64_t seen = 0, total = 0;
        for (std::int32_t value = 0; value <= largest && seen < wanted; ++value) {
            const std::uint64_t take = std::min<std::uint64_t>(counts[static_cast<std::size_t>(value)], wanted - seen);
            if (take > 0 && value == largest && largest < kLargestSquare) return false;
            seen += take;
            total += take * static_cast<std::uint64_t>(value);
        }
        sum = total;
        return true;
    }

    // The cap of the counted squares (larger ones count as this).
    static constexpr std::int32_t kLargestSquare = 16383;

    // The calling thread's gate counts and sampled luma rows, kept between frames.
    static std::vector<std::uint32_t>& gateCounts() {
        thread_local std::vector<std::uint32_t> counts;
        return counts;
    }
    static std::vector<std::int16_t>& sampledLumaStore() {
        thread_local std::vector<std::int16_t> store;
        return store;
    }

private:
    float edgeIntensity_;
    float colorIntensity_;
    // The glow (0...255) by squared gradient, held in words, which the vector units gather.
    std::vector<std::uint32_t> glow_;
};

// Highlights red, shadows blue, the rest as it is: the BT.709 luma in integers (weights in ten
// thousandths of the byte values) against the two thresholds.
class HighlightShadowFilterOld final : public imaging::Filter {
public:
    bool renderOutput(const imaging::MutableImageView& out) const override {
        const imaging::ImageView& in = inputImage();
        if (in.isEmpty() || out.width != in.width || out.height != in.height) return false;
        const auto highlight = static_cast<std::uint32_t>(std::ceil(static_cast<float>(inputThreshold) * 2550000.0f));
        const auto shadow = static_cast<std::uint32_t>(std::lround(MetalObject::kShadowLuma * 2550000.0f));
        const int width = in.width;
        imaging::parallelRows(in.height, [&in, &out, highlight, shadow, width](int begin, int end) {
            for (int y = begin; y < end; ++y) imaging::clippingRow(in.row(y), out.row(y), width, highlight, shadow);
        });
        return true;
    }

    const double inputThreshold = MetalObject::kClippingThreshold;
};

// A blur as strong as the mask says, up to the radius. It keeps the mask prepared for the frames'
// size until it is given another.
class MaskedVariableBlurFilter final : public imaging::Filter {
public:
    explicit MaskedVariableBlurFilter(float radius) : radius_(radius) {}

    float radius() const { return radius_; }

    // The mask for the renders that follow, prepared for frames of that size; false when there
    // is no mask (nothing renders until one is set).
    bool setMask(const imaging::FloatPlane& mask, int width, int height) {
        usable_ = imaging::prepareBlurMask(mask, width, height, radius_, prepared_);
        return usable_;
    }
    void clearMask() { usable_ = false; }
    bool preparedFor(int width, int height) const { return usable_ && prepared_.fits(width, height); }

    bool renderOutput(const imaging::MutableImageView& out) const override {
        if (inputImage().isEmpty() || !usable_) return false;
        return imaging::maskedVariableBlur(inputImage(), prepared_, out);
    }

private:
    float radius_;
    imaging::BlurMask prepared_;
    bool usable_ = false;
};

// The depth path's mask: the map as disparity, inverted, scaled by the frame's width over the
// map's (one factor for both sides), handed to the blur for frames of that size. False without a
// usable map.
bool setDepthMask(MaskedVariableBlurFilter& blur, const imaging::PixelBuffer& depth, int frameWidth, int frameHeight,
                  imaging::FloatPlane& disparity, imaging::FloatPlane& mask) {
    blur.clearMask();
    if (!imaging::disparityPlane(depth, disparity) || disparity.isEmpty()) return false;
    imaging::colorInvert(disparity);
    const float scale = static_cast<float>(frameWidth) / static_cast<float>(disparity.width());
    return imaging::bicubicScale(disparity, mask, scale) && blur.setMask(mask, frameWidth, frameHeight);
}

// Whether two depth maps hold the same pixels: a byte comparison, cheap next to the mask.
bool sameContents(const imaging::PixelBuffer& a, const imaging::PixelBuffer& b) {
    return a.width() == b.width() && a.height() == b.height() && a.format() == b.format() && a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size()) == 0;
}

void copyPixels(const imaging::ImageView& in, const imaging::MutableImageView& out) {
    for (int y = 0; y < in.height; ++y) std::memcpy(out.row(y), in.row(y), static_cast<std::size_t>(in.width) * 4);
}

gfx::Bitmap render(const imaging::Filter& filter, const gfx::Bitmap& frame) {
    gfx::Bitmap out(frame.pixelWidth(), frame.pixelHeight(), frame.scale());
    if (!filter.renderOutput(imaging::mutableViewOf(out))) return frame;
    return out;
}

}  // namespace metal_object

MetalObject::MetalObject(std::shared_ptr<imaging::ColorSpace> space, int type, bool magnifier, bool mirrored,
                         const gfx::Rect& frame)
    : metalView(ui::View::make(frame)),
      filterType(type),
      isMagnifier(magnifier),
      isMirrored(mirrored),
      colorSpace(std::move(space)),
      boundSize(frame.size) {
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
            filter_ = std::make_unique<metal_object::FocusPeakingFilter>(edgeIntensity_,
                colorIntensity_);
            break;
        case clippingFilter: filter_ = std::make_unique<metal_object::HighlightShadowFilterOld>(); break;
        case depthBlurFilter: filter_ = std::make_unique<metal_object::MaskedVariableBlurFilter>(kBlurRadius); break;
        default: break;
    }
}

MetalObject::~MetalObject() = default;

std::shared_ptr<const imaging::PixelBuffer> MetalObject::depthPixelBuffer() const {
    std::lock_guard lock(depthMutex_);
    return depth_;
}

void MetalObject::setDepthPixelBuffer(std::shared_ptr<const imaging::PixelBuffer> depth) {
    std::lock_guard lock(depthMutex_);
    depth_.swap(depth);
}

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
    if (filter_) {
        filter_->setInputImage(frame);
        if (filterType == focusPeakingFilter) {
            if (showFilter()) filtered = filter_->renderOutput(out);
        } else if (filterType == clippingFilter) {
            filtered = filter_->renderOutput(out);
        } else if (filterType == depthBlurFilter) {
            const auto depth = depthPixelBuffer();
            auto& blur = static_cast<metal_object::MaskedVariableBlurFilter&>(*filter_);
            // The mask is made once per depth map and frame size, not for every frame. A map is
            // known by its contents too: a buffer may be filled again in place.
            // Its bytes are kept to compare with, which reads an unchanged map at the speed of memory.
            if (depth && (depth != maskDepth_ || frame.width != maskWidth_ || !maskContents_ ||
                          !metal_object::sameContents(*depth, *maskContents_) ||
                          (maskUsable_ && !blur.preparedFor(frame.width, frame.height)))) {
                maskDepth_ = depth;
                maskWidth_ = frame.width;
                maskContents_ = depth->copy();
                maskUsable_ = metal_object::setDepthMask(blur, *depth, frame.width, frame.height,
                                                         disparity_, mask_);
            }
            if (depth && maskUsable_) {
                filtered = blur.renderOutput(out);
            }
        }
        filter_->setInputImage({});
    }
    // Without an output the frame shows as it is.
    if (!filtered) metal_object::copyPixels(frame, out);
    if (isMirrored) imaging::mirrorHorizontally(out);
    // The picture keeps the frame's size: the view's layer scales it to the view, as it does the
    // plain preview.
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
    metal_object::FocusPeakingFilter filter(edgeIntensity, colorIntensity);
    filter.setInputImage(imaging::viewOf(frame));
    return metal_object::render(filter, frame);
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
    metal_object::HighlightShadowFilterOld filter;
    filter.setInputImage(imaging::viewOf(frame));
    return metal_object::render(filter, frame);
}

gfx::Bitmap MetalObject::depthBlur(const gfx::Bitmap& frame, const imaging::PixelBuffer* depth) {
    if (frame.isEmpty() || !depth) return frame;
    imaging::FloatPlane disparity, mask;
    metal_object::MaskedVariableBlurFilter filter(kBlurRadius);
    if (!metal_object::setDepthMask(filter, *depth, frame.pixelWidth(), frame.pixelHeight(),
                                    disparity, mask)) return frame;
    filter.setInputImage(imaging::viewOf(frame));
    return metal_object::render(filter, frame);
}
