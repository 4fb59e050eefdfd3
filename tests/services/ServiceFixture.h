/*
 * Gives each service test a ServiceCore with storage of its own and a clock that the test moves by
 * hand. SetUp calls Reopen, which builds options from the temporary folder, the test database and
 * the clock and opens the core on them; a test may call Reopen again to restart on the same data.
 * TestDatabase supplies a PostgreSQL URL only when the environment asks for it. Recorder is
 * independent of the fixture and collects what a watch delivers.
 */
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
#include "tests/services/VerdictReferee.h"
#include "tests/support/PostgresCluster.h"

namespace services::testing {

// A fresh database file in its own temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        // The process id keeps parallel test processes apart, the counter the folders within one
        // process. Process ids are reused, so a folder left by an earlier run is removed first.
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

// STARSQUAD_TEST_STORAGE=postgres runs the same tests on PostgreSQL: one
// throwaway cluster per test process, a new database per test.
inline bool TestsOnPostgres() {
    const char* storage = std::getenv("STARSQUAD_TEST_STORAGE");
    return storage != nullptr && std::string(storage) == "postgres";
}

inline starsquad::testing::PostgresCluster& TestCluster() {
    // The cluster starts on the first call and lives until the process ends. TestDatabase calls
    // this only in PostgreSQL runs, so other runs start none.
    static std::unique_ptr<starsquad::testing::PostgresCluster> cluster = starsquad::testing::PostgresCluster::Start();
    return *cluster;
}

// A database of its own for one test on the test cluster, dropped afterwards.
class TestDatabase {
public:
    TestDatabase() {
        // In a file run both strings stay empty, and the destructor then has nothing to drop.
        if (!TestsOnPostgres()) {
            return;
        }
        static int counter = 0;
        if (!TestCluster().Ok()) {
            ADD_FAILURE() << TestCluster().Error();
            return;
        }
        m_name = "test_" + std::to_string(counter++);
        if (!TestCluster().CreateDatabase(m_name)) {
            ADD_FAILURE() << TestCluster().Error();
        }
        m_url = TestCluster().Url(m_name);
    }
    ~TestDatabase() {
        if (!m_name.empty()) {
            TestCluster().DropDatabase(m_name);
        }
    }
    const std::string& Url() const { return m_url; }

private:
    std::string m_name;
    std::string m_url;
};

inline ServiceOptions TestOptions(const TempFolder& folder, std::shared_ptr<ManualClock> clock,
                                  const std::string& postgres = "") {
    ServiceOptions options;
    options.file = folder.File("services.db");
    options.arenaReferee = std::make_shared<VerdictReferee>();
    options.postgres = postgres;
    options.clock = std::move(clock);
    // AuthTest looks for m=19456,t=2 in the stored hash, so a different cost here has to be
    // changed there too.
    options.passwordCost = {OwaspMinimumPasses, OwaspMinimumMemory};  // the cheapest cost allowed
    options.durability = Durability::Normal;
    return options;
}

class ServiceTest : public ::testing::Test {
protected:
    static constexpr std::int64_t StartMs = 1'700'000'000'000;

    void SetUp() override { Reopen(); }

    void Reopen(const std::string& seed = "") {
        // The old core must be gone before a new one opens the same storage. References taken from
        // it, such as the one from Db(), have to be fetched again afterwards.
        m_core.reset();
        ServiceOptions options = TestOptions(m_folder, m_clock, m_database.Url());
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

    // Where this test's services keep their data.
    StorageLocation Storage() const { return {m_folder.File("services.db"), m_database.Url()}; }

    TempFolder m_folder;
    TestDatabase m_database;
    std::string m_rulesFile;  // empty: the game's rules
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>(StartMs);
    // Declared last so that it is destroyed first: the core closes before the database is dropped
    // and the folder removed.
    std::unique_ptr<ServiceCore> m_core;
};

// Collects watch deliveries as JSON texts.
class Recorder {
public:
    WatchCallback Callback() {
        // The callback keeps a pointer to this recorder, which must outlive the watch.
        return [this](const Snapshot& snapshot) {
            std::lock_guard lock(m_mutex);
            // A missing value is recorded as the bare word absent, which cannot be mistaken for a
            // JSON text.
            m_values.push_back(snapshot.Exists() ? snapshot.JsonText() : "absent");
            m_changed.notify_all();
        };
    }
    std::vector<std::string> Values() {
        // The copy is made under the lock, since a delivery may be adding a value at the same
        // time.
        std::lock_guard lock(m_mutex);
        return m_values;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_values;
};

}  // namespace services::testing
