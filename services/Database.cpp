/*
 * Keeps a tree of values in an SQL database, where one writer thread runs the changes that callers
 * submit and a notifier thread tells watchers about them. A change is parsed and sized on the
 * caller's thread, queued by Submit, then judged and written by the writer inside a batch that
 * shares one transaction. The caller blocks until that batch has committed or failed. Plain reads
 * skip the queue and borrow a connection from a pool. Deliveries gathered during a batch reach the
 * notifier's queue only after the commit, so watchers never hear of a change that was rolled back.
 * m_queueMutex guards the queue, m_watchMutex the watches and deliveries, and m_readersMutex the
 * pool.
 */
#include "services/Database.h"

#include <algorithm>
#include <cmath>
#include <future>

#include <spdlog/spdlog.h>

#include "services/ChangeFeed.h"

namespace services {

// Shared by the watch maps, the queued deliveries and a running batch, so an entry outlives its
// Unwatch for as long as one of them still holds it.
struct Database::WatchEntry {
    WatchId id = 0;
    Path path;
    WatchCallback callback;
    // Writer thread only: the value the watcher saw last as committed, and
    // the one the running batch gives it (null: none yet). Watchers of one
    // node share these texts.
    std::shared_ptr<const std::string> lastJson;
    std::shared_ptr<const std::string> batchJson;
    // Unwatch clears it, and NotifierLoop then drops the deliveries of this watch that are still
    // queued.
    bool active = true;  // guarded by m_watchMutex
};

// One request on its way through the writer thread. The submitting thread sleeps on the future of
// `done` until WriterLoop answers it.
struct Database::Job {
    // Can be called twice, in the quick run of a batch and again in the careful one, so it must
    // not use up what it captured.
    std::function<Status()> run;
    // The job's weight when TakeBatch decides how much shares one commit.
    std::size_t leaves = 1;
    // A promise by the submitter: when `run` fails with anything but a Storage error, it has
    // written nothing. The quick run then leaves out the savepoint, so a false promise would let a
    // refused job's writes be committed.
    bool refusesBeforeWriting = false;
    std::promise<Status> done;
};

// What a batch gives its jobs and watchers, kept until it commits.
struct Database::BatchOutcome {
    // One status per job in batch order; WriterLoop pairs the two by index.
    std::vector<Status> results;
    std::vector<Delivery> pending;
    std::vector<std::shared_ptr<WatchEntry>> touched;  // watches whose batch value is set

    // Undoes this batch's view of what each watcher saw, when it does not commit.
    void Forget() {
        // The results stay as they are, since a failed commit still has to answer its jobs.
        // lastJson is not touched either, so a second run compares against the committed value
        // again.
        pending.clear();
        for (const auto& entry : touched) {
            entry->batchJson.reset();
        }
        touched.clear();
    }
};

// Holds one pooled connection for the length of a read and gives it back when destroyed, on early
// returns too.
struct Database::ReaderLease {
    Database* owner;
    std::unique_ptr<SqlConnection> db;
    ReaderLease(Database* o, std::unique_ptr<SqlConnection> d) : owner(o), db(std::move(d)) {}
    // Moving empties the other lease's `db`, so its destructor gives nothing back and the
    // connection cannot enter the pool twice.
    ReaderLease(ReaderLease&& other) noexcept : owner(other.owner), db(std::move(other.db)) {}
    ReaderLease(const ReaderLease&) = delete;
    ~ReaderLease() {
        if (db) {
            MutexLock lock(owner->m_readersMutex);
            owner->m_readers.push_back(std::move(db));
            owner->m_readersFree.notify_one();
        }
    }
};

namespace {

// Null equals only null, and a leaf never equals a node with children. Children are compared
// position by position, so both sides must list them in the same order: {a, b} against {b, a}
// counts as different.
bool NodeEquals(const NodePtr& a, const NodePtr& b) {
    if (!a || !b) {
        return !a && !b;
    }
    if (a->IsLeaf() || b->IsLeaf()) {
        return a->IsLeaf() && b->IsLeaf() && PlainEquals(*a->Value(), *b->Value());
    }
    const auto& x = a->GetChildren();
    const auto& y = b->GetChildren();
    if (x.size() != y.size()) {
        return false;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i].first != y[i].first || !NodeEquals(x[i].second, y[i].second)) {
            return false;
        }
    }
    return true;
}

// No exception from one request may end the writer thread: that request fails, the others go on.
Status RunJob(const std::function<Status()>& run) {
    try {
        return run();
    } catch (const std::exception& error) {
        spdlog::error("A database request failed: {}", error.what());
        // The Storage code matters: in a quick run it makes RunBatch abandon the batch and run it
        // again carefully, where a savepoint undoes whatever the job wrote before it threw.
        return Status::Error(ErrorCode::Storage, "The request could not be completed");
    }
}

// For clean-up whose failure changes nothing the caller is told, but must be seen.
void LogIfFailed(const Status& status, const char* what) {
    if (!status) {
        spdlog::error("{} failed: {}", what, status.Message());
    }
}

// The tree's statements on PostgreSQL are planned once per connection
// (planned for their values they cost more than they run: ranges and arrays
// of unknown size keep the server planning each one anew), and every one is
// meant to walk an index: a plan made while the statistics still describe
// an emptier table, which scanned it, would be kept for every run after.
Status ConfigureTreeSession(SqlConnection& db) {
    // The settings belong to a session, so Open calls this for the writer's connection and for
    // each reader's.
    if (db.Dialect() != SqlDialect::Postgres) {
        return Status::Ok();
    }
    return db.Configure(
        "SET plan_cache_mode = force_generic_plan; SET enable_seqscan = off; SET enable_bitmapscan = off");
}

// The root has no last key, so its snapshot gets an empty one.
std::string KeyOf(const Path& path) {
    return path.empty() ? std::string() : path.back();
}

}  // namespace

Database::Database(DatabaseOptions options, std::shared_ptr<const RuleSet> rules, std::shared_ptr<const Clock> clock)
    : m_options(std::move(options)), m_rules(std::move(rules)), m_clock(std::move(clock)) {}

