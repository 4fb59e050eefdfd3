#pragma once
// The fallback frame renderer: SDL's renderer (accelerated when available,
// software otherwise), with the scene transformed on the CPU and drawn in
// painter's order.

#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/SceneRasterizer.h"
#include "platform/sdl/SdlHandles.h"

#include <memory>

namespace engine::sdl {

class SdlFrameRenderer final : public FrameRenderer {
public:
    // Null (and logged) when SDL cannot make a renderer for `window`.
    static std::unique_ptr<SdlFrameRenderer> Create(SDL_Window* window, bool software, bool vsync);

    const char* Kind() const override { return "software"; }
    std::string Description() const override;
    glm::ivec2 OutputSize() const override;
    void Draw(const RenderList& list, const UiLayer& ui) override;
    void Present() override;
    bool ReadPixels(FrameImage& image) override;

private:
    SdlFrameRenderer(SDL_Window* window, RendererHandle renderer);

    SDL_Window* m_window;
    RendererHandle m_renderer;
    SceneRasterizer m_scene;
    std::vector<SDL_Vertex> m_sceneVertices;
    std::vector<UiDraw> m_paintedUi;  // the UI with closing screens fading in their places
};

}  // namespace engine::sdl
