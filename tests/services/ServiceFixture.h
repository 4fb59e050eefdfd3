#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/ServiceCore.h"

namespace services::testing {

// A fresh database file in its own temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("starsquad-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline std::string SeedFolder() {
    return std::string(STARSQUAD_SOURCE_DIR) + "/seed";
}

inline ServiceOptions TestOptions(const TempFolder& folder, std::shared_ptr<ManualClock> clock) {
    ServiceOptions options;
    options.file = folder.File("services.db");
    options.clock = std::move(clock);
    options.passwordCost = {OwaspMinimumPasses, OwaspMinimumMemory};  // the cheapest cost allowed
    options.durability = Durability::Normal;
    return options;
}

class ServiceTest : public ::testing::Test {
protected:
    static constexpr std::int64_t StartMs = 1'700'000'000'000;

    void SetUp() override { Reopen(); }

    void Reopen(const std::string& seed = "") {
        m_core.reset();
        ServiceOptions options = TestOptions(m_folder, m_clock);
        options.seedDir = seed;
        options.rulesFile = m_rulesFile;
        auto core = ServiceCore::Open(options);
        ASSERT_TRUE(core) << core.Message();
        m_core = std::move(core).Value();
    }

    Database& Db() { return m_core->Db(); }

    // A signed-in caller of a new account.
    Caller SignUp(const std::string& name) {
        auto session = m_core->Accounts().CreateAccount(name + "@example.com", "correct horse");
        EXPECT_TRUE(session) << session.Message();
        auto caller = m_core->Accounts().Authenticate(session->token);
        EXPECT_TRUE(caller) << caller.Message();
        return caller.Value();
    }

    std::string JsonAt(const std::string& path) {
        auto snapshot = Db().Read(Caller::Operator(), path);
        EXPECT_TRUE(snapshot) << snapshot.Message();
        return snapshot ? snapshot->JsonText() : "<error>";
    }

    TempFolder m_folder;
    std::string m_rulesFile;  // empty: the game's rules
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>(StartMs);
    std::unique_ptr<ServiceCore> m_core;
};

// Collects watch deliveries as JSON texts.
class Recorder {
public:
    WatchCallback Callback() {
        return [this](const Snapshot& snapshot) {
            std::lock_guard lock(m_mutex);
            m_values.push_back(snapshot.Exists() ? snapshot.JsonText() : "absent");
            m_changed.notify_all();
        };
    }
    std::vector<std::string> Values() {
        std::lock_guard lock(m_mutex);
        return m_values;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_values;
};

}  // namespace services::testing
