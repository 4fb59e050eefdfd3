#pragma once
// The result of an asynchronous service call. It completes (with a value),
// faults (with a message a player can act on) or is cancelled, always on a
// worker thread. Continuations attached with ContinueWith run on a worker
// thread too: they should only assign fields and then publish a flag
// (release store) that the main thread polls (acquire load).
//
// Never wait for a task inside a continuation: the worker would wait for itself.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/online/Executor.h"
#include "services/Status.h"

namespace online {

// The value of a task that only reports that it finished.
struct Unit {};

enum class TaskStatus { Pending, Completed, Faulted, Canceled };

// Why a task faulted, when the service said (the hosted services' codes);
// ErrorCode::None when it gave no reason.
using ErrorCode = services::ErrorCode;

template <class T>
class TaskSource;

template <class T>
class Task {
public:
    using Continuation = std::function<void(const Task<T>&)>;

    Task() = default;

    bool IsValid() const { return m_state != nullptr; }
    TaskStatus Status() const {
        return m_state ? m_state->status.load(std::memory_order_acquire) : TaskStatus::Pending;
    }
    // Finished in any way.
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Completed; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    // Only after IsCompletedSuccessfully().
    const T& Result() const { return *m_state->value; }
    // The failure's message; empty unless faulted.
    const std::string& Error() const { return m_state->error; }
    // The reason of the fault; None unless faulted with one.
    ErrorCode FaultCode() const { return m_state ? m_state->code : ErrorCode::None; }

    // Runs `continuation` on a worker thread once the task has finished.
    void ContinueWith(Continuation continuation) const {
        if (!m_state || !continuation) {
            return;
        }
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->status.load(std::memory_order_acquire) == TaskStatus::Pending) {
                m_state->continuations.push_back(std::move(continuation));
                return;
            }
        }
        Task self = *this;
        BackgroundExecutor()->Post([self, run = std::move(continuation)] { run(self); });
    }

    // Blocks until the task has finished (tests and tools; never on a worker).
    void Wait() const {
        if (m_state) {
            m_state->status.wait(TaskStatus::Pending, std::memory_order_acquire);
        }
    }

    static Task FromResult(T value) {
        TaskSource<T> source;
        source.SetResult(std::move(value));
        return source.GetTask();
    }
    static Task FromError(std::string message, ErrorCode code = ErrorCode::None) {
        TaskSource<T> source;
        source.SetError(std::move(message), code);
        return source.GetTask();
    }

private:
    friend class TaskSource<T>;
    struct State {
        std::atomic<TaskStatus> status{TaskStatus::Pending};
        std::optional<T> value;
        std::string error;
        ErrorCode code = ErrorCode::None;
        std::mutex mutex;
        std::vector<Continuation> continuations;
    };
    explicit Task(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    std::shared_ptr<State> m_state;
};

// The producer's side of a task. Finish it once, on a worker thread; the
// continuations attached so far run right there, after the value is published.
template <class T>
class TaskSource {
public:
    TaskSource() : m_state(std::make_shared<typename Task<T>::State>()) {}

    Task<T> GetTask() const { return Task<T>(m_state); }
    void SetResult(T value) { Finish(TaskStatus::Completed, std::move(value), {}, ErrorCode::None); }
    void SetError(std::string message, ErrorCode code = ErrorCode::None) {
        Finish(TaskStatus::Faulted, std::nullopt, std::move(message), code);
    }
    void SetCanceled() { Finish(TaskStatus::Canceled, std::nullopt, {}, ErrorCode::None); }

private:
    void Finish(TaskStatus status, std::optional<T> value, std::string error, ErrorCode code) {
        std::vector<typename Task<T>::Continuation> continuations;
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->status.load(std::memory_order_relaxed) != TaskStatus::Pending) {
                return;  // finished already
            }
            m_state->value = std::move(value);
            m_state->error = std::move(error);
            m_state->code = code;
            m_state->status.store(status, std::memory_order_release);
            continuations.swap(m_state->continuations);
        }
        m_state->status.notify_all();
        const Task<T> task(m_state);
        for (auto& continuation : continuations) {
            continuation(task);
        }
    }

    std::shared_ptr<typename Task<T>::State> m_state;
};

}  // namespace online
