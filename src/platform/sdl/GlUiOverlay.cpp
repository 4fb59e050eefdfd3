/*
 * Paints the UI on the CPU with an SDL software renderer, copies the pixels into a GL texture and
 * blends that over the framebuffer bound at the time. Draw repaints through Paint only when the
 * size or the draw list has changed or the last attempt failed; otherwise it reuses the texture.
 * Paint calls Resize first so that the SDL layer, the pixel buffer and the texture share one size.
 * Init must succeed before any of this.
 */
#include "platform/sdl/GlUiOverlay.h"

#include <spdlog/spdlog.h>

namespace engine::sdl {
namespace {

// One triangle covering the screen; each pixel fetches its own texel.
constexpr const char* OverlayVertex = R"(#version 330 core
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// GL counts rows from the bottom and the layer from the top, so rows are flipped: at height 600,
// pixel row 0 reads texel row 599.
constexpr const char* OverlayFragment = R"(#version 330 core
uniform sampler2D uLayer;
uniform int uHeight;
out vec4 fragColor;
void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    fragColor = texelFetch(uLayer, ivec2(pixel.x, uHeight - 1 - pixel.y), 0);
}
)";

}  // namespace

bool GlUiOverlay::Init() {
    // A software renderer needs a surface to exist, but painting goes to m_layer, so one pixel is
    // enough. The surface must outlive the painter.
    m_surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    if (m_surface) {
        m_painter.reset(SDL_CreateSoftwareRenderer(m_surface.get()));
    }
    if (!m_painter) {
        spdlog::error("the UI painter cannot be created: {}", SDL_GetError());
        return false;
    }
    m_program = CompileProgram("UI", OverlayVertex, OverlayFragment);
    if (!m_program) {
        return false;
    }
    // Holds no attributes; the core profile still refuses to draw without a bound vertex array.
    m_vertexArray = GlName::Make(GlKind::VertexArray);
    m_texture = GlName::Make(GlKind::Texture);
    glBindTexture(GL_TEXTURE_2D, m_texture.Id());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

bool GlUiOverlay::Resize(glm::ivec2 size) {
    if (size == m_size && m_layer) {
        return true;
    }
    m_layer.reset(
        SDL_CreateTexture(m_painter.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y));
    if (!m_layer) {
        spdlog::error("the UI layer cannot be created: {}", SDL_GetError());
        m_size = {0, 0};
        return false;
    }
    m_size = size;
    m_pixels.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y), 0u);
    glBindTexture(GL_TEXTURE_2D, m_texture.Id());
    // BGRA with the reversed packed type reads each 32-bit value as ARGB8888, on either byte
    // order.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void GlUiOverlay::Draw(const std::vector<UiDraw>& draws, const UiLayer& ui, glm::ivec2 size) {
    if (draws.empty() || size.x <= 0 || size.y <= 0) {
        return;
    }
    if (size != m_size || !m_uploaded || draws != m_painted) {
        m_uploaded = Paint(draws, ui, size);
        if (!m_uploaded) {
            return;
        }
        m_painted = draws;
    }
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Blending onto a transparent layer leaves colours already multiplied by alpha:
    // half-transparent white is stored as about (128, 128, 128, 128). A source factor of
    // GL_SRC_ALPHA would darken them a second time.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_program.Id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture.Id());
    glUniform1i(Uniform(m_program, "uLayer"), 0);
    glUniform1i(Uniform(m_program, "uHeight"), size.y);
    glBindVertexArray(m_vertexArray.Id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
}

bool GlUiOverlay::Paint(const std::vector<UiDraw>& draws, const UiLayer& ui, glm::ivec2 size) {
    if (!Resize(size)) {
        return false;
    }
    SDL_Renderer* painter = m_painter.get();
    SDL_SetRenderTarget(painter, m_layer.get());
    SDL_RenderSetClipRect(painter, nullptr);
    SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(painter, 0, 0, 0, 0);
    SDL_RenderClear(painter);
    SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_BLEND);
    ui.Paint(painter, draws);
    SDL_RenderSetClipRect(painter, nullptr);
    // Reads the current render target, so this must come before the target is reset. Rows are
    // size.x * 4 bytes with no padding, as the upload below expects.
    const bool read =
        SDL_RenderReadPixels(painter, nullptr, SDL_PIXELFORMAT_ARGB8888, m_pixels.data(), size.x * 4) == 0;
    SDL_SetRenderTarget(painter, nullptr);
    if (!read) {
        spdlog::error("the UI layer cannot be read: {}", SDL_GetError());
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, m_texture.Id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.x, size.y, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, m_pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

}  // namespace engine::sdl
