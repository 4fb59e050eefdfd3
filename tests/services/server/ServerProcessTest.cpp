// starsquad-server as its own process, killed with SIGKILL: acknowledged
// writes survive, and the next start releases the claims the killed one held.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <regex>

#include "tests/services/server/ServerFixture.h"

extern char** environ;

namespace services::server::testing {
namespace {

class ServerProcess {
public:
    ServerProcess(const std::string& database, const std::string& log) {
        std::vector<std::string> args = {STARSQUAD_SERVER_BINARY, "--listen", "127.0.0.1:0", "--db", database,
                                         "--durability-normal"};
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        EXPECT_EQ(posix_spawn(&m_pid, argv[0], &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        // It prints its port once it listens.
        const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
        for (int i = 0; i < 1000 && m_port == 0; ++i) {
            std::this_thread::sleep_for(10ms);
            std::ifstream in(log);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::smatch match;
            if (std::regex_search(text, match, listening)) {
                m_port = static_cast<std::uint16_t>(std::stoi(match[1]));
            }
        }
        EXPECT_NE(m_port, 0) << "the server did not start";
    }
    ~ServerProcess() { Kill(); }

    std::uint16_t Port() const { return m_port; }
    void Kill() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = 0;
        }
    }

private:
    pid_t m_pid = 0;
    std::uint16_t m_port = 0;
};

TEST(ServerProcessTest, AKilledServerLosesNoAcknowledgedWriteAndItsNextStartReleasesItsClaims) {
    TempFolder folder;
    const std::string database = "sqlite:" + folder.File("server.db");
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

}  // namespace
}  // namespace services::server::testing
