#pragma once
// What draws a whole frame into the window: the 3D scene, then the UI on top.
// Two kinds exist: the OpenGL renderer (depth buffer, per-pixel lighting,
// shadows, multisampling) and SDL's own renderer as the fallback when no GL
// context can be made. Both paint the UI with the same UiPainter.

#include "platform/engine/FrontEnd.h"
#include "platform/sdl/SpriteRenderer.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiPainter.h"

#include <SDL.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

// Pixels of a drawn frame, 0xAARRGGBB, rows top to bottom.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The UI half of a frame, painted with an SDL renderer the frame renderer
// provides. Text and sprite textures belong to that renderer.
struct UiLayer {
    UiPainter& painter;
    TextRenderer& text;
    SpriteRenderer& sprites;
    std::uint64_t frame = 0;

    void Paint(SDL_Renderer* renderer, const std::vector<UiDraw>& draws) const {
        painter.Draw(renderer, draws, text, sprites, frame);
    }
};

class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    // "gl" or "software".
    virtual const char* Kind() const = 0;
    // The kind with its driver, for the start-up log.
    virtual std::string Description() const = 0;
    virtual glm::ivec2 OutputSize() const = 0;
    // Draws `list` into the back buffer.
    virtual void Draw(const RenderList& list, const UiLayer& ui) = 0;
    virtual void Present() = 0;
    // The pixels of the frame drawn last; false (and logged) when they cannot be read.
    virtual bool ReadPixels(FrameImage& image) = 0;
};

}  // namespace engine::sdl
