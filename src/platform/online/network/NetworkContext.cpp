/*
 * Keeps a WebSocket connection to the server alive and carries requests, watches and the session
 * over it. Public methods post their work to m_io, whose single thread owns the link, the pending
 * requests and the watch tables. Answers go from OnMessage through Finish to the m_results worker,
 * and watch values go through Deliver to the listener's dispatcher. A request stays in m_pending
 * until it is answered; after a drop OnClosed marks what may be sent again and OnOpen sends it.
 * Session strings, registered listeners and the unanswered count have a mutex each, since several
 * threads use them.
 */
#include "platform/online/network/NetworkContext.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <boost/asio/post.hpp>

#include "services/protocol/WireValue.h"

namespace online::network {

namespace net = boost::asio;
using services::protocol::MessageKind;
using services::protocol::ServerMessage;

namespace {

const char* const ConnectionLost = "The connection to the server was lost.";

// Gives the last part of a path as the snapshot's key, ignoring slashes at the end: "users/abc/"
// gives "abc", "users" stays "users" and a bare "/" gives an empty key.
std::string LastKey(std::string path) {
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Waits between reconnection attempts: 0.2 s doubling to 5 s.
std::chrono::milliseconds Backoff(int failures) {
    // The shift is capped so that it cannot overflow after many failures. Failures 0, 1 and 2 wait
    // 200, 400 and 800 ms; 5 would give 6400 ms and is cut to 5000.
    const int shift = std::min(failures, 5);
    return std::chrono::milliseconds(std::min(200 << shift, 5000));
}

}  // namespace

services::Result<std::shared_ptr<NetworkContext>> NetworkContext::Start(NetworkOptions options) {
    auto address = ParseServerAddress(options.url);
    if (!address) {
        return address.GetStatus();
    }
    std::shared_ptr<NetworkContext> context(new NetworkContext(std::move(options), address.Value()));
    // Connecting runs on the io thread like all other link work. The plain pointer avoids a share
    // that would keep the context alive from its own queue.
    net::post(context->m_io, [raw = context.get()] { raw->Connect(); });
    return context;
}

NetworkContext::NetworkContext(NetworkOptions options, ServerAddress address)
    : m_options(std::move(options)),
      m_address(std::move(address)),
      m_dispatcher(m_options.dispatcher ? m_options.dispatcher : engine::Dispatcher::Main()),
      m_work(net::make_work_guard(m_io)),
      m_reconnectTimer(m_io) {
    if (m_address.tls) {
        m_tls = MakeClientTlsContext(m_options.tlsAuthorityFile);
    }
    // The thread starts last, when the TLS context is ready, so nothing on it can see a half-built
    // object.
    m_thread = std::thread([this] { m_io.run(); });
}

NetworkContext::~NetworkContext() {
    // A game that quits right after a change (a new name, a victory's save)
    // still has that write on its way: give the answers a moment, so what
    // the screen showed is stored. Not from the results' own thread, which
    // is the one that counts the answers.
    if (!m_results.OnWorkerThread()) {
        std::unique_lock lock(m_flushMutex);
        m_flushed.wait_for(lock, QuitGrace, [this] { return m_unanswered == 0; });
    }
    // Pending work on the io thread refers to this by plain pointer: end it first.
    net::post(m_io, [this] {
        m_reconnectTimer.cancel();
        if (m_link) {
            m_link->Close();
            m_link.reset();
        }
    });
    // Without the guard and with the io context stopped, run() returns and the join below can
    // finish.
    m_work.reset();
    m_io.stop();
    m_thread.join();
    // Results already posted still use this object's mutex and counter, so they have to run before
    // the members are destroyed.
    m_results.Flush();
}

// ---- connection ----

void NetworkContext::Connect() {
    // Link callbacks only post to m_io and do their work later, so OnClosed can drop the link
    // without destroying it in the middle of its own callback.
    m_link = WebSocketLink::Create(
        m_io, m_address, m_tls.get(),
        {[this](std::string message) { net::post(m_io, [this, message = std::move(message)] { OnMessage(message); }); },
         [this](const std::string& reason) { net::post(m_io, [this, reason] { OnClosed(reason); }); }});
    // Held weakly so that the completion handler does not keep its own link alive.
    std::weak_ptr<WebSocketLink> attempt = m_link;
    m_link->Connect([this, attempt](const std::string& error) {
        net::post(m_io, [this, attempt, error] {
            if (attempt.lock() != m_link) {
                return;  // an older attempt
            }
            if (!error.empty()) {
                spdlog::info("cannot reach the server at {}: {}", m_options.url, error);
                // A failed attempt takes the same path as a lost connection, which schedules the
                // next try.
                OnClosed(error);
                return;
            }
            OnOpen();
        });
    });
}

void NetworkContext::OnOpen() {
    m_open = true;
    // The next drop starts again with the shortest wait.
    m_failures = 0;
    m_connected.store(true, std::memory_order_release);
    spdlog::info("connected to {}", m_options.url);
    // The session first, then the watches, then what waited: the server
    // carries them out in this order.
    std::string token;
    {
        std::lock_guard lock(m_sessionMutex);
        // The token is copied so that the lock is not held while requests are queued and sent.
        token = m_token;
    }
    if (!token.empty()) {
        const std::int64_t id = Enqueue(
            Json{{"op", "resume"}, {"token", token}},
            [this](const ServerMessage& message) {
                // Only a refused session clears the stored one. Other errors leave it in place for
                // the next reconnect.
                if (!message.ok && message.code == services::ErrorCode::Unauthenticated) {
                    spdlog::info("the session ended while the connection was down");
                    ClearSession();
                }
            },
            true);
        SendNow(id, m_pending.at(id));
    }
    for (const auto& [path, value] : m_onDisconnect) {
        // The last simple value written to the path is sent again before its on-disconnect value
        // is registered. With a last write of true and an on-disconnect value of false, the server
        // gets the set of true first and then the registration of false.
        auto last = m_lastWrites.find(path);
        if (last != m_lastWrites.end()) {
            const std::int64_t set =
                Enqueue(Json{{"op", "set"}, {"path", path}, {"value", last->second}}, nullptr, true);
            SendNow(set, m_pending.at(set));
        }
        const std::int64_t keep =
            Enqueue(Json{{"op", "onDisconnectSet"}, {"path", path}, {"value", value}}, nullptr, true);
        SendNow(keep, m_pending.at(keep));
    }
    for (auto& [id, listener] : m_listeners) {
        Bind(listener);
    }
    for (auto& [id, pending] : m_pending) {
        // The requests queued above are already marked as sent, so this picks up only those that
        // waited for the connection.
        if (!pending.sent) {
            SendNow(id, pending);
        }
    }
}

void NetworkContext::OnClosed(const std::string& reason) {
    const bool wasOpen = m_open;
    m_open = false;
    m_connected.store(false, std::memory_order_release);
    m_link.reset();
    if (wasOpen) {
        spdlog::info("lost the connection to {}: {}", m_options.url, reason);
    }
    m_byServerWatch.clear();
    // The watch ids belonged to the lost connection. Bind skips a listener whose id is not zero,
    // so without this reset no watch would come back.
    for (auto& [id, listener] : m_listeners) {
        listener->serverWatch = 0;
    }
    // Sent but unanswered: sent again after the reconnect, unless running twice would do harm.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->second.sent && !it->second.resendable) {
            ServerMessage lost;
            lost.id = it->first;
            lost.code = services::ErrorCode::Storage;
            lost.message = ConnectionLost;
            // The caller gets an error in place of an answer, so its task ends and the unanswered
            // count goes down.
            Finish(std::move(it->second), std::move(lost));
            it = m_pending.erase(it);
            continue;
        }
        // Marked as unsent, the request stays in the table for OnOpen to send again under the same
        // id.
        it->second.sent = false;
        ++it;
    }
    // The counter is raised after use, so the first wait after a working connection is 200 ms.
    m_reconnectTimer.expires_after(Backoff(m_failures++));
    m_reconnectTimer.async_wait([this](boost::system::error_code ec) {
        if (!ec) {
            Connect();
        }
    });
}

