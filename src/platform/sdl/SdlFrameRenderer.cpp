/*
 * Draws a whole frame through SDL's 2D renderer. Draw clears the target, lays down the triangles
 * SceneRasterizer has already put in order, and paints the UI over them; Present then shows the
 * result. ReadPixels reads the current render target, so it belongs after Draw and before Present.
 */
#include "platform/sdl/SdlFrameRenderer.h"

#include <spdlog/spdlog.h>

namespace engine::sdl {

std::unique_ptr<SdlFrameRenderer> SdlFrameRenderer::Create(SDL_Window* window, bool software, bool vsync) {
    RendererHandle renderer;
    if (!software) {
        const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : 0u);
        renderer.reset(SDL_CreateRenderer(window, -1, flags));
    }
    // Also reached when no accelerated renderer could be made. Vsync is requested only for the
    // accelerated one.
    if (!renderer) {
        renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer) {
        spdlog::error("renderer cannot be created: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SdlFrameRenderer>(new SdlFrameRenderer(window, std::move(renderer)));
}

SdlFrameRenderer::SdlFrameRenderer(SDL_Window* window, RendererHandle renderer)
    : m_window(window), m_renderer(std::move(renderer)) {}

std::string SdlFrameRenderer::Description() const {
    SDL_RendererInfo info{};
    const bool known = SDL_GetRendererInfo(m_renderer.get(), &info) == 0 && info.name != nullptr;
    return std::string("software (SDL's ") + (known ? info.name : "unknown") + " renderer)";
}

glm::ivec2 SdlFrameRenderer::OutputSize() const {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(m_renderer.get(), &w, &h) != 0) {
        // Falls back to the window's size so that callers still get usable dimensions.
        SDL_GetWindowSize(m_window, &w, &h);
    }
    return {w, h};
}

void SdlFrameRenderer::Draw(const RenderList& list, const UiLayer& ui) {
    SDL_Renderer* renderer = m_renderer.get();
    // A clip rectangle persists in the renderer between calls, and one left set would cut off the
    // scene.
    SDL_RenderSetClipRect(renderer, nullptr);
    const Color clear = list.hasCamera ? list.camera.clearColor : Color{0.0f, 0.0f, 0.0f, 1.0f};
    // Alpha is forced to 1, whatever the camera's clear colour holds.
    const SDL_Color c = ToSdlColor(clear.r, clear.g, clear.b, 1.0f);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
    if (list.hasCamera && !list.meshes.empty()) {
        m_scene.Build(list, OutputSize(), m_sceneVertices);
        if (!m_sceneVertices.empty()) {
            // Without a texture SDL_RenderGeometry uses the draw blend mode, which translucent
            // meshes depend on; it is set again in case it was changed since the last frame.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer, nullptr, m_sceneVertices.data(), static_cast<int>(m_sceneVertices.size()),
                               nullptr, 0);
        }
    }
    ui.Paint(renderer, PaintedUi(list, m_paintedUi));
}

void SdlFrameRenderer::Present() {
    SDL_RenderPresent(m_renderer.get());
}

bool SdlFrameRenderer::ReadPixels(FrameImage& image) {
    const glm::ivec2 size = OutputSize();
    image.width = size.x;
    image.height = size.y;
    // Sized before the read because SDL writes straight into it. After a failure the image keeps
    // its size and may hold zeros, so callers must check the result.
    image.pixels.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y), 0u);
    if (size.x <= 0 || size.y <= 0 ||
        SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(), size.x * 4) !=
            0) {
        spdlog::error("frame cannot be read back: {}", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::sdl
