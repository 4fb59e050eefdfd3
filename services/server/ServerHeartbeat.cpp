/*
 * Keeps this process's mark in the database fresh and clears up after processes whose marks have
 * gone stale. The constructor makes the first round itself, then starts a thread that repeats it
 * after each pause. A round writes the own mark, reads all marks and tries to remove each stale
 * one in a transaction; only the process that succeeds makes the writes left by the silent server.
 * The destructor stops the thread before it removes the own mark.
 */
#include "services/server/ServerHeartbeat.h"

#include <spdlog/spdlog.h>

namespace services::server {

namespace {

constexpr const char* HeartbeatNode = "serverHeartbeat";

}  // namespace

ServerHeartbeat::ServerHeartbeat(ServiceCore& core, RequestHandler& handler, std::string serverId,
                                 std::chrono::milliseconds every, std::int64_t staleMs)
    : m_core(core), m_handler(handler), m_serverId(std::move(serverId)), m_every(every), m_staleMs(staleMs) {
    Beat();
    m_thread = std::thread([this] { Loop(); });
}

ServerHeartbeat::~ServerHeartbeat() {
    {
        // Set under the lock, so Loop cannot miss the wake-up between testing the flag and going
        // to sleep.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wake.notify_all();
    }
    // The thread must be finished before the mark is removed, or a round still running could write
    // it again.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // A process that ends in order has made its connections' writes itself.
    if (Status status = m_core.Db().Remove(Caller::Operator(), std::string(HeartbeatNode) + "/" + m_serverId);
        !status) {
        spdlog::error("event=heartbeat_remove_failed reason=\"{}\"", status.Message());
    }
}

void ServerHeartbeat::Loop() {
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, m_every, [this] { return m_stopping; })) {
        // A round may block on the database, so it runs without the lock and the destructor can
        // set the flag meanwhile.
        lock.unlock();
        Beat();
        lock.lock();
    }
}

void ServerHeartbeat::Beat() {
    Database& db = m_core.Db();
    if (Status status = db.SetServerTimestamp(Caller::Operator(), std::string(HeartbeatNode) + "/" + m_serverId);
        !status) {
        spdlog::error("event=heartbeat_failed reason=\"{}\"", status.Message());
        // A process that could not renew its own mark does not judge the others in this round.
        return;
    }
    auto marks = db.Read(Caller::Operator(), HeartbeatNode);
    if (!marks) {
        return;
    }
    const std::int64_t now = m_core.GetClock().NowMs();
    for (const Snapshot& mark : marks->Children()) {
        const auto& value = mark.GetNode() && mark.GetNode()->IsLeaf() ? mark.GetNode()->Value() : std::nullopt;
        const auto* seen = value ? std::get_if<std::int64_t>(&*value) : nullptr;
        // With m_staleMs at 30000, a mark 29999 ms old is left alone and one 30000 ms old is taken
        // over.
        if (mark.Key() == m_serverId || seen == nullptr || now - *seen < m_staleMs) {
            continue;
        }
        if (TakeOver(mark.Key(), *seen)) {
            spdlog::info("event=silent_server_released server_id={} silent_ms={}", mark.Key(), now - *seen);
            m_handler.ApplyLeftoverOnDisconnectWrites(mark.Key());
        }
    }
}

bool ServerHeartbeat::TakeOver(const std::string& serverId, std::int64_t seenMs) {
    bool taken = false;
    const std::string path = std::string(HeartbeatNode) + "/" + serverId;
    Status status = m_core.Db().Transact(Caller::Operator(), [&](TreeTransaction& tx) -> Status {
        taken = false;  // the body may run twice (see Database::Transact)
        Result<NodePtr> current = tx.Read(path);
        if (!current) {
            return current.GetStatus();
        }
        // Another process took it first, or the server came back.
        const NodePtr& node = current.Value();
        // The mark must still hold exactly the time that was judged stale; a newer heartbeat has
        // changed it.
        if (!node || !node->IsLeaf() || !PlainEquals(*node->Value(), PlainValue(seenMs))) {
            return Status::Ok();
        }
        taken = true;
        return tx.Write(path, nullptr);
    });
    // The flag alone is not enough: the body may have set it and the commit failed afterwards.
    return status && taken;
}

}  // namespace services::server
