#include "services/ChangeFeed.h"

#include <poll.h>

#include <chrono>

#include <spdlog/spdlog.h>

#include "services/PgConnection.h"
#include "services/TreeStore.h"

namespace services {

namespace {

// The one lock every process's tree writer holds until it commits.
constexpr const char* WriterLock = "SELECT pg_advisory_xact_lock(7305521002)";
constexpr const char* Channel = "tree_changes";
constexpr std::int64_t KeepMs = std::int64_t{10} * 60 * 1000;
constexpr std::int64_t PruneEveryMs = std::int64_t{60} * 1000;

Path DecodePath(const std::string& encoded) {
    Path path;
    std::size_t start = 0;
    while (start < encoded.size()) {
        const std::size_t end = encoded.find('/', start);
        path.push_back(encoded.substr(start, end - start));
        start = end + 1;
    }
    return path;
}

}  // namespace

ChangeFeed::~ChangeFeed() {
    StopListening();
}

Status ChangeFeed::BeginBatch(SqlConnection& db, std::vector<LoggedChange>& others, bool& missed) {
    m_recorded.clear();
    missed = false;
    if (Status status = db.Exec(WriterLock); !status) {
        return status;
    }
    if (m_lastSeen < 0) {
        auto last = db.Prepare("SELECT COALESCE(MAX(id), 0) FROM tree_changes");
        if (!last->Step()) {
            return last->Error().IsOk() ? Status::Error(ErrorCode::Storage, "No change log position") : last->Error();
        }
        m_lastSeen = m_batchLast = last->ColumnInt(0);
        return Status::Ok();
    }
    {
        auto pruned = db.Prepare("SELECT value FROM meta WHERE key = 'tree_changes_pruned'");
        if (pruned->Step() && std::stoll(pruned->ColumnText(0)) > m_lastSeen) {
            missed = true;
        } else if (!pruned->Error()) {
            return pruned->Error();
        }
    }
    auto rows = db.Prepare("SELECT id, path, value FROM tree_changes WHERE id > ?1 ORDER BY id");
    rows->Bind(1, m_lastSeen);
    while (rows->Step()) {
        LoggedChange change;
        change.id = rows->ColumnInt(0);
        change.path = DecodePath(rows->ColumnText(1));
        if (!rows->ColumnIsNull(2)) {
            Result<NodePtr> node = NodeFromJsonText(rows->ColumnText(2), 0);
            if (!node) {
                return node.GetStatus();
            }
            change.node = node.Value();
        }
        m_batchLast = change.id;
        others.push_back(std::move(change));
    }
    return rows->Error();
}

void ChangeFeed::Record(const Path& path, const NodePtr& node) {
    m_recorded.emplace_back(EncodePath(path), node ? std::optional<std::string>(NodeToJsonText(node)) : std::nullopt);
}

void ChangeFeed::RolledBack() {
    m_batchLast = m_lastSeen;
    m_recorded.clear();
}

Status ChangeFeed::EndBatch(SqlConnection& db, std::int64_t nowMs) {
    if (!m_recorded.empty()) {
        PgArrayText paths;
        PgArrayText values;
        for (const auto& [path, value] : m_recorded) {
            paths.AddText(path);
            if (value) {
                values.AddText(*value);
            } else {
                values.AddNull();
            }
        }
        // The rows take ids in write order; the wake-up, delivered at commit,
        // carries only the last id (far below the 8,000-byte limit).
        auto logged = db.Prepare(
            "WITH logged AS (INSERT INTO tree_changes(path, value, created_ms) "
            "SELECT p, v, ?3 FROM unnest(?1::text[], ?2::text[]) WITH ORDINALITY AS t(p, v, n) ORDER BY n "
            "RETURNING id) "
            "SELECT MAX(id), pg_notify('" +
            std::string(Channel) + "', MAX(id)::text) FROM logged");
        logged->Bind(1, std::string_view(paths.Take())).Bind(2, std::string_view(values.Take())).Bind(3, nowMs);
        if (!logged->Step()) {
            return logged->Error().IsOk() ? Status::Error(ErrorCode::Storage, "The changes were not logged")
                                          : logged->Error();
        }
        m_batchLast = logged->ColumnInt(0);
        m_recorded.clear();
    }
    if (nowMs - m_lastPruneMs < PruneEveryMs) {
        return Status::Ok();
    }
    m_lastPruneMs = nowMs;
    auto prune = db.Prepare(
        "WITH gone AS (DELETE FROM tree_changes WHERE created_ms < ?1 RETURNING id) "
        "INSERT INTO meta(key, value) SELECT 'tree_changes_pruned', MAX(id)::text FROM gone HAVING COUNT(*) > 0 "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    prune->Bind(1, nowMs - KeepMs);
    return prune->Run();
}

void ChangeFeed::StartListening(std::function<void()> wake) {
    m_wake = std::move(wake);
    m_stop = false;
    m_listener = std::thread([this] { ListenLoop(); });
}

void ChangeFeed::StopListening() {
    m_stop = true;
    if (m_listener.joinable()) {
        m_listener.join();
    }
}

void ChangeFeed::ListenLoop() {
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<PgConnection> db;
    auto lastWake = Clock::now();
    while (!m_stop) {
        if (!db) {
            auto opened = PgConnection::Open(m_url);
            if (opened && opened.Value()->Exec("LISTEN " + std::string(Channel))) {
                db = std::move(opened).Value();
            } else {
                spdlog::error("The change listener cannot connect; retrying");
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                continue;
            }
        }
        pollfd socket{db->Socket(), POLLIN, 0};
        const int ready = ::poll(&socket, 1, 200);
        std::vector<std::string> channels;
        if (ready > 0 && !db->TakeNotifications(channels)) {
            db.reset();  // reconnect; the next wake-up reads whatever was missed
            continue;
        }
        if (!channels.empty() || Clock::now() - lastWake > std::chrono::seconds(1)) {
            lastWake = Clock::now();
            m_wake();
        }
    }
}

}  // namespace services
