#pragma once
// Base of everything that lives in the scene (objects and their components).
// Each object owns a small token that every handle to it shares; the object
// clears the token when it dies, so handles read as empty afterwards. The
// token is made when the first handle asks for it: most parts of a copy are
// never referred to.
//
// The token's count is a plain integer. An object and every handle to it
// belong to the one engine it lives in, and an engine runs on one thread at a
// time (a battle runner handed to another thread is handed over through a
// lock or a join). Battles copy handles all the time: with an atomic count
// every copy was a locked instruction as soon as the process had a second
// thread, about a fifth of a battle's time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Object;

struct ObjectToken {
    Object* object = nullptr;
    std::uint32_t refs = 0;  // TokenRefs to it; the last one frees it
};

// Shared ownership of an ObjectToken, counted without atomics.
class TokenRef {
public:
    TokenRef() = default;
    TokenRef(std::nullptr_t) {}
    TokenRef(const TokenRef& other) : m_token(other.m_token) {
        if (m_token != nullptr) {
            ++m_token->refs;
        }
    }
    TokenRef(TokenRef&& other) noexcept : m_token(std::exchange(other.m_token, nullptr)) {}
    TokenRef& operator=(const TokenRef& other) {
        TokenRef(other).Swap(*this);
        return *this;
    }
    TokenRef& operator=(TokenRef&& other) noexcept {
        TokenRef(std::move(other)).Swap(*this);
        return *this;
    }
    ~TokenRef() { reset(); }

    // A new token for `object`, with this as its first owner.
    static TokenRef Make(Object* object) {
        TokenRef ref;
        ref.m_token = new ObjectToken{object, 1};
        return ref;
    }

    ObjectToken* get() const { return m_token; }
    ObjectToken* operator->() const { return m_token; }
    explicit operator bool() const { return m_token != nullptr; }
    void reset() {
        if (m_token != nullptr && --m_token->refs == 0) {
            delete m_token;
        }
        m_token = nullptr;
    }
    void Swap(TokenRef& other) noexcept { std::swap(m_token, other.m_token); }

private:
    ObjectToken* m_token = nullptr;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::uint64_t InstanceId() const { return m_instanceId; }
    const TokenRef& Token() const {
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

    mutable TokenRef m_token;
    std::uint64_t m_instanceId;
};

}  // namespace engine
