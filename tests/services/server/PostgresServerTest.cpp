// Two starsquad-server processes over one PostgreSQL database: a write made
// through one reaches watchers on the other once each and in order, and
// compare-and-set stays exact when both race on one node.

#include <future>

#include "tests/services/server/ServerProcess.h"
#include "tests/support/PostgresCluster.h"

namespace services::server::testing {
namespace {

// Starts a fresh database cluster and two server processes for each test. The processes share one
// database and nothing else here, so whatever passes from one to the other goes through it.
class PostgresServerTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test body, so the tests
    // can use the cluster and both processes without checking them again.
    void SetUp() override {
        m_cluster = starsquad::testing::PostgresCluster::Start();
        ASSERT_TRUE(m_cluster->Ok()) << m_cluster->Error();
        ASSERT_TRUE(m_cluster->CreateDatabase("shared")) << m_cluster->Error();
        // One silence for both, as a cluster must have: each process beats at
        // a sixth of its own, so a peer with a shorter one would take a live
        // process's 5 s gaps for silence and release its claims.
        m_first = std::make_unique<ServerProcess>(
            m_cluster->Url("shared"), m_folder.File("first.log"),
            std::vector<std::string>{"--server-id", "first", "--silent-server-ms", "1500"});
        // Same database as the first, but with its own server id and its own log file.
        m_second = std::make_unique<ServerProcess>(
            m_cluster->Url("shared"), m_folder.File("second.log"),
            std::vector<std::string>{"--server-id", "second", "--silent-server-ms", "1500"});
        // Port 0 stands for a process that did not come up.
        ASSERT_NE(m_first->Port(), 0);
        ASSERT_NE(m_second->Port(), 0);
    }

