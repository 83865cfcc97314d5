#include "platform/imaging/PixelOperations.h"

#include "platform/imaging/RowParallel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace imaging {

namespace {

std::uint8_t to8(std::uint32_t v16) { return static_cast<std::uint8_t>((v16 * 255u + 32767u) / 65535u); }

std::uint8_t unpremultiply8(std::uint32_t c, std::uint32_t a) {
    if (a == 0) return 0;
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255u, (c * 255u + a / 2) / a));
}

std::uint8_t premultiply8(std::uint32_t c, std::uint32_t a) {
    return static_cast<std::uint8_t>((c * a + 127u) / 255u);
}

// Linear light (0 to 1) to an sRGB 8-bit value.
std::uint8_t encodeSRGB(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    const double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(v * 255));
}

}  // namespace

std::shared_ptr<PixelBuffer> convertedToBGRA8(const PixelBuffer& buffer) {
    const int w = buffer.width();
    const int h = buffer.height();
    switch (buffer.format()) {
    case PixelFormat::bgra8: return buffer.copy();
    case PixelFormat::rgba16:
    case PixelFormat::rgb48: {
        auto out = std::make_shared<PixelBuffer>(w, h, PixelFormat::bgra8);
        const bool alpha = buffer.format() == PixelFormat::rgba16;
        const int step = alpha ? 4 : 3;
        for (int y = 0; y < h; ++y) {
            const auto* in = reinterpret_cast<const std::uint16_t*>(buffer.row(y));
            std::uint8_t* o = out->row(y);
            for (int x = 0; x < w; ++x, in += step, o += 4) {
                o[0] = to8(in[2]);
                o[1] = to8(in[1]);
                o[2] = to8(in[0]);
                o[3] = alpha ? to8(in[3]) : 255;
            }
        }
        return out;
    }
    default: return nullptr;
    }
}

std::shared_ptr<PixelBuffer> bayerPreview(const PixelBuffer& bayer) {
    const auto layout = bayer.bayerLayout();
    if (!layout) return nullptr;
    const int w = std::max(1, bayer.width() / 2);
    const int h = std::max(1, bayer.height() / 2);
    // Every pixel is written below.
    auto out = PixelBuffer::makeForOverwrite(w, h, PixelFormat::bgra8);
    if (!out) return nullptr;
    // One table from sensor value to sRGB, built for this buffer's levels: every value from the
    // white level up is white, so only the values up to it are computed.
    std::vector<std::uint8_t> table(65536);
    const double range = std::max(1, layout->whiteLevel - layout->blackLevel);
    const std::size_t computed =
        layout->whiteLevel > layout->blackLevel ? std::size_t(layout->whiteLevel) + 1 : table.size();
    for (std::size_t v = 0; v < computed; ++v)
        table[v] = encodeSRGB((static_cast<double>(v) - layout->blackLevel) / range);
    std::fill(table.begin() + static_cast<std::ptrdiff_t>(computed), table.end(), table[computed - 1]);
    const int maxX = bayer.width() - 1;
    const int maxY = bayer.height() - 1;
    // Each output pixel is one 2 x 2 cell of the mosaic: its colours, and how many sites of each
    // it has, are the same in every cell. A mosaic one site wide or high repeats its last site.
    const int cellColour[4] = {layout->colorAt(0, 0), layout->colorAt(1, 0), layout->colorAt(0, 1), layout->colorAt(1, 1)};
    std::uint32_t sites[3] = {0, 0, 0};
    for (const int c : cellColour) ++sites[c];
    // A cell has one or two sites of each colour: their mean is a shift.
    std::uint32_t halve[3] = {0, 0, 0};
    bool shifts = true;
    for (int c = 0; c < 3; ++c) {
        shifts = shifts && (sites[c] == 1 || sites[c] == 2);
        halve[c] = sites[c] == 2 ? 1 : 0;
    }
    const bool whole = bayer.width() >= 2 && bayer.height() >= 2 && shifts;
    const auto site = [](const std::uint8_t* row, int x) {
        std::uint16_t v;
        std::memcpy(&v, row + 2 * x, 2);
        return v;
    };
    // A RAW still's quick look reads the whole mosaic: bands of rows run on the row workers.
    parallelRows(
        h,
        [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y) {
                std::uint8_t* o = out->row(y);
                if (!whole) {
                    for (int x = 0; x < w; ++x, o += 4) {
                        std::array<std::uint32_t, 3> sum{};
                        std::array<std::uint32_t, 3> count{};
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx) {
                                const int c = layout->colorAt(2 * x + dx, 2 * y + dy);
                                sum[c] += site(bayer.row(std::min(2 * y + dy, maxY)), std::min(2 * x + dx, maxX));
                                ++count[c];
                            }
                        for (int c = 0; c < 3; ++c) o[2 - c] = table[count[c] ? sum[c] / count[c] : 0];
                        o[3] = 255;
                    }
                    continue;
                }
                const std::uint8_t* top = bayer.row(2 * y);
                const std::uint8_t* bottom = bayer.row(2 * y + 1);
                for (int x = 0; x < w; ++x, o += 4) {
                    std::uint32_t sum[3] = {0, 0, 0};
                    sum[cellColour[0]] += site(top, 2 * x);
                    sum[cellColour[1]] += site(top, 2 * x + 1);
                    sum[cellColour[2]] += site(bottom, 2 * x);
                    sum[cellColour[3]] += site(bottom, 2 * x + 1);
                    o[0] = table[sum[2] >> halve[2]];
                    o[1] = table[sum[1] >> halve[1]];
                    o[2] = table[sum[0] >> halve[0]];
                    o[3] = 255;
                }
            }
        },
        std::max(1, 32 * 1024 / std::max(1, w)));
    return out;
}

