#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "services/Caller.h"
#include "services/Clock.h"
#include "services/Rules.h"
#include "services/Snapshot.h"
#include "services/SqlConnection.h"
#include "services/Status.h"
#include "services/Storage.h"
#include "services/ThreadSafety.h"
#include "services/TreeStore.h"
#include "services/api/ChildWrites.h"

namespace services {

using WatchId = std::uint64_t;
// Receives the watched node's value: once at once, then after every change.
using WatchCallback = std::function<void(const Snapshot&)>;

struct CompareAndSetResult {
    bool applied = false;  // false: the node held another value, see `current`
    Snapshot current;      // the node after the request
};

// A check of a write beyond the access rules, for rules the rule language
// cannot say (the chat's append-only form). Runs on the writer thread after
// the rules allowed the write; `read` gives the tree as it is before it.
using WriteGuard =
    std::function<Status(const Caller& caller, const Path& path, const NodePtr& newValue, const RuleSet::Reader& read)>;

class TreeTransaction;
class ChangeFeed;
struct LoggedChange;

struct DatabaseOptions {
    std::string file;
    std::string postgres;  // a postgresql:// URL: used instead of `file`
    Durability durability = Durability::Full;
    std::size_t maxWriteBytes = DefaultMaxWriteBytes;
    std::size_t maxWriteLeaves = DefaultMaxWriteLeaves;
    std::size_t readers = 4;
};

// The realtime JSON tree. Requests are synchronous and thread-safe; every
// one names its caller and is checked against the access rules.
//
// On PostgreSQL several processes may share the database: see ChangeFeed
// for how their writes reach each other's watchers.
//
// Threads: writes are queued to one writer thread that groups the waiting
// writes into one transaction and acknowledges them after the commit. One
// refused write never takes others with it: a write that can be refused
// after it wrote runs in its own savepoint, and a batch in which a statement
// failed is rolled back and run again with every write in its savepoint. Reads and queries run on the caller's thread
// on a pooled read connection and see every acknowledged write. Watch callbacks run on the database's own notifier
// thread, one at a time, in commit order; they may call back into the database. After Unwatch returns no callback of
// that watch starts (or is still running, unless Unwatch was called from it).
class Database {
public:
    Database(DatabaseOptions options, std::shared_ptr<const RuleSet> rules, std::shared_ptr<const Clock> clock);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // Opens the connections (the schema must already be current) and brings the declared indexes up to date.
    Status Open();

    Result<Snapshot> Read(const Caller& caller, std::string_view path);
    Result<Snapshot> Query(const Caller& caller, std::string_view path, const ChildQuery& query);

    Status SetValue(const Caller& caller, std::string_view path, const PlainValue& value);
    Status SetServerTimestamp(const Caller& caller, std::string_view path);
    Status SetJson(const Caller& caller, std::string_view path, std::string_view jsonText);
    Status Remove(const Caller& caller, std::string_view path);
    // Writes each (child path, JSON text) below `path` as one write: all of
    // them take effect or, when one is refused, none.
    Status Update(const Caller& caller, std::string_view path, const ChildWrites& children);
    // Writes `newJson` only when the node's value equals `expectedJson`
    // ("" = absent); otherwise returns the value it holds so the caller can retry.
    Result<CompareAndSetResult> CompareAndSet(const Caller& caller, std::string_view path,
                                              std::string_view expectedJson, std::string_view newJson);

    // Runs `body` on the writer thread with the tree as it stands; its reads
    // see its own writes, and either all of its writes take effect or (when it
    // returns an error) none. No other write falls in between. The body may
    // run a second time (when a statement of its commit failed, the commit is
    // run again statement by statement): it must set its results afresh on
    // each run; only the last run's writes and results count.
    Status Transact(const Caller& caller, std::function<Status(TreeTransaction&)> body);
    // Adds a check every write must pass (before Open).
    void AddWriteGuard(WriteGuard guard) { m_guards.push_back(std::move(guard)); }

    Result<WatchId> Watch(const Caller& caller, std::string_view path, WatchCallback callback);
    void Unwatch(WatchId id);

    // Waits until every write queued so far is acknowledged and its watch callbacks have run.
    void WaitForDeliveries();

private:
    struct WatchEntry;
    struct Job;
    // One change's snapshot is shared by every watcher of its node.
    struct Delivery {
        std::shared_ptr<WatchEntry> watch;
        std::shared_ptr<const Snapshot> snapshot;
    };
    // Orders paths key by key, so the watches at and below a path are one
    // range of the index, and finds them by a part of a path without copying it.
    struct PathOrder {
        using is_transparent = void;
        bool operator()(std::span<const std::string> a, std::span<const std::string> b) const {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
        }
    };
    using WatchGroup = std::map<WatchId, std::shared_ptr<WatchEntry>>;  // by id: registration order

