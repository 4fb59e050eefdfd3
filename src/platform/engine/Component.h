#pragma once
// Base of every scene component. The scene calls the hooks in the usual
// engine order: Awake when the component first exists on an active object,
// OnEnable each time it becomes active and enabled, Start before its first
// Update, then Update / FixedUpdate / LateUpdate every frame; OnDisable when
// it stops being active, OnDestroy when it is destroyed at the end of a frame.

#include "platform/engine/Coroutine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "services/Assert.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class FieldVisitor;
class GameObject;
class Transform;
class Component;

template <class T>
std::unique_ptr<Component> MakeComponent();
using ComponentFactory = std::unique_ptr<Component> (*)();

namespace detail {
class ComponentAccess;
// A small number per component type, given out on first use (0: unknown).
std::uint32_t NewComponentTypeId();
template <class T>
std::uint32_t ComponentTypeId() {
    static const std::uint32_t id = NewComponentTypeId();
    return id;
}
}  // namespace detail

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const {
        STARSQUAD_ASSERT(m_gameObject != nullptr, "GetGameObject() of a component not attached to an object yet");
        return *m_gameObject;
    }
    Transform& GetTransform() const;

    // A disabled component keeps its sequences but gets no frame hooks.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Timed sequences belong to the component: they stop when its object is
    // deactivated or the component is destroyed. Starting one on an inactive
    // object logs an error and returns an empty handle.
    CoroutineHandle StartCoroutine(Coroutine coroutine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();
    bool IsCoroutineRunning(CoroutineHandle handle) const;

    // Editor fields, by their code names: loading, copying and tools use this.
    virtual void VisitFields(FieldVisitor& /*visitor*/) {}

    // Bits of the per-frame hooks a component type overrides.
    enum FrameHook : std::uint8_t { UpdateHook = 1, FixedUpdateHook = 2, LateUpdateHook = 4, AllFrameHooks = 7 };

    // Hooks. Engine components use the Engine* hooks to register themselves,
    // so game subclasses may override the plain hooks freely.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    virtual void EngineEnable() {}
    virtual void EngineDisable() {}

private:
    // Engine internals: only the scene, objects and loader reach them,
    // through detail::ComponentAccess.
    friend class detail::ComponentAccess;

    void SetGameObject(GameObject* owner) { m_gameObject = owner; }
    void SetFactory(ComponentFactory factory) { m_factory = factory; }
    ComponentFactory Factory() const { return m_factory; }
    void SetEnabledRaw(bool enabled) { m_enabled = enabled; }
    bool Awoken() const { return m_awoken; }
    bool Started() const { return m_started; }
    bool Live() const { return m_live; }
    void RunAwake();
    void RunStart();
    void SetLive(bool live);
    void RunCoroutines(std::uint64_t frame, double gameTime, double realTime);
    bool HasCoroutines() const { return !m_tasks.empty(); }
    // The earliest pending wait end of its sequences (TaskEntry::PendingWaitEnd).
    double PendingWaitEnd(double gameTime, double realTime, float timeScale) const;
    void MarkDestroyPending() { m_destroyPending = true; }
    bool IsDestroyPending() const { return m_destroyPending; }
    // Which per-frame hooks the component's type overrides (FrameHook bits);
    // the scene walks only the components that have work in a phase.
    std::uint8_t FrameHooks() const { return m_frameHooks; }
    // Place in the scene's creation order (0: not in a scene), and whether
    // the scene lists it among the components with timed sequences.
    std::uint64_t SceneOrder() const { return m_sceneOrder; }
    void SetSceneOrder(std::uint64_t order) { m_sceneOrder = order; }
    bool ListedForCoroutines() const { return m_listedForCoroutines; }
    void SetListedForCoroutines(bool listed) { m_listedForCoroutines = listed; }
    // Whether the scene lists it among the components waiting for Start.
    bool ListedForStart() const { return m_listedForStart; }
    void SetListedForStart(bool listed) { m_listedForStart = listed; }
    void SetFrameHooks(std::uint8_t hooks) { m_frameHooks = hooks; }
    // The number of the component's own (most derived) type; 0 when it was
    // made without knowing it.
    std::uint32_t TypeId() const { return m_typeId; }
    void SetTypeId(std::uint32_t id) { m_typeId = id; }
    // sizeof its own type when made by MakeComponent (0: unknown, or a type
    // copied by the tape): copies read a field at the same place in a source
    // of that type.
    std::uint32_t ObjectSize() const { return m_objectSize; }
    void SetObjectSize(std::uint32_t size) { m_objectSize = size; }

    // Drops the finished sequences, once none of them runs and one has
    // ended or been stopped since the last time.
    void CompactTasks();
    void NoteIfFinished(const TaskEntry& entry);

    GameObject* m_gameObject = nullptr;
    ComponentFactory m_factory = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false;
    bool m_destroyPending = false;
    std::uint8_t m_frameHooks = AllFrameHooks;  // unknown type: assume every hook
    bool m_listedForCoroutines = false;
    bool m_listedForStart = false;
    std::uint32_t m_typeId = 0;
    std::uint32_t m_objectSize = 0;
    std::uint64_t m_sceneOrder = 0;
    int m_runningTasks = 0;
    bool m_tasksFinished = false;
    // Most components run no sequence or one or two at a time (a projectile
    // its flight): those need no list on the heap.
    boost::container::small_vector<std::unique_ptr<TaskEntry>, 2> m_tasks;
};

