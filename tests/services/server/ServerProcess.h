/*
 * Runs the server binary as a child process, so that tests can kill it without warning and inspect
 * it from outside. The constructor spawns it on a free port and then polls its log until the port
 * appears there, so the log is also the sign that the server is ready.
 */
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/services/server/ServerFixture.h"

extern char** environ;

namespace services::server::testing {

// starsquad-server as its own process, its log in `log`; killed with SIGKILL
// at the end (or earlier by Kill()).
class ServerProcess {
public:
    ServerProcess(const std::string& database, const std::string& log, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {STARSQUAD_SERVER_BINARY, "--listen", "127.0.0.1:0", "--db", database,
                                         "--durability-normal"};
        args.insert(args.end(), extra.begin(), extra.end());
        // These pointers lead into the strings of args, which must stay unchanged until the spawn.
        // The list has to end with a null pointer.
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Must follow the open, so that stderr joins stdout in the log.
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        EXPECT_EQ(posix_spawn(&m_pid, argv[0], &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        // It prints its port once it listens.
        const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
        // Waits about 10 seconds at most.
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
    pid_t Pid() const { return m_pid; }
    void Kill() {
        // Clearing the pid makes a second call do nothing; kill with pid 0 would signal the test's
        // own process group.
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

}  // namespace services::server::testing
