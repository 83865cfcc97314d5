#include "preview/MetalObject.h"

#include "platform/dispatch/Queue.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/Float16.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PixelFormat.h"
#include "platform/layers/Layer.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// One pass of a box blur along rows (horizontal) or columns over premultiplied ARGB pixels, the
// edge pixels repeated beyond the picture.
void boxPass(std::vector<std::uint32_t>& pixels, int width, int height, int radius, bool horizontal) {
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int window = 2 * radius + 1;
    std::vector<std::uint32_t> line(static_cast<std::size_t>(length));
    const auto index = [&](int l, int i) {
        return horizontal ? static_cast<std::size_t>(l) * static_cast<std::size_t>(width) + static_cast<std::size_t>(i)
                          : static_cast<std::size_t>(i) * static_cast<std::size_t>(width) + static_cast<std::size_t>(l);
    };
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = pixels[index(l, i)];
        const auto at = [&](int i) { return line[static_cast<std::size_t>(std::clamp(i, 0, length - 1))]; };
        std::array<int, 4> sum{0, 0, 0, 0};
        const auto add = [&sum](std::uint32_t p, int sign) {
            for (int c = 0; c < 4; ++c) sum[static_cast<std::size_t>(c)] += sign * static_cast<int>((p >> (8 * c)) & 0xFF);
        };
        for (int i = -radius; i <= radius; ++i) add(at(i), 1);
        for (int i = 0; i < length; ++i) {
            std::uint32_t out = 0;
            for (int c = 0; c < 4; ++c)
                out |= static_cast<std::uint32_t>(sum[static_cast<std::size_t>(c)] / window) << (8 * c);
            pixels[index(l, i)] = out;
            add(at(i + radius + 1), 1);
            add(at(i - radius), -1);
        }
    }
}

// The map's values as disparity (1 / metres); a depth map is inverted. Holes and nonsense read
// as 0 (infinitely far).
std::vector<float> disparities(const imaging::PixelBuffer& map) {
    const auto format = map.format();
    const bool disparity = imaging::isDisparityFormat(format);
    const bool half = imaging::bytesPerPixel(format) == 2;
    std::vector<float> values(static_cast<std::size_t>(map.width()) * static_cast<std::size_t>(map.height()));
    for (int y = 0; y < map.height(); ++y) {
        const std::uint8_t* row = map.row(y);
        for (int x = 0; x < map.width(); ++x) {
            float v = 0;
            if (half) {
                std::uint16_t h;
                std::memcpy(&h, row + static_cast<std::size_t>(x) * 2, 2);
                v = imaging::halfToFloat(h);
            } else {
                std::memcpy(&v, row + static_cast<std::size_t>(x) * 4, 4);
            }
            if (!disparity) v = v > 0 ? 1.0f / v : 0.0f;
            if (!std::isfinite(v) || v < 0) v = 0;
            values[static_cast<std::size_t>(y) * static_cast<std::size_t>(map.width()) + static_cast<std::size_t>(x)] = v;
        }
    }
    return values;
}

// The disparity of the subject: the median of the map's central eighth (at least one value),
// or nothing when that part holds no depth.
std::optional<float> focusDisparity(const std::vector<float>& values, int width, int height) {
    const int w = std::max(1, width / 8);
    const int h = std::max(1, height / 8);
    const int x0 = (width - w) / 2;
    const int y0 = (height - h) / 2;
    std::vector<float> centre;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const float v = values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            if (v > 0) centre.push_back(v);
        }
    if (centre.empty()) return std::nullopt;
    const auto middle = centre.begin() + static_cast<std::ptrdiff_t>(centre.size() / 2);
    std::nth_element(centre.begin(), middle, centre.end());
    return *middle;
}

std::uint32_t mix(std::uint32_t sharp, std::uint32_t blurred, float weight) {
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const float a = static_cast<float>((sharp >> (8 * c)) & 0xFF);
        const float b = static_cast<float>((blurred >> (8 * c)) & 0xFF);
        const auto v = static_cast<std::uint32_t>(std::lround(a + (b - a) * weight));
        out |= std::min<std::uint32_t>(v, 255) << (8 * c);
    }
    return out;
}

}  // namespace

MetalObject::MetalObject(std::shared_ptr<imaging::ColorSpace> space, int filter, bool magnifier, bool mirrored,
                         const gfx::Rect& frame)
    : metalView(ui::View::make(frame)),
      filterType(filter),
      isMagnifier(magnifier),
      isMirrored(mirrored),
      colorSpace(std::move(space)) {
    metalView->setUserInteractionEnabled(false);
    metalView->layer()->setContentsGravity(layers::ContentsGravity::resizeAspectFill);
    metalView->layer()->setMasksToBounds(true);
}

std::shared_ptr<const imaging::PixelBuffer> MetalObject::depthPixelBuffer() const {
    std::lock_guard lock(mutex_);
    return depth_;
}

void MetalObject::setDepthPixelBuffer(std::shared_ptr<const imaging::PixelBuffer> depth) {
    std::lock_guard lock(mutex_);
    depth_ = std::move(depth);
}

gfx::Bitmap MetalObject::lastRenderedFrame() const {
    std::lock_guard lock(mutex_);
    return lastFrame_;
}

