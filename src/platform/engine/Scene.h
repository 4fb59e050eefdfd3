#pragma once
// The scene: owns the root objects, knows every live component in creation
// order, runs the hooks, and destroys objects at the end of the frame.

#include "platform/engine/FieldCopy.h"
#include "platform/engine/GameObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class Collider;
class MeshRenderer;
class Canvas;
class TextMesh;

// Components the engine looks up every frame register themselves here
// while they are active and enabled.
struct SceneRegistry {
    std::vector<Camera*> cameras;
    std::vector<Collider*> colliders;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<Canvas*> canvases;
    std::vector<TextMesh*> textMeshes;

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) {
            list.push_back(item);
        }
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_roots; }
    GameObject* FindRoot(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

    // Deep-copies `original` (a template or a live object). References inside
    // the copy point into the copy. With a position the copy is placed there in
    // world space; otherwise it keeps the original's local transform under `parent`.
    // With `part` (an object or component inside `original`), `*partCopy` is
    // set to its copy.
    GameObject* Instantiate(const GameObject& original, GameObject* parent,
                            std::optional<glm::vec3> position = std::nullopt,
                            std::optional<glm::quat> rotation = std::nullopt, const Object* part = nullptr,
                            Object** partCopy = nullptr);

    // Makes `target`, an empty prototype object, a deep copy of `source`: its
    // flags, local transform, components and children (prototypes too), with
    // references inside re-pointed into the copy. For template instances
    // nested in other templates; `target` keeps its name and place.
    void CopyIntoPrototype(const GameObject& source, GameObject& target);

    void RequestDestroy(Object* object, float delay, double now);

    // Frame phases.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunCoroutines(std::uint64_t frame, double gameTime, double realTime);
    void RunLateUpdates();
    void ProcessDestroys(double now);
    // The earliest game time after `gameTime` at which a timed wait of a
    // sequence ends or a delayed destruction is due; +infinity when none.
    double NextDeadline(double gameTime, double realTime, float timeScale) const;
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();
    // Destroys everything now (hooks run first, then memory is freed).
    void Clear();

    SceneRegistry& Registry() { return m_registry; }
    std::size_t ComponentCount() const { return m_components.size(); }

    // ---- called by objects and components ----
    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> DetachRoot(GameObject* object);
    void OnComponentAttached(Component* component);
    void OnComponentDetached(Component* component);
    // A component of the scene started its first timed sequence.
    void OnCoroutineStarted(Component& component);
    // Recomputes active-in-hierarchy below `object` and runs Awake / OnEnable
    // / OnDisable where the state changed.
    void RefreshSubtree(GameObject& object);
    void UpdateComponentState(Component& component);

private:
    template <class F>
    static void ForEachLiveStarted(const std::vector<Component*>& list, F&& f);
    using ComponentPairs = std::vector<std::pair<Component*, Component*>>;
    std::unique_ptr<GameObject> CloneTree(const GameObject& source, bool prototype, CloneMap& map,
                                          ComponentPairs& pairs);
    void CloneContents(const GameObject& source, GameObject& copy, CloneMap& map, ComponentPairs& pairs);
    void BeginDestroy(GameObject& object);
    void BeginDestroy(Component& component);
    void CompactComponents();
    void NoteDead(const Component& component);
    void DropIdleCoroutineOwners();
    void ListForStart(Component& component);

    std::vector<std::unique_ptr<GameObject>> m_roots;
    std::vector<Component*> m_components;
    // The components whose type has the hook, in creation order.
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_fixedUpdaters;
    std::vector<Component*> m_lateUpdaters;
    // Live components whose Start has not run, in creation order; the rest
    // are dropped after the walk (one that becomes live again is listed again).
    std::vector<Component*> m_waitingStart;
    // The snapshots of the subtree refresh and destroy walks, one stack for
    // all of them. Plain pointers are enough: a hook may move, add or mark
    // parts, but live parts are freed only by the destroy pass after its
    // walks (and by Clear), so no snapshot outlives its part.
    std::vector<Object*> m_walkStack;
    std::size_t m_startWalk = 0;
    bool m_walkingStarts = false;
    // Components that have started timed sequences, in creation order; those
    // with none left are dropped after the walk.
    std::vector<Component*> m_coroutineOwners;
    std::size_t m_coroutineWalk = 0;
    bool m_walkingCoroutines = false;
    std::uint64_t m_nextSceneOrder = 1;
    bool m_componentsDirty = false;
    // The oldest component marked for destruction since the last compaction:
    // the component lists are in creation order, so only their part from it
    // on needs a walk (battles destroy young objects in an old, large scene).
    std::uint64_t m_oldestDeadOrder = std::numeric_limits<std::uint64_t>::max();
    // Which lists hold a component marked since then: its frame hook bits,
    // and this bit for the components waiting for Start.
    static constexpr std::uint8_t WaitingStartList = 8;
    std::uint8_t m_deadInLists = 0;
    struct DelayedDestroy {
        TokenRef token;
        double time;
    };
    std::vector<DelayedDestroy> m_delayed;
    std::vector<TokenRef> m_pendingDestroy;
    // The destroy pass's working lists, kept between frames for their memory.
    // The frame runs the pass once and never inside itself; it leaves them empty.
    struct DestroyLists {
        std::vector<TokenRef> batch;
        std::vector<Object*> started;
        std::vector<std::unique_ptr<GameObject>> deadObjects;
        std::vector<std::unique_ptr<Component>> deadComponents;
    };
    DestroyLists m_destroyLists;
    CloneMap m_spareCloneMap;  // memory lent from one copy to the next
    ComponentPairs m_spareClonePairs;
    SceneRegistry m_registry;
    bool m_clearing = false;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (const auto& root : m_roots) {
        if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