// The order matters. The feed stops first because its callback wakes the writer. The writer then
// finishes the jobs already queued and may still add deliveries, so the notifier is stopped after
// it. Deliveries still queued at that point are dropped without a call.
Database::~Database() {
    if (m_feed) {
        m_feed->StopListening();
    }
    {
        MutexLock lock(m_queueMutex);
        // From here Submit refuses new jobs, while TakeBatch keeps handing out the queued ones
        // until none are left, so no caller stays blocked on its future.
        m_stopping = true;
        m_queueReady.notify_all();
    }
    // Not joinable when Open was never called or returned early.
    if (m_writer.joinable()) {
        m_writer.join();
    }
    {
        MutexLock lock(m_watchMutex);
        m_notifierStopping = true;
        m_deliveryDone.notify_all();
    }
    if (m_notifier.joinable()) {
        m_notifier.join();
    }
}

// Whatever can fail comes before the threads start. After a failed Open there is no thread to
// join, and Submit answers that the database is closed because m_writer is not joinable.
Status Database::Open() {
    auto writer = OpenStorage(Location(), ConnectionRole::Writer, m_options.durability);
    if (!writer) {
        return writer.GetStatus();
    }
    m_writerDb = std::move(writer).Value();
    if (m_writerDb->Dialect() == SqlDialect::Postgres) {
        m_feed = std::make_unique<ChangeFeed>(m_options.postgres);
        if (Status status = ConfigureTreeSession(*m_writerDb); !status) {
            return status;
        }
    }
    m_writerStore = std::make_unique<TreeStore>(*m_writerDb, m_rules->Indexes());
    {
        SqlTransaction transaction(*m_writerDb);
        if (!transaction.Begun()) {
            return transaction.Begun();
        }
        // Changes by other processes are of no interest yet: a watch is registered by a job, and
        // no writer thread runs before this transaction is over.
        std::vector<LoggedChange> ignored;
        bool missed = false;
        if (Status status = m_feed ? m_feed->BeginBatch(*m_writerDb, ignored, missed) : Status::Ok(); !status) {
            return status;
        }
        if (Status status = m_writerStore->SyncIndexes(); !status) {
            return status;
        }
        if (Status status = transaction.Commit(); !status) {
            return status;
        }
    }
    // At least one reader, even when the options say 0: LeaseReader would otherwise wait forever
    // for a connection that never comes.
    for (std::size_t i = 0; i < std::max<std::size_t>(1, m_options.readers); ++i) {
        auto reader = OpenStorage(Location(), ConnectionRole::Reader, m_options.durability);
        if (!reader) {
            return reader.GetStatus();
        }
        if (Status status = ConfigureTreeSession(*reader.Value()); !status) {
            return status;
        }
        MutexLock lock(m_readersMutex);
        m_readers.push_back(std::move(reader).Value());
    }
    m_writer = std::thread([this] { WriterLoop(); });
    m_notifier = std::thread([this] { NotifierLoop(); });
    // Lets Unwatch recognise a call made from inside a watch callback.
    m_notifierId = m_notifier.get_id();
    if (m_feed) {
        // The callback only sets a flag and wakes the writer. TakeBatch then returns an empty
        // batch if no job waits, and RunBatch fetches the other processes' changes when it begins,
        // so the writer's connection stays with one thread.
        m_feed->StartListening([this] {
            MutexLock lock(m_queueMutex);
            m_catchUp = true;
            m_queueReady.notify_one();
        });
    }
    return Status::Ok();
}

// Blocks while every reader is lent out. A thread that holds a lease must not ask for a second
// one: with a pool of one it would wait for itself.
Database::ReaderLease Database::LeaseReader() {
    MutexLock lock(m_readersMutex);
    while (m_readers.empty()) {
        lock.Wait(m_readersFree);
    }
    std::unique_ptr<SqlConnection> db = std::move(m_readers.back());
    m_readers.pop_back();
    return ReaderLease(this, std::move(db));
}

NodePtr Database::ReadForRules(TreeStore& store, const Path& path) {
    Result<NodePtr> node = store.Read(path);
    return node ? node.Value() : nullptr;
}

// Three outcomes: the whole node for a caller with read rights at the path, a filtered node when
// only deeper rules allow something, and a refusal otherwise. The connection is leased only after
// the path has parsed, and it serves both the rules' look-ups and the read itself.
Result<Snapshot> Database::Read(const Caller& caller, std::string_view pathText) {
    Result<Path> path = ParsePath(pathText);
    if (!path) {
        return path.GetStatus();
    }
    ReaderLease lease = LeaseReader();
    TreeStore store(*lease.db, m_rules->Indexes());
    auto reader = [&](const Path& at) { return ReadForRules(store, at); };
    // One time for both rule checks, so they cannot disagree about a rule that depends on the
    // clock.
    const std::int64_t now = m_clock->NowMs();
    const bool whole = m_rules->CanRead(caller, path.Value(), now, reader);
    // Without any read rule below the path, filtering could show nothing, so the node is not even
    // fetched.
    if (!whole && !m_rules->HasReadBelow(path.Value())) {
        return Status::Error(ErrorCode::PermissionDenied, "Permission denied to read " + PathToText(path.Value()));
    }
    Result<NodePtr> node = store.Read(path.Value());
    if (!node) {
        return node.GetStatus();
    }
    if (whole) {
        return Snapshot(KeyOf(path.Value()), node.Value());
    }
    // Another account's node shows only what deeper rules make public; a
    // node with nothing of that is refused like one without any rule.
    NodePtr parts = m_rules->ReadableParts(caller, path.Value(), node.Value(), now, reader);
    if (!parts) {
        return Status::Error(ErrorCode::PermissionDenied, "Permission denied to read " + PathToText(path.Value()));
    }
    return Snapshot(KeyOf(path.Value()), parts);
}