void MetalObject::update(const std::shared_ptr<const imaging::Image>& image) {
    if (!image) return;
    auto frame = imaging::bitmapFromImage(*image);
    if (!frame || frame->isEmpty()) return;
    gfx::Bitmap picture = filterType == depthBlurFilter ? depthBlur(*frame, depthPixelBuffer().get())
                          : filterType == focusPeakingFilter && showFilter()
                              ? focusPeaking(*frame, isMagnifier ? kMagnifierPeakingGain : kFullScreenPeakingGain)
                              : std::move(*frame);
    {
        std::lock_guard lock(mutex_);
        lastFrame_ = picture;
    }
    std::weak_ptr<ui::View> view = metalView;
    dispatch::Queue::main()->async([view, picture = std::move(picture)]() mutable {
        if (const auto shown = view.lock()) shown->layer()->setContents(std::move(picture));
    });
}

gfx::Bitmap MetalObject::focusPeaking(const gfx::Bitmap& frame, double gain) {
    const int w = frame.pixelWidth(), h = frame.pixelHeight();
    if (w < 1 || h < 1) return frame;
    // Luma of every pixel, 0...1, with the edges repeated outward.
    std::vector<float> luma(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto p = frame.pixel(x, y);
            luma[static_cast<std::size_t>(y) * w + x] = (0.299f * p.r + 0.587f * p.g + 0.114f * p.b) / 255.0f;
        }
    const auto at = [&luma, w, h](int x, int y) {
        return luma[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    gfx::Bitmap out = frame;
    std::uint32_t* pixels = out.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Sobel gradient, normalised so that a full black-to-white step is about 1.
            const float gx = (at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1)) -
                             (at(x - 1, y - 1) + 2 * at(x - 1, y) + at(x - 1, y + 1));
            const float gy = (at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1)) -
                             (at(x - 1, y - 1) + 2 * at(x, y - 1) + at(x + 1, y - 1));
            const double edge = std::min(1.0, std::sqrt(gx * gx + gy * gy) / 4.0 * gain);
            if (edge <= 0) continue;
            // Screen blend of cyan at that strength: green and blue lighten, red stays.
            std::uint32_t& px = pixels[static_cast<std::size_t>(y) * w + x];
            const std::uint32_t a = px >> 24;
            const auto screen = [edge, a](std::uint32_t c) {
                return static_cast<std::uint32_t>(std::lround(c + (a - c) * edge));
            };
            const std::uint32_t g = screen((px >> 8) & 0xff), b = screen(px & 0xff);
            px = (px & 0xffff0000u) | (g << 8) | b;
        }
    }
    return out;
}

gfx::Bitmap MetalObject::depthBlur(const gfx::Bitmap& frame, const imaging::PixelBuffer* depth) {
    if (frame.isEmpty() || !depth || !imaging::isDepthFormat(depth->format()) || depth->width() < 1 ||
        depth->height() < 1)
        return frame;
    const int mapWidth = depth->width();
    const int mapHeight = depth->height();
    const auto values = disparities(*depth);
    const auto focus = focusDisparity(values, mapWidth, mapHeight);
    if (!focus) return frame;

    // How much of the blurred copy each map position takes.
    std::vector<float> weights(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        weights[i] = values[i] > 0 ? std::clamp(std::abs(values[i] - *focus) / (*focus * static_cast<float>(kFullBlurDistance)),
                                                0.0f, 1.0f)
                                   : 1.0f;
    const auto weightAt = [&](double mx, double my) {
        // Bilinear between map positions, so that the edge of the subject does not show the map's steps.
        mx = std::clamp(mx, 0.0, static_cast<double>(mapWidth - 1));
        my = std::clamp(my, 0.0, static_cast<double>(mapHeight - 1));
        const int x0 = static_cast<int>(mx);
        const int y0 = static_cast<int>(my);
        const int x1 = std::min(x0 + 1, mapWidth - 1);
        const int y1 = std::min(y0 + 1, mapHeight - 1);
        const auto fx = static_cast<float>(mx - x0);
        const auto fy = static_cast<float>(my - y0);
        const auto w = [&](int x, int y) {
            return weights[static_cast<std::size_t>(y) * static_cast<std::size_t>(mapWidth) + static_cast<std::size_t>(x)];
        };
        return (w(x0, y0) * (1 - fx) + w(x1, y0) * fx) * (1 - fy) + (w(x0, y1) * (1 - fx) + w(x1, y1) * fx) * fy;
    };

    const int width = frame.pixelWidth();
    const int height = frame.pixelHeight();
    const std::vector<std::uint32_t> sharp(frame.data(), frame.data() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::vector<std::uint32_t> blurred = sharp;
    // Two box passes each way: a tent-shaped blur.
    for (int pass = 0; pass < 2; ++pass) {
        boxPass(blurred, width, height, kBlurRadius, true);
        boxPass(blurred, width, height, kBlurRadius, false);
    }

    gfx::Bitmap out(width, height, frame.scale());
    const double sx = static_cast<double>(mapWidth) / width;
    const double sy = static_cast<double>(mapHeight) / height;
    for (int y = 0; y < height; ++y) {
        const double my = (y + 0.5) * sy - 0.5;
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            const float weight = weightAt((x + 0.5) * sx - 0.5, my);
            out.data()[i] = weight <= 0 ? sharp[i] : mix(sharp[i], blurred[i], weight);
        }
    }
    return out;
}
