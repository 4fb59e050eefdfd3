/*
 * Owns the root objects and drives their components through Awake, Start, the updates, coroutines
 * and destruction. Each attached component gets a rising order number, and the flat lists that the
 * frame passes walk stay sorted by it, which the binary searches rely on. Hooks may create, move
 * or destroy objects during a walk, so walks go by index or over snapshots, and destruction is
 * split up: requests are queued, ProcessDestroys runs the hooks, unlinks the objects, drops their
 * pointers from the lists and frees the memory last.
 */
#include "platform/engine/Scene.h"

#include <spdlog/spdlog.h>

#include <limits>
#include <type_traits>
#include <typeinfo>

namespace engine {

using detail::ComponentAccess;

namespace {
// A delayed destruction is due this close before its time.
constexpr double DestroyTolerance = 1e-9;

// Scene objects and components are the only kinds of object, and the object
// type is final: one type check instead of a cast search per destruction.
static_assert(std::is_final_v<GameObject>);
// Applying typeid to a dereferenced null pointer throws, so callers test the pointer first.
GameObject* AsGameObject(Object* object) {
    return typeid(*object) == typeid(GameObject) ? static_cast<GameObject*>(object) : nullptr;
}
Component* AsComponent(Object* object) {
    return typeid(*object) == typeid(GameObject) ? nullptr : static_cast<Component*>(object);
}
// Most components run no sequence: skip the stop call for them.
void StopSequences(Component& c) {
    if (ComponentAccess::HasCoroutines(c)) {
        c.StopAllCoroutines();
    }
}
}  // namespace

// Clearing here runs the OnDestroy hooks while the scene's lists and queues still exist.
Scene::~Scene() {
    Clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name), false);
    GameObject* raw = object.get();
    if (parent) {
        parent->AttachChild(std::move(object));
    } else {
        AddRoot(std::move(object));
    }
    RefreshSubtree(*raw);
    return raw;
}

// Returns the first match in root order. A destroyed root stays in the list until ProcessDestroys
// unlinks it, so it is passed over and a replacement with the same name is found.
GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : m_roots) {
        if (root->Name() == name && !root->IsDestroyPending()) {
            return root.get();
        }
    }
    return nullptr;
}

void Scene::AddRoot(std::unique_ptr<GameObject> object) {
    object->SetInScene(true);
    m_roots.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* object) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [object](const auto& r) { return r.get() == object; });
    if (it == m_roots.end()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    m_roots.erase(it);
    owned->SetInScene(false);
    return owned;
}

// The order number is set before the coroutine check because OnCoroutineStarted sorts by it; a
// component may arrive with a sequence already running.
void Scene::OnComponentAttached(Component* component) {
    m_components.push_back(component);
    ComponentAccess::SetSceneOrder(*component, m_nextSceneOrder++);
    if (ComponentAccess::HasCoroutines(*component) && !ComponentAccess::ListedForCoroutines(*component)) {
        OnCoroutineStarted(*component);
    }
    const std::uint8_t hooks = ComponentAccess::FrameHooks(*component);
    if (hooks & Component::UpdateHook) {
        m_updaters.push_back(component);
    }
    if (hooks & Component::FixedUpdateHook) {
        m_fixedUpdaters.push_back(component);
    }
    if (hooks & Component::LateUpdateHook) {
        m_lateUpdaters.push_back(component);
    }
    // This comes last because Awake may attach more components. If it ran before the pushes above,
    // those newer ones would enter the update lists ahead of this one and break the sorting.
    UpdateComponentState(*component);
}

// The pointer stays in the lists until CompactComponents, since a walk over them may be in
// progress. The component's memory has to outlive that compaction.
void Scene::OnComponentDetached(Component* component) {
    ComponentAccess::MarkDestroyPending(*component);
    NoteDead(*component);
}

void Scene::NoteDead(const Component& component) {
    // Remembers where compaction can begin and which lists it must visit. If components 12 and 7
    // die, the lowest order is 7 and entries before it need no check.
    m_oldestDeadOrder = std::min(m_oldestDeadOrder, ComponentAccess::SceneOrder(component));
    m_deadInLists |= ComponentAccess::FrameHooks(component);
    if (ComponentAccess::ListedForStart(component)) {
        m_deadInLists |= WaitingStartList;
    }
    m_componentsDirty = true;
}