// Works like Read with one more condition on partial access, since the choice and order of
// children already say something about their values. Where filtering leaves nothing, the caller
// gets an empty snapshot and not a refusal.
Result<Snapshot> Database::Query(const Caller& caller, std::string_view pathText, const ChildQuery& query) {
    Result<Path> path = ParsePath(pathText);
    if (!path) {
        return path.GetStatus();
    }
    if (Status status = CheckKey(query.orderByChild); !status) {
        return status;
    }
    ReaderLease lease = LeaseReader();
    TreeStore store(*lease.db, m_rules->Indexes());
    auto reader = [&](const Path& at) { return ReadForRules(store, at); };
    const std::int64_t now = m_clock->NowMs();
    const bool whole = m_rules->CanRead(caller, path.Value(), now, reader);
    if (!whole && !QueryShowsParts(caller, path.Value(), query.orderByChild, now, reader)) {
        return Status::Error(ErrorCode::PermissionDenied, "Permission denied to read " + PathToText(path.Value()));
    }
    Result<NodePtr> node = store.Query(path.Value(), query);
    if (!node) {
        return node.GetStatus();
    }
    if (whole) {
        return Snapshot(KeyOf(path.Value()), node.Value());
    }
    return Snapshot(KeyOf(path.Value()), m_rules->ReadableParts(caller, path.Value(), node.Value(), now, reader));
}

bool Database::QueryShowsParts(const Caller& caller, const Path& path, const std::string& orderByChild,
                               std::int64_t nowMs, const RuleSet::Reader& reader) const {
    if (!m_rules->HasReadBelow(path)) {
        return false;
    }
    // The order and the bounds pick children by the ordering key's value, so
    // that key must be one the caller may read in children that are not its
    // own (a key no account has stands for them); else the answer would tell
    // hidden values.
    Path probe = path;
    // For caller "u1", path "users" and ordering key "score" the probe is users/u1-/score. The
    // caller's own child users/u1 would prove nothing, because a rule may open it to its owner
    // alone.
    probe.push_back(caller.Uid() + "-");
    probe.push_back(orderByChild);
    return m_rules->CanRead(caller, probe, nowMs, reader);
}

// Blocks the calling thread until the job's batch is over, and returns the job's own status or the
// commit's failure. It must not be called from a job: the writer thread would wait for an answer
// that only it can give.
Status Database::Submit(std::function<Status()> run, std::size_t leaves, bool refusesBeforeWriting) {
    auto job = std::make_shared<Job>();
    job->run = std::move(run);
    job->leaves = std::max<std::size_t>(1, leaves);
    job->refusesBeforeWriting = refusesBeforeWriting;
    std::future<Status> done = job->done.get_future();
    {
        MutexLock lock(m_queueMutex);
        // Checked under the same lock as the push, so a job cannot slip into the queue after the
        // writer has seen it empty and ended.
        if (m_stopping || !m_writer.joinable()) {
            return Status::Error(ErrorCode::Storage, "The database is closed");
        }
        m_queue.push_back(job);
        // Counted down only after the job's deliveries are queued and its caller is answered;
        // WaitForDeliveries relies on that.
        ++m_unfinishedJobs;
        m_queueReady.notify_one();
    }
    // Waits without the queue's lock, which the writer needs to take the job.
    return done.get();
}

// A null node is a removal and passes both limits.
Status Database::CheckWriteSize(const Path& path, const NodePtr& node) const {
    // The depth counts from the root: a node 2 levels deep written at a path of 3 keys counts as
    // 5.
    if (node && path.size() + static_cast<std::size_t>(node->Depth()) >= MaxDepth) {
        return Status::Error(ErrorCode::LimitExceeded, "Write nested deeper than 31 keys");
    }
    // Exactly maxWriteLeaves values still pass; one more is refused.
    if (node && node->LeafCount() > m_options.maxWriteLeaves) {
        return Status::Error(ErrorCode::LimitExceeded,
                             "Write of more than " + std::to_string(m_options.maxWriteLeaves) + " values");
    }
    return Status::Ok();
}

// The size is checked on the caller's thread, so an oversized write never takes a place in the
// queue. Rules and guards are checked inside the job.
Status Database::WriteNode(const Caller& caller, const Path& path, const NodePtr& node) {
    if (Status status = CheckWriteSize(path, node); !status) {
        return status;
    }
    const std::size_t leaves = node ? node->LeafCount() : 1;
    const std::int64_t now = m_clock->NowMs();
    // Check and write are one job, so no other job can change the tree between them. The check
    // comes first and a refusal returns before Write, which is what the `true` at the end promises
    // to RunBatch.
    return Submit(
        [this, caller, path, node, now]() -> Status {
            if (Status status = CheckWriteAllowed(caller, path, node, now); !status) {
                return status;
            }
            if (Status status = m_writerStore->Write(path, node); !status) {
                return status;
            }
            // Only after the write has succeeded: RunBatch turns the noted paths into deliveries.
            NoteChange(path, node);
            return Status::Ok();
        },
        leaves, true);
}

// Runs on the writer thread only, as the rules and guards read through the writer's store. There
// they see what earlier jobs of the same batch wrote, though it is not committed yet.
Status Database::CheckWriteAllowed(const Caller& caller, const Path& path, const NodePtr& node, std::int64_t now) {
    auto reader = [this](const Path& at) { return ReadForRules(*m_writerStore, at); };
    if (Status status = m_rules->CheckWrite(caller, path, node, now, reader); !status) {
        return status;
    }
    // Guards run after the rules and in their stored order; the first refusal ends the check.
    for (const WriteGuard& guard : m_guards) {
        if (Status status = guard(caller, path, node, reader); !status) {
            return status;
        }
    }
    return Status::Ok();
}

