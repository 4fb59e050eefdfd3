/*
 * Creates and deletes GL objects by kind and turns GLSL text into linked programs. CompileProgram
 * sends both sources through CompileStage, links the results and returns a GlName that owns the
 * program, or an empty one once the reason is logged. Apart from releasing an empty handle, the
 * work here needs a current GL context.
 */
#include "platform/sdl/GlObjects.h"

#include <spdlog/spdlog.h>

#include <vector>

namespace engine::sdl {

GlName GlName::Make(GlKind kind) {
    GLuint id = 0;
    switch (kind) {
        case GlKind::Buffer:
            glGenBuffers(1, &id);
            break;
        case GlKind::VertexArray:
            glGenVertexArrays(1, &id);
            break;
        case GlKind::Texture:
            glGenTextures(1, &id);
            break;
        case GlKind::Framebuffer:
            glGenFramebuffers(1, &id);
            break;
        case GlKind::Renderbuffer:
            glGenRenderbuffers(1, &id);
            break;
        case GlKind::Program:
            id = glCreateProgram();
            break;
    }
    return GlName(kind, id);
}

// Runs from the destructor and from move assignment. An id of 0, as a default or moved-from handle
// has, returns before any GL call.
void GlName::Release() {
    if (m_id == 0u) {
        return;
    }
    switch (m_kind) {
        case GlKind::Buffer:
            glDeleteBuffers(1, &m_id);
            break;
        case GlKind::VertexArray:
            glDeleteVertexArrays(1, &m_id);
            break;
        case GlKind::Texture:
            glDeleteTextures(1, &m_id);
            break;
        case GlKind::Framebuffer:
            glDeleteFramebuffers(1, &m_id);
            break;
        case GlKind::Renderbuffer:
            glDeleteRenderbuffers(1, &m_id);
            break;
        case GlKind::Program:
            glDeleteProgram(m_id);
            break;
    }
    m_id = 0;
}

namespace {

// Returns a shader the caller must delete, or 0 after logging the driver's message.
GLuint CompileStage(const char* name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zero byte, so log.data() is a valid empty string even when the driver
        // reports a length of 0.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        spdlog::error("the {} {} shader does not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                      log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlName CompileProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = CompileStage(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = CompileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages have been compiled by now, so one run logs the errors of both. glDeleteShader
    // ignores 0, so the failed stage needs no check.
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return {};
    }
    GlName program = GlName::Make(GlKind::Program);
    glAttachShader(program.Id(), vertex);
    glAttachShader(program.Id(), fragment);
    glLinkProgram(program.Id());
    // An attached shader is only marked for deletion here and goes away with the program,
    // whichever way the link ends.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.Id(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program.Id(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program.Id(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        spdlog::error("the {} shaders do not link: {}", name, log.data());
        // Leaving scope deletes the failed program through its GlName.
        return {};
    }
    return program;
}

GLint Uniform(const GlName& program, const char* name) {
    return glGetUniformLocation(program.Id(), name);
}

}  // namespace engine::sdl
