#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/Node.h"
#include "services/SqlConnection.h"
#include "services/TreeLimits.h"

namespace services {

// A tree write as another server process committed it.
struct LoggedChange {
    std::int64_t id = 0;
    Path path;
    NodePtr node;  // null: removed
};

// Carries tree writes between the server processes that share one
// PostgreSQL database. Each writer transaction takes one lock that every
// process's writer takes, so transactions that write the tree commit one at
// a time and the change log's ids follow commit order. A writer first reads
// what others logged since it last looked, then logs its own writes in the
// same transaction, and wakes the others with a NOTIFY that carries only the
// last id. A process that was busy or missed a wake-up reads the log from
// where it stopped; the log keeps ten minutes of changes.
//
// Threads: everything but the listener runs on the database's writer thread.
class ChangeFeed {
public:
    explicit ChangeFeed(std::string url) : m_url(std::move(url)) {}
    ChangeFeed(const ChangeFeed&) = delete;
    ChangeFeed& operator=(const ChangeFeed&) = delete;
    ~ChangeFeed();

    // First thing in a writer transaction: waits for other writers to commit,
    // then gives what they logged since the last batch. `missed` is set when
    // the log was pruned past that point (every watcher must be read again).
    Status BeginBatch(SqlConnection& db, std::vector<LoggedChange>& others, bool& missed);
    // Keeps one write of this transaction for the log.
    void Record(const Path& path, const NodePtr& node);
    // Last thing before the commit: the batch's log rows and the wake-up for
    // the others in one statement, and now and then the pruning of old rows.
    Status EndBatch(SqlConnection& db, std::int64_t nowMs);
    void Committed();
    void RolledBack();

    // Calls `wake` (on the listener thread) when another process logged a
    // change, and every second in case a wake-up was lost.
    void StartListening(std::function<void()> wake);
    void StopListening();

private:
    void ListenLoop();
    // Adds the change in the row's columns from `column` on (id, path, value).
    Status TakeRow(SqlStatement& rows, int column, std::vector<LoggedChange>& others);

    std::string m_url;
    std::int64_t m_lastSeen = -1;  // -1: not read yet (nothing before the first batch concerns us)
    std::int64_t m_batchLast = -1;
    std::int64_t m_sequenceLast = 0;  // the last id given out when this batch began
    // This batch's writes: encoded path, JSON of the node (none: removed).
    std::vector<std::pair<std::string, std::optional<std::string>>> m_recorded;
    // Once a minute, where the log stood (time, last id given out): ids up
    // to a mark ten minutes old may go, and go by the id index a bounded
    // step a batch, so pruning never holds the writer up for long.
    std::deque<std::pair<std::int64_t, std::int64_t>> m_marks;
    std::int64_t m_pruneLimit = 0;  // every id up to here is ten minutes old
    std::int64_t m_prunedTo = 0;    // every id up to here is gone (the log's own record, or ours)
    std::int64_t m_pruningTo = -1;  // this batch's step, counted once it commits

    std::function<void()> m_wake;
    std::atomic<bool> m_stop{false};
    std::thread m_listener;
};

}  // namespace services