    // Members are destroyed in reverse order: the two processes go before the cluster they are
    // connected to, and the folder with their logs goes last. Keep this order when adding members.
    TempFolder m_folder;
    std::unique_ptr<starsquad::testing::PostgresCluster> m_cluster;
    std::unique_ptr<ServerProcess> m_first;
    std::unique_ptr<ServerProcess> m_second;
};

TEST_F(PostgresServerTest, AWriteOnOneServerReachesAWatcherOnTheOtherOnceAndInOrder) {
    TestClient writer(m_first->Port());
    TestClient watcher(m_second->Port());
    ASSERT_EQ(writer.ConnectError(), "");
    ASSERT_EQ(watcher.ConnectError(), "");
    const std::string uid =
        writer.Ok({{"op", "signUp"}, {"email", "kim@example.com"}, {"password", "correct horse"}})["uid"];
    // The account was created through the first server; signing in to it on the second already
    // relies on the shared database.
    watcher.Ok({{"op", "signIn"}, {"email", "kim@example.com"}, {"password", "correct horse"}});
    const std::string me = "users/" + uid;

    // One watcher of the written leaf, one of the node above it.
    watcher.Ok({{"op", "watch"}, {"path", me + "/currency"}});
    // Events are told apart by the id of the watch request, so it has to be read before the next
    // request replaces LastId.
    const std::int64_t leaf = watcher.LastId();
    watcher.Ok({{"op", "watch"}, {"path", me}});
    const std::int64_t node = watcher.LastId();
    // A new watch first reports the present state. Taking that event off both watches here makes
    // the next one belong to write 1.
    ASSERT_TRUE(watcher.NextEvent(leaf));
    ASSERT_TRUE(watcher.NextEvent(node));

    constexpr int Writes = 30;
    for (int i = 1; i <= Writes; ++i) {
        writer.Ok({{"op", "set"}, {"path", me + "/currency"}, {"value", i}});
    }
    // This changes the node but not the leaf, so the leaf is due 30 events and the node 31.
    writer.Ok({{"op", "set"}, {"path", me + "/name"}, {"value", "kim"}});
    // Value i must be the i-th event on both watches, so a lost, repeated or swapped write shows
    // up at the first event that differs.
    for (int i = 1; i <= Writes; ++i) {
        auto event = watcher.NextEvent(leaf);
        ASSERT_TRUE(event) << "write " << i << " never arrived";
        EXPECT_EQ((*event)["value"], i);
        auto above = watcher.NextEvent(node);
        ASSERT_TRUE(above) << "write " << i << " never arrived above";
        EXPECT_EQ((*above)["value"]["currency"], i);
    }
    auto named = watcher.NextEvent(node);
    ASSERT_TRUE(named);
    EXPECT_EQ((*named)["value"], (Json{{"currency", Writes}, {"name", "kim"}}));
    // Nothing twice.
    EXPECT_FALSE(watcher.NextEvent(leaf, 300ms));
    EXPECT_FALSE(watcher.NextEvent(node, 300ms));

    // A removal reaches the watcher of the leaf as absent, and the one above without it.
    writer.Ok({{"op", "set"}, {"path", me + "/currency"}, {"value", nullptr}});
    auto gone = watcher.NextEvent(leaf);
    ASSERT_TRUE(gone);
    EXPECT_TRUE((*gone)["value"].is_null());
    auto without = watcher.NextEvent(node);
    ASSERT_TRUE(without);
    // Comparing the whole object shows that the key is gone, not kept with a null value.
    EXPECT_EQ((*without)["value"], (Json{{"name", "kim"}}));
}

TEST_F(PostgresServerTest, CompareAndSetFromBothServersLosesNoIncrement) {
    TestClient setup(m_first->Port());
    ASSERT_EQ(setup.ConnectError(), "");
    const std::string uid =
        setup.Ok({{"op", "signUp"}, {"email", "ash@example.com"}, {"password", "correct horse"}})["uid"];
    const std::string counter = "users/" + uid + "/currency";
    // Starts the counter as a number: get<int> below would throw on the null of an absent node.
    setup.Ok({{"op", "set"}, {"path", counter}, {"value", 0}});

    constexpr int PerClient = 25;
    // Runs once per server, each time on its own thread with its own connection. The locals it
    // captures by reference outlive it, because get() waits for both runs.
    auto increments = [&](std::uint16_t port) {
        TestClient client(port);
        EXPECT_EQ(client.ConnectError(), "");
        client.Ok({{"op", "signIn"}, {"email", "ash@example.com"}, {"password", "correct horse"}});
        int done = 0;
        Json seen = client.Ok({{"op", "read"}, {"path", counter}});
        // At most 20 * 25 = 500 attempts for 25 successes, so a client that keeps losing the race
        // ends with a low count instead of looping forever.
        for (int attempt = 0; attempt < 20 * PerClient && done < PerClient; ++attempt) {
            const Json outcome = client.Ok(
                {{"op", "compareAndSet"}, {"path", counter}, {"expected", seen}, {"value", seen.get<int>() + 1}});
            if (outcome.value("applied", false)) {
                ++done;
            }
            // The reply's current value is the next expected one, with no extra read. If both
            // clients saw 7 and the other wrote 8, this one is refused, takes 8 and tries 9.
            seen = outcome["current"];
        }
        return done;
    };
    // The async policy gives each run its own thread. A deferred run would wait for get(), and the
    // two would then follow each other without racing.
    auto first = std::async(std::launch::async, increments, m_first->Port());
    auto second = std::async(std::launch::async, increments, m_second->Port());
    EXPECT_EQ(first.get(), PerClient);
    EXPECT_EQ(second.get(), PerClient);
    // Both clients may count 25 successes even if one overwrote the other; a stored total of 50
    // shows that no increment was lost.
    EXPECT_EQ(setup.Ok({{"op", "read"}, {"path", counter}}), 2 * PerClient);
}

TEST_F(PostgresServerTest, TheClaimsOfAKilledServerAreReleasedByTheOther) {
    std::string uid;
    {
        TestClient player(m_first->Port());
        ASSERT_EQ(player.ConnectError(), "");
        uid = player.Ok({{"op", "signUp"}, {"email", "rae@example.com"}, {"password", "correct horse"}})["uid"];
        player.Ok({{"op", "set"}, {"path", "users/" + uid + "/online"}, {"value", true}});
        player.Ok({{"op", "onDisconnectSet"}, {"path", "users/" + uid + "/online"}, {"value", false}});
        // The kill has to come while player is still connected. Had the connection closed first,
        // the first server could have released the claim itself.
        m_first->Kill();  // never comes back
    }
    TestClient other(m_second->Port());
    ASSERT_EQ(other.ConnectError(), "");
    other.Ok({{"op", "signIn"}, {"email", "rae@example.com"}, {"password", "correct horse"}});
    other.Ok({{"op", "watch"}, {"path", "users/" + uid + "/online"}});
    const std::int64_t online = other.LastId();
    // Silent for 1.5 s, noticed within a heartbeat after that (perhaps
    // already before the watch began).
    auto value = other.NextEvent(online);
    ASSERT_TRUE(value);
    // If the first event already says false, the release came before the watch and no second event
    // is due. If it says true, the next event has to be the release.
    if ((*value)["value"] == true) {
        value = other.NextEvent(online, 30s);  // loose: the suite shares the machine
        ASSERT_TRUE(value) << "the killed server's claim was never released";
    }
    EXPECT_EQ((*value)["value"], false);
}

TEST_F(PostgresServerTest, AnAnonymousDeeplyNestedWriteLeavesTheServerServing) {
    TestClient anonymous(m_first->Port());
    ASSERT_EQ(anonymous.ConnectError(), "");
    // 140,000 characters per field, joined as text below so that the test itself builds no deeply
    // nested Json value.
    const std::string nested = std::string(70'000, '[') + std::string(70'000, ']');
    for (const char* op : {"set", "compareAndSet", "onDisconnectSet"}) {
        std::string fields = R"("op":")";
        fields += op;
        fields += R"(","path":"lobby/x","value":)";
        fields += nested;
        fields += R"(,"expected":)";
        fields += nested;
        fields += "}";
        const Json refused = anonymous.CallText(fields);
        // The sender never signed in, yet the answer is about the nesting: it is refused before
        // the caller is judged.
        EXPECT_EQ(refused.value("code", ""), "LimitExceeded") << op << ": " << refused.dump();
    }
    // A new connection to the same process shows that it still runs and accepts clients, which the
    // old connection alone would not.
    TestClient other(m_first->Port());
    ASSERT_EQ(other.ConnectError(), "");
    EXPECT_EQ(other.Ok({{"op", "ping"}})["protocol"], 1);
}

}  // namespace
}  // namespace services::server::testing
