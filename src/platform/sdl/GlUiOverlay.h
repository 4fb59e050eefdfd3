#pragma once
// The UI on the GPU path, as sharp as on the software one: the same
// UiPainter paints it with SDL's software renderer into a transparent layer
// of the window's size, which is uploaded and laid over the scene texel for
// pixel. SDL's blending onto a cleared layer leaves premultiplied colour, so
// laying it over the scene gives what painting onto the scene would. The
// layer is painted again only when the UI changes; a still HUD over a moving
// fight costs one textured triangle.

#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/GlObjects.h"
#include "platform/sdl/SdlHandles.h"

#include <cstdint>
#include <vector>

namespace engine::sdl {

class GlUiOverlay {
public:
    // Makes the painting renderer and the compositing shader; false (logged) on failure.
    bool Init();
    // Paints `draws` and lays them over the bound framebuffer of `size` pixels.
    void Draw(const std::vector<UiDraw>& draws, const UiLayer& ui, glm::ivec2 size);

private:
    bool Resize(glm::ivec2 size);
    // Paints `draws` into the layer and uploads it; false (logged) on failure.
    bool Paint(const std::vector<UiDraw>& draws, const UiLayer& ui, glm::ivec2 size);

    SurfaceHandle m_surface;  // what the painting renderer draws into when no layer is set
    RendererHandle m_painter;
    TextureHandle m_layer;
    glm::ivec2 m_size{0, 0};
    std::vector<std::uint32_t> m_pixels;
    std::vector<UiDraw> m_painted;  // what the uploaded layer shows
    bool m_uploaded = false;
    GlName m_texture;
    GlName m_program;
    GlName m_vertexArray;
};

}  // namespace engine::sdl