void NetworkContext::RunAfter(std::chrono::milliseconds delay, std::function<void()> work) {
    auto timer = std::make_shared<net::steady_timer>(m_io, delay);
    // The handler holds the timer that calls it; otherwise the timer would be destroyed on return
    // and the wait cancelled.
    timer->async_wait([timer, work = std::move(work)](boost::system::error_code ec) {
        if (!ec) {
            work();
        }
    });
}

void NetworkContext::DropConnectionForTest() {
    net::post(m_io, [this] {
        if (m_link) {
            m_link->Close();
        }
    });
}

// ---- requests ----

void NetworkContext::Call(Json request, ResponseHandler onResponse, bool resendable) {
    {
        // Counted on the calling thread before posting, so a Flush made right after this call
        // already waits for the request.
        std::lock_guard lock(m_flushMutex);
        ++m_unanswered;
    }
    net::post(m_io, [this, request = std::move(request), onResponse = std::move(onResponse), resendable]() mutable {
        const std::int64_t id = Enqueue(std::move(request), std::move(onResponse), resendable, true);
        // While the connection is down the request just stays pending, and OnOpen sends it.
        if (m_open) {
            SendNow(id, m_pending.at(id));
        }
    });
}

// Gives the request its id and stores it without sending. The id is written into the JSON so that
// OnMessage can match the answer to its entry.
std::int64_t NetworkContext::Enqueue(Json request, ResponseHandler onResponse, bool resendable, bool counted) {
    const std::int64_t id = m_nextId++;
    request["id"] = id;
    m_pending.emplace(id, Pending{std::move(request), std::move(onResponse), resendable, counted, false});
    return id;
}

