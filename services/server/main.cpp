// starsquad-server: the hosted services over WebSocket.

#include <csignal>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "referee/ArenaReplayReferee.h"
#include "services/server/Server.h"
#include "services/server/ServerCommandLine.h"

int main(int argc, char** argv) {
    services::server::ServerOptions options;
    const auto outcome = services::server::ParseServerCommandLine(argc, argv, options);
    if (!outcome.run) {
        return outcome.exitCode;
    }
    // Signals are taken by sigwait below, not by a handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    spdlog::set_pattern("%Y-%m-%dT%H:%M:%S.%e%z level=%l %v");
    // Arena fights are settled by replaying them on the game's content,
    // loaded here once; each service thread keeps a runner of its own.
    auto referee = std::make_shared<referee::ArenaReplayReferee>(options.contentRoot);
    if (services::Status content = referee->CheckContent(); !content) {
        std::fprintf(stderr, "starsquad-server: %s\n", content.Message().c_str());
        return 1;
    }
    spdlog::info("event=content version={}", referee->ContentVersion());
    options.service.arenaReferee = referee;
    auto server = services::server::Server::Start(options);
    if (!server) {
        std::fprintf(stderr, "starsquad-server: %s\n", server.Message().c_str());
        return 1;
    }
    // Tests and scripts read the port from here when they asked for port 0.
    std::printf("listening on %s:%u\n", options.host.c_str(), static_cast<unsigned>(server.Value()->Port()));
    if (server.Value()->MetricsPort() >= 0) {
        std::printf("metrics on %s:%d\n", options.metricsHost.c_str(), server.Value()->MetricsPort());
    }
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    spdlog::info("event=signal signal={}", received);
    server.Value()->Stop();
    return 0;
}
