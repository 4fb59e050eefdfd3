#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "platform/online/network/WebSocketLink.h"
#include "services/protocol/BoundedJson.h"

namespace services::server::testing {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// A protocol client for tests: sends requests, waits (bounded) for their
// responses and keeps the events that arrive in between.
class TestClient {
public:
    explicit TestClient(std::uint16_t port) : m_work(boost::asio::make_work_guard(m_io)) {
        m_thread = std::thread([this] { m_io.run(); });
        online::network::ServerAddress address{false, "127.0.0.1", std::to_string(port), "/"};
        m_link =
            online::network::WebSocketLink::Create(m_io, address, nullptr,
                                                   {[this](std::string message) {
                                                        std::lock_guard lock(m_mutex);
                                                        // Linear in a wide node's children, unlike
                                                        // the ordered map's own reader.
                                                        auto parsed = protocol::ParseBoundedJson<Json>(message);
                                                        EXPECT_TRUE(parsed) << parsed.Message();
                                                        m_inbox.push_back(parsed ? std::move(parsed).Value() : Json());
                                                        m_arrived.notify_all();
                                                    },
                                                    [this](const std::string&) {
                                                        std::lock_guard lock(m_mutex);
                                                        m_closed = true;
                                                        m_arrived.notify_all();
                                                    }});
        std::promise<std::string> connected;
        m_link->Connect([&](const std::string& error) { connected.set_value(error); });
        m_connectError = connected.get_future().get();
    }
    ~TestClient() {
        // The link's idle timer lives as long as the link: let it go, or the
        // io thread waits for the next keep-alive ping.
        m_link->Close();
        m_link.reset();
        m_work.reset();
        m_thread.join();
    }

    const std::string& ConnectError() const { return m_connectError; }
    void SendText(std::string text) { m_link->Send(std::move(text)); }
    void Close() { m_link->Close(); }

    // Sends a request (the id is filled in) and returns its response.
    Json Call(Json request) {
        const std::int64_t id = m_nextId++;
        request["id"] = id;
        SendText(request.dump());
        auto response = WaitFor([id](const Json& m) { return !m.contains("event") && m.value("id", 0) == id; });
        return response ? *response : Json{{"timeout", true}};
    }
    // Sends a request written by hand: `fields` is the rest of the object
    // after its id, e.g. R"("op":"ping"})". Returns the response.
    Json CallText(const std::string& fields) {
        const std::int64_t id = m_nextId++;
        SendText("{\"id\":" + std::to_string(id) + "," + fields);
        auto response = WaitFor([id](const Json& m) { return !m.contains("event") && m.value("id", 0) == id; });
        return response ? *response : Json{{"timeout", true}};
    }
    // The result of a request that must succeed.
    Json Ok(Json request) {
        Json response = Call(request);
        EXPECT_TRUE(response.value("ok", false)) << request.dump() << " -> " << response.dump();
        return response.contains("result") ? response["result"] : Json();
    }
    std::int64_t LastId() const { return m_nextId - 1; }

    // The first message (kept or arriving within the time) that matches.
    template <class Match>
    std::optional<Json> WaitFor(Match match, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(m_mutex);
        std::optional<Json> found;
        m_arrived.wait_for(lock, timeout, [&] {
            for (auto it = m_inbox.begin(); it != m_inbox.end(); ++it) {
                if (match(*it)) {
                    found = std::move(*it);
                    m_inbox.erase(it);
                    return true;
                }
            }
            return m_closed;
        });
        return found;
    }
    // The next event of a watch.
    std::optional<Json> NextEvent(std::int64_t watch, std::chrono::milliseconds timeout = 5s) {
        return WaitFor([watch](const Json& m) { return m.contains("event") && m.value("watch", 0) == watch; }, timeout);
    }
    bool WaitClosed(std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, timeout, [&] { return m_closed; });
    }

private:
    boost::asio::io_context m_io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
    std::thread m_thread;
    std::shared_ptr<online::network::WebSocketLink> m_link;
    std::string m_connectError;
    std::int64_t m_nextId = 1;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<Json> m_inbox;
    bool m_closed = false;
};

}  // namespace services::server::testing
