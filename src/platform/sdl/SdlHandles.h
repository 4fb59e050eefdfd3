/*
 * Wraps raw SDL and SDL2_ttf pointers in unique_ptr aliases that share one deleter type, and
 * converts float colours to SDL's 8-bit form.
 */
#pragma once
// Owning handles for SDL objects, so every resource has exactly one owner.

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace engine::sdl {

// The pointer type picks the overload, so one stateless deleter serves the window, renderer,
// texture, surface and font handles.
struct SdlDeleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
};

using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontHandle = std::unique_ptr<TTF_Font, SdlDeleter>;

inline SDL_Color ToSdlColor(float r, float g, float b, float a) {
    auto channel = [](float v) {
        const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to
        // 255.
        return static_cast<Uint8>(clamped * 255.0f + 0.5f);
    };
    return SDL_Color{channel(r), channel(g), channel(b), channel(a)};
}

}  // namespace engine::sdl
