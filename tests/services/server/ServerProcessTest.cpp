// starsquad-server as its own process, killed with SIGKILL: acknowledged
// writes survive, and the next start releases the claims the killed one held.

#include "tests/services/server/ServerProcess.h"
#include "tests/support/PostgresCluster.h"

namespace services::server::testing {
namespace {

void KilledServerLosesNoAcknowledgedWriteAndItsNextStartReleasesItsClaims(const std::string& database,
                                                                          const TempFolder& folder) {
    std::string uid;
    std::int64_t acknowledged = 0;
    {
        ServerProcess server(database, folder.File("first.log"));
        TestClient client(server.Port());
        ASSERT_EQ(client.ConnectError(), "");
        uid = client.Ok({{"op", "signUp"}, {"email", "lee@example.com"}, {"password", "correct horse"}})["uid"];
        const std::string me = "users/" + uid;
        client.Ok({{"op", "set"}, {"path", me + "/online"}, {"value", true}});
        client.Ok({{"op", "onDisconnectSet"}, {"path", me + "/online"}, {"value", false}});

        // A stream of writes, many in flight, killed part-way.
        for (int i = 1; i <= 400; ++i) {
            client.SendText(Json{{"id", 1000 + i}, {"op", "set"}, {"path", me + "/currency"}, {"value", i}}.dump());
        }
        for (int i = 1; i <= 400; ++i) {
            auto answer = client.WaitFor([i](const Json& m) { return m.value("id", 0) == 1000 + i; }, 2s);
            if (!answer) {
                break;
            }
            ASSERT_TRUE((*answer)["ok"].get<bool>()) << answer->dump();
            acknowledged = i;
            if (i == 150) {
                server.Kill();  // while the rest are being written
            }
        }
        ASSERT_GE(acknowledged, 150);
    }

    ServerProcess restarted(database, folder.File("second.log"));
    TestClient client(restarted.Port());
    ASSERT_EQ(client.ConnectError(), "");
    client.Ok({{"op", "signIn"}, {"email", "lee@example.com"}, {"password", "correct horse"}});
    const Json mine = client.Ok({{"op", "read"}, {"path", "users/" + uid}});
    EXPECT_GE(mine["currency"].get<std::int64_t>(), acknowledged);
    EXPECT_EQ(mine["online"], false);
}

TEST(ServerProcessTest, AKilledServerLosesNoAcknowledgedWriteAndItsNextStartReleasesItsClaims) {
    TempFolder folder;
    KilledServerLosesNoAcknowledgedWriteAndItsNextStartReleasesItsClaims("sqlite:" + folder.File("server.db"), folder);
}

TEST(ServerProcessTest, OnPostgresAKilledServerLosesNoAcknowledgedWriteAndItsNextStartReleasesItsClaims) {
    auto cluster = starsquad::testing::PostgresCluster::Start();
    ASSERT_TRUE(cluster->Ok()) << cluster->Error();
    ASSERT_TRUE(cluster->CreateDatabase("killed")) << cluster->Error();
    TempFolder folder;
    KilledServerLosesNoAcknowledgedWriteAndItsNextStartReleasesItsClaims(cluster->Url("killed"), folder);
}

}  // namespace
}  // namespace services::server::testing