std::shared_ptr<PixelBuffer> halfSized(const PixelBuffer& frame) {
    const int width = std::max(1, frame.width() / 2);
    const int height = std::max(1, frame.height() / 2);
    auto half = PixelBuffer::make(width, height, PixelFormat::bgra8);
    if (!half) return nullptr;
    const int lastX = frame.width() - 1, lastY = frame.height() - 1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* top = frame.row(std::min(2 * y, lastY));
        const std::uint8_t* bottom = frame.row(std::min(2 * y + 1, lastY));
        std::uint8_t* out = half->row(y);
        for (int x = 0; x < width; ++x) {
            const std::size_t left = static_cast<std::size_t>(std::min(2 * x, lastX)) * 4;
            const std::size_t right = static_cast<std::size_t>(std::min(2 * x + 1, lastX)) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                const unsigned sum = top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c];
                out[static_cast<std::size_t>(x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

std::shared_ptr<const PixelBuffer> scaledToFit(std::shared_ptr<const PixelBuffer> buffer, int maxPixelSize) {
    if (!buffer || buffer->format() != PixelFormat::bgra8 || maxPixelSize < 1) return buffer;
    const int w = buffer->width();
    const int h = buffer->height();
    if (std::max(w, h) <= maxPixelSize) return buffer;
    const double factor = static_cast<double>(maxPixelSize) / std::max(w, h);
    const int ow = std::max(1, static_cast<int>(std::lround(w * factor)));
    const int oh = std::max(1, static_cast<int>(std::lround(h * factor)));
    auto out = std::make_shared<PixelBuffer>(ow, oh, PixelFormat::bgra8);
    std::vector<int> x0(ow + 1);
    for (int x = 0; x <= ow; ++x) x0[x] = static_cast<int>(static_cast<std::int64_t>(x) * w / ow);
    // Each output row reads its own band of the picture: bands of rows run on the row workers
    // (a still's whole picture is read here).
    parallelRows(
        oh,
        [&](int firstRow, int endRow) {
            // Each output row first adds its band's source rows column by column (a loop the
            // compiler vectorises), then adds each output pixel's columns: the same sums as
            // adding every block's pixels one by one.
            std::vector<std::uint32_t> columns(static_cast<std::size_t>(w) * 4);
            for (int y = firstRow; y < endRow; ++y) {
                const int ya = static_cast<int>(static_cast<std::int64_t>(y) * h / oh);
                const int yb = std::max(ya + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * h / oh));
                std::fill(columns.begin(), columns.end(), 0u);
                std::uint32_t* const column = columns.data();
                const int samples = w * 4;
                for (int sy = ya; sy < yb; ++sy) {
                    const std::uint8_t* in = buffer->row(sy);
                    for (int i = 0; i < samples; ++i) column[i] += in[i];
                }
                std::uint8_t* o = out->row(y);
                for (int x = 0; x < ow; ++x) {
                    const int xb = std::max(x0[x] + 1, x0[x + 1]);
                    std::uint32_t sum[4] = {0, 0, 0, 0};
                    for (int sx = x0[x]; sx < xb; ++sx)
                        for (int c = 0; c < 4; ++c) sum[c] += column[sx * 4 + c];
                    const std::uint32_t n = static_cast<std::uint32_t>((xb - x0[x]) * (yb - ya));
                    for (int c = 0; c < 4; ++c) o[x * 4 + c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
                }
            }
        },
        // Small pictures stay on the calling thread.
        std::max(1, 64 * 1024 / std::max(1, w * std::max(1, h / oh))));
    return out;
}

std::shared_ptr<const PixelBuffer> orientedUpright(std::shared_ptr<const PixelBuffer> buffer,
                                                   Orientation orientation) {
    if (!buffer || orientation == Orientation::up) return buffer;
    const int w = buffer->width();
    const int h = buffer->height();
    const bool swap = swapsSides(orientation);
    const int ow = swap ? h : w;
    const int oh = swap ? w : h;
    auto out = std::make_shared<PixelBuffer>(ow, oh, buffer->format());
    if (auto layout = buffer->bayerLayout()) out->setBayerLayout(*layout);
    const std::size_t bpp = bytesPerPixel(buffer->format());
    for (int y = 0; y < oh; ++y) {
        std::uint8_t* o = out->row(y);
        for (int x = 0; x < ow; ++x, o += bpp) {
            int sx = x, sy = y;
            switch (orientation) {
            case Orientation::up: break;
            case Orientation::upMirrored: sx = w - 1 - x; break;
            case Orientation::down: sx = w - 1 - x; sy = h - 1 - y; break;
            case Orientation::downMirrored: sy = h - 1 - y; break;
            case Orientation::leftMirrored: sx = y; sy = x; break;
            case Orientation::right: sx = y; sy = h - 1 - x; break;
            case Orientation::rightMirrored: sx = w - 1 - y; sy = h - 1 - x; break;
            case Orientation::left: sx = w - 1 - y; sy = x; break;
            }
            std::memcpy(o, buffer->row(sy) + static_cast<std::size_t>(sx) * bpp, bpp);
        }
    }
    return out;
}

std::shared_ptr<const PixelBuffer> orientedStored(std::shared_ptr<const PixelBuffer> buffer, Orientation orientation) {
    // Every orientation undoes itself but the quarter turns, which undo each other.
    if (orientation == Orientation::right) return orientedUpright(std::move(buffer), Orientation::left);
    if (orientation == Orientation::left) return orientedUpright(std::move(buffer), Orientation::right);
    return orientedUpright(std::move(buffer), orientation);
}

void bgra8RowToRGB(const std::uint8_t* bgra, std::uint8_t* out, int width, bool alpha) {
    for (int x = 0; x < width; ++x, bgra += 4) {
        const std::uint32_t a = bgra[3];
        if (a == 255 || !alpha) {
            out[0] = bgra[2];
            out[1] = bgra[1];
            out[2] = bgra[0];
        } else {
            out[0] = unpremultiply8(bgra[2], a);
            out[1] = unpremultiply8(bgra[1], a);
            out[2] = unpremultiply8(bgra[0], a);
        }
        if (alpha) {
            out[3] = static_cast<std::uint8_t>(a);
            out += 4;
        } else {
            out += 3;
        }
    }
}

void rgbRowToBGRA8(const std::uint8_t* rgb, std::uint8_t* bgra, int width, bool alpha) {
    for (int x = 0; x < width; ++x, bgra += 4) {
        const std::uint32_t a = alpha ? rgb[3] : 255;
        if (a == 255) {
            bgra[0] = rgb[2];
            bgra[1] = rgb[1];
            bgra[2] = rgb[0];
        } else {
            bgra[0] = premultiply8(rgb[2], a);
            bgra[1] = premultiply8(rgb[1], a);
            bgra[2] = premultiply8(rgb[0], a);
        }
        bgra[3] = static_cast<std::uint8_t>(a);
        rgb += alpha ? 4 : 3;
    }
}

void rgb16RowToStraight(const std::uint16_t* in, bool inAlpha, std::uint16_t* out, bool outAlpha, int width) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t a = inAlpha ? in[3] : 65535u;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t v = in[c];
            out[c] = (a == 65535u) ? static_cast<std::uint16_t>(v)
                     : a == 0     ? 0
                                  : static_cast<std::uint16_t>(std::min<std::uint64_t>(
                                        65535u, (std::uint64_t{v} * 65535u + a / 2) / a));
        }
        if (outAlpha) out[3] = static_cast<std::uint16_t>(a);
        in += inAlpha ? 4 : 3;
        out += outAlpha ? 4 : 3;
    }
}

void premultiplyRGBA16Row(std::uint16_t* rgba, int width) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        const std::uint32_t a = rgba[3];
        if (a == 65535u) continue;
        for (int c = 0; c < 3; ++c)
            rgba[c] = static_cast<std::uint16_t>((std::uint64_t{rgba[c]} * a + 32767u) / 65535u);
    }
}

bool hasTransparency(const PixelBuffer& buffer) {
    if (buffer.format() == PixelFormat::bgra8) {
        for (int y = 0; y < buffer.height(); ++y) {
            const std::uint8_t* p = buffer.row(y);
            for (int x = 0; x < buffer.width(); ++x)
                if (p[x * 4 + 3] != 255) return true;
        }
    } else if (buffer.format() == PixelFormat::rgba16) {
        for (int y = 0; y < buffer.height(); ++y) {
            const auto* p = reinterpret_cast<const std::uint16_t*>(buffer.row(y));
            for (int x = 0; x < buffer.width(); ++x)
                if (p[x * 4 + 3] != 65535u) return true;
        }
    }
    return false;
}

}  // namespace imaging
