#pragma once
// Base of everything that lives in the scene (objects and their components).
// Each object owns a small token that every handle to it shares; the object
// clears the token when it dies, so handles read as empty afterwards. The
// token is made when the first handle asks for it: most parts of a copy are
// never referred to.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

struct ObjectToken {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::uint64_t InstanceId() const { return m_instanceId; }
    const std::shared_ptr<ObjectToken>& Token() const {
        if (!m_token) {
            MakeToken();
        }
        return m_token;
    }

    // Destroys an object or a component at the end of the frame, or `delay`
    // seconds of game time later. Destroying twice is harmless.
    static void Destroy(Object* object, float delay = 0.0f);
    template <class H>
    requires requires(const H& h) { h.Get(); }
    static void Destroy(const H& handle, float delay = 0.0f) { Destroy(static_cast<Object*>(handle.Get()), delay); }

private:
    void MakeToken() const;

    mutable std::shared_ptr<ObjectToken> m_token;
    std::uint64_t m_instanceId;
};

}  // namespace engine
