/*
 * Renders each frame off screen with OpenGL 3.3 and copies it to the window. Draw clears and fills
 * a multisampled scene target, resolves it into a single-sampled frame target and paints the UI
 * over that. Present copies the frame target to the window's back buffer and swaps, while
 * ReadPixels reads the same target back. RequestContext comes before the window is created, then
 * Create builds the context and the targets, which Draw rebuilds whenever the window's pixel size
 * changes.
 */
#include "platform/sdl/GlFrameRenderer.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine::sdl {
namespace {

std::string GlString(GLenum name) {
    // glGetString returns null on an error, and a std::string must not be built from null.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "unknown";
}

}  // namespace

// SDL applies these attributes when it creates the window and the context, so setting them later
// has no effect on either. The reset clears values left by an earlier request.
void GlFrameRenderer::RequestContext() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth and multisampling live in the renderer's own targets, so the
    // window needs neither and any visual will do.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

std::unique_ptr<GlFrameRenderer> GlFrameRenderer::Create(SDL_Window* window, bool vsync) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        spdlog::error("no OpenGL 3.3 core context: {}", SDL_GetError());
        return nullptr;
    }
    // From here on the unique_ptr owns the renderer, so the early returns below destroy it through
    // its destructor. epoxy reports versions as major times ten plus minor, 33 for 3.3.
    std::unique_ptr<GlFrameRenderer> renderer(new GlFrameRenderer(window, context));
    if (epoxy_gl_version() < 33) {
        spdlog::error("OpenGL {} is older than 3.3", GlString(GL_VERSION));
        return nullptr;
    }
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    if (!renderer->Init()) {
        return nullptr;
    }
    return renderer;
}

GlFrameRenderer::GlFrameRenderer(SDL_Window* window, SDL_GLContext context) : m_window(window), m_context(context) {}

// The destructor's body runs before the members are destroyed, which is why the switch of context
// belongs here.
GlFrameRenderer::~GlFrameRenderer() {
    // The members' GL objects are released in this context.
    SDL_GL_MakeCurrent(m_window, m_context.get());
}

bool GlFrameRenderer::Init() {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A driver that offers fewer samples than wanted gets its own maximum; 0 means no
    // multisampling.
    m_samples = std::clamp(maxSamples, 0, WantedSamples);
    m_description = "gl (OpenGL " + GlString(GL_VERSION) + " on " + GlString(GL_RENDERER) + ", " +
                    std::to_string(m_samples) + "x multisampling)";
    if (!m_scene.Init() || !m_ui.Init()) {
        return false;
    }
    return ResizeTargets(OutputSize());
}

glm::ivec2 GlFrameRenderer::OutputSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {w, h};
}

bool GlFrameRenderer::ResizeTargets(glm::ivec2 size) {
    if (size == m_size && m_frameFramebuffer) {
        return true;
    }
    // The size stays zero until both targets are complete, so after a failure the next call does
    // not take the early return and tries again.
    m_size = {0, 0};
    if (size.x <= 0 || size.y <= 0) {
        return false;
    }
    m_sceneColor = GlName::Make(GlKind::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_sceneColor.Id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, size.x, size.y);
    m_sceneDepth = GlName::Make(GlKind::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_sceneDepth.Id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    m_sceneFramebuffer = GlName::Make(GlKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_sceneFramebuffer.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_sceneColor.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_sceneDepth.Id());
    // The check applies to the framebuffer bound now, so its result is saved before the next one
    // is bound. Colour and depth need equal sample counts to pass.
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    m_frameColor = GlName::Make(GlKind::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_frameColor.Id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    m_frameFramebuffer = GlName::Make(GlKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameFramebuffer.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_frameColor.Id());
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        spdlog::error("the {}x{} frame targets cannot be drawn into", size.x, size.y);
        // With no frame target, Present does nothing and ReadPixels reports failure.
        m_frameFramebuffer = GlName{};
        return false;
    }
    m_size = size;
    return true;
}

void GlFrameRenderer::Draw(const RenderList& list, const UiLayer& ui) {
    SDL_GL_MakeCurrent(m_window, m_context.get());
    if (!ResizeTargets(OutputSize())) {
        return;
    }
    // The clear colour is the sky as given: sRGB, like everything the scene writes.
    const Color clear = list.hasCamera ? list.camera.clearColor : Color{0.0f, 0.0f, 0.0f, 1.0f};
    glBindFramebuffer(GL_FRAMEBUFFER, m_sceneFramebuffer.Id());
    glViewport(0, 0, m_size.x, m_size.y);
    // glClear obeys the depth mask, so a mask left off by earlier drawing would keep the old depth
    // values.
    glDepthMask(GL_TRUE);
    glClearColor(std::clamp(clear.r, 0.0f, 1.0f), std::clamp(clear.g, 0.0f, 1.0f), std::clamp(clear.b, 0.0f, 1.0f),
                 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_scene.Draw(list, m_size, m_sceneFramebuffer.Id());

    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_sceneFramebuffer.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_frameFramebuffer.Id());
    // Blitting from a multisampled source averages the samples of each pixel, and GL requires both
    // rectangles to be the same size. glReadPixels cannot read a multisampled framebuffer, so the
    // resolved copy also serves ReadPixels.
    glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameFramebuffer.Id());
    m_ui.Draw(PaintedUi(list, m_paintedUi), ui, m_size);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The back buffer's content is undefined after a swap, but the frame target keeps the image, so it
// can still be read afterwards.
void GlFrameRenderer::Present() {
    if (!m_frameFramebuffer) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frameFramebuffer.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(m_window);
}

bool GlFrameRenderer::ReadPixels(FrameImage& image) {
    if (!m_frameFramebuffer) {
        spdlog::error("frame cannot be read back: nothing was drawn");
        return false;
    }
    image.width = m_size.x;
    image.height = m_size.y;
    const auto rowLength = static_cast<std::size_t>(m_size.x);
    std::vector<std::uint32_t> upsideDown(rowLength * static_cast<std::size_t>(m_size.y));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frameFramebuffer.Id());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // This format and type pack each pixel into one integer with blue in the lowest byte and alpha
    // in the highest, which gives 0xAARRGGBB whatever the byte order of the machine.
    glReadPixels(0, 0, m_size.x, m_size.y, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, upsideDown.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL counts rows from the bottom.
    image.pixels.resize(upsideDown.size());
    // With a height of 3, output row 0 is copied from GL row 2, row 1 from row 1 and row 2 from
    // row 0.
    for (int y = 0; y < m_size.y; ++y) {
        const auto from = upsideDown.begin() + static_cast<std::ptrdiff_t>(rowLength) * (m_size.y - 1 - y);
        std::copy(from, from + static_cast<std::ptrdiff_t>(rowLength),
                  image.pixels.begin() + static_cast<std::ptrdiff_t>(rowLength) * y);
    }
    return true;
}

}  // namespace engine::sdl
