#pragma once
// Who may touch a member, said where it is declared and checked by clang's
// thread-safety analysis (-Wthread-safety; scripts/test runs it). Other
// compilers see plain code: the macros expand to nothing.
//
// `Mutex` is a std::mutex that the analysis knows; `MutexLock` holds one for
// a scope and waits on a condition variable with it. A wait loop is written
// out (`while (!ready) lock.Wait(cv);`) rather than given a predicate, so the
// analysis sees the guarded reads under the lock.

#include <condition_variable>
#include <mutex>

#if defined(__clang__)
#define STARSQUAD_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define STARSQUAD_THREAD_ATTRIBUTE(x)
#endif

#define CAPABILITY(x) STARSQUAD_THREAD_ATTRIBUTE(capability(x))
#define SCOPED_CAPABILITY STARSQUAD_THREAD_ATTRIBUTE(scoped_lockable)
#define GUARDED_BY(x) STARSQUAD_THREAD_ATTRIBUTE(guarded_by(x))
#define REQUIRES(...) STARSQUAD_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) STARSQUAD_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define RELEASE(...) STARSQUAD_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define EXCLUDES(...) STARSQUAD_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))

namespace services {

class CAPABILITY("mutex") Mutex {
public:
    void lock() ACQUIRE() { m_mutex.lock(); }
    void unlock() RELEASE() { m_mutex.unlock(); }

private:
    friend class MutexLock;
    std::mutex m_mutex;
};

class SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : m_lock(mutex.m_mutex) {}
    ~MutexLock() RELEASE() {}
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    // Gives the mutex up while waiting; holds it again on return.
    void Wait(std::condition_variable& ready) { ready.wait(m_lock); }
    // The same for at most `timeout`; false when it ran out.
    template <class Duration>
    bool WaitFor(std::condition_variable& ready, Duration timeout) {
        return ready.wait_for(m_lock, timeout) == std::cv_status::no_timeout;
    }
    // For a call that must run without the mutex (a callback that may call back in).
    void Unlock() RELEASE() { m_lock.unlock(); }
    void Lock() ACQUIRE() { m_lock.lock(); }

private:
    std::unique_lock<std::mutex> m_lock;
};

}  // namespace services
