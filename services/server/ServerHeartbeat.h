#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "services/ServiceCore.h"
#include "services/server/RequestHandler.h"

namespace services::server {

// When several server processes share one database, each one marks itself
// alive under serverHeartbeat/<server id> every few seconds. A process that
// has been silent for `staleMs` (killed, or its machine gone) never makes
// its connections' on-disconnect writes itself, so the first live process
// that notices takes its heartbeat away (one transaction, so only one does)
// and makes them: the "online" claims it held are released.
class ServerHeartbeat {
public:
    ServerHeartbeat(ServiceCore& core, RequestHandler& handler, std::string serverId, std::chrono::milliseconds every,
                    std::int64_t staleMs);
    ServerHeartbeat(const ServerHeartbeat&) = delete;
    ServerHeartbeat& operator=(const ServerHeartbeat&) = delete;
    ~ServerHeartbeat();

    // One round: this process's mark, then the silent ones' claims.
    void Beat();

private:
    void Loop();
    // True when this process removed the silent server's mark (and so must release its claims).
    bool TakeOver(const std::string& serverId, std::int64_t seenMs);

    ServiceCore& m_core;
    RequestHandler& m_handler;
    std::string m_serverId;
    std::chrono::milliseconds m_every;
    std::int64_t m_staleMs;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace services::server
