#pragma once
// Shared state of the network back end: one connection to starsquad-server
// kept open (reconnecting with back-off when it drops), the requests in the
// order they were made, the session, and the watches. Every client object
// holds it. Connection work runs on its own io thread; tasks finish on a
// serial worker, so continuations never hold up the connection.
//
// Across a reconnect: the session is resumed first, every watch is
// registered again (a fresh first value), then the requests that had no
// answer are sent again in their order. A request that must not run twice
// (an increment) fails instead of being sent again.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "platform/engine/Dispatcher.h"
#include "platform/online/DatabaseClient.h"
#include "platform/online/Executor.h"
#include "platform/online/network/WebSocketLink.h"
#include "services/protocol/Protocol.h"

namespace online::network {

struct NetworkOptions {
    std::string url;        // ws://HOST:PORT or wss://HOST:PORT
    std::string deviceId;   // the one-device rule compares it
    std::string deviceKey;  // the secret only this device holds; signs its game-service player in
    // Where watch deliveries go; null: the running engine's dispatcher.
    std::shared_ptr<engine::Dispatcher> dispatcher;
    // An extra certificate authority for wss:// (a private server's own).
    std::string tlsAuthorityFile;
};

class NetworkContext {
public:
    using Json = nlohmann::ordered_json;
    // Runs on the result worker with the server's response.
    using ResponseHandler = std::function<void(const services::protocol::ServerMessage&)>;

    static services::Result<std::shared_ptr<NetworkContext>> Start(NetworkOptions options);
    ~NetworkContext();
    NetworkContext(const NetworkContext&) = delete;
    NetworkContext& operator=(const NetworkContext&) = delete;

    // Sends a request (any thread); `resendable` false: fail it rather than
    // send it again after a lost connection.
    void Call(Json request, ResponseHandler onResponse, bool resendable = true);

    ListenerId AddWatch(const std::string& path, ValueChangedHandler handler);
    void RemoveWatch(ListenerId id);

    std::string CurrentUserId() const;
    // A session began (its responses arrive on the result worker, in order).
    void SetSession(std::string uid, std::string token);
    void ClearSession();
    std::string PlayerToken() const;
    void SetPlayerToken(std::string token);
    const std::string& DeviceId() const { return m_options.deviceId; }
    const std::string& DeviceKey() const { return m_options.deviceKey; }

    // What the client asked the server to write when its connection ends,
    // and the plain values it wrote last (any thread, in request order): a
    // reconnect writes a claim's value again and asks for its on-disconnect
    // write again, so a claim held by the connection survives a short drop.
    void RememberWrite(const std::string& path, const nlohmann::ordered_json& value);
    void RememberOnDisconnect(const std::string& path, const nlohmann::ordered_json& value);
    void ForgetOnDisconnect(const std::string& path);

    // Runs `work` on the io thread after `delay` (deadlines of tasks).
    void RunAfter(std::chrono::milliseconds delay, std::function<void()> work);

    bool IsConnected() const { return m_connected.load(std::memory_order_acquire); }
    // Waits (bounded) until every request made so far is answered and its
    // result handed on; false on time-out (tests).
    bool Flush(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // How long closing waits for the answers to requests still on their way.
    static constexpr std::chrono::milliseconds QuitGrace{3000};
    // Drops the connection as a network fault would (tests).
    void DropConnectionForTest();

private:
    struct Pending {
        Json request;
        ResponseHandler onResponse;
        bool resendable = true;
        bool counted = false;  // made by a caller (Flush waits for it), not by the context itself
        bool sent = false;
    };
    struct Listener {
        ListenerId id = 0;
        std::string path;
        ValueChangedHandler handler;
        std::weak_ptr<engine::Dispatcher> dispatcher;
        std::atomic<bool> active{true};
        std::int64_t serverWatch = 0;  // the watch request's id; 0 while not registered (io thread)
    };

    explicit NetworkContext(NetworkOptions options, ServerAddress address);

    // On the io thread.
    void Connect();
    void OnOpen();
    void OnMessage(const std::string& text);
    void OnClosed(const std::string& reason);
    void SendNow(std::int64_t id, Pending& pending);
    std::int64_t Enqueue(Json request, ResponseHandler onResponse, bool resendable, bool counted = false);
    void Bind(const std::shared_ptr<Listener>& listener);
    void BindUnbound();
    void Deliver(const std::shared_ptr<Listener>& listener, ValueChangedEventArgs args);
    void Finish(Pending pending, services::protocol::ServerMessage message);

    NetworkOptions m_options;
    ServerAddress m_address;
    std::shared_ptr<engine::Dispatcher> m_dispatcher;
    std::unique_ptr<boost::asio::ssl::context> m_tls;
    boost::asio::io_context m_io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
    boost::asio::steady_timer m_reconnectTimer;

    // io thread only.
    std::shared_ptr<WebSocketLink> m_link;
    bool m_open = false;
    int m_failures = 0;
    std::int64_t m_nextId = 1;
    std::map<std::int64_t, Pending> m_pending;  // by id: the order they were made
    std::map<ListenerId, std::shared_ptr<Listener>> m_listeners;
    std::map<std::int64_t, std::shared_ptr<Listener>> m_byServerWatch;
    std::map<std::string, Json> m_onDisconnect;  // by path
    std::map<std::string, Json> m_lastWrites;    // by path, plain values, bounded

    // Listeners by id for the main thread's unsubscribe.
    std::mutex m_listenerMutex;
    std::map<ListenerId, std::shared_ptr<Listener>> m_registered;

    std::atomic<bool> m_connected{false};
    std::atomic<ListenerId> m_nextListener{1};
    mutable std::mutex m_sessionMutex;
    std::string m_uid;
    std::string m_token;
    std::string m_playerToken;

    std::mutex m_flushMutex;
    std::condition_variable m_flushed;
    std::size_t m_unanswered = 0;

    SerialWorker m_results{"network-results"};
    std::thread m_thread;
};

}  // namespace online::network
