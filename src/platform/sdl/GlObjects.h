#pragma once
// Owning handles for OpenGL objects and the shader compiler. Every handle is
// released while the renderer's context is current: the objects holding them
// are destroyed before the context.

#include <epoxy/gl.h>

#include <string>
#include <utility>

namespace engine::sdl {

enum class GlKind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Program };

class GlName {
public:
    GlName() = default;
    GlName(GlKind kind, GLuint id) : m_kind(kind), m_id(id) {}
    GlName(GlName&& other) noexcept : m_kind(other.m_kind), m_id(std::exchange(other.m_id, 0u)) {}
    GlName& operator=(GlName&& other) noexcept {
        if (this != &other) {
            Release();
            m_kind = other.m_kind;
            m_id = std::exchange(other.m_id, 0u);
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    ~GlName() { Release(); }

    static GlName Make(GlKind kind);
    GLuint Id() const { return m_id; }
    explicit operator bool() const { return m_id != 0u; }

private:
    void Release();

    GlKind m_kind = GlKind::Buffer;
    GLuint m_id = 0;
};

// A linked program from GLSL 330 core sources; empty (and logged) when a
// stage does not compile or the program does not link.
GlName CompileProgram(const char* name, const char* vertexSource, const char* fragmentSource);

// The location of uniform `name` in `program` (-1 when the compiler dropped it).
GLint Uniform(const GlName& program, const char* name);

}  // namespace engine::sdl
