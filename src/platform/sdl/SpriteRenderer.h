#pragma once
// Pictures made without image files: a tile (rounded or square) in the
// background colour with a symbol from the UI font in the foreground colour,
// rendered at the size it is drawn and cached.

#include "platform/engine/FrontEnd.h"
#include "platform/sdl/FrameCache.h"
#include "platform/sdl/TextRenderer.h"

namespace engine::sdl {

class SpriteRenderer {
public:
    // The corner radius of rounded tiles, as a share of the shorter side.
    static constexpr float CornerShare = 0.2f;

    // The texture of `look` for a rect of `width` x `height` pixels (large
    // sizes rounded up a little); null on failure.
    // Valid until the next Evict.
    const CachedTexture* Get(SDL_Renderer* renderer, TextRenderer& text, const SpriteLook& look, int width, int height,
                             std::uint64_t frame);

    void Evict(std::uint64_t frame) { m_cache.Evict(frame); }

private:
    FrameCache m_cache;
};

// Draws the tile of `look` into a new surface (no symbol).
SurfaceHandle RenderTile(const SpriteLook& look, int width, int height);

}  // namespace engine::sdl
