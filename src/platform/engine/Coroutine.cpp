/*
 * Runs a started sequence as a stack of coroutine frames, of which Resume continues the innermost.
 * Awaiting a nested sequence pushes its frame and switches to it; when it ends, control passes
 * straight back to the parent, which pops and destroys it. The awaitables record in the entry's
 * wait state what has to happen before the next Resume.
 */
#include "platform/engine/Coroutine.h"

#include "platform/engine/Engine.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace engine {

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(HandleType h) noexcept {
    // The finished frame stays suspended here, so the parent can still read its promise in
    // await_resume before destroying it.
    if (h.promise().parent) {
        return h.promise().parent;
    }
    return std::noop_coroutine();
}

// Nothing is rethrown, so an awaiting parent carries on as if its child had ended normally.
void Coroutine::promise_type::unhandled_exception() const noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        spdlog::error("timed sequence ended by an exception: {}", e.what());
    } catch (...) {
        spdlog::error("timed sequence ended by an unknown exception");
    }
}

// NOLINTNEXTLINE(bugprone-exception-escape): growing the frame stack throws only when memory is full
std::coroutine_handle<> Coroutine::NestedAwaiter::await_suspend(HandleType parent) noexcept {
    TaskEntry* root = parent.promise().root;
    // Sharing the entry means a wait begun in the child holds up the whole stack.
    child.promise().root = root;
    child.promise().parent = parent;
    root->PushFrame(child);
    return child;
}

void Coroutine::NestedAwaiter::await_resume() noexcept {
    if (child) {
        TaskEntry* root = child.promise().root;
        root->PopFrame(child);
        child.destroy();
        child = {};
    }
}

TaskEntry::TaskEntry(std::uint64_t id, Coroutine::HandleType root) : m_id(id) {
    root.promise().root = this;
    m_frames.push_back(root);
}

TaskEntry::~TaskEntry() {
    DestroyFrames();
}

void TaskEntry::DestroyFrames() {
    // Innermost first: a parent frame still refers to the child it awaits.
    while (!m_frames.empty()) {
        std::coroutine_handle<> h = m_frames.back();
        m_frames.pop_back();
        h.destroy();
    }
    m_wait.predicate = nullptr;
}

void TaskEntry::PopFrame(std::coroutine_handle<> h) {
    if (!m_frames.empty() && m_frames.back() == h) {
        m_frames.pop_back();
    }
}

void TaskEntry::Resume() {
    if (m_killed || Done()) {
        return;
    }
    // The wait that ended, reset in place: its predicate (if any) goes
    // before the sequence runs on, and time waits have none to move.
    m_wait.kind = WaitState::Kind::None;
    m_wait.until = 0.0;
    m_wait.frame = 0;
    if (m_wait.predicate) {
        m_wait.predicate = nullptr;
    }
    m_running = true;
    Innermost().resume();
    m_running = false;
    if (m_killed) {
        DestroyFrames();
    }
}

void TaskEntry::Kill() {
    m_killed = true;
    // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
    // left to Resume.
    if (!m_running) {
        DestroyFrames();
    }
}

namespace detail {
void BeginWait(TaskEntry* root, WaitState::Kind kind, double seconds) {
    WaitState& w = root->Wait();
    const TimeState& time = Engine::Current()->GetTime();
    w.kind = kind;
    // IsReady refuses until the frame count passes this, so even a zero-second wait lasts until a
    // later frame.
    w.frame = time.frameCount;
    if (kind == WaitState::Kind::GameTime) {
        // At game time 2.0, a 0.5 s wait stores 2.5.
        w.until = time.gameTime + seconds;
    } else if (kind == WaitState::Kind::RealTime) {
        w.until = time.realTime + seconds;
    } else if (kind == WaitState::Kind::FrameTowards) {
        w.until = seconds;  // already a game time
    }
}

void BeginWaitUntil(TaskEntry* root, std::function<bool()> predicate) {
    BeginWait(root, WaitState::Kind::Until, 0.0);
    root->Wait().predicate = std::move(predicate);
}
}  // namespace detail

}  // namespace engine
