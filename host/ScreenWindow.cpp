#include "host/ScreenWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace host {

struct ScreenWindow::Parts {
    SDL_Window* window = nullptr;
    gfx::Size points;
    bool pressed = false;
    // The parts of the surface drawn since the last show(), in its pixels.
    std::vector<SDL_Rect> drawn;
    // The desktop asked to see the window again: the whole surface is sent at the next show().
    bool exposed = false;
    // The surface was made anew: the screen is to be drawn whole.
    bool lost = true;

    ~Parts() {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The window's picture, made anew by SDL after a resize (null when it cannot be made).
    SDL_Surface* surface() const { return SDL_GetWindowSurface(window); }

    // Window coordinates (SDL's, which are points unless the display scales) to screen points.
    gfx::Point toPoints(int x, int y) const {
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        const double sx = width > 0 ? points.width / width : 1;
        const double sy = height > 0 ? points.height / height : 1;
        return {x * sx, y * sy};
    }
};

namespace screen_window {

// Whether the surface's 32-bit pixels lie in memory as a picture's do (blue, green, red, then
// alpha or nothing): premultiplied pixels put there as they are show over black, as the window's
// background is.
bool liesAsAPicture(const SDL_Surface& surface) {
    const Uint32 format = surface.format ? surface.format->format : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

// The whole pixels of `area` (pixels) within the first `width` x `height`; empty when none.
SDL_Rect pixelsWithin(const gfx::Rect& area, int width, int height) {
    const int x0 = std::max(0, static_cast<int>(std::lround(area.minX())));
    const int y0 = std::max(0, static_cast<int>(std::lround(area.minY())));
    const int x1 = std::min(width, static_cast<int>(std::lround(area.maxX())));
    const int y1 = std::min(height, static_cast<int>(std::lround(area.maxY())));
    return x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

// A surface that lies as a picture takes the part's rows as they are, clipped to both pictures,
// noted for the next show(). False, with nothing done, for a surface of another layout.
bool copyRows(const gfx::Bitmap& picture, const gfx::Rect& area, SDL_Surface& surface, std::vector<SDL_Rect>& drawn) {
    if (!liesAsAPicture(surface)) return false;
    const SDL_Rect at = pixelsWithin(area, std::min(picture.pixelWidth(), surface.w), std::min(picture.pixelHeight(), surface.h));
    if (at.w <= 0) return true;
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return false;
    const auto* from = reinterpret_cast<const unsigned char*>(picture.data());
    auto* to = static_cast<unsigned char*>(surface.pixels);
    for (int y = at.y; y < at.y + at.h; ++y)
        std::memcpy(to + std::size_t(y) * surface.pitch + std::size_t(at.x) * 4,
                    from + std::size_t(y) * picture.stride() + std::size_t(at.x) * 4, std::size_t(at.w) * 4);
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    drawn.push_back(at);
    return true;
}

// The key a keycode stands for, in the command language's terms; empty for keys it has no word
// for (function keys, modifiers alone).
std::string keyInput(SDL_Keycode code) {
    switch (code) {
    case SDLK_SPACE: return " ";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "\r";
    case SDLK_TAB: return "\t";
    case SDLK_BACKSPACE: return "\b";
    case SDLK_ESCAPE: return "escape";
    case SDLK_UP: return "upArrow";
    case SDLK_DOWN: return "downArrow";
    case SDLK_LEFT: return "leftArrow";
    case SDLK_RIGHT: return "rightArrow";
    default: break;
    }
    if (code > ' ' && code < 0x7f) {
        char c = static_cast<char>(code);
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return std::string(1, c);
    }
    return {};
}

}  // namespace screen_window

ScreenWindow::ScreenWindow(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

ScreenWindow::~ScreenWindow() = default;

foundation::Result<std::unique_ptr<ScreenWindow>> ScreenWindow::open(gfx::Size points, const std::string& title) {
    // The window's surface is the display's own framebuffer, sent rectangle by rectangle
    // (shared memory where the display offers it), never a texture drawn through OpenGL: that
    // path uploads, draws and presents the whole window for every rectangle changed, and in
    // software (a display without a graphics card) costs a large share of a core at 30 frames
    // a second.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return foundation::fail(std::string("cannot open a window: ") + SDL_GetError());
    auto parts = std::make_unique<Parts>();
    parts->points = points;
    parts->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     static_cast<int>(std::lround(points.width)),
                                     static_cast<int>(std::lround(points.height)), SDL_WINDOW_ALLOW_HIGHDPI);
    // The window's own surface, which SDL shows part by part: no renderer stands between the
    // pictures and the display, and a part drawn is a part sent.
    if (!parts->window || !parts->surface()) return foundation::fail(std::string("cannot open a window: ") + SDL_GetError());
    return std::unique_ptr<ScreenWindow>(new ScreenWindow(std::move(parts)));
}

double ScreenWindow::pixelScale() const {
    const SDL_Surface* surface = parts_->surface();
    return parts_->points.width > 0 && surface && surface->w > 0 ? surface->w / parts_->points.width : 1;
}

void ScreenWindow::resize(gfx::Size points) {
    if (points == parts_->points) return;
    parts_->points = points;
    SDL_SetWindowSize(parts_->window, static_cast<int>(std::lround(points.width)),
                      static_cast<int>(std::lround(points.height)));
    parts_->lost = true;
    parts_->drawn.clear();
}

bool ScreenWindow::lostPicture() {
    const bool lost = parts_->lost;
    parts_->lost = false;
    return lost;
}

std::vector<ScreenWindow::Input> ScreenWindow::poll() {
    std::vector<Input> inputs;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Input input;
        switch (event.type) {
        case SDL_QUIT:
            input.kind = Input::Kind::close;
            inputs.push_back(input);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                input.kind = Input::Kind::close;
                inputs.push_back(input);
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                // Sent whole, the picture is drawn whole first: drawn in place, it may hold
                // pixels drawn around a part and never meant to be shown.
                parts_->exposed = true;
                parts_->lost = true;
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                parts_->lost = true;
                parts_->drawn.clear();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT || parts_->pressed) break;
            parts_->pressed = true;
            input.kind = Input::Kind::touchBegan;
            input.point = parts_->toPoints(event.button.x, event.button.y);
            inputs.push_back(input);
            break;
        case SDL_MOUSEMOTION:
            if (!parts_->pressed) break;
            input.kind = Input::Kind::touchMoved;
            input.point = parts_->toPoints(event.motion.x, event.motion.y);
            inputs.push_back(input);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !parts_->pressed) break;
            parts_->pressed = false;
            input.kind = Input::Kind::touchEnded;
            input.point = parts_->toPoints(event.button.x, event.button.y);
            inputs.push_back(input);
            break;
        case SDL_KEYDOWN: {
            input.key.input = screen_window::keyInput(event.key.keysym.sym);
            if (input.key.input.empty()) break;
            const auto mod = event.key.keysym.mod;
            input.kind = Input::Kind::key;
            input.key.command = (mod & (KMOD_CTRL | KMOD_GUI)) != 0;
            input.key.shift = (mod & KMOD_SHIFT) != 0;
            input.key.alternate = (mod & KMOD_ALT) != 0;
            inputs.push_back(input);
            break;
        }
        default: break;
        }
    }
    return inputs;
}