// `body` runs on the writer thread and holds up every other write meanwhile. It may run twice when
// a quick batch is abandoned, so effects outside the transaction must bear repeating. It must not
// call the database's own writing methods, which would wait on the thread it occupies.
Status Database::Transact(const Caller& caller, std::function<Status(TreeTransaction&)> body) {
    const std::int64_t now = m_clock->NowMs();
    return Submit([this, caller, body = std::move(body), now]() -> Status {
        // Built afresh for each run, but with the time of the request, so a second run judges the
        // rules by the same clock value.
        TreeTransaction transaction(*this, caller, now);
        return body(transaction);
    });
}

// Reads over the writer's connection, because a pooled reader would not see the uncommitted writes
// of this transaction.
Result<NodePtr> TreeTransaction::Read(std::string_view pathText) {
    Result<Path> path = ParsePath(pathText);
    if (!path) {
        return path.GetStatus();
    }
    auto reader = [this](const Path& at) { return m_db.ReadForRules(*m_db.m_writerStore, at); };
    // Stricter than Database::Read: rights to deeper parts alone are not enough here, and the read
    // is refused.
    if (!m_db.m_rules->CanRead(m_caller, path.Value(), m_now, reader)) {
        return Status::Error(ErrorCode::PermissionDenied, "Permission denied to read " + PathToText(path.Value()));
    }
    return m_db.m_writerStore->Read(path.Value());
}

// As with Read above, the caller needs the right to read the whole path; there is no partial
// answer.
Result<NodePtr> TreeTransaction::Query(std::string_view pathText, const ChildQuery& query) {
    Result<Path> path = ParsePath(pathText);
    if (!path) {
        return path.GetStatus();
    }
    if (Status status = CheckKey(query.orderByChild); !status) {
        return status;
    }
    auto reader = [this](const Path& at) { return m_db.ReadForRules(*m_db.m_writerStore, at); };
    if (!m_db.m_rules->CanRead(m_caller, path.Value(), m_now, reader)) {
        return Status::Error(ErrorCode::PermissionDenied, "Permission denied to read " + PathToText(path.Value()));
    }
    return m_db.m_writerStore->Query(path.Value(), query);
}

// Filters a node the body already holds for some other account. The node must be the one that
// stands at pathText, since the rules are applied by path. A bad path gives null just like a
// missing node, without an error.
NodePtr TreeTransaction::ShownTo(const Caller& reader, std::string_view pathText, const NodePtr& node) {
    Result<Path> path = ParsePath(pathText);
    if (!path || !node) {
        return nullptr;
    }
    auto read = [this](const Path& at) { return m_db.ReadForRules(*m_db.m_writerStore, at); };
    if (m_db.m_rules->CanRead(reader, path.Value(), m_now, read)) {
        return node;
    }
    return m_db.m_rules->ReadableParts(reader, path.Value(), node, m_now, read);
}

// Goes through the same steps as WriteNode, but directly, as it already runs inside a job. The
// rules see the body's earlier writes. A refusal here does not undo those; the body has to return
// the status for the whole request to fail.
Status TreeTransaction::Write(std::string_view pathText, const NodePtr& node) {
    Result<Path> path = ParsePath(pathText);
    if (!path) {
        return path.GetStatus();
    }
    if (Status status = m_db.CheckWriteSize(path.Value(), node); !status) {
        return status;
    }
    if (Status status = m_db.CheckWriteAllowed(m_caller, path.Value(), node, m_now); !status) {
        return status;
    }
    if (Status status = m_db.m_writerStore->Write(path.Value(), node); !status) {
        return status;
    }
    m_db.NoteChange(path.Value(), node);
    return Status::Ok();
}

Status Database::SetValue(const Caller& caller, std::string_view pathText, const PlainValue& value) {
    Result<Path> path = ParsePath(pathText);
    if (!path) {
        return path.GetStatus();
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        // The limit counts bytes, not characters.
        if (text->size() > m_options.maxWriteBytes) {
            return Status::Error(ErrorCode::LimitExceeded, "Write larger than the limit");
        }
        if (!IsValidUtf8(*text)) {
            return Status::Error(ErrorCode::InvalidArgument, "Text is not valid UTF-8");
        }
    }
    // JSON has no form for infinity or NaN, and watchers' values are compared as JSON text.
    if (const auto* number = std::get_if<double>(&value); number != nullptr && !std::isfinite(*number)) {
        return Status::Error(ErrorCode::InvalidArgument, "Numbers must be finite");
    }
    return WriteNode(caller, path.Value(), Node::Leaf(value));
}

Status Database::SetServerTimestamp(const Caller& caller, std::string_view pathText) {
    Result<Path> path = ParsePath(pathText);
    if (!path) {
        return path.GetStatus();
    }
    return WriteNode(caller, path.Value(), Node::Leaf(m_clock->NowMs()));
}

Status Database::SetJson(const Caller& caller, std::string_view pathText, std::string_view jsonText) {
    Result<Path> path = ParsePath(pathText);
    if (!path) {
        return path.GetStatus();
    }
    // Checked before parsing, so the work spent on a text is bounded by the limit.
    if (jsonText.size() > m_options.maxWriteBytes) {
        return Status::Error(ErrorCode::LimitExceeded, "Write larger than the limit");
    }
    Result<NodePtr> node = NodeFromJsonText(jsonText, m_clock->NowMs());
    if (!node) {
        return node.GetStatus();
    }
    return WriteNode(caller, path.Value(), node.Value());
}

Status Database::Remove(const Caller& caller, std::string_view pathText) {
    Result<Path> path = ParsePath(pathText);
    if (!path) {
        return path.GetStatus();
    }
    // A removal is a write of null and passes the same rules and guards as any other write.
    return WriteNode(caller, path.Value(), nullptr);
}

