/*
 * Builds sprite textures on the CPU and caches them. Get rounds the requested size, makes a key
 * from the look and that size, and returns the cached texture if there is one. Otherwise
 * RenderTile fills a surface with the background shape, the text renderer supplies the symbol,
 * which is blended on top, and the result is uploaded as a texture and stored. The frame number is
 * passed to the cache on both lookup and store.
 */
#include "platform/sdl/SpriteRenderer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Colours enter the key as 8-bit values, so looks that differ by less than a visible step share
// one texture. The separator keeps a symbol ending in digits from running into the colour numbers.
std::string KeyOf(const SpriteLook& look, int width, int height) {
    std::string key = look.symbol;
    key += '\x1f';
    for (const Color& c : {look.background, look.foreground}) {
        for (float v : {c.r, c.g, c.b, c.a}) {
            key += std::to_string(Channel(v));
            key += ',';
        }
    }
    key += look.rounded ? 'r' : 's';
    key += std::to_string(width) + 'x' + std::to_string(height);
    return key;
}

// Large tiles are cached at sizes rounded up to a few steps, so a panel that
// grows in an animation is not drawn anew every frame; the texture is scaled
// to the rect when drawn.
int CachedSide(int side) {
    constexpr int MaxSide = 2048;
    side = std::clamp(side, 1, MaxSide);
    // Steps of 1, 8 and 32 pixels: 60 stays 60, 100 becomes 104 and 300 becomes 320. Nothing
    // exceeds MaxSide.
    const int step = side < 64 ? 1 : (side < 256 ? 8 : 32);
    return std::min(MaxSide, (side + step - 1) / step * step);
}

}  // namespace

SurfaceHandle RenderTile(const SpriteLook& look, int width, int height) {
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        return nullptr;
    }
    const Uint32 r = Channel(look.background.r);
    const Uint32 g = Channel(look.background.g);
    const Uint32 b = Channel(look.background.b);
    const float alpha = std::clamp(look.background.a, 0.0f, 1.0f);
    const float halfW = 0.5f * static_cast<float>(width);
    const float halfH = 0.5f * static_cast<float>(height);
    // CornerShare is a share of the full shorter side, hence the doubling of the half side: a 200
    // x 100 tile gets 0.2 * 50 * 2 = 20 pixels.
    const float radius = look.rounded ? SpriteRenderer::CornerShare * std::min(halfW, halfH) * 2.0f : 0.0f;
    SDL_LockSurface(surface.get());
    for (int y = 0; y < height; ++y) {
        // The pitch is in bytes and may include padding, so the row is found on the byte pointer
        // before the cast to pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            float coverage = 1.0f;
            if (radius > 0.0f) {
                // Signed distance to the rounded rectangle, one pixel of smoothing.
                const float px = std::fabs(static_cast<float>(x) + 0.5f - halfW) - (halfW - radius);
                const float py = std::fabs(static_cast<float>(y) + 0.5f - halfH) - (halfH - radius);
                // Both px and py are positive only in a corner, where the distance is to the arc's
                // centre. In a 100 x 100 tile with radius 20, the corner pixel has px = py = 19.5,
                // so the distance is about 7.6 and the coverage 0; halfway down the left edge the
                // distance is -0.5 and the coverage 1.
                const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f));
                const float distance = outside + std::min(std::max(px, py), 0.0f) - radius;
                coverage = std::clamp(0.5f - distance, 0.0f, 1.0f);
            }
            // Coverage goes into alpha alone and the colour stays at full strength, because SDL's
            // blend mode multiplies by alpha itself.
            const Uint32 a = static_cast<Uint32>(alpha * coverage * 255.0f + 0.5f);
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockSurface(surface.get());
    return surface;
}

const CachedTexture* SpriteRenderer::Get(SDL_Renderer* renderer, TextRenderer& text, const SpriteLook& look, int width,
                                         int height, std::uint64_t frame) {
    width = CachedSide(width);
    height = CachedSide(height);
    const std::string key = KeyOf(look, width, height);
    if (const CachedTexture* cached = m_cache.Find(key, frame)) {
        return cached;
    }
    SurfaceHandle tile = RenderTile(look, width, height);
    if (!tile) {
        return nullptr;
    }
    if (!look.symbol.empty()) {
        // The symbol fills about 60 % of the shorter side and never overflows the tile.
        int size = std::max(FontLibrary::MinSize, static_cast<int>(0.6f * static_cast<float>(std::min(width, height))));
        const glm::vec2 measured = text.Measure(look.symbol, size);
        const float limit = 0.85f * static_cast<float>(width);
        // A wide symbol is shrunk in proportion: on a 100 x 100 tile the size starts at 60, and a
        // measured width of 120 against the limit of 85 gives 42. The result does not go below
        // MinSize.
        if (measured.x > limit && measured.x > 0.0f) {
            size = std::max(FontLibrary::MinSize, static_cast<int>(static_cast<float>(size) * limit / measured.x));
        }
        // Without a usable font this is null, and the plain tile is still cached and drawn.
        if (SurfaceHandle symbol = text.RenderPlain(look.symbol, look.foreground, size, true)) {
            SDL_SetSurfaceBlendMode(symbol.get(), SDL_BLENDMODE_BLEND);
            SDL_Rect at{(width - symbol->w) / 2, (height - symbol->h) / 2, symbol->w, symbol->h};
            SDL_BlitSurface(symbol.get(), nullptr, tile.get(), &at);
        }
    }
    TextureHandle texture(SDL_CreateTextureFromSurface(renderer, tile.get()));
    if (!texture) {
        spdlog::error("sprite texture cannot be created: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // The stored width and height are the rounded ones, which can be larger than the caller asked
    // for.
    return &m_cache.Store(key, CachedTexture{std::move(texture), width, height, frame}, frame);
}

}  // namespace engine::sdl