    friend class TreeTransaction;
    // The rules and the guards for one write on the writer thread.
    Status CheckWriteAllowed(const Caller& caller, const Path& path, const NodePtr& node, std::int64_t now);
    // `leaves`: the plain values the job writes, which bound how many jobs
    // share one commit. `refusesBeforeWriting`: the job fails only before
    // its first write or when a statement fails, so it needs no savepoint of
    // its own (see RunBatch).
    Status Submit(std::function<Status()> run, std::size_t leaves = 1, bool refusesBeforeWriting = false);
    Status CheckWriteSize(const Path& path, const NodePtr& node) const;
    Status WriteNode(const Caller& caller, const Path& path, const NodePtr& node);
    void WriterLoop();
    struct BatchOutcome;
    // Waits for jobs (or another process's changes); false when stopping.
    bool TakeBatch(std::vector<std::shared_ptr<Job>>& batch);
    // Runs the batch in one transaction. Quick (`careful` false): the
    // statements go out as one pipeline and only the jobs that need it get a
    // savepoint; when a statement fails, everything is rolled back and it
    // returns false, to be run again carefully: each job in its savepoint,
    // each statement waited for, so each failure is its own job's.
    bool RunBatch(const std::vector<std::shared_ptr<Job>>& batch, bool careful, BatchOutcome& out);
    void NotifierLoop();
    // The deliveries one change at `changed` makes; `touched` gathers the
    // watches whose last seen value this batch changed.
    void CollectDeliveries(const Path& changed, std::vector<Delivery>& out,
                           std::vector<std::shared_ptr<WatchEntry>>& touched);
    // The watch groups at, above and below `changed` (under m_watchMutex).
    std::vector<std::pair<Path, std::vector<std::shared_ptr<WatchEntry>>>> WatchersOf(const Path& changed);
    NodePtr ReadForRules(TreeStore& store, const Path& path);
    // Whether a query of `path`, which the caller may not read whole, may
    // answer with the parts of the children the caller may read.
    bool QueryShowsParts(const Caller& caller, const Path& path, const std::string& orderByChild, std::int64_t nowMs,
                         const RuleSet::Reader& reader) const;
    // A change this job made: for the watchers here and, on PostgreSQL, for the other processes.
    void NoteChange(const Path& path, const NodePtr& node);
    // Deliveries for a change another process committed, from the value each watcher saw last.
    void CollectLoggedDeliveries(const LoggedChange& change, std::vector<Delivery>& out,
                                 std::vector<std::shared_ptr<WatchEntry>>& touched);
    StorageLocation Location() const { return {m_options.file, m_options.postgres}; }

    struct ReaderLease;
    ReaderLease LeaseReader();

    // Constant after construction.
    DatabaseOptions m_options;
    std::shared_ptr<const RuleSet> m_rules;
    std::shared_ptr<const Clock> m_clock;
    // Constant after Open.
    std::vector<WriteGuard> m_guards;

    // Set up by Open before the threads start; from then on only the writer
    // thread touches them (WriterLoop and the jobs it runs).
    std::unique_ptr<SqlConnection> m_writerDb;
    std::unique_ptr<TreeStore> m_writerStore;
    // Paths changed by the job that is running, and the deliveries waiting for the commit.
    std::vector<Path> m_changed;
    std::vector<std::pair<Path, NodePtr>> m_logged;  // the same with their nodes, for the change feed
    std::unique_ptr<ChangeFeed> m_feed;              // PostgreSQL only: changes between processes
    std::vector<Delivery> m_firstDeliveries;

    // The idle read connections.
    Mutex m_readersMutex;
    std::condition_variable m_readersFree;
    std::vector<std::unique_ptr<SqlConnection>> m_readers GUARDED_BY(m_readersMutex);

    // The writer's queue: callers push, the writer thread pops.
    Mutex m_queueMutex;
    std::condition_variable m_queueReady;
    std::condition_variable m_idle;
    std::deque<std::shared_ptr<Job>> m_queue GUARDED_BY(m_queueMutex);
    std::size_t m_unfinishedJobs GUARDED_BY(m_queueMutex) = 0;
    bool m_stopping GUARDED_BY(m_queueMutex) = false;
    // Another process logged changes: run a batch even without jobs.
    bool m_catchUp GUARDED_BY(m_queueMutex) = false;

    // The watches by id and by path, the deliveries waiting for the
    // notifier thread, and the one it runs.
    Mutex m_watchMutex;
    std::condition_variable m_deliveryDone;
    std::map<WatchId, std::shared_ptr<WatchEntry>> m_watches GUARDED_BY(m_watchMutex);
    std::map<Path, WatchGroup, PathOrder> m_watchesByPath GUARDED_BY(m_watchMutex);
    WatchId m_nextWatchId GUARDED_BY(m_watchMutex) = 1;
    std::deque<Delivery> m_deliveries GUARDED_BY(m_watchMutex);
    std::shared_ptr<WatchEntry> m_delivering GUARDED_BY(m_watchMutex);
    bool m_notifierStopping GUARDED_BY(m_watchMutex) = false;

    // Started by Open and joined by the destructor, on the thread that owns the database.
    std::thread m_writer;
    std::thread m_notifier;
    std::thread::id m_notifierId;  // written before any caller can reach Unwatch
};

// The reads and writes of one Database::Transact, checked against the access
// rules and guards as its caller. Valid only inside the body.
class TreeTransaction {
public:
    Result<NodePtr> Read(std::string_view path);
    Result<NodePtr> Query(std::string_view path, const ChildQuery& query);
    // Null removes the node.
    Status Write(std::string_view path, const NodePtr& node);
    // What of `node`, read at `path` by this transaction, `reader` may see
    // (all, the parts deeper rules allow, or null): for answers the services
    // build as operators on a player's behalf.
    NodePtr ShownTo(const Caller& reader, std::string_view path, const NodePtr& node);
    std::int64_t NowMs() const { return m_now; }

private:
    friend class Database;
    TreeTransaction(Database& db, const Caller& caller, std::int64_t now) : m_db(db), m_caller(caller), m_now(now) {}
    Database& m_db;
    const Caller& m_caller;
    std::int64_t m_now;
};

}  // namespace services