// Writes several children in one job. They are written in the order given, and the rules for a
// later child already see the earlier ones in place.
Status Database::Update(const Caller& caller, std::string_view pathText, const ChildWrites& children) {
    // Checked by itself because an update without children would otherwise accept a bad path.
    if (Result<Path> path = ParsePath(pathText); !path) {
        return path.GetStatus();
    }
    // Everything is parsed and sized before the writer sees any of it.
    std::vector<std::pair<std::string, NodePtr>> writes;
    std::size_t bytes = 0;
    for (const auto& [child, jsonText] : children) {
        // The byte limit covers the update as a whole: with a limit of 100, children of 60 and 50
        // bytes are refused at the second, where the sum is 110.
        bytes += jsonText.size();
        if (bytes > m_options.maxWriteBytes) {
            return Status::Error(ErrorCode::LimitExceeded, "Write larger than the limit");
        }
        if (child.empty()) {
            return Status::Error(ErrorCode::InvalidArgument, "An update names an empty child");
        }
        // Child and parent are parsed as one text, so the limit on depth counts from the root.
        std::string childPath = std::string(pathText) + "/" + child;
        Result<Path> parsed = ParsePath(childPath);
        if (!parsed) {
            return parsed.GetStatus();
        }
        Result<NodePtr> node = NodeFromJsonText(jsonText, m_clock->NowMs());
        if (!node) {
            return node.GetStatus();
        }
        if (Status size = CheckWriteSize(parsed.Value(), node.Value()); !size) {
            return size;
        }
        writes.emplace_back(std::move(childPath), node.Value());
    }
    return Transact(caller, [writes = std::move(writes)](TreeTransaction& transaction) -> Status {
        for (const auto& [childPath, node] : writes) {
            if (Status status = transaction.Write(childPath, node); !status) {
                return status;
            }
        }
        return Status::Ok();
    });
}

// Writes newJson only if the node still equals expectedJson. A mismatch is not an error: the
// status is Ok and the result carries the value found. Comparing and writing happen in one job, so
// no other job can come between them.
Result<CompareAndSetResult> Database::CompareAndSet(const Caller& caller, std::string_view pathText,
                                                    std::string_view expectedJson, std::string_view newJson) {
    Result<Path> parsed = ParsePath(pathText);
    if (!parsed) {
        return parsed.GetStatus();
    }
    if (newJson.size() > m_options.maxWriteBytes || expectedJson.size() > m_options.maxWriteBytes) {
        return Status::Error(ErrorCode::LimitExceeded, "Write larger than the limit");
    }
    const std::int64_t now = m_clock->NowMs();
    NodePtr expected;
    // An empty expectation means that no node is there yet: `expected` stays null, which
    // NodeEquals matches only with a missing node.
    if (!expectedJson.empty()) {
        Result<NodePtr> node = NodeFromJsonText(expectedJson, now);
        if (!node) {
            return node.GetStatus();
        }
        expected = node.Value();
    }
    Result<NodePtr> replacement = NodeFromJsonText(newJson, now);
    if (!replacement) {
        return replacement.GetStatus();
    }
    const Path path = parsed.Value();
    NodePtr node = replacement.Value();
    if (Status size = CheckWriteSize(path, node); !size) {
        return size;
    }
    // Filled on the writer thread and read here only after Submit has returned, so it needs no
    // lock.
    auto outcome = std::make_shared<CompareAndSetResult>();
    Status status = Submit(
        [this, caller, path, node, expected, now, outcome]() -> Status {
            auto reader = [this](const Path& at) { return ReadForRules(*m_writerStore, at); };
            // Writing rights alone are not enough, because a mismatch hands the current value to
            // the caller.
            if (!m_rules->CanRead(caller, path, now, reader)) {
                return Status::Error(ErrorCode::PermissionDenied, "Permission denied to read " + PathToText(path));
            }
            Result<NodePtr> current = m_writerStore->Read(path);
            if (!current) {
                return current.GetStatus();
            }
            // A stale expectation is answered with the value first: the new
            // value is judged (rules and guards) only against what it replaces.
            if (!NodeEquals(current.Value(), expected)) {
                outcome->current = Snapshot(KeyOf(path), current.Value());
                return Status::Ok();
            }
            if (Status check = CheckWriteAllowed(caller, path, node, now); !check) {
                return check;
            }
            if (Status write = m_writerStore->Write(path, node); !write) {
                return write;
            }
            NoteChange(path, node);
            outcome->applied = true;
            outcome->current = Snapshot(KeyOf(path), node);
            return Status::Ok();
        },
        node ? node->LeafCount() : 1, true);
    if (!status) {
        return status;
    }
    return *outcome;
}

// Once this succeeds, the callback gets the current value first and then each change, one call at
// a time on the notifier thread.
Result<WatchId> Database::Watch(const Caller& caller, std::string_view pathText, WatchCallback callback) {
    Result<Path> path = ParsePath(pathText);
    if (!path) {
        return path.GetStatus();
    }
    auto entry = std::make_shared<WatchEntry>();
    entry->path = path.Value();
    entry->callback = std::move(callback);
    {
        MutexLock lock(m_watchMutex);
        entry->id = m_nextWatchId++;
    }
    const std::int64_t now = m_clock->NowMs();
    // Registered on the writer thread, so no change falls between the first value and the watch.
    Status status = Submit(
        [this, caller, entry, now]() -> Status {
            auto reader = [this](const Path& at) { return ReadForRules(*m_writerStore, at); };
            if (!m_rules->CanRead(caller, entry->path, now, reader)) {
                return Status::Error(ErrorCode::PermissionDenied,
                                     "Permission denied to read " + PathToText(entry->path));
            }
            Result<NodePtr> current = m_writerStore->Read(entry->path);
            if (!current) {
                return current.GetStatus();
            }
            // The first value is also what the next change is compared with, so a write that
            // leaves the node as it is causes no second call.
            entry->lastJson = std::make_shared<const std::string>(NodeToJsonText(current.Value()));
            // Kept apart from the watch maps: RunBatch queues it only when this job succeeds, and
            // ahead of changes by later jobs.
            m_firstDeliveries.push_back({entry, std::make_shared<const Snapshot>(KeyOf(entry->path), current.Value())});
            MutexLock lock(m_watchMutex);
            // When the batch runs again the id is already there, and emplace leaves the same entry
            // in place.
            m_watches.emplace(entry->id, entry);
            m_watchesByPath[entry->path].emplace(entry->id, entry);
            return Status::Ok();
        },
        1, true);
    if (!status) {
        return status;
    }
    return entry->id;
}

