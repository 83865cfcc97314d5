#include "host/ScreenWindow.h"

#include <SDL.h>

#include <cmath>

namespace host {

struct ScreenWindow::Parts {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    gfx::Size points;
    bool pressed = false;

    ~Parts() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Window coordinates (SDL's, which are points unless the display scales) to screen points.
    gfx::Point toPoints(int x, int y) const {
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        const double sx = width > 0 ? points.width / width : 1;
        const double sy = height > 0 ? points.height / height : 1;
        return {x * sx, y * sy};
    }
};

namespace {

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

}  // namespace

ScreenWindow::ScreenWindow(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

ScreenWindow::~ScreenWindow() = default;

std::unique_ptr<ScreenWindow> ScreenWindow::open(gfx::Size points, const std::string& title, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    auto parts = std::make_unique<Parts>();
    parts->points = points;
    parts->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     static_cast<int>(std::lround(points.width)),
                                     static_cast<int>(std::lround(points.height)), SDL_WINDOW_ALLOW_HIGHDPI);
    if (parts->window) parts->renderer = SDL_CreateRenderer(parts->window, -1, 0);
    if (!parts->window || !parts->renderer) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<ScreenWindow>(new ScreenWindow(std::move(parts)));
}

double ScreenWindow::pixelScale() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(parts_->renderer, &width, &height);
    return parts_->points.width > 0 && width > 0 ? width / parts_->points.width : 1;
}

void ScreenWindow::resize(gfx::Size points) {
    if (points == parts_->points) return;
    parts_->points = points;
    SDL_SetWindowSize(parts_->window, static_cast<int>(std::lround(points.width)),
                      static_cast<int>(std::lround(points.height)));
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
            input.key.input = keyInput(event.key.keysym.sym);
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
    auto& p = *parts_;
    if (!p.texture || p.textureWidth != image.pixelWidth() || p.textureHeight != image.pixelHeight()) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        p.texture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      image.pixelWidth(), image.pixelHeight());
        p.textureWidth = image.pixelWidth();
        p.textureHeight = image.pixelHeight();
        if (!p.texture) return;
    }
    SDL_UpdateTexture(p.texture, nullptr, image.data(), image.stride());
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    SDL_RenderClear(p.renderer);
    SDL_RenderCopy(p.renderer, p.texture, nullptr, nullptr);
    SDL_RenderPresent(p.renderer);
}

}  // namespace host
