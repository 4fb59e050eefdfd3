#pragma once
// The GPU frame renderer: an OpenGL 3.3 core context on the window, the scene
// drawn with depth, lighting and shadows into a multisampled target, resolved
// into a frame buffer of the window's size, the UI laid on top, and the
// frame copied to the window when presented.

#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/GlObjects.h"
#include "platform/sdl/GlScenePass.h"
#include "platform/sdl/GlUiOverlay.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace engine::sdl {

class GlFrameRenderer final : public FrameRenderer {
public:
    // Samples per pixel asked for; fewer when the driver has fewer.
    static constexpr int WantedSamples = 4;

    // Asks SDL for the context this renderer needs; call before creating a
    // window with SDL_WINDOW_OPENGL.
    static void RequestContext();
    // Null (and logged) when `window` gets no OpenGL 3.3 core context or the
    // renderer's shaders or buffers cannot be made.
    static std::unique_ptr<GlFrameRenderer> Create(SDL_Window* window, bool vsync);
    ~GlFrameRenderer() override;
    GlFrameRenderer(const GlFrameRenderer&) = delete;
    GlFrameRenderer& operator=(const GlFrameRenderer&) = delete;

    const char* Kind() const override { return "gl"; }
    std::string Description() const override { return m_description; }
    glm::ivec2 OutputSize() const override;
    void Draw(const RenderList& list, const UiLayer& ui) override;
    void Present() override;
    bool ReadPixels(FrameImage& image) override;
    int Samples() const { return m_samples; }

private:
    struct ContextDeleter {
        void operator()(void* context) const { SDL_GL_DeleteContext(context); }
    };

    GlFrameRenderer(SDL_Window* window, SDL_GLContext context);
    bool Init();
    bool ResizeTargets(glm::ivec2 size);

    SDL_Window* m_window;
    std::unique_ptr<void, ContextDeleter> m_context;  // outlives every GL object below
    std::string m_description;
    int m_samples = 0;
    GlScenePass m_scene;
    GlUiOverlay m_ui;
    std::vector<UiDraw> m_paintedUi;  // the UI with closing screens fading in their places
    glm::ivec2 m_size{0, 0};
    GlName m_sceneFramebuffer;  // multisampled colour and depth
    GlName m_sceneColor;
    GlName m_sceneDepth;
    GlName m_frameFramebuffer;  // resolved scene with the UI on top
    GlName m_frameColor;
};

}  // namespace engine::sdl
