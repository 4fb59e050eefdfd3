/*
 * Answers plain HTTP requests, one for each connection, on the io_context it is given. An accepted
 * socket moves into an Exchange, which reads a request, picks the answer by method and target,
 * writes it and shuts the socket down. Each pending operation holds a shared_ptr to its Exchange,
 * so the object lives just as long as work is outstanding. The callbacks are shared too, so an
 * exchange still under way keeps them.
 */
#include "services/server/MetricsEndpoint.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace services::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

struct Exchange : std::enable_shared_from_this<Exchange> {
    Exchange(tcp::socket socket, std::shared_ptr<const MetricsEndpoint::Handlers> answers)
        : stream(std::move(socket)), handlers(std::move(answers)) {}

    // Needs an object already owned by a shared_ptr, because shared_from_this throws otherwise.
    void Run() {
        // Set once and not renewed, so the ten seconds cover reading and writing together.
        stream.expires_after(std::chrono::seconds(10));
        parser.header_limit(8 * 1024);
        http::async_read(stream, buffer, parser, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            // After a failed read, such as a header over 8192 bytes or a timeout, the last
            // reference goes and the socket closes unanswered.
            if (!ec) {
                self->Answer(self->parser.get());
            }
        });
    }

    void Answer(const http::request<http::empty_body>& request) {
        response.version(request.version());
        response.keep_alive(false);
        response.set(http::field::server, "starsquad-server");
        const std::string target(request.target());
        // The method is checked before the target, so POST /nothing gets 405 and not 404.
        if (request.method() != http::verb::get) {
            response.result(http::status::method_not_allowed);
            response.body() = "GET only\n";
        } else if (target == "/health") {
            const bool healthy = handlers->healthy();
            response.result(healthy ? http::status::ok : http::status::service_unavailable);
            response.body() = healthy ? "ok\n" : "database unavailable\n";
        } else if (target == "/metrics") {
            response.result(http::status::ok);
            response.set(http::field::content_type, "text/plain; version=0.0.4");
            response.body() = handlers->metrics();
        } else {
            response.result(http::status::not_found);
            response.body() = "not found\n";
        }
        // Derives Content-Length from the body, so it must follow every branch above.
        response.prepare_payload();
        http::async_write(stream, response, [self = shared_from_this()](beast::error_code, std::size_t) {
            beast::error_code ignored;
            self->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        });
    }

    beast::tcp_stream stream;
    std::shared_ptr<const MetricsEndpoint::Handlers> handlers;
    beast::flat_buffer buffer;
    http::request_parser<http::empty_body> parser;
    http::response<http::string_body> response;
};

}  // namespace

MetricsEndpoint::MetricsEndpoint(net::io_context& io, const tcp::endpoint& endpoint, Handlers handlers)
    : m_acceptor(io, endpoint), m_handlers(std::make_shared<const Handlers>(std::move(handlers))) {
    Accept();
}

std::uint16_t MetricsEndpoint::Port() const {
    return m_acceptor.local_endpoint().port();
}

void MetricsEndpoint::Close() {
    // Posted because the acceptor belongs to the io thread; the pending accept then ends with an
    // error, which breaks the Accept chain.
    net::post(m_acceptor.get_executor(), [this] {
        beast::error_code ignored;
        m_acceptor.close(ignored);
    });
}

void MetricsEndpoint::Accept() {
    m_acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            return;  // closed
        }
        std::make_shared<Exchange>(std::move(socket), m_handlers)->Run();
        Accept();
    });
}

}  // namespace services::server
