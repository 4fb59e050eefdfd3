/*
 * Runs posted work one item at a time on a dedicated thread. Post appends to a queue under the
 * mutex and wakes Loop, which takes items from the front and runs them with the mutex released.
 * Flush waits on a second condition that Loop signals when the queue runs empty. The queue and
 * flags sit in a block shared with the thread, so Loop can finish after the SerialWorker itself is
 * gone.
 */
#include "platform/online/Executor.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace online {

SerialWorker::SerialWorker(const char* name) : m_shared(std::make_shared<Shared>()) {
    m_shared->name = name;
    // Captures the shared block and not the worker object, which may be destroyed while Loop still
    // runs.
    m_thread = std::thread([shared = m_shared] { Loop(shared); });
}

SerialWorker::~SerialWorker() {
    std::deque<std::function<void()>> abandoned;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
        if (OnWorkerThread()) {
            // Released from its own work: what is still queued belongs to an
            // owner that is gone, so it must not run.
            abandoned.swap(m_shared->queue);
        }
    }
    m_shared->ready.notify_all();
    if (OnWorkerThread()) {
        // A thread cannot join itself; once the current item returns, Loop finds the emptied queue
        // and the stop flag and ends.
        m_thread.detach();
    } else {
        m_thread.join();
    }
}

void SerialWorker::Post(std::function<void()> work) {
    if (!work) {
        return;
    }
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->queue.push_back(std::move(work));
    }
    m_shared->ready.notify_one();
}

void SerialWorker::Flush() {
    if (OnWorkerThread()) {
        return;  // would wait for itself
    }
    std::unique_lock lock(m_shared->mutex);
    // The busy flag is needed because a running item has already left the queue. Work posted
    // during the wait is waited for too.
    m_shared->idle.wait(lock, [this] { return m_shared->queue.empty() && !m_shared->busy; });
}

void SerialWorker::Loop(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->ready.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
        // Stopping counts only once the queue is empty, so a normal shutdown still runs what was
        // queued.
        if (shared->queue.empty()) {
            return;  // stopping with nothing left
        }
        std::function<void()> work = std::move(shared->queue.front());
        shared->queue.pop_front();
        shared->busy = true;
        // Running unlocked lets the work call Post on this same worker without deadlock.
        lock.unlock();
        try {
            work();
        } catch (const std::exception& e) {
            spdlog::error("{}: background work failed: {}", shared->name, e.what());
        }
        work = nullptr;  // release what it held before taking the lock again
        lock.lock();
        shared->busy = false;
        if (shared->queue.empty()) {
            shared->idle.notify_all();
        }
    }
}

std::shared_ptr<Executor> BackgroundExecutor() {
    static const std::shared_ptr<Executor> worker = std::make_shared<SerialWorker>("continuations");
    return worker;
}

}  // namespace online