void ScreenWindow::present(const gfx::Bitmap& image) {
    if (image.isEmpty()) return;
    SDL_Surface* surface = parts_->surface();
    if (!surface) return;
    // Premultiplied pixels copied without their alpha show as over black, as the window's
    // background is.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.data()), image.pixelWidth(),
                                                              image.pixelHeight(), 32, image.stride(),
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!picture) return;
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    if (picture->w == surface->w && picture->h == surface->h) SDL_BlitSurface(picture, nullptr, surface, nullptr);
    else SDL_BlitScaled(picture, nullptr, surface, nullptr);
    SDL_FreeSurface(picture);
    parts_->drawn.clear();
    parts_->exposed = true;
    show();
}

void ScreenWindow::drawPart(const gfx::Bitmap& picture, const gfx::Rect& area) {
    if (picture.isEmpty()) return;
    SDL_Surface* surface = parts_->surface();
    if (!surface) return;
    if (screen_window::copyRows(picture, area, *surface, parts_->drawn)) return;
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.data()),
                                                            picture.pixelWidth(), picture.pixelHeight(), 32,
                                                            picture.stride(), SDL_PIXELFORMAT_ARGB8888);
    if (!whole) return;
    SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
    SDL_Rect from{static_cast<int>(std::lround(area.minX())), static_cast<int>(std::lround(area.minY())),
                  static_cast<int>(std::lround(area.width())), static_cast<int>(std::lround(area.height()))};
    SDL_Rect at = from;
    // The blit clips both rectangles to their surfaces: what is sent is what was drawn.
    SDL_BlitSurface(whole, &from, surface, &at);
    SDL_FreeSurface(whole);
    if (at.w > 0 && at.h > 0) parts_->drawn.push_back(at);
}

std::unique_ptr<gfx::ImageContext> ScreenWindow::pictureInPlace() {
    SDL_Surface* surface = parts_->surface();
    if (!surface || surface->w <= 0 || surface->h <= 0 || SDL_MUSTLOCK(surface) || !screen_window::liesAsAPicture(*surface))
        return nullptr;
    return std::make_unique<gfx::ImageContext>(static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                                               surface->pitch, pixelScale());
}

void ScreenWindow::drewInPlace(const gfx::Rect& area) {
    const SDL_Surface* surface = parts_->surface();
    if (!surface) return;
    const SDL_Rect at = screen_window::pixelsWithin(area, surface->w, surface->h);
    if (at.w > 0) parts_->drawn.push_back(at);
}

void ScreenWindow::show() {
    auto& p = *parts_;
    if (p.exposed) {
        SDL_UpdateWindowSurface(p.window);
    } else if (!p.drawn.empty()) {
        SDL_UpdateWindowSurfaceRects(p.window, p.drawn.data(), static_cast<int>(p.drawn.size()));
    }
    p.exposed = false;
    p.drawn.clear();
}

}  // namespace host
