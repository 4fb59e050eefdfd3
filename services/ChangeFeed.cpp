#include "services/ChangeFeed.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include <spdlog/spdlog.h>

#include "services/PgConnection.h"
#include "services/TreeStore.h"

namespace services {

namespace {

// The one lock every process's tree writer holds until it commits.
constexpr const char* WriterLock = "SELECT pg_advisory_xact_lock(7305521002)";
constexpr const char* Channel = "tree_changes";
constexpr std::int64_t KeepMs = std::int64_t{10} * 60 * 1000;
constexpr std::int64_t MarkEveryMs = std::int64_t{60} * 1000;
constexpr std::int64_t PruneStep = 1000;  // ids a batch deletes at most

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
    const bool first = m_lastSeen < 0;
    m_batchLast = m_lastSeen;
    // In pages: with a limit, the server's one plan for every batch walks the
    // id index from where we stopped (without, it may plan to read the whole log).
    constexpr std::int64_t Page = 1000;
    std::int64_t read = 0;
    {
        // One statement: how far the log was pruned, the last id given out,
        // and the first page of what the others logged since we looked.
        auto rows = db.Prepare(
            "SELECT m.value, s.last, c.id, c.path, c.value FROM (SELECT CASE WHEN is_called THEN last_value "
            "ELSE last_value - 1 END AS last FROM tree_changes_id_seq) AS s "
            "LEFT JOIN meta AS m ON m.key = 'tree_changes_pruned' "
            "LEFT JOIN LATERAL (SELECT id, path, value FROM tree_changes WHERE id > ?1 ORDER BY id LIMIT ?2) AS c "
            "ON true ORDER BY c.id");
        rows->Bind(1, first ? std::numeric_limits<std::int64_t>::max() : m_lastSeen).Bind(2, Page);
        bool any = false;
        while (rows->Step()) {
            if (!any) {
                any = true;
                const std::int64_t pruned = rows->ColumnIsNull(0) ? 0 : std::stoll(rows->ColumnText(0));
                missed = !first && pruned > m_lastSeen;
                m_prunedTo = std::max(m_prunedTo, pruned);
                m_sequenceLast = rows->ColumnInt(1);
            }
            if (!rows->ColumnIsNull(2)) {
                if (Status status = TakeRow(*rows, 2, others); !status) {
                    return status;
                }
                ++read;
            }
        }
        if (!rows->Error()) {
            return rows->Error();
        }
        if (!any) {
            return Status::Error(ErrorCode::Storage, "No change log position");
        }
    }
    while (read == Page) {
        auto rows = db.Prepare("SELECT id, path, value FROM tree_changes WHERE id > ?1 ORDER BY id LIMIT ?2");
        rows->Bind(1, m_batchLast).Bind(2, Page);
        for (read = 0; rows->Step(); ++read) {
            if (Status status = TakeRow(*rows, 0, others); !status) {
                return status;
            }
        }
        if (!rows->Error()) {
            return rows->Error();
        }
    }
    // Ids are given out only under the lock: every one up to the last is
    // settled, so the next batch need not look below it. This batch's own
    // rows take the ids after it (see EndBatch).
    m_batchLast = std::max(m_batchLast, m_sequenceLast);
    if (first) {
        m_lastSeen = m_batchLast;  // nothing before the first batch concerns us
    }
    return Status::Ok();
}

Status ChangeFeed::TakeRow(SqlStatement& rows, int column, std::vector<LoggedChange>& others) {
    LoggedChange change;
    change.id = rows.ColumnInt(column);
    change.path = DecodePath(rows.ColumnText(column + 1));
    if (!rows.ColumnIsNull(column + 2)) {
        Result<NodePtr> node = NodeFromJsonText(rows.ColumnText(column + 2), 0);
        if (!node) {
            return node.GetStatus();
        }
        change.node = node.Value();
    }
    m_batchLast = change.id;
    others.push_back(std::move(change));
    return Status::Ok();
}

void ChangeFeed::Record(const Path& path, const NodePtr& node) {
    m_recorded.emplace_back(EncodePath(path), node ? std::optional<std::string>(NodeToJsonText(node)) : std::nullopt);
}

void ChangeFeed::Committed() {
    m_lastSeen = m_batchLast;
    m_prunedTo = std::max(m_prunedTo, m_pruningTo);
    m_pruningTo = -1;
}

void ChangeFeed::RolledBack() {
    m_batchLast = m_lastSeen;
    m_recorded.clear();
    m_pruningTo = -1;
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
        // The rows take the ids after the last one BeginBatch saw, in write
        // order (no other writer takes ids while we hold the lock). The
        // wake-up, delivered at commit, carries only the last id (far below
        // the 8,000-byte limit). No result is waited for.
        auto logged = db.Prepare(
            "WITH logged AS (INSERT INTO tree_changes(path, value, created_ms) "
            "SELECT p, v, ?3 FROM unnest(?1::text[], ?2::text[]) WITH ORDINALITY AS t(p, v, n) ORDER BY n "
            "RETURNING id) "
            "SELECT pg_notify('" +
            std::string(Channel) + "', MAX(id)::text) FROM logged");
        logged->Bind(1, std::string_view(paths.Take())).Bind(2, std::string_view(values.Take())).Bind(3, nowMs);
        if (Status status = logged->Run(); !status) {
            return status;
        }
        m_batchLast = m_sequenceLast + static_cast<std::int64_t>(m_recorded.size());
        m_recorded.clear();
    }
    // Every id up to the last one given out when this batch began is
    // committed, so older than now.
    if (m_marks.empty() || nowMs - m_marks.back().first >= MarkEveryMs) {
        m_marks.emplace_back(nowMs, m_sequenceLast);
    }
    while (!m_marks.empty() && m_marks.front().first <= nowMs - KeepMs) {
        m_pruneLimit = std::max(m_pruneLimit, m_marks.front().second);
        m_marks.pop_front();
    }
    if (m_prunedTo >= m_pruneLimit) {
        return Status::Ok();
    }
    // The log's record of how far it was pruned only grows, whichever
    // process prunes: a listener behind it reads its watched nodes again.
    const std::int64_t upTo = std::min(m_pruneLimit, m_prunedTo + PruneStep);
    auto prune = db.Prepare(
        "WITH gone AS (DELETE FROM tree_changes WHERE id > ?1 AND id <= ?2) "
        "INSERT INTO meta(key, value) VALUES('tree_changes_pruned', ?3) "
        "ON CONFLICT(key) DO UPDATE SET value = GREATEST(meta.value::bigint, excluded.value::bigint)::text");
    prune->Bind(1, m_prunedTo).Bind(2, upTo).Bind(3, std::string_view(std::to_string(upTo)));
    if (Status status = prune->Run(); !status) {
        return status;
    }
    m_pruningTo = upTo;
    return Status::Ok();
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