namespace detail {
// The engine's own door to a component's internals (attachment, Awake and
// Start, the live flag, timed sequences, the destroy mark, scene order and
// frame hooks): the scene, objects and content loader use it; game code has
// no reason to.
class ComponentAccess {
public:
    static void SetGameObject(Component& c, GameObject* owner) { c.SetGameObject(owner); }
    static void SetFactory(Component& c, ComponentFactory factory) { c.SetFactory(factory); }
    static ComponentFactory Factory(const Component& c) { return c.Factory(); }
    static void SetEnabledRaw(Component& c, bool enabled) { c.SetEnabledRaw(enabled); }
    static bool Awoken(const Component& c) { return c.Awoken(); }
    static bool Started(const Component& c) { return c.Started(); }
    static bool Live(const Component& c) { return c.Live(); }
    static void RunAwake(Component& c) { c.RunAwake(); }
    static void RunStart(Component& c) { c.RunStart(); }
    static void SetLive(Component& c, bool live) { c.SetLive(live); }
    static void RunCoroutines(Component& c, std::uint64_t frame, double gameTime, double realTime) {
        c.RunCoroutines(frame, gameTime, realTime);
    }
    static bool HasCoroutines(const Component& c) { return c.HasCoroutines(); }
    static double PendingWaitEnd(const Component& c, double gameTime, double realTime, float timeScale) {
        return c.PendingWaitEnd(gameTime, realTime, timeScale);
    }
    static void MarkDestroyPending(Component& c) { c.MarkDestroyPending(); }
    static bool IsDestroyPending(const Component& c) { return c.IsDestroyPending(); }
    static std::uint8_t FrameHooks(const Component& c) { return c.FrameHooks(); }
    static void SetFrameHooks(Component& c, std::uint8_t hooks) { c.SetFrameHooks(hooks); }
    static std::uint64_t SceneOrder(const Component& c) { return c.SceneOrder(); }
    static void SetSceneOrder(Component& c, std::uint64_t order) { c.SetSceneOrder(order); }
    static bool ListedForCoroutines(const Component& c) { return c.ListedForCoroutines(); }
    static void SetListedForCoroutines(Component& c, bool listed) { c.SetListedForCoroutines(listed); }
    static bool ListedForStart(const Component& c) { return c.ListedForStart(); }
    static void SetListedForStart(Component& c, bool listed) { c.SetListedForStart(listed); }
    static std::uint32_t TypeId(const Component& c) { return c.TypeId(); }
    static void SetTypeId(Component& c, std::uint32_t id) { c.SetTypeId(id); }
    static std::uint32_t ObjectSize(const Component& c) { return c.ObjectSize(); }
    static void SetObjectSize(Component& c, std::uint32_t size) { c.SetObjectSize(size); }
};
}  // namespace detail

// Asked of every component with sequences every frame: inline.
inline double Component::PendingWaitEnd(double gameTime, double realTime, float timeScale) const {
    double earliest = std::numeric_limits<double>::infinity();
    for (const auto& entry : m_tasks) {
        if (entry) {
            earliest = std::min(earliest, entry->PendingWaitEnd(gameTime, realTime, timeScale));
        }
    }
    return earliest;
}

// A hook counts as overridden unless `&T::Hook` plainly names the base's
// (an inaccessible override counts as overridden).
template <class T>
constexpr std::uint8_t FrameHooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; }) {
        hooks |= Component::UpdateHook;
    }
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; }) {
        hooks |= Component::FixedUpdateHook;
    }
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; }) {
        hooks |= Component::LateUpdateHook;
    }
    return hooks;
}

// A type whose VisitFields lists something that is not inside the object (a
// local it converts, another object's member) or a std::vector<bool> cannot
// be copied in one pass. It says so with `static constexpr bool CopiedByTape
// = true;` and its copies go straight to the value tape; for any other type
// a copy that leaves the one-pass path is a fault (checked in debug builds).
template <class T>
constexpr bool CopiedByTapeOf() {
    return requires {
        requires T::CopiedByTape;
    };
}

template <class T>
std::unique_ptr<Component> MakeComponent() {
    auto component = std::make_unique<T>();
    detail::ComponentAccess::SetFrameHooks(*component, FrameHooksOf<T>());
    detail::ComponentAccess::SetTypeId(*component, detail::ComponentTypeId<T>());
    const std::uint32_t size = CopiedByTapeOf<T>() ? 0 : static_cast<std::uint32_t>(sizeof(T));
    detail::ComponentAccess::SetObjectSize(*component, size);
    return component;
}

// `component` as a T, or null: what dynamic_cast answers, but the answer
// for each pair of T and component type is worked out once.
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(component);
    } else {
        constexpr std::uint32_t KnownTypes = 1024;
        const std::uint32_t id = detail::ComponentAccess::TypeId(*component);
        // More types than the table holds would quietly make every lookup a
        // dynamic_cast: raise KnownTypes instead.
        STARSQUAD_ASSERT(id < KnownTypes, "more component types than ComponentAs's answer table holds");
        if (id == 0 || id >= KnownTypes) {
            return dynamic_cast<T*>(component);
        }
        if (id == detail::ComponentTypeId<T>()) {
            return static_cast<T*>(component);
        }
        // 0: not asked yet, 1: is a T, 2: is not. Any thread may fill an entry;
        // they all write the same answer.
        static std::array<std::atomic<std::uint8_t>, KnownTypes> answers{};
        std::uint8_t answer = answers[id].load(std::memory_order_relaxed);
        if (answer == 0) {
            answer = dynamic_cast<T*>(component) != nullptr ? 1 : 2;
            answers[id].store(answer, std::memory_order_relaxed);
        }
        return answer == 1 ? static_cast<T*>(component) : nullptr;
    }
}

}  // namespace engine

#include "platform/engine/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return m_gameObject->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
