#pragma once

#include <functional>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace services::server {

// Plain HTTP on its own port for operators and monitors:
//   GET /health   200 "ok" while the database answers, 503 otherwise
//   GET /metrics  the counters in the Prometheus text format
class MetricsEndpoint {
public:
    struct Handlers {
        std::function<bool()> healthy;
        std::function<std::string()> metrics;
    };

    MetricsEndpoint(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint, Handlers handlers);
    std::uint16_t Port() const;
    void Close();

private:
    void Accept();

    boost::asio::ip::tcp::acceptor m_acceptor;
    std::shared_ptr<const Handlers> m_handlers;
};

}  // namespace services::server