// Brings a component in line with its object's state: Awake first, then the live flag, then a
// place in the queue for Start. A disabled component on an active object gets its Awake but does
// not become live or wait for Start.
void Scene::UpdateComponentState(Component& c) {
    GameObject& object = c.GetGameObject();
    if (ComponentAccess::IsDestroyPending(c)) {
        return;
    }
    if (!object.ActiveInHierarchy() && !ComponentAccess::Live(c) && !ComponentAccess::HasCoroutines(c)) {
        return;  // no Awake, stays off, nothing to stop: a part of a copy being made
    }
    if (object.ActiveInHierarchy() && !ComponentAccess::Awoken(c)) {
        ComponentAccess::RunAwake(c);
    }
    // Awake may have changed the object's state; read it again.
    const bool shouldLive = object.ActiveInHierarchy() && c.Enabled() && !ComponentAccess::IsDestroyPending(c);
    ComponentAccess::SetLive(c, shouldLive);
    if (ComponentAccess::Live(c) && !ComponentAccess::Started(c) && !ComponentAccess::ListedForStart(c)) {
        ListForStart(c);
    }
    // Disabling just the component leaves its sequences running here; they stop when the object
    // becomes inactive.
    if (!object.ActiveInHierarchy()) {
        StopSequences(c);
    }
}

void Scene::RefreshSubtree(GameObject& object) {
    const bool before = object.ActiveInHierarchy();
    object.RefreshActiveInHierarchy();
    if (!before && !object.ActiveInHierarchy()) {
        return;  // nothing below can have changed
    }
    // Components see the change parents first. Hooks may change the tree, so
    // walk snapshots through handles, kept on one stack the nested walks
    // share (each takes the part above where it began, and gives it back).
    const std::size_t base = m_walkStack.size();
    for (const auto& c : object.Components()) {
        m_walkStack.push_back(c.get());
    }
    // The end is fixed before hooks run. Nested walks push above it and shrink back to it, and the
    // stack may reallocate meanwhile, hence indices instead of iterators.
    const std::size_t components = m_walkStack.size();
    for (std::size_t i = base; i < components; ++i) {
        auto* c = static_cast<Component*>(m_walkStack[i]);
        // A hook of an earlier component may have destroyed this one or moved it away.
        if (c != nullptr && &c->GetGameObject() == &object) {
            UpdateComponentState(*c);
        }
    }
    m_walkStack.resize(base);
    for (const auto& child : object.Children()) {
        m_walkStack.push_back(child.get());
    }
    const std::size_t children = m_walkStack.size();
    for (std::size_t i = base; i < children; ++i) {
        auto* child = static_cast<GameObject*>(m_walkStack[i]);
        // A child given another parent by a hook is no longer below this object, so its activity
        // does not follow from this walk.
        if (child != nullptr && child->Parent() == &object) {
            RefreshSubtree(*child);
        }
    }
    m_walkStack.resize(base);
}

template <class F>
void Scene::ForEachLiveStarted(const std::vector<Component*>& list, F&& f) {
    // Components added by a hook wait for the next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        // The state is read just before the call, so a component switched off by an earlier hook
        // is skipped in the same pass. The second loop bound covers a list that a hook has
        // shortened.
        Component* c = list[i];
        if (ComponentAccess::Live(*c) && ComponentAccess::Started(*c)) {
            f(*c);
        }
    }
}

void Scene::ListForStart(Component& component) {
    // Callers test this flag before listing, so a component cannot stand in the queue twice.
    ComponentAccess::SetListedForStart(component, true);
    // Nearly always the newest component: then this is a push at the end.
    const auto at = std::upper_bound(
        m_waitingStart.begin(), m_waitingStart.end(), ComponentAccess::SceneOrder(component),
        [](std::uint64_t order, const Component* c) { return order < ComponentAccess::SceneOrder(*c); });
    const auto index = static_cast<std::size_t>(at - m_waitingStart.begin());
    m_waitingStart.insert(at, &component);
    // With the walk at index 3, an insertion at 1 moves the running component to 4, and the walk
    // follows it there. An insertion at 5 leaves the index alone and is reached later in this
    // pass.
    if (m_walkingStarts && index <= m_startWalk) {
        ++m_startWalk;  // an older one made live by a Start waits for the next frame
    }
}

