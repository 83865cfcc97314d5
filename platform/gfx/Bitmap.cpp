#include "platform/gfx/Bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace gfx {

namespace {

std::uint32_t premultiply(RGBA8 c) {
    auto pm = [&](std::uint8_t v) { return static_cast<std::uint32_t>((v * c.a + 127) / 255); };
    return (static_cast<std::uint32_t>(c.a) << 24) | (pm(c.r) << 16) | (pm(c.g) << 8) | pm(c.b);
}

RGBA8 unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 0) return {};
    auto un = [a](std::uint32_t v) {
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
    };
    return {un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), static_cast<std::uint8_t>(a)};
}

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

cairo_status_t writeToStream(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::ofstream*>(closure);
    out->write(reinterpret_cast<const char*>(data), length);
    return *out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

cairo_status_t readFromStream(void* closure, unsigned char* data, unsigned int length) {
    auto* in = static_cast<std::ifstream*>(closure);
    in->read(reinterpret_cast<char*>(data), length);
    return in->gcount() == static_cast<std::streamsize>(length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_READ_ERROR;
}

// Largest side accepted, as cairo's image surfaces are limited to it.
constexpr int kMaxSide = 32767;

}  // namespace

Bitmap::Bitmap(int pixelWidth, int pixelHeight, double scale) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > kMaxSide || pixelHeight > kMaxSide) return;
    width_ = pixelWidth;
    height_ = pixelHeight;
    scale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

RGBA8 Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return unpremultiply(pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]);
}

RGBA8 Bitmap::pixelAtPoint(Point p) const {
    return pixel(static_cast<int>(std::floor(p.x * scale_)), static_cast<int>(std::floor(p.y * scale_)));
}

void Bitmap::setPixel(int x, int y, RGBA8 value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = premultiply(value);
}

bool Bitmap::writePNG(const std::filesystem::path& path, std::string* error) const {
    if (isEmpty()) {
        setError(error, "cannot write an empty image to " + path.string());
        return false;
    }
    // cairo reads the pixels only; the surface does not outlive this call.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels_.data())), CAIRO_FORMAT_ARGB32,
        width_, height_, stride());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        setError(error, std::string("cannot make an image surface: ") +
                            cairo_status_to_string(cairo_surface_status(surface)));
        cairo_surface_destroy(surface);
        return false;
    }
    std::filesystem::path tmp = path;
    static std::atomic<unsigned> counter{0};
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    cairo_status_t status;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            cairo_surface_destroy(surface);
            setError(error, "cannot create " + tmp.string());
            return false;
        }
        status = cairo_surface_write_to_png_stream(surface, writeToStream, &out);
        out.close();
        if (status == CAIRO_STATUS_SUCCESS && !out) status = CAIRO_STATUS_WRITE_ERROR;
    }
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        setError(error, "cannot write " + path.string() + ": " + cairo_status_to_string(status));
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        setError(error, "cannot move the image into place at " + path.string());
        return false;
    }
    return true;
}

std::optional<Bitmap> Bitmap::readPNG(const std::filesystem::path& path, double scale, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, "cannot open " + path.string());
        return std::nullopt;
    }
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readFromStream, &in);
    const cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        setError(error, "cannot read " + path.string() + " as PNG: " + cairo_status_to_string(status));
        return std::nullopt;
    }
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    Bitmap out(w, h, scale);
    if (out.isEmpty()) {
        cairo_surface_destroy(surface);
        setError(error, path.string() + " holds an image of no size or too large a size");
        return std::nullopt;
    }
    // Draw whatever format cairo chose (grey, RGB, with or without alpha) into ARGB32.
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(out.data()), CAIRO_FORMAT_ARGB32, w, h, out.stride());
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace gfx
