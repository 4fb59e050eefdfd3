#pragma once

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace starsquad::testing {

// A throwaway PostgreSQL cluster in a temporary folder, reached only through
// a unix socket there (no TCP port is opened), removed afterwards. Uses
// Debian's `postgresql` package (scripts/install-deps installs it). initdb
// refuses to run as root, so under root the cluster runs as the `postgres`
// user (or `nobody`).
class PostgresCluster {
public:
    // Empty when the cluster could not be started; `Error()` says why.
    static std::unique_ptr<PostgresCluster> Start() {
        std::unique_ptr<PostgresCluster> cluster(new PostgresCluster());
        cluster->Launch();
        return cluster;
    }
    ~PostgresCluster() {
        if (m_started) {
            Run(Bin("pg_ctl") + " -D " + Data() + " -m immediate -w stop >/dev/null 2>&1");
        }
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }

    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    const std::string& Folder() const { return m_folder; }

    // A libpq URL of `database` (which CreateDatabase made).
    std::string Url(const std::string& database) const {
        return "postgresql:///" + database + "?host=" + m_folder + "&port=" + std::to_string(m_port) +
               "&user=starsquad";
    }
    // A new, empty database; false (and Error()) when psql failed.
    bool CreateDatabase(const std::string& name) { return Sql("postgres", "CREATE DATABASE " + name); }
    bool DropDatabase(const std::string& name) {
        return Sql("postgres", "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    }
    bool Sql(const std::string& database, const std::string& sql) {
        const std::string command = Bin("psql") + " -X -q -v ON_ERROR_STOP=1 -h " + m_folder + " -p " +
                                    std::to_string(m_port) + " -U starsquad -d " + database + " -c \"" + sql + "\" >>" +
                                    m_folder + "/psql.log 2>&1";
        if (Run(command) != 0) {
            m_error = "psql failed: " + sql + " (see " + m_folder + "/psql.log)";
            return false;
        }
        return true;
    }

private:
    PostgresCluster() = default;

    static std::string FindBinaries() {
        std::vector<std::filesystem::path> found;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
            if (std::filesystem::exists(entry.path() / "bin" / "initdb")) {
                found.push_back(entry.path() / "bin");
            }
        }
        std::sort(found.begin(), found.end());
        return found.empty() ? std::string() : found.back().string();
    }

    std::string Bin(const std::string& tool) const { return m_asUser + m_bin + "/" + tool; }
    std::string Data() const { return m_folder + "/data"; }
    static int Run(const std::string& command) {
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void Launch() {
        m_bin = FindBinaries();
        if (m_bin.empty()) {
            m_error =
                "PostgreSQL's server programs (initdb, pg_ctl) are missing: install Debian's postgresql package "
                "(scripts/install-deps does)";
            return;
        }
        char folder[] = "/tmp/starsquad-pg-XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            m_error = "Cannot make a temporary folder";
            return;
        }
        m_folder = folder;
        if (::geteuid() == 0) {
            const passwd* user = ::getpwnam("postgres");
            user = user != nullptr ? user : ::getpwnam("nobody");
            if (user == nullptr || ::chown(folder, user->pw_uid, user->pw_gid) != 0) {
                m_error = "Cannot hand the cluster's folder to an unprivileged user";
                return;
            }
            m_asUser = std::string("runuser -u ") + user->pw_name + " -- ";
        }
        if (Run(Bin("initdb") + " -D " + Data() + " -A trust -U starsquad -E UTF8 --locale=C --no-sync >" + m_folder +
                "/initdb.log 2>&1") != 0) {
            m_error = "initdb failed; see " + m_folder + "/initdb.log";
            return;
        }
        // A port number only names the socket file; the pid keeps parallel test processes apart.
        m_port = 20000 + static_cast<int>(::getpid() % 20000);
        const std::string options = "-p " + std::to_string(m_port) + " -k " + m_folder +
                                    " -c listen_addresses='' -c fsync=off -c max_connections=300";
        if (Run(Bin("pg_ctl") + " -D " + Data() + " -l " + m_folder + "/server.log -w -t 60 -o \"" + options +
                "\" start >/dev/null 2>&1") != 0) {
            m_error = "pg_ctl start failed; see " + m_folder + "/server.log";
            return;
        }
        m_started = true;
        StartWatchdog();
    }

    // A shell that waits on a pipe only this process holds open: when the
    // process ends in any way (a crashed test too) it stops the cluster and
    // removes its folder, so no server is left running.
    void StartWatchdog() {
        int pipeEnds[2];
        // Not inherited by the servers the tests start, or they would keep it open.
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
            return;
        }
        const std::string script =
            "read _; " + Bin("pg_ctl") + " -D " + Data() + " -m immediate -w stop >/dev/null 2>&1; rm -rf " + m_folder;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeEnds[0], 0);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            ::setsid();  // not in the test's process group
            ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeEnds[0]);
        m_watchdogPipe = pipeEnds[1];
    }

    std::string m_bin;
    std::string m_asUser;
    std::string m_folder;
    int m_port = 0;
    bool m_started = false;
    int m_watchdogPipe = -1;
    std::string m_error;
};

}  // namespace starsquad::testing