// After it returns on any thread but the notifier's, the callback is neither running nor called
// again. The caller must therefore not hold a lock the callback needs. An id that is not
// registered is ignored.
void Database::Unwatch(WatchId id) {
    MutexLock lock(m_watchMutex);
    auto it = m_watches.find(id);
    if (it == m_watches.end()) {
        return;
    }
    std::shared_ptr<WatchEntry> entry = it->second;
    entry->active = false;
    m_watches.erase(it);
    if (auto group = m_watchesByPath.find(entry->path); group != m_watchesByPath.end()) {
        group->second.erase(id);
        if (group->second.empty()) {
            m_watchesByPath.erase(group);
        }
    }
    // A callback that ends its own watch is the running delivery; waiting here would make it wait
    // for itself.
    if (std::this_thread::get_id() != m_notifierId) {
        while (m_delivering == entry) {
            lock.Wait(m_deliveryDone);
        }
    }
}

// m_changed feeds this process's watchers and m_logged the feed for other processes. Both hold one
// job's changes only, as RunBatch clears them before each job.
void Database::NoteChange(const Path& path, const NodePtr& node) {
    m_changed.push_back(path);
    if (m_feed) {
        m_logged.emplace_back(path, node);
    }
}

// Works out each watcher's new value from the logged change alone, without reading the store. For
// a change at a/b, a watcher of a/b/c gets the part c of the written node, while a watcher of a
// gets its last text parsed, with b replaced by that node.
void Database::CollectLoggedDeliveries(const LoggedChange& change, std::vector<Delivery>& out,
                                       std::vector<std::shared_ptr<WatchEntry>>& touched) {
    for (const auto& [path, entries] : WatchersOf(change.path)) {
        // At or below the written path the new value is part of the written
        // node; above it, what the watcher saw last with that part replaced.
        const bool inside = IsPrefixOf(change.path, path);
        const std::string* lastCompared = nullptr;
        std::shared_ptr<const std::string> json;
        std::shared_ptr<const Snapshot> snapshot;
        bool same = false;
        for (const auto& entry : entries) {
            const std::shared_ptr<const std::string>& last = entry->batchJson ? entry->batchJson : entry->lastJson;
            // Watchers of one node mostly share their last text: work it out once.
            if (!json || last.get() != lastCompared) {
                lastCompared = last.get();
                NodePtr node;
                if (inside) {
                    node = NodeAt(change.node, path, change.path.size());
                } else {
                    Result<NodePtr> before =
                        !last || last->empty() ? Result<NodePtr>(NodePtr{}) : NodeFromJsonText(*last, 0);
                    if (!before) {
                        // Forgets the earlier result, so the next watcher cannot be given a value
                        // worked out for another text.
                        json.reset();
                        continue;
                    }
                    node = ReplaceAt(before.Value(), change.path, path.size(), change.node);
                }
                json = std::make_shared<const std::string>(NodeToJsonText(node));
                snapshot = std::make_shared<const Snapshot>(KeyOf(path), node);
                same = last && *last == *json;
            }
            if (same) {
                continue;
            }
            out.push_back({entry, snapshot});
            // batchJson is still null only at the watcher's first delivery in this batch, so each
            // entry enters `touched` once.
            if (!entry->batchJson) {
                touched.push_back(entry);
            }
            entry->batchJson = json;
        }
    }
}

// Finds the watches a change can affect: those on the path, above it and below it. The entries are
// copied out, so callers read the store and build texts without holding m_watchMutex.
std::vector<std::pair<Path, std::vector<std::shared_ptr<Database::WatchEntry>>>> Database::WatchersOf(
    const Path& changed) {
    std::vector<std::pair<Path, std::vector<std::shared_ptr<WatchEntry>>>> found;
    auto take = [&found](const Path& path, const WatchGroup& group) {
        auto& entries = found.emplace_back(path, std::vector<std::shared_ptr<WatchEntry>>()).second;
        entries.reserve(group.size());
        for (const auto& [id, entry] : group) {
            entries.push_back(entry);
        }
    };
    MutexLock lock(m_watchMutex);
    // Above: one look-up per ancestor. At and below: the range that starts at the path.
    const std::span<const std::string> keys(changed);
    // For a/b this looks up the root and then a; a/b itself belongs to the range below.
    for (std::size_t depth = 0; depth < keys.size(); ++depth) {
        if (auto it = m_watchesByPath.find(keys.first(depth)); it != m_watchesByPath.end()) {
            take(it->first, it->second);
        }
    }
    // Relies on the map's order keeping a path and everything under it together: from a/b the
    // range runs over a/b/c and a/b/d and ends at a/c. For the root it covers every watch.
    for (auto it = m_watchesByPath.lower_bound(keys); it != m_watchesByPath.end() && IsPrefixOf(changed, it->first);
         ++it) {
        take(it->first, it->second);
    }
    return found;
}

// Reads the changed nodes inside the open transaction and compares them with what each watcher saw
// last, this batch included. With 1 committed, jobs writing 2 and 2 again cause one delivery; jobs
// writing 2 and then 1 cause two.
void Database::CollectDeliveries(const Path& changed, std::vector<Delivery>& out,
                                 std::vector<std::shared_ptr<WatchEntry>>& touched) {
    for (const auto& [path, entries] : WatchersOf(changed)) {
        // One read and one text per node, whatever the number of its watchers.
        Result<NodePtr> node = m_writerStore->Read(path);
        if (!node) {
            // Watchers of a node that cannot be read get nothing for this change and keep their
            // last text.
            continue;
        }
        auto json = std::make_shared<const std::string>(NodeToJsonText(node.Value()));
        std::shared_ptr<const Snapshot> snapshot;
        // Watchers of one node mostly share their last text: compare it once.
        const std::string* lastCompared = nullptr;
        bool lastWasSame = false;
        for (const auto& entry : entries) {
            const std::shared_ptr<const std::string>& last = entry->batchJson ? entry->batchJson : entry->lastJson;
            if (last.get() != lastCompared) {
                lastCompared = last.get();
                lastWasSame = last && *last == *json;
            }
            if (lastWasSame) {
                continue;
            }
            // Built at the first watcher that needs it, then shared by the others.
            if (!snapshot) {
                snapshot = std::make_shared<const Snapshot>(KeyOf(path), node.Value());
            }
            out.push_back({entry, snapshot});
            if (!entry->batchJson) {
                touched.push_back(entry);
            }
            entry->batchJson = json;
        }
    }
}

