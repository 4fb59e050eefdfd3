/*
 * Turns a list of UI draws into SDL renderer calls. Draw walks the list in order, sets the clip
 * for each entry and passes it to DrawQuad or DrawText. A quad takes its optional texture from the
 * SpriteRenderer and its triangles from BuildFillGeometry, which refills the shared m_vertices
 * buffer each time; a label takes a finished texture from the TextRenderer and is placed by
 * AlignedPosition. The frame number only passes through to those two renderers.
 */
#include "platform/sdl/UiPainter.h"

#include "platform/sdl/SdlHandles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::sdl {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Texture coordinates come from the position within the whole rect, so a partial fill reveals part
// of the image instead of squeezing it. A zero-sized side gives 0 rather than a division by zero.
SDL_Vertex VertexAt(const ScreenRect& rect, glm::vec2 p, SDL_Color color) {
    const float u = rect.w > 0.0f ? (p.x - rect.x) / rect.w : 0.0f;
    const float v = rect.h > 0.0f ? (p.y - rect.y) / rect.h : 0.0f;
    return SDL_Vertex{SDL_FPoint{p.x, p.y}, color, SDL_FPoint{u, v}};
}

void AddRect(const ScreenRect& whole, glm::vec2 from, glm::vec2 to, SDL_Color color, std::vector<SDL_Vertex>& out) {
    const SDL_Vertex a = VertexAt(whole, from, color);
    const SDL_Vertex b = VertexAt(whole, {to.x, from.y}, color);
    const SDL_Vertex c = VertexAt(whole, to, color);
    const SDL_Vertex d = VertexAt(whole, {from.x, to.y}, color);
    // Two triangles sharing the diagonal a-c, written out as six vertices because DrawQuad passes
    // no index buffer.
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Point where the ray from the centre at `angle` (clockwise from up) leaves the rect.
glm::vec2 BoundaryPoint(const ScreenRect& rect, float angle) {
    const glm::vec2 centre{rect.x + 0.5f * rect.w, rect.y + 0.5f * rect.h};
    const glm::vec2 dir{std::sin(angle), -std::cos(angle)};
    // Distance along the ray to the left or right side; ty is the same for top or bottom, and the
    // nearer one is the exit. A ray parallel to a side gets a huge distance so the other wins: in
    // a 100x50 rect, pointing right gives tx = 50.
    const float tx = std::fabs(dir.x) > 1e-6f ? 0.5f * rect.w / std::fabs(dir.x) : 1e30f;
    const float ty = std::fabs(dir.y) > 1e-6f ? 0.5f * rect.h / std::fabs(dir.y) : 1e30f;
    return centre + dir * std::min(tx, ty);
}

SDL_Rect ToSdlRect(const ScreenRect& r) {
    const int x0 = static_cast<int>(std::floor(r.x));
    const int y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.w));
    const int y1 = static_cast<int>(std::ceil(r.y + r.h));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void BuildFillGeometry(const ScreenRect& rect, FillMethod fill, float amount, SDL_Color color,
                       std::vector<SDL_Vertex>& out) {
    out.clear();
    if (rect.w <= 0.0f || rect.h <= 0.0f) {
        return;
    }
    amount = std::clamp(amount, 0.0f, 1.0f);
    // A full fill is a plain rectangle whatever the method, so the radial code below only sees
    // amounts strictly between 0 and 1.
    if (fill == FillMethod::None || amount >= 1.0f) {
        AddRect(rect, {rect.x, rect.y}, {rect.x + rect.w, rect.y + rect.h}, color, out);
        return;
    }
    if (amount <= 0.0f) {
        return;
    }
    switch (fill) {
        case FillMethod::Horizontal:
            AddRect(rect, {rect.x, rect.y}, {rect.x + rect.w * amount, rect.y + rect.h}, color, out);
            return;
        case FillMethod::Vertical:
            // The bottom edge stays put and the top moves: at 0.25 a rect 100 high starts 75 below
            // its top.
            AddRect(rect, {rect.x, rect.y + rect.h * (1.0f - amount)}, {rect.x + rect.w, rect.y + rect.h}, color, out);
            return;
        default:
            break;
    }
    // Radial: a fan from the centre through the boundary points at the start,
    // at every corner passed, and at the end, so each edge stays on the rect.
    const float end = 2.0f * Pi * amount;
    // Angle from straight up to the top right corner, 45 degrees for a square. The other three
    // follow by symmetry and are listed in ascending order, which the fan relies on.
    const float corner = std::atan2(rect.w, rect.h);
    std::vector<float> angles{0.0f};
    for (float c : {corner, Pi - corner, Pi + corner, 2.0f * Pi - corner}) {
        // Only corners before the end are kept. A square at 0.5 ends at Pi and passes two corners,
        // giving angles 0, Pi/4, 3Pi/4 and Pi, so three triangles.
        if (c < end) {
            angles.push_back(c);
        }
    }
    angles.push_back(end);
    const glm::vec2 centre{rect.x + 0.5f * rect.w, rect.y + 0.5f * rect.h};
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        out.push_back(VertexAt(rect, centre, color));
        out.push_back(VertexAt(rect, BoundaryPoint(rect, angles[i]), color));
        out.push_back(VertexAt(rect, BoundaryPoint(rect, angles[i + 1]), color));
    }
}

