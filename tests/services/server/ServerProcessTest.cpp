// starsquad-server as its own process, killed with SIGKILL: acknowledged
// writes survive, and the next start releases the claims the killed one held.

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <boost/asio/ip/tcp.hpp>

#include "tests/services/server/ServerProcess.h"
#include "tests/support/PostgresCluster.h"

namespace services::server::testing {
namespace {

// Runs one scenario for both databases. It writes rising numbers to a single value, so one read
// after the restart shows whether an acknowledged write was lost.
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
        // SIGKILL leaves the first server no time to carry this out, so finding false later means
        // the next start did it.
        client.Ok({{"op", "onDisconnectSet"}, {"path", me + "/online"}, {"value", false}});

        // A stream of writes, many in flight, killed part-way.
        for (int i = 1; i <= 400; ++i) {
            client.SendText(Json{{"id", 1000 + i}, {"op", "set"}, {"path", me + "/currency"}, {"value", i}}.dump());
        }
        for (int i = 1; i <= 400; ++i) {
            // Answers are awaited in the order of sending, so for i = 150 the id is 1150. Once the
            // server is dead no more arrive, and the wait ends the loop.
            auto answer = client.WaitFor([i](const Json& m) { return m.value("id", 0) == 1000 + i; }, 2s);
            if (!answer) {
                break;
            }
            ASSERT_TRUE((*answer)["ok"].get<bool>()) << answer->dump();
            acknowledged = i;
            if (i == 150) {
                // Answers that had already reached the client are still read after this, so
                // acknowledged can go beyond 150.
                server.Kill();  // while the rest are being written
            }
        }
        ASSERT_GE(acknowledged, 150);
    }

    // The first server and its client are gone at the end of the block above, so only one server
    // uses the database.
    ServerProcess restarted(database, folder.File("second.log"));
    TestClient client(restarted.Port());
    ASSERT_EQ(client.ConnectError(), "");
    client.Ok({{"op", "signIn"}, {"email", "lee@example.com"}, {"password", "correct horse"}});
    const Json mine = client.Ok({{"op", "read"}, {"path", "users/" + uid}});
    // At least, not equal: a write may have been stored while its answer was lost in the kill.
    // With 180 acknowledged, a stored 195 is fine and 179 is a loss.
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

// CPU seconds the process has used so far.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may contain spaces or parentheses itself, so
    // splitting starts after the last one. The first value is then field 3 of the file, which puts
    // field 14 at index 11.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
    // utime and stime: the 14th and 15th fields, the 12th and 13th after the name.
    return (std::stod(values.at(11)) + std::stod(values.at(12))) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::size_t CountLines(const std::string& file, const std::string& text) {
    std::ifstream in(file);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts a line once, however often the text occurs in it.
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST(ServerProcessTest, OutOfDescriptorsTheAcceptLoopWaitsAndLogsOnceASecond) {
    TempFolder folder;
    ServerProcess server("sqlite:" + folder.File("server.db"), folder.File("server.log"));
    ASSERT_NE(server.Port(), 0);
    std::size_t open = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(server.Pid()) + "/fd")) {
        ++open;
    }
    rlimit before{};
    ASSERT_EQ(prlimit(server.Pid(), RLIMIT_NOFILE, nullptr, &before), 0);
    // With 20 descriptors open the limit becomes 22, too few for the 20 connections below. Only
    // the soft limit is lowered; the hard one stays, so the old value can be restored without
    // extra rights.
    const rlimit tight{open + 2, before.rlim_max};
    ASSERT_EQ(prlimit(server.Pid(), RLIMIT_NOFILE, &tight, nullptr), 0);

    boost::asio::io_context io;
    std::vector<boost::asio::ip::tcp::socket> sockets;
    for (int i = 0; i < 20; ++i) {
        // The connects succeed even when the server cannot accept, because the kernel completes
        // the handshake and queues the connection.
        sockets.emplace_back(io).connect({boost::asio::ip::make_address("127.0.0.1"), server.Port()});
    }
    // Lets the first accepts and failures pass before the measuring starts.
    std::this_thread::sleep_for(300ms);
    const double cpuBefore = CpuSeconds(server.Pid());
    std::this_thread::sleep_for(2s);
    const double spent = CpuSeconds(server.Pid()) - cpuBefore;
    // A loop that retried without waiting would use close to 2 CPU seconds here.
    EXPECT_LT(spent, 0.5) << "CPU seconds in 2 s of refused accepts";
    const std::size_t logged = CountLines(folder.File("server.log"), "accept_failed");
    // About 2.3 seconds at one line a second gives two or three lines; the bounds leave some
    // slack.
    EXPECT_GE(logged, 1u);
    EXPECT_LE(logged, 4u);

    // With descriptors again, the waiting connections and new ones are served.
    sockets.clear();
    ASSERT_EQ(prlimit(server.Pid(), RLIMIT_NOFILE, &before, nullptr), 0);
    // A new client must get through, which shows that the accept loop outlived the shortage.
    TestClient client(server.Port());
    ASSERT_EQ(client.ConnectError(), "");
    EXPECT_EQ(client.Ok({{"op", "ping"}})["protocol"], 1);
}

}  // namespace
}  // namespace services::server::testing
