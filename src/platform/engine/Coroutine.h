#pragma once
// Timed sequences as C++20 coroutines, with a task type and scheduler of our
// own. Rules: a sequence is created suspended and starts when a component
// hands it to `StartCoroutine` (which runs it to its first wait at once, as
// the usual engine does); the component's task list owns it; stopping it
// destroys its frame at once; every timed wait reads the engine's time,
// sampled once per frame; a sequence never resumes in the frame it waited in.
//
// Coroutines take their arguments by value and are never capturing lambdas
// (GCC 12 miscompiles both).
//
//   Coroutine Blink(float period) {
//       while (true) { Toggle(); co_await WaitForSeconds(period); }
//   }
//   StartCoroutine(Blink(0.5f));
//   co_await OtherSequence(3);   // runs a nested sequence to its end

#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>

namespace engine {

class TaskEntry;

// Waits end a hair early so that sums of float frame times reach them
// (three frames of 0.1 s finish a 0.3 s wait).
inline constexpr double WaitTolerance = 1e-5;

class Coroutine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(HandleType h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskEntry* root = nullptr;
        std::coroutine_handle<> parent;

        Coroutine get_return_object() { return Coroutine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;
    };

    // Awaiting another sequence runs it to its end before continuing.
    struct NestedAwaiter {
        HandleType child;
        bool await_ready() const noexcept { return !child; }
        // NOLINTNEXTLINE(bugprone-exception-escape): growing the frame stack throws only when memory is full
        std::coroutine_handle<> await_suspend(HandleType parent) noexcept;
        void await_resume() noexcept;
    };

    Coroutine() = default;
    explicit Coroutine(HandleType h) : m_handle(h) {}
    Coroutine(Coroutine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    HandleType Release() { return std::exchange(m_handle, {}); }
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{Release()}; }
    NestedAwaiter operator co_await() & noexcept { return NestedAwaiter{Release()}; }

private:
    void Reset() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }
    HandleType m_handle;
};

// What a running sequence waits for.
struct WaitState {
    // FrameTowards: resumes next frame like NextFrame, and `until` is a game
    // time the sequence checks itself against (the end of a move).
    enum class Kind { None, NextFrame, GameTime, RealTime, Until, FrameTowards } kind = Kind::None;
    double until = 0.0;
    std::function<bool()> predicate;
    std::uint64_t frame = 0;  // frame in which the wait began
};

// One started sequence: the stack of nested coroutine frames it runs, what it
// waits for, and its state. Owned by the component that started it.
class TaskEntry {
public:
    TaskEntry(std::uint64_t id, Coroutine::HandleType root);
    ~TaskEntry();
    TaskEntry(const TaskEntry&) = delete;
    TaskEntry& operator=(const TaskEntry&) = delete;

    std::uint64_t Id() const { return m_id; }
    bool Done() const { return m_frames.empty() || m_frames.front().done(); }
    bool Killed() const { return m_killed; }
    bool Running() const { return m_running; }
    bool Finished() const { return m_killed || Done(); }
    WaitState& Wait() { return m_wait; }

    // Runs the innermost frame until it waits again or the sequence ends.
    void Resume();
    // Marks the sequence stopped; frees its frames now unless it is running
    // (a sequence stopping itself), in which case after it suspends.
    void Kill();
    // Both are asked of every waiting sequence every frame: inline below.
    bool IsReady(std::uint64_t frame, double gameTime, double realTime) const;
    // The game time at which its wait ends, when that lies after `gameTime`
    // (real-time waits converted at `timeScale`); +infinity otherwise.
    double PendingWaitEnd(double gameTime, double realTime, float timeScale) const;

    // Used by the awaiters.
    void PushFrame(std::coroutine_handle<> h) { m_frames.push_back(h); }
    void PopFrame(std::coroutine_handle<> h);
    std::coroutine_handle<> Innermost() const { return m_frames.back(); }

private:
    void DestroyFrames();

    std::uint64_t m_id;
    // [0] is the root; sequences nest a few deep, so the stack lives inline.
    boost::container::small_vector<std::coroutine_handle<>, 4> m_frames;
    WaitState m_wait;
    bool m_killed = false;
    bool m_running = false;
};

inline bool TaskEntry::IsReady(std::uint64_t frame, double gameTime, double realTime) const {
    if (Finished() || m_running || m_wait.frame >= frame) {
        return false;
    }
    switch (m_wait.kind) {
        case WaitState::Kind::None:
        case WaitState::Kind::NextFrame:
        case WaitState::Kind::FrameTowards:
            return true;
        case WaitState::Kind::GameTime:
            return gameTime + WaitTolerance >= m_wait.until;
        case WaitState::Kind::RealTime:
            return realTime + WaitTolerance >= m_wait.until;
        case WaitState::Kind::Until:
            return !m_wait.predicate || m_wait.predicate();
    }
    return true;
}

inline double TaskEntry::PendingWaitEnd(double gameTime, double realTime, float timeScale) const {
    constexpr double None = std::numeric_limits<double>::infinity();
    if (Finished()) {
        return None;
    }
    double end = None;
    switch (m_wait.kind) {
        case WaitState::Kind::GameTime:
        case WaitState::Kind::FrameTowards:
            end = m_wait.until;
            break;
        case WaitState::Kind::RealTime:
            if (timeScale > 0.0f) {
                end = gameTime + (m_wait.until - realTime) * static_cast<double>(timeScale);
            }
            break;
        case WaitState::Kind::None:
        case WaitState::Kind::NextFrame:
        case WaitState::Kind::Until:
            break;
    }
    if (end > gameTime + WaitTolerance) {
        return end;
    }
    return None;
}

// A handle to a started sequence, for StopCoroutine.
struct CoroutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const CoroutineHandle&, const CoroutineHandle&) = default;
};

// ---- awaitables -------------------------------------------------------------

namespace detail {
// Set the wait of the sequence that is awaiting; they read the current frame
// and time. Waits for time or a frame carry no predicate.
void BeginWait(TaskEntry* root, WaitState::Kind kind, double seconds);
void BeginWaitUntil(TaskEntry* root, std::function<bool()> predicate);
}  // namespace detail

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::HandleType h) const {
        detail::BeginWait(h.promise().root, WaitState::Kind::NextFrame, 0.0);
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame; `deadline` (game time) is when the sequence
// means to stop waiting frame by frame, so the engine reports it as a
// deadline (see Engine::NextDeadline) and a runner stepping onto deadlines
// lands a frame there.
struct NextFrameTowards {
    explicit NextFrameTowards(double gameTime) : deadline(gameTime) {}
    double deadline;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::HandleType h) const {
        detail::BeginWait(h.promise().root, WaitState::Kind::FrameTowards, deadline);
    }
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of game time (scaled by the time scale) have passed.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::HandleType h) const {
        detail::BeginWait(h.promise().root, WaitState::Kind::GameTime, static_cast<double>(seconds));
    }
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::HandleType h) const {
        detail::BeginWait(h.promise().root, WaitState::Kind::RealTime, static_cast<double>(seconds));
    }
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which `predicate` returns true.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::HandleType h) { detail::BeginWaitUntil(h.promise().root, std::move(predicate)); }
    void await_resume() const noexcept {}
};

}  // namespace engine