// Returns false only when the database is closing and the queue is empty. True with an empty batch
// means there are just other processes' changes to fetch.
bool Database::TakeBatch(std::vector<std::shared_ptr<Job>>& batch) {
    constexpr std::size_t MaxBatch = 256;
    MutexLock lock(m_queueMutex);
    while (!m_stopping && m_queue.empty() && !m_catchUp) {
        lock.Wait(m_queueReady);
    }
    if (m_queue.empty() && (m_stopping || !m_catchUp)) {
        return false;
    }
    // Any batch fetches those changes, so one flag is enough. It is cleared under the lock before
    // the work starts, and a later signal therefore causes another round.
    m_catchUp = false;
    // Small writes share a commit; a big one does not hold many others up with it.
    std::size_t leaves = 0;
    // The sum is tested before a job is added, so a job of any size gets its turn. With a limit of
    // 1000 and jobs of 600, 600 and 1, the first two go together and the third waits.
    while (!m_queue.empty() && batch.size() < MaxBatch && leaves < m_options.maxWriteLeaves) {
        leaves += m_queue.front()->leaves;
        batch.push_back(std::move(m_queue.front()));
        m_queue.pop_front();
    }
    return true;
}

void Database::WriterLoop() {
    for (;;) {
        std::vector<std::shared_ptr<Job>> batch;
        if (!TakeBatch(batch)) {
            return;
        }
        BatchOutcome outcome;
        // The quick run is tried first. It returns false when it was rolled back whole, and the
        // careful run, which always returns true, then gives each job its result.
        if (!RunBatch(batch, false, outcome)) {
            RunBatch(batch, true, outcome);
        }
        for (const auto& entry : outcome.touched) {
            // The batch value becomes the last seen one. After a failed commit `touched` is empty,
            // so the old texts stay.
            entry->lastJson = std::move(entry->batchJson);
        }
        if (!outcome.pending.empty()) {
            MutexLock lock(m_watchMutex);
            for (Delivery& delivery : outcome.pending) {
                m_deliveries.push_back(std::move(delivery));
            }
            m_deliveryDone.notify_all();
        }
        // Callers are answered after the deliveries are queued, so a caller whose write has
        // returned can count on its deliveries being in the queue.
        for (std::size_t i = 0; i < batch.size(); ++i) {
            batch[i]->done.set_value(outcome.results[i]);
        }
        MutexLock lock(m_queueMutex);
        // Last of all: once WaitForDeliveries sees zero, the deliveries of these jobs are already
        // visible to it.
        m_unfinishedJobs -= batch.size();
        m_idle.notify_all();
    }
}

