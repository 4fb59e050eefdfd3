/*
 * Supplies the shared set-up for the online tests. SetUp opens a back end whose clock stands at
 * StartMs, and TearDown releases it. Tests then wait in one of three ways: Await for a task's
 * result, Settle for callbacks that run on the main thread, and Eventually for a condition set on
 * some other thread.
 */
#pragma once
// An embedded back end on a fresh SQLite file in a temporary folder, with its
// own main-thread dispatcher that the test drains where a frame would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/Dispatcher.h"
#include "platform/online/embedded/EmbeddedBackend.h"
#include "services/Clock.h"
#include "tests/support/DeviceKeys.h"

namespace online::testing {

// A folder that lives as long as the object. The process id keeps parallel test runs apart and the
// counter keeps folders within one process apart.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("starsquad-online-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left by an earlier run may have this name; it is
        // emptied to start fresh.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        // The overload with an error code does not throw on a failed delete, and an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string RepoSeedFolder() {
    return std::string(STARSQUAD_SOURCE_DIR) + "/seed";
}

class BackendTest : public ::testing::Test {
protected:
    static constexpr std::int64_t StartMs = 1'700'000'000'000;

    void SetUp() override { OpenBackend(); }
    void TearDown() override { backend.reset(); }

    void OpenBackend(const std::string& seed = "", const std::string& deviceId = "device-A") {
        embedded::EmbeddedOptions options;
        options.service.file = (m_dir.Path() / "starsquad.db").string();
        options.service.seedDir = seed;
        options.service.clock = clock;
        options.service.passwordCost = {services::OwaspMinimumPasses, services::OwaspMinimumMemory};
        options.service.durability = services::Durability::Normal;
        options.deviceId = deviceId;
        options.deviceKey = TestDeviceKey(deviceId);
        options.dispatcher = dispatcher;
        auto opened = embedded::EmbeddedBackend::Open(std::move(options));
        // A fatal failure here leaves `backend` null, and as SetUp makes this call, GoogleTest
        // then skips the test body.
        ASSERT_TRUE(opened) << opened.Message();
        backend = opened.Value();
    }

    // Waits for the back end to carry out everything asked so far, then runs
    // what it handed to the main thread.
    void Settle() {
        // Flush must come first: draining earlier would miss deliveries that the back end has yet
        // to hand over.
        backend->Flush();
        dispatcher->Drain();
    }

    template <class T>
    static T Await(const Task<T>& task) {
        task.Wait();
        // EXPECT does not stop the function, so the error text is recorded before Result() is
        // called on a faulted task.
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.Error();
        return task.Result();
    }

    std::string SignUp(const std::string& name) {
        return Await(backend->Auth().CreateUserWithEmailAndPasswordAsync(name + "@example.com", "correct horse"))
            .userId;
    }

    // Polls `condition` (as a frame loop would) for up to two seconds.
    static bool Eventually(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // The condition is tested before the deadline, so one that already holds returns at once
        // without sleeping.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Members are destroyed in reverse order, so the folder, declared first, goes last, after the
    // back end that has its file open there.
    TempDir m_dir;
    std::shared_ptr<services::ManualClock> clock = std::make_shared<services::ManualClock>(StartMs);
    std::shared_ptr<engine::Dispatcher> dispatcher = std::make_shared<engine::Dispatcher>();
    std::shared_ptr<embedded::EmbeddedBackend> backend;
};

}  // namespace online::testing
