#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace services::server {

// Counters of the running server, shown in the Prometheus text format on the
// metrics port. Relaxed atomics: the figures are read while they move.
struct ServerMetrics {
    std::atomic<std::int64_t> connectionsOpen{0};
    std::atomic<std::uint64_t> connectionsAccepted{0};
    std::atomic<std::uint64_t> connectionsRefused{0};  // bad handshake or version
    std::atomic<std::uint64_t> slowReadersDropped{0};
    std::atomic<std::uint64_t> requests{0};
    std::atomic<std::uint64_t> requestsRefused{0};  // answered with an error
    std::atomic<std::uint64_t> requestsRateLimited{0};
    std::atomic<std::uint64_t> signInsThrottled{0};
    std::atomic<std::int64_t> watchesActive{0};
    std::atomic<std::uint64_t> eventsSent{0};
    std::atomic<std::uint64_t> bytesReceived{0};
    std::atomic<std::uint64_t> bytesSent{0};

    std::string PrometheusText() const;
};

}  // namespace services::server
