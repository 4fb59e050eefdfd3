#pragma once
// Draws the UI part of a RenderList in painter's order over the 3D scene.

#include "platform/engine/FrontEnd.h"
#include "platform/sdl/SpriteRenderer.h"
#include "platform/sdl/TextRenderer.h"

#include <SDL.h>

#include <vector>

namespace engine::sdl {

// Triangles covering the filled part of `rect`, with texture coordinates
// over the whole rect: horizontal fills grow from the left, vertical ones
// from the bottom, radial ones clockwise from the top like a clock hand.
void BuildFillGeometry(const ScreenRect& rect, FillMethod fill, float amount, SDL_Color color,
                       std::vector<SDL_Vertex>& out);

// Top-left corner of a block of `size` aligned inside `rect`, on whole pixels.
glm::ivec2 AlignedPosition(const ScreenRect& rect, glm::ivec2 size, TextAlign align);

class UiPainter {
public:
    void Draw(SDL_Renderer* renderer, const std::vector<UiDraw>& draws, TextRenderer& text, SpriteRenderer& sprites,
              std::uint64_t frame);

private:
    void DrawQuad(SDL_Renderer* renderer, const UiQuad& quad, TextRenderer& text, SpriteRenderer& sprites,
                  std::uint64_t frame);
    void DrawText(SDL_Renderer* renderer, const UiText& label, TextRenderer& text, std::uint64_t frame);

    std::vector<SDL_Vertex> m_vertices;
};

}  // namespace engine::sdl