// Runs the batch in one transaction. The quick way sends statements in a pipeline and lets the
// store keep writes back, so a failure may show late and cannot be pinned on one job; then
// everything is undone and false returned. The careful way puts each job in its own savepoint, so
// one failing job leaves the others standing.
bool Database::RunBatch(const std::vector<std::shared_ptr<Job>>& batch, bool careful, BatchOutcome& out) {
    // An abandoned quick run leaves its results behind, and they would shift every index of the
    // second run.
    out.results.clear();
    bool open = false;
    // A quick run that met a failed statement: nothing of it stays.
    auto abandon = [this, &out, &open](const Status& why) {
        m_writerStore->KeepWrites(false);
        // The pipeline has to end before the ROLLBACK: after a failed statement it would skip that
        // one as well.
        const Status ended = m_writerDb->EndPipeline();  // the failure itself, or the one after it
        spdlog::info("A database batch runs again statement by statement: {}", (why ? ended : why).Message());
        if (open) {
            LogIfFailed(m_writerDb->Exec("ROLLBACK"), "Database rollback of a batch to run again");
        }
        out.Forget();
        if (m_feed) {
            m_feed->RolledBack();
        }
        return false;
    };
    if (!careful) {
        m_writerDb->BeginPipeline();
        m_writerStore->KeepWrites(true);
    }
    Status begun = m_writerDb->BeginWrite();
    // Without a begun transaction there is nothing for `abandon` to roll back.
    open = begun.IsOk();
    const std::int64_t batchMs = m_clock->NowMs();
    if (begun && m_feed) {
        std::vector<LoggedChange> others;
        bool missed = false;
        // Other processes' changes come first, so their deliveries precede those of this batch's
        // jobs, which write on top of them.
        begun = m_feed->BeginBatch(*m_writerDb, others, missed);
        try {
            if (begun && missed) {
                // Some changes could not be listed, so every watch is read again from the root
                // down; only watchers whose value differs get a delivery.
                CollectDeliveries(Path{}, out.pending, out.touched);
            }
            for (const LoggedChange& change : others) {
                CollectLoggedDeliveries(change, out.pending, out.touched);
            }
        } catch (const std::exception& error) {
            spdlog::error("Watch deliveries for other processes' changes failed: {}", error.what());
        }
        if (!begun && careful) {
            m_feed->RolledBack();
            out.Forget();
            LogIfFailed(m_writerDb->Exec("ROLLBACK"), "Database rollback of a batch that could not begin");
        }
    }
    if (!begun && !careful) {
        return abandon(begun);
    }
    Status broken;  // an undo failed: the whole batch is rolled back
    for (const auto& job : batch) {
        // Nothing more is run once the transaction could not begin or an undo failed; the
        // remaining jobs just get that error.
        if (!begun || !broken) {
            out.results.push_back(!begun ? begun : broken);
            continue;
        }
        // A refused job's notes must not be taken for the next job's.
        m_changed.clear();
        m_logged.clear();
        m_firstDeliveries.clear();
        // A job refused before its first write has nothing to undo.
        const bool savepoint = careful || !job->refusesBeforeWriting;
        // The writes kept so far belong before the savepoint, this job's inside it.
        Status status = savepoint ? m_writerStore->Flush() : Status::Ok();
        if (status && savepoint) {
            status = m_writerDb->Exec("SAVEPOINT request");
        }
        const bool saved = savepoint && status.IsOk();
        // A failed flush or savepoint means the job is not run at all and the failure becomes its
        // result.
        if (status) {
            status = RunJob(job->run);
        }
        if (saved && status) {
            // Sends the job's kept writes while its savepoint is open. If that fails, the branch
            // below can still undo this job alone.
            status = m_writerStore->Flush();
        }
        if (saved && status) {
            status = m_writerDb->Exec("RELEASE request");
        } else if (saved && (careful || status.Code() != ErrorCode::Storage)) {
            m_writerStore->KeepWrites(!careful);  // what it kept is undone with the rest
            if (Status undone = m_writerDb->Exec("ROLLBACK TO request"); !undone) {
                // The refused write may still be in the transaction: nothing
                // of this batch may be committed.
                spdlog::error("Database rollback of a refused write failed: {}", undone.Message());
                broken = undone;
            } else {
                // ROLLBACK TO undoes the writes but leaves the savepoint itself open, so it is
                // released as well.
                LogIfFailed(m_writerDb->Exec("RELEASE request"), "Database release of a refused write");
            }
        }
        // Quick runs learn of a failed statement late, maybe in a later job:
        // a storage error, or a write half done where there is no savepoint.
        if (!careful && (status.Code() == ErrorCode::Storage || !broken)) {
            return abandon(broken ? status : broken);
        }
        if (status) {
            for (const auto& [path, node] : m_logged) {
                // m_logged is filled only when there is a feed, so m_feed is set here.
                m_feed->Record(path, node);
            }
            for (Delivery& first : m_firstDeliveries) {
                out.pending.push_back(std::move(first));
            }
            for (const Path& changed : m_changed) {
                try {
                    // Done while the transaction is open, right after the job, so watchers get the
                    // state this job left and not that of a later one.
                    CollectDeliveries(changed, out.pending, out.touched);
                } catch (const std::exception& error) {
                    // The write stands; only these watchers miss this change.
                    spdlog::error("Watch deliveries for {} failed: {}", PathToText(changed), error.what());
                }
            }
        }
        out.results.push_back(status);
    }
    if (!begun) {
        // No transaction is open here, and each job already has the error in its result.
        return true;
    }
    Status committed = broken;
    if (committed) {
        // Jobs without a savepoint may have left writes in the store; they must go out before the
        // feed's entries and the commit.
        committed = m_writerStore->Flush();
    }
    m_writerStore->KeepWrites(false);
    if (committed && m_feed) {
        // Still inside the transaction, so the log of changes and the changes themselves are
        // committed together or not at all.
        committed = m_feed->EndBatch(*m_writerDb, batchMs);
    }
    if (!careful) {
        // The commit goes with the rest: after a failure before it, it does
        // not run and the transaction is rolled back; a failed commit itself
        // wrote nothing, and the careful run does it again.
        if (committed) {
            committed = m_writerDb->Exec("COMMIT");
        }
        // Ending the pipeline is where a late failure shows at last, so only now is the quick run
        // known to have worked.
        if (Status sent = m_writerDb->EndPipeline(); !sent || !committed) {
            return abandon(sent ? committed : sent);
        }
    } else if (committed) {
        committed = m_writerDb->Exec("COMMIT");
    }
    if (!committed) {
        spdlog::error("Database commit failed: {}", committed.Message());
        LogIfFailed(m_writerDb->Exec("ROLLBACK"), "Database rollback after a failed commit");
        // Only the jobs that had succeeded take over the commit's error; a refused one keeps its
        // own reason. Results of Ok, denied, Ok become error, denied, error.
        for (Status& result : out.results) {
            if (result) {
                result = committed;
            }
        }
        out.Forget();
        if (m_feed) {
            m_feed->RolledBack();
        }
    } else if (m_feed) {
        m_feed->Committed();
    }
    return true;
}

// Calls the callbacks one at a time in queue order. The lock is held throughout except during the
// callback, which may therefore call Unwatch itself.
void Database::NotifierLoop() {
    MutexLock lock(m_watchMutex);
    for (;;) {
        while (!m_notifierStopping && m_deliveries.empty()) {
            lock.Wait(m_deliveryDone);
        }
        if (m_notifierStopping) {
            // Leaves at once when stopping, even with deliveries still queued.
            return;
        }
        Delivery delivery = std::move(m_deliveries.front());
        m_deliveries.pop_front();
        if (!delivery.watch->active) {
            // The queue may have just run dry: a WaitForDeliveries waiting
            // for that must hear of it.
            m_deliveryDone.notify_all();
            continue;
        }
        // Set before the lock is released, so Unwatch and WaitForDeliveries can see that a
        // callback is running.
        m_delivering = delivery.watch;
        lock.Unlock();
        delivery.watch->callback(*delivery.snapshot);
        lock.Lock();
        m_delivering.reset();
        m_deliveryDone.notify_all();
    }
}

// Waits until the jobs submitted before the call are finished and their deliveries made. Jobs come
// first, because an unfinished job may still add deliveries. It must not be called from a watch
// callback: m_delivering stays set until that callback returns.
void Database::WaitForDeliveries() {
    {
        MutexLock lock(m_queueMutex);
        while (m_unfinishedJobs != 0) {
            lock.Wait(m_idle);
        }
    }
    MutexLock lock(m_watchMutex);
    while (!m_deliveries.empty() || m_delivering) {
        lock.Wait(m_deliveryDone);
    }
}

}  // namespace services