void NetworkContext::SendNow(std::int64_t, Pending& pending) {
    pending.sent = true;
    // Text that is not valid UTF-8 gets replacement characters; by default the dump would throw on
    // it.
    m_link->Send(pending.request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Runs the handler on the results worker, so slow callers do not hold up the connection.
void NetworkContext::Finish(Pending pending, ServerMessage message) {
    m_results.Post(
        [this, handler = std::move(pending.onResponse), counted = pending.counted, message = std::move(message)] {
            if (handler) {
                handler(message);
            }
            // The count goes down only after the handler has run, so a count of zero means the
            // callers have their results, not merely that answers have arrived.
            if (counted) {
                std::lock_guard lock(m_flushMutex);
                --m_unanswered;
                m_flushed.notify_all();
            }
        });
}

void NetworkContext::OnMessage(const std::string& text) {
    auto parsed = services::protocol::ParseServerMessage(text);
    if (!parsed) {
        spdlog::error("unreadable message from the server: {}", parsed.Message());
        return;
    }
    ServerMessage& message = parsed.Value();
    switch (message.kind) {
        case MessageKind::Response: {
            auto it = m_pending.find(message.id);
            if (it == m_pending.end()) {
                if (message.id == 0 && !message.ok) {
                    spdlog::error("the server refused a message: {}", message.message);
                }
                return;
            }
            Pending pending = std::move(it->second);
            // Removed before it is finished, so a second answer with the same id finds nothing and
            // is ignored.
            m_pending.erase(it);
            Finish(std::move(pending), std::move(message));
            return;
        }
        case MessageKind::Value: {
            // A watch is known by the id of the request that opened it, which is the key Bind
            // stored here.
            auto it = m_byServerWatch.find(message.id);
            if (it == m_byServerWatch.end()) {
                return;  // a watch given up since
            }
            auto node = services::protocol::NodeFromWire(message.value, true);
            if (!node) {
                // A value that cannot be decoded reaches the handler as an error, and the watch
                // stays in place for later values.
                Deliver(it->second, {DataSnapshot(), DatabaseError{node.Message()}});
                return;
            }
            Deliver(it->second,
                    {DataSnapshot(services::Snapshot(LastKey(it->second->path), node.Value())), std::nullopt});
            return;
        }
        case MessageKind::Cancelled: {
            auto it = m_byServerWatch.find(message.id);
            if (it == m_byServerWatch.end()) {
                return;
            }
            std::shared_ptr<Listener> listener = it->second;
            m_byServerWatch.erase(it);
            // The listener remains in m_listeners with no server watch, which is the state
            // BindUnbound looks for.
            listener->serverWatch = 0;
            if (listener->active.load(std::memory_order_acquire)) {
                // Lost the right to read: registered again at the next sign-in.
                Deliver(listener, {DataSnapshot(), DatabaseError{message.message}});
            }
            return;
        }
        case MessageKind::SignedOut:
            spdlog::info("the server ended the session: {}", message.message);
            ClearSession();
            return;
    }
}

// ---- on-disconnect writes ----

void NetworkContext::RememberWrite(const std::string& path, const nlohmann::ordered_json& value) {
    net::post(m_io, [this, path, value] {
        // Objects and arrays are not kept. The older simple value is dropped too, as it no longer
        // describes what the path holds.
        if (value.is_structured()) {
            m_lastWrites.erase(path);
            return;
        }
        // Only claims need it; a small table is plenty.
        if (m_lastWrites.size() >= 256 && !m_lastWrites.contains(path)) {
            m_lastWrites.erase(m_lastWrites.begin());
        }
        m_lastWrites[path] = value;
    });
}

void NetworkContext::RememberOnDisconnect(const std::string& path, const nlohmann::ordered_json& value) {
    net::post(m_io, [this, path, value] { m_onDisconnect[path] = value; });
}

void NetworkContext::ForgetOnDisconnect(const std::string& path) {
    net::post(m_io, [this, path] {
        // Forgets the path and everything below it. For "users/a" this removes "users/a" and
        // "users/a/online" but keeps "users/ab", because the character after the prefix has to be
        // a slash.
        std::erase_if(m_onDisconnect, [&](const auto& entry) {
            return entry.first == path ||
                   (entry.first.size() > path.size() && entry.first.compare(0, path.size(), path) == 0 &&
                    entry.first[path.size()] == '/');
        });
    });
}

// ---- watches ----

ListenerId NetworkContext::AddWatch(const std::string& path, ValueChangedHandler handler) {
    auto listener = std::make_shared<Listener>();
    listener->id = m_nextListener.fetch_add(1);
    listener->path = path;
    listener->handler = std::move(handler);
    listener->dispatcher = m_dispatcher;
    {
        std::lock_guard lock(m_listenerMutex);
        // Listed under the mutex at once, so RemoveWatch works with the returned id even before
        // the io thread has seen the listener.
        m_registered.emplace(listener->id, listener);
    }
    net::post(m_io, [this, listener] {
        m_listeners.emplace(listener->id, listener);
        if (m_open) {
            Bind(listener);
        }
    });
    return listener->id;
}

void NetworkContext::RemoveWatch(ListenerId id) {
    std::shared_ptr<Listener> listener;
    {
        std::lock_guard lock(m_listenerMutex);
        auto found = m_registered.find(id);
        // An unknown id, or one removed earlier, is ignored.
        if (found == m_registered.end()) {
            return;
        }
        listener = found->second;
        m_registered.erase(found);
    }
    // No delivery runs after this, even one already posted to the main thread.
    listener->active.store(false, std::memory_order_release);
    net::post(m_io, [this, listener] {
        m_listeners.erase(listener->id);
        // Zero means that the server holds no watch for this listener, so there is nothing to give
        // up.
        if (listener->serverWatch == 0) {
            return;
        }
        m_byServerWatch.erase(listener->serverWatch);
        if (m_open) {
            const std::int64_t unwatch =
                Enqueue(Json{{"op", "unwatch"}, {"watch", listener->serverWatch}}, nullptr, true);
            SendNow(unwatch, m_pending.at(unwatch));
        }
        listener->serverWatch = 0;
    });
}

void NetworkContext::Bind(const std::shared_ptr<Listener>& listener) {
    // Skips removed listeners and those already bound, so calling this again for the whole list
    // does not open a second watch.
    if (!listener->active.load(std::memory_order_acquire) || listener->serverWatch != 0) {
        return;
    }
    // Held weakly so that a request waiting for its answer does not keep a removed listener alive.
    std::weak_ptr<Listener> weak = listener;
    const std::int64_t id = Enqueue(
        Json{{"op", "watch"}, {"path", listener->path}},
        // m_nextId is the id Enqueue is about to give.
        [this, weak, id = m_nextId](const ServerMessage& message) {
            auto target = weak.lock();
            if (!target || message.ok) {
                return;
            }
            // Refused: asked for again at the next sign-in.
            net::post(m_io, [this, target, id] {
                // This runs later on the io thread, when a reconnect may have bound the listener
                // under another id. The comparison protects that newer binding.
                if (target->serverWatch == id) {
                    m_byServerWatch.erase(id);
                    target->serverWatch = 0;
                }
            });
            Deliver(target, {DataSnapshot(), DatabaseError{message.message}});
        },
        true);
    // The request's id also serves as the watch's id; later values and the unwatch request refer
    // to it.
    listener->serverWatch = id;
    m_byServerWatch[id] = listener;
    SendNow(id, m_pending.at(id));
}

void NetworkContext::BindUnbound() {
    net::post(m_io, [this] {
        if (!m_open) {
            return;  // all are bound on the reconnect
        }
        for (auto& [id, listener] : m_listeners) {
            Bind(listener);
        }
    });
}

void NetworkContext::Deliver(const std::shared_ptr<Listener>& listener, ValueChangedEventArgs args) {
    // When the dispatcher is gone there is no thread left to call the handler on, so the event is
    // dropped.
    auto dispatcher = listener->dispatcher.lock();
    if (!dispatcher) {
        return;
    }
    dispatcher->Post([listener, args = std::move(args)] {
        // Tested when the event runs, not when it is posted, because RemoveWatch may have been
        // called in between.
        if (listener->active.load(std::memory_order_acquire) && listener->handler) {
            listener->handler(args);
        }
    });
}

// ---- session ----

std::string NetworkContext::CurrentUserId() const {
    std::lock_guard lock(m_sessionMutex);
    return m_uid;
}

void NetworkContext::SetSession(std::string uid, std::string token) {
    {
        std::lock_guard lock(m_sessionMutex);
        m_uid = std::move(uid);
        m_token = std::move(token);
    }
    // The server registered its watches again for the new account; the ones
    // it had refused are asked for again.
    BindUnbound();
}

// Clears the account only. The player token stays, so the local player remains authenticated.
void NetworkContext::ClearSession() {
    std::lock_guard lock(m_sessionMutex);
    m_uid.clear();
    m_token.clear();
}

std::string NetworkContext::PlayerToken() const {
    std::lock_guard lock(m_sessionMutex);
    return m_playerToken;
}

void NetworkContext::SetPlayerToken(std::string token) {
    std::lock_guard lock(m_sessionMutex);
    m_playerToken = std::move(token);
}

// Waits until the counted requests are answered or the time is up, and returns false if some are
// still open.
bool NetworkContext::Flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_flushMutex);
    const bool done = m_flushed.wait_for(lock, timeout, [this] { return m_unanswered == 0; });
    // The results worker needs this mutex to lower the count, so waiting for it with the lock held
    // would block both threads.
    lock.unlock();
    m_results.Flush();
    return done;
}

}  // namespace online::network
