/*
 * Keeps a component's enabled and live state, fires the matching hooks, and runs its timed
 * sequences. StartCoroutine runs a sequence's first step at once, and RunCoroutines resumes those
 * that are ready. Ended or stopped sequences are just flagged, and CompactTasks erases them once
 * no sequence of this component is being resumed, since erasing earlier could destroy the one
 * running.
 */
#include "platform/engine/Component.h"

#include "platform/engine/BlockIds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// A tag that picks the id counter; it needs no definition.
struct TaskIds;
}  // namespace

namespace detail {
std::uint32_t NewComponentTypeId() {
    // Starts at 1 because 0 stands for an unknown type; atomic, so first uses on several threads
    // get different numbers.
    static std::atomic<std::uint32_t> next{1};
    return next++;
}
}  // namespace detail

Component::~Component() {
    m_tasks.clear();
}

Transform& Component::GetTransform() const {
    return m_gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    // A prototype or an unattached component just stores the flag.
    if (m_gameObject && !m_gameObject->IsPrototype()) {
        m_gameObject->GetScene().UpdateComponentState(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return m_live;
}

void Component::RunAwake() {
    // Set before the hook, so code called from Awake already finds the component awoken.
    m_awoken = true;
    Awake();
}

void Component::RunStart() {
    m_started = true;
    Start();
}

void Component::SetLive(bool live) {
    if (m_live == live) {
        return;
    }
    // Set before the hooks: OnEnable sees IsActiveAndEnabled() true, OnDisable sees it false. The
    // engine hooks enclose the plain ones, coming first on enabling and last on disabling.
    m_live = live;
    if (live) {
        EngineEnable();
        OnEnable();
    } else {
        OnDisable();
        EngineDisable();
    }
}

CoroutineHandle Component::StartCoroutine(Coroutine coroutine) {
    if (!coroutine.Valid()) {
        return {};
    }
    if (!m_gameObject || !m_gameObject->ActiveInHierarchy() || m_destroyPending) {
        spdlog::error("timed sequence not started: object '{}' is inactive",
                      m_gameObject ? m_gameObject->Name() : std::string("?"));
        return {};
    }
    const std::uint64_t id = NextBlockId<TaskIds>();
    m_tasks.push_back(std::make_unique<TaskEntry>(id, coroutine.Release()));
    if (!m_listedForCoroutines && m_sceneOrder != 0) {
        m_gameObject->GetScene().OnCoroutineStarted(*this);
    }
    // The list may grow during Resume, but the entry stays put because the list holds pointers.
    TaskEntry* entry = m_tasks.back().get();
    // Holds CompactTasks back while the entry runs, even if the sequence stops itself.
    ++m_runningTasks;
    entry->Resume();
    --m_runningTasks;
    NoteIfFinished(*entry);
    CompactTasks();
    return CoroutineHandle{id};
}

void Component::StopCoroutine(CoroutineHandle handle) {
    for (auto& entry : m_tasks) {
        if (entry && entry->Id() == handle.id) {
            entry->Kill();
            m_tasksFinished = true;
        }
    }
    CompactTasks();
}

void Component::StopAllCoroutines() {
    // Kill may run destructors of coroutine locals, which may start or stop
    // sequences; walk by index.
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        if (m_tasks[i]) {
            m_tasks[i]->Kill();
            m_tasksFinished = true;
        }
    }
    CompactTasks();
}

bool Component::IsCoroutineRunning(CoroutineHandle handle) const {
    return std::any_of(m_tasks.begin(), m_tasks.end(),
                       [&](const auto& e) { return e && e->Id() == handle.id && !e->Finished(); });
}

void Component::RunCoroutines(std::uint64_t frame, double gameTime, double realTime) {
    ++m_runningTasks;
    // Sequences started during this pass wait for the next one; StartCoroutine has already run
    // their first step.
    const std::size_t count = m_tasks.size();
    for (std::size_t i = 0; i < count && i < m_tasks.size(); ++i) {
        TaskEntry* entry = m_tasks[i].get();
        if (entry && entry->IsReady(frame, gameTime, realTime)) {
            entry->Resume();
            NoteIfFinished(*entry);
        }
    }
    --m_runningTasks;
    CompactTasks();
}

void Component::NoteIfFinished(const TaskEntry& entry) {
    if (entry.Finished()) {
        m_tasksFinished = true;
    }
}

void Component::CompactTasks() {
    if (m_runningTasks > 0 || !m_tasksFinished) {
        return;
    }
    m_tasksFinished = false;
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(), [](const auto& e) { return !e || e->Finished(); }),
                  m_tasks.end());
}

}  // namespace engine
