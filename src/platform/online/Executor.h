#pragma once
// Where the continuations of asynchronous results run: never on the caller's
// (main) thread. A SerialWorker runs its queue in order on one thread, which
// also keeps one client's database requests in the order they were made.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace online {

class Executor {
public:
    virtual ~Executor() = default;
    virtual void Post(std::function<void()> work) = 0;
};

class SerialWorker final : public Executor {
public:
    explicit SerialWorker(const char* name);
    // Runs what is still queued, then joins the thread.
    ~SerialWorker() override;
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void Post(std::function<void()> work) override;
    // Blocks until everything posted before the call has run (tests, shutdown).
    void Flush();
    bool OnWorkerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    // Owned jointly with the thread, so a worker released from its own work
    // (the last owner of a client dropped inside a continuation) ends safely.
    struct Shared {
        const char* name;
        std::mutex mutex;
        std::condition_variable ready;
        std::condition_variable idle;
        std::deque<std::function<void()>> queue;
        bool busy = false;
        bool stopping = false;
    };
    static void Loop(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

// The process-wide worker that runs continuations attached to tasks that had
// already finished.
std::shared_ptr<Executor> BackgroundExecutor();

}  // namespace online
