// The SDL functions the window calls, each a forwarder to the real one, in the system's library
// opened when a window is first opened rather than when the process starts: it brings in some
// thirty-five shared libraries (sound, display servers), a quarter of every start, and a
// headless run never opens a window.
//
// Each forwarder is declared by the library's own headers (a definition that does not match them
// does not compile). The library is opened once, by its own name, and each function is looked up
// in it once. Where either fails, the reason goes to the log and the call fails as the library
// itself would: a null object, an error code (and SDL_GetError says why), nothing done.
#include <SDL.h>

#include "platform/foundation/SharedLibrary.h"

namespace sdl_library {

static_assert(SDL_MAJOR_VERSION == 2, "the library's name below is SDL 2's");

const foundation::SharedLibrary& library() {
    static const foundation::SharedLibrary sdl("libSDL2-2.0.so.0", "Windows unavailable");
    return sdl;
}

}  // namespace sdl_library

// Defines `name` with the header's `result` and `parameters`, passing on `arguments`; returns
// `failure` when the function cannot be reached. A function-local static looks it up once, safely
// from any thread.
#define HOST_SDL_FORWARD(failure, result, name, parameters, arguments)            \
    extern "C" result SDLCALL name parameters {                                       \
        static const auto real = sdl_library::library().find(#name, &::name);        \
        if (!real) return failure;                                                    \
        return real arguments;                                                        \
    }

HOST_SDL_FORWARD(nullptr, SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
            (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
            (pixels, width, height, depth, pitch, format))
HOST_SDL_FORWARD(nullptr, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
            (title, x, y, w, h, flags))
HOST_SDL_FORWARD(void(), void, SDL_DestroyWindow, (SDL_Window * window), (window))
HOST_SDL_FORWARD(void(), void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
HOST_SDL_FORWARD(sdl_library::library().problem().c_str(), const char*, SDL_GetError, (void), ())
HOST_SDL_FORWARD(void(), void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
HOST_SDL_FORWARD(nullptr, SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window))
HOST_SDL_FORWARD(-1, int, SDL_InitSubSystem, (Uint32 flags), (flags))
HOST_SDL_FORWARD(-1, int, SDL_LockSurface, (SDL_Surface * surface), (surface))
HOST_SDL_FORWARD(0, int, SDL_PollEvent, (SDL_Event * event), (event))
HOST_SDL_FORWARD(void(), void, SDL_QuitSubSystem, (Uint32 flags), (flags))
HOST_SDL_FORWARD(SDL_FALSE, SDL_bool, SDL_SetHintWithPriority, (const char* name, const char* value, SDL_HintPriority priority),
            (name, value, priority))
HOST_SDL_FORWARD(-1, int, SDL_SetSurfaceBlendMode, (SDL_Surface * surface, SDL_BlendMode blendMode), (surface, blendMode))
HOST_SDL_FORWARD(void(), void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
HOST_SDL_FORWARD(void(), void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
HOST_SDL_FORWARD(-1, int, SDL_UpdateWindowSurface, (SDL_Window * window), (window))
HOST_SDL_FORWARD(-1, int, SDL_UpdateWindowSurfaceRects, (SDL_Window * window, const SDL_Rect* rects, int numrects),
            (window, rects, numrects))
HOST_SDL_FORWARD(-1, int, SDL_UpperBlit, (SDL_Surface * src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect),
            (src, srcrect, dst, dstrect))
HOST_SDL_FORWARD(-1, int, SDL_UpperBlitScaled,
            (SDL_Surface * src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect),
            (src, srcrect, dst, dstrect))

#undef HOST_SDL_FORWARD