void Scene::RunStarts() {
    // In creation order; components created by a Start run their own Start
    // in the same pass.
    m_walkingStarts = true;
    // The size is read again at each step, which is how components appended by a Start get their
    // turn in this pass.
    for (m_startWalk = 0; m_startWalk < m_waitingStart.size(); ++m_startWalk) {
        Component* c = m_waitingStart[m_startWalk];
        if (ComponentAccess::Live(*c) && !ComponentAccess::Started(*c)) {
            ComponentAccess::RunStart(*c);
        }
    }
    m_walkingStarts = false;
    // Entries are removed after the walk so that its index stays true. A component that went off
    // before its Start loses its flag too and can be listed again when it becomes live; one that
    // is live but was missed by the walk stays for the next pass.
    std::erase_if(m_waitingStart, [](Component* c) {
        if (ComponentAccess::Live(*c) && !ComponentAccess::Started(*c)) {
            return false;
        }
        ComponentAccess::SetListedForStart(*c, false);
        return true;
    });
}

void Scene::RunFixedUpdates() {
    ForEachLiveStarted(m_fixedUpdaters, [](Component& c) { c.FixedUpdate(); });
}

// A component whose Start has not run is skipped, so RunStarts has to come earlier in the frame
// for a new component to be updated in that frame.
void Scene::RunUpdates() {
    ForEachLiveStarted(m_updaters, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdates() {
    ForEachLiveStarted(m_lateUpdaters, [](Component& c) { c.LateUpdate(); });
}

void Scene::OnCoroutineStarted(Component& component) {
    ComponentAccess::SetListedForCoroutines(component, true);
    // Nearly always the newest owner: then this is a push at the end, after
    // any place a walk is at.
    const std::uint64_t order = ComponentAccess::SceneOrder(component);
    if (m_coroutineOwners.empty() || ComponentAccess::SceneOrder(*m_coroutineOwners.back()) < order) {
        m_coroutineOwners.push_back(&component);
        return;
    }
    const auto at =
        std::upper_bound(m_coroutineOwners.begin(), m_coroutineOwners.end(), order,
                         [](std::uint64_t o, const Component* c) { return o < ComponentAccess::SceneOrder(*c); });
    const auto index = static_cast<std::size_t>(at - m_coroutineOwners.begin());
    m_coroutineOwners.insert(at, &component);
    // With owners 2, 5, 9 and the walk on 5 at index 1, owner 3 goes in at index 1 and the walk
    // moves to 2, still on 5; owner 3 waits for the next frame. Owner 7 would go in at index 2 and
    // be reached in this walk.
    if (m_walkingCoroutines && index <= m_coroutineWalk) {
        ++m_coroutineWalk;  // keep the walk on the component it is running
    }
}

void Scene::RunCoroutines(std::uint64_t frame, double gameTime, double realTime) {
    // Components created during the walk wait for the next frame; older ones
    // that start their first sequence during it are reached in order.
    const std::uint64_t bound = m_nextSceneOrder;
    m_walkingCoroutines = true;
    for (m_coroutineWalk = 0; m_coroutineWalk < m_coroutineOwners.size(); ++m_coroutineWalk) {
        Component* c = m_coroutineOwners[m_coroutineWalk];
        // The list is sorted, so all later owners are also new and the walk can end here.
        if (ComponentAccess::SceneOrder(*c) >= bound) {
            break;
        }
        if (ComponentAccess::HasCoroutines(*c) && !ComponentAccess::IsDestroyPending(*c)) {
            ComponentAccess::RunCoroutines(*c, frame, gameTime, realTime);
        }
    }
    m_walkingCoroutines = false;
    DropIdleCoroutineOwners();
}

// Clearing the flag lets a component be listed again when it starts another sequence. Components
// marked for destruction are dropped as well, so no pointer to them is left here when they are
// freed.
void Scene::DropIdleCoroutineOwners() {
    std::erase_if(m_coroutineOwners, [](Component* c) {
        if (ComponentAccess::HasCoroutines(*c) && !ComponentAccess::IsDestroyPending(*c)) {
            return false;
        }
        ComponentAccess::SetListedForCoroutines(*c, false);
        return true;
    });
}

// Infinity means nothing is waiting. Destructions that are already due are left out because they
// belong to ProcessDestroys at the current time, not to a future moment.
double Scene::NextDeadline(double gameTime, double realTime, float timeScale) const {
    double earliest = std::numeric_limits<double>::infinity();
    for (const Component* c : m_coroutineOwners) {
        if (ComponentAccess::HasCoroutines(*c) && !ComponentAccess::IsDestroyPending(*c)) {
            earliest = std::min(earliest, ComponentAccess::PendingWaitEnd(*c, gameTime, realTime, timeScale));
        }
    }
    for (const DelayedDestroy& delayed : m_delayed) {
        if (delayed.token->object != nullptr && delayed.time > gameTime + DestroyTolerance) {
            earliest = std::min(earliest, delayed.time);
        }
    }
    return earliest;
}

void Scene::BroadcastApplicationPause(bool paused) {
    ForEachLiveStarted(m_components, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::BroadcastApplicationQuit() {
    ForEachLiveStarted(m_components, [](Component& c) { c.OnApplicationQuit(); });
}

// Queues a token instead of the pointer, so an object that dies before its turn is recognised by
// the token's null. Templates are refused because the resource cache owns them. With now at 10 and
// a delay of 0.5 the object is due at 10.5; a delay of zero or less waits for the next
// ProcessDestroys.
void Scene::RequestDestroy(Object* object, float delay, double now) {
    if (!object || m_clearing) {
        return;
    }
    if (auto* go = AsGameObject(object); go && go->IsPrototype()) {
        spdlog::error("Destroy ignored: '{}' is a loaded template", go->Name());
        return;
    }
    if (auto* c = AsComponent(object); c && c->GetGameObject().IsPrototype()) {
        spdlog::error("Destroy ignored: a component of the loaded template '{}'", c->GetGameObject().Name());
        return;
    }
    if (delay > 0.0f) {
        m_delayed.push_back({object->Token(), now + static_cast<double>(delay)});
    } else {
        m_pendingDestroy.push_back(object->Token());
    }
}

// Runs the hooks but frees nothing. The mark is set before OnDestroy so that a nested call for the
// same component returns at once, and a component that had no Awake gets no OnDestroy.
void Scene::BeginDestroy(Component& c) {
    if (ComponentAccess::IsDestroyPending(c)) {
        return;
    }
    ComponentAccess::SetLive(c, false);
    StopSequences(c);
    ComponentAccess::MarkDestroyPending(c);
    NoteDead(c);
    if (ComponentAccess::Awoken(c)) {
        c.OnDestroy();
    }
    StopSequences(c);  // ending a sequence may have started another
}

// Goes from the object's own components down to its children. Marking the object first stops a
// hook from starting the same destruction again.
void Scene::BeginDestroy(GameObject& object) {
    if (object.IsDestroyPending()) {
        return;
    }
    object.MarkDestroyPending();
    object.RefreshActiveInHierarchy();
    // Hooks may change the tree: walk snapshots on the shared stack, as the
    // subtree refresh does.
    const std::size_t base = m_walkStack.size();
    for (const auto& c : object.Components()) {
        m_walkStack.push_back(c.get());
    }
    const std::size_t components = m_walkStack.size();
    for (std::size_t i = base; i < components; ++i) {
        if (auto* c = static_cast<Component*>(m_walkStack[i])) {
            BeginDestroy(*c);
        }
    }
    m_walkStack.resize(base);
    for (const auto& child : object.Children()) {
        m_walkStack.push_back(child.get());
    }
    const std::size_t children = m_walkStack.size();
    for (std::size_t i = base; i < children; ++i) {
        if (auto* child = static_cast<GameObject*>(m_walkStack[i])) {
            BeginDestroy(*child);
        }
    }
    m_walkStack.resize(base);
}

void Scene::ProcessDestroys(double now) {
    if (m_delayed.empty() && m_pendingDestroy.empty() && !m_componentsDirty) {
        return;  // most frames destroy nothing
    }
    DestroyLists& lists = m_destroyLists;
    std::vector<std::unique_ptr<GameObject>>& deadObjects = lists.deadObjects;
    std::vector<std::unique_ptr<Component>>& deadComponents = lists.deadComponents;

    // Moves due entries to the queue and drops those whose object is gone. The tolerance absorbs
    // rounding: an entry due at 2.0 is taken when now is 1.9999999995.
    for (auto it = m_delayed.begin(); it != m_delayed.end();) {
        if (!it->token->object) {
            it = m_delayed.erase(it);
        } else if (it->time <= now + DestroyTolerance) {
            m_pendingDestroy.push_back(it->token);
            it = m_delayed.erase(it);
        } else {
            ++it;
        }
    }

    // OnDestroy hooks may destroy more; keep going until nothing is left.
    for (int round = 0; round < 32 && !m_pendingDestroy.empty(); ++round) {
        std::vector<TokenRef>& batch = lists.batch;
        // The swap leaves an empty queue for requests that hooks make while the batch is walked;
        // they form the next round. Whatever remains after 32 rounds waits for the next call, so
        // hooks that keep destroying new objects cannot hold up the frame forever.
        batch.swap(m_pendingDestroy);
        std::vector<Object*>& started = lists.started;
        started.clear();
        for (const auto& token : batch) {
            Object* target = token->object;
            if (!target) {
                continue;
            }
            if (auto* go = AsGameObject(target)) {
                // If a parent and its child are in one batch with the parent first, the child is
                // already marked here and goes with the parent's tree.
                if (!go->IsDestroyPending()) {
                    BeginDestroy(*go);
                    started.push_back(go);
                }
            } else if (auto* c = AsComponent(target)) {
                if (!ComponentAccess::IsDestroyPending(*c)) {
                    BeginDestroy(*c);
                    started.push_back(c);
                }
            }
        }
        // Unlink after every hook of the batch has run.
        for (Object* target : started) {
            // Until this point the tree is whole, so hooks in the batch can still reach parents
            // and siblings that are being destroyed with them.
            if (auto* go = AsGameObject(target)) {
                std::unique_ptr<GameObject> owned = go->Parent() ? go->Parent()->DetachChild(go) : DetachRoot(go);
                if (owned) {
                    deadObjects.push_back(std::move(owned));
                }
            } else if (auto* c = static_cast<Component*>(target)) {
                // A component whose object is dying too stays attached and is freed with it.
                if (!c->GetGameObject().IsDestroyPending()) {
                    if (auto owned = c->GetGameObject().DetachComponent(c)) {
                        deadComponents.push_back(std::move(owned));
                    }
                }
            }
        }
        batch.clear();
        m_componentsDirty = true;
    }
    if (m_componentsDirty) {
        CompactComponents();
    }
    // Memory is released after compaction, which reads order numbers and flags through the raw
    // pointers in the lists.
    deadComponents.clear();
    deadObjects.clear();
    lists.started.clear();
}

// Removes dead components from the lists while keeping the order of the rest. With orders 1, 4, 7,
// 12, 15 and 7 and 12 dead, the search lands on 7, leaves 1 and 4 untouched and moves 15 up.
void Scene::CompactComponents() {
    const std::uint64_t oldest = m_oldestDeadOrder;
    const auto compact = [oldest](std::vector<Component*>& list) {
        const auto from = std::lower_bound(
            list.begin(), list.end(), oldest,
            [](const Component* c, std::uint64_t order) { return ComponentAccess::SceneOrder(*c) < order; });
        list.erase(std::remove_if(from, list.end(), [](Component* c) { return ComponentAccess::IsDestroyPending(*c); }),
                   list.end());
    };
    compact(m_components);
    // The other lists only where a dead component is listed.
    if (m_deadInLists & Component::UpdateHook) {
        compact(m_updaters);
    }
    if (m_deadInLists & Component::FixedUpdateHook) {
        compact(m_fixedUpdaters);
    }
    if (m_deadInLists & Component::LateUpdateHook) {
        compact(m_lateUpdaters);
    }
    if (m_deadInLists & WaitingStartList) {
        compact(m_waitingStart);
    }
    m_oldestDeadOrder = std::numeric_limits<std::uint64_t>::max();
    m_deadInLists = 0;
    DropIdleCoroutineOwners();
    m_componentsDirty = false;
}

// All hooks run first, while the roots still exist; handles are used because a hook may remove a
// root before its turn. The clearing flag then turns away destroy requests made while the memory
// is released.
void Scene::Clear() {
    std::vector<Handle<GameObject>> roots;
    for (const auto& root : m_roots) {
        roots.emplace_back(root.get());
    }
    for (auto& root : roots) {
        if (root) {
            BeginDestroy(*root);
        }
    }
    m_clearing = true;
    CompactComponents();
    m_delayed.clear();
    m_pendingDestroy.clear();
    m_roots.clear();
    m_components.clear();
    m_updaters.clear();
    m_fixedUpdaters.clear();
    m_lateUpdaters.clear();
    m_coroutineOwners.clear();
    m_waitingStart.clear();
    m_registry = SceneRegistry{};
    m_clearing = false;
}

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent, std::optional<glm::vec3> position,
                               std::optional<glm::quat> rotation, const Object* part, Object** partCopy) {
    // The map and the pairs lend their memory from one copy to the next; a
    // copy made inside this one (a field hook, an Awake) finds none to borrow.
    CloneMap map = std::exchange(m_spareCloneMap, CloneMap{});
    map.Clear();
    ComponentPairs pairs = std::exchange(m_spareClonePairs, ComponentPairs{});  // given back empty
    std::unique_ptr<GameObject> copy = CloneTree(original, false, map, pairs);
    map.Seal();
    // Fields are copied after the whole tree exists, because a field may refer to any part of it,
    // such as a component of the last child. The map turns such references to the original into
    // references to the copy, and is sealed between the last addition and the first lookup.
    for (auto& [source, target] : pairs) {
        CopyFields(*source, *target, map);
    }
    pairs.clear();
    m_spareClonePairs = std::move(pairs);
    GameObject* raw = copy.get();
    if (parent) {
        parent->AttachChild(std::move(copy));
    } else {
        AddRoot(std::move(copy));
    }
    // Placed before the refresh below, so Awake sees the copied fields, the parent and the
    // requested position and rotation.
    if (position) {
        raw->GetTransform().SetPosition(*position);
    }
    if (rotation) {
        raw->GetTransform().SetRotation(*rotation);
    }
    // Gives the caller the counterpart of one part of the original, for instance a component on
    // it. The lookup has to precede handing the map back.
    if (partCopy) {
        *partCopy = map.Find(part);
    }
    m_spareCloneMap = std::move(map);
    RefreshSubtree(*raw);
    return raw;
}

// Fills an existing object in the same two steps as Instantiate, tree first and fields second, but
// does no refresh, so it starts no Awake itself.
void Scene::CopyIntoPrototype(const GameObject& source, GameObject& target) {
    CloneMap map;
    ComponentPairs pairs;
    CloneContents(source, target, map, pairs);
    map.Seal();
    for (auto& [from, to] : pairs) {
        CopyFields(*from, *to, map);
    }
}

std::unique_ptr<GameObject> Scene::CloneTree(const GameObject& source, bool prototype, CloneMap& map,
                                             ComponentPairs& pairs) {
    auto copy = std::make_unique<GameObject>(*this, source.Name(), prototype);
    CloneContents(source, *copy, map, pairs);
    return copy;
}

void Scene::CloneContents(const GameObject& source, GameObject& copy, CloneMap& map, ComponentPairs& pairs) {
    copy.ReserveParts(source.Components().size(), source.Children().size());
    copy.SetActiveSelfRaw(source.ActiveSelf());
    copy.SetLayer(source.Layer());
    Transform& t = copy.GetTransform();
    const Transform& s = source.GetTransform();
    t.SetLocalPosition(s.LocalPosition());
    t.SetLocalRotation(s.LocalRotation());
    t.SetLocalScale(s.LocalScale());
    map.Add(&source, &copy);
    for (const auto& component : source.Components()) {
        // Destroyed parts remain in the tree until ProcessDestroys unlinks them and must not
        // reappear in a copy.
        if (ComponentAccess::IsDestroyPending(*component)) {
            continue;
        }
        ComponentFactory factory = ComponentAccess::Factory(*component);
        // Without a factory just this component is left out, with an error logged; the rest of the
        // object is still copied.
        if (!factory) {
            const Component& uncopyable = *component;
            spdlog::error("Instantiate: a component of '{}' cannot be copied (type {} has no factory)", source.Name(),
                          DemangledName(typeid(uncopyable)));
            continue;
        }
        std::unique_ptr<Component> made = factory();
        // The factory is handed on so that the copy can be copied in turn, and the enabled state
        // is set before attaching.
        ComponentAccess::SetFactory(*made, factory);
        ComponentAccess::SetEnabledRaw(*made, component->Enabled());
        Component* raw = copy.AttachComponent(std::move(made));
        map.Add(component.get(), raw);
        pairs.emplace_back(component.get(), raw);
    }
    for (const auto& child : source.Children()) {
        if (child->IsDestroyPending()) {
            continue;
        }
        // The recursion fills the same map and pairs, so references between different branches can
        // be resolved once the tree is complete.
        copy.AttachChild(CloneTree(*child, copy.IsPrototype(), map, pairs));
    }
}

}  // namespace engine