// A block larger than the rect is not shrunk: centred it overhangs both sides equally,
// right-aligned it overhangs on the left. With x 10, width 100 and a block 41 wide, centring gives
// 39.5, rounded to 40.
glm::ivec2 AlignedPosition(const ScreenRect& rect, glm::ivec2 size, TextAlign align) {
    float x = rect.x;
    float y = rect.y;
    switch (HorizontalOf(align)) {
        case HorizontalAlign::Center:
            x += 0.5f * (rect.w - static_cast<float>(size.x));
            break;
        case HorizontalAlign::Right:
            x += rect.w - static_cast<float>(size.x);
            break;
        case HorizontalAlign::Left:
            break;
    }
    switch (VerticalOf(align)) {
        case VerticalAlign::Middle:
            y += 0.5f * (rect.h - static_cast<float>(size.y));
            break;
        case VerticalAlign::Lower:
            y += rect.h - static_cast<float>(size.y);
            break;
        case VerticalAlign::Upper:
            break;
    }
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

void UiPainter::Draw(SDL_Renderer* renderer, const std::vector<UiDraw>& draws, TextRenderer& text,
                     SpriteRenderer& sprites, std::uint64_t frame) {
    // Geometry without a texture blends by this renderer setting, so translucent plain quads
    // depend on it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const UiDraw& draw : draws) {
        // An empty clip means unclipped. The clip is set or cleared for every entry, so none
        // inherits the previous one's.
        if (draw.clip.w > 0.0f && draw.clip.h > 0.0f) {
            const SDL_Rect clip = ToSdlRect(draw.clip);
            SDL_RenderSetClipRect(renderer, &clip);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        if (draw.kind == UiDraw::Kind::Quad) {
            DrawQuad(renderer, draw.quad, text, sprites, frame);
        } else {
            DrawText(renderer, draw.text, text, frame);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void UiPainter::DrawQuad(SDL_Renderer* renderer, const UiQuad& quad, TextRenderer& text, SpriteRenderer& sprites,
                         std::uint64_t frame) {
    const SDL_Color tint = ToSdlColor(quad.tint.r, quad.tint.g, quad.tint.b, quad.tint.a);
    // Fully transparent quads leave before a sprite is requested.
    if (tint.a == 0) {
        return;
    }
    SDL_Texture* texture = nullptr;
    if (quad.hasSprite) {
        const SDL_Rect pixels = ToSdlRect(quad.rect);
        const CachedTexture* sprite = sprites.Get(renderer, text, quad.sprite, pixels.w, pixels.h, frame);
        // Without this return, a missing sprite would be drawn as a solid tinted rectangle,
        // because a null texture means plain colour.
        if (sprite == nullptr) {
            return;
        }
        texture = sprite->texture.get();
    }
    BuildFillGeometry(quad.rect, quad.fill, quad.fill == FillMethod::None ? 1.0f : quad.fillAmount, tint, m_vertices);
    // Nothing is left to draw when the rect has no area or the fill amount is zero.
    if (!m_vertices.empty()) {
        SDL_RenderGeometry(renderer, texture, m_vertices.data(), static_cast<int>(m_vertices.size()), nullptr, 0);
    }
}

void UiPainter::DrawText(SDL_Renderer* renderer, const UiText& label, TextRenderer& text, std::uint64_t frame) {
    const CachedTexture* rendered = text.Get(renderer, label, frame);
    if (rendered == nullptr) {
        return;
    }
    const glm::ivec2 at = AlignedPosition(label.rect, {rendered->width, rendered->height}, label.align);
    // The target has the texture's own size, so the text is copied unscaled; label.rect only
    // decides its position.
    const SDL_Rect target{at.x, at.y, rendered->width, rendered->height};
    SDL_RenderCopy(renderer, rendered->texture.get(), nullptr, &target);
}

}  // namespace engine::sdl
