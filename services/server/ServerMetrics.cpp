/*
 * Renders the server's counters as one text in the Prometheus format. A helper appends the help,
 * type and value lines of one counter, and the method calls it in a fixed order. Nothing is locked
 * or reset, so the figures in one text may stem from slightly different moments.
 */
#include "services/server/ServerMetrics.h"

#include <spdlog/fmt/fmt.h>

namespace services::server {

namespace {
// A template because the gauges, which also fall, are signed while the running totals are
// unsigned.
template <class T>
void Add(std::string& out, const char* name, const char* type, const char* help, const std::atomic<T>& value) {
    // The name fills three places, so three open connections end in the line
    // "starsquad_connections_open 3". The trailing newline lets the blocks simply follow one
    // another.
    out += fmt::format("# HELP starsquad_{} {}\n# TYPE starsquad_{} {}\nstarsquad_{} {}\n", name, help, name, type,
                       name, value.load(std::memory_order_relaxed));
}
}  // namespace

std::string ServerMetrics::PrometheusText() const {
    std::string out;
    Add(out, "connections_open", "gauge", "WebSocket connections open now.", connectionsOpen);
    Add(out, "connections_accepted_total", "counter", "WebSocket connections accepted.", connectionsAccepted);
    Add(out, "connections_refused_total", "counter", "Handshakes refused (bad request or protocol version).",
        connectionsRefused);
    Add(out, "slow_readers_dropped_total", "counter", "Connections dropped because their send queue overflowed.",
        slowReadersDropped);
    Add(out, "requests_total", "counter", "Requests received.", requests);
    Add(out, "requests_refused_total", "counter", "Requests answered with an error.", requestsRefused);
    Add(out, "requests_rate_limited_total", "counter", "Requests refused by a rate limit.", requestsRateLimited);
    Add(out, "sign_ins_throttled_total", "counter", "Sign-in attempts refused by the throttle.", signInsThrottled);
    Add(out, "watches_active", "gauge", "Watches registered now.", watchesActive);
    Add(out, "events_sent_total", "counter", "Watch events queued for clients.", eventsSent);
    Add(out, "bytes_received_total", "counter", "Message bytes received.", bytesReceived);
    Add(out, "bytes_sent_total", "counter", "Message bytes queued for sending.", bytesSent);
    return out;
}

}  // namespace services::server
