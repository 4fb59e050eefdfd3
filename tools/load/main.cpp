// starsquad-load: load figures of starsquad-server on this machine, over
// loopback only. It forks a server process (SQLite in a temporary folder,
// its own access rules), or one or two over a PostgreSQL database it is
// given, and measures, through real connections:
//   - connections held open at once,
//   - one write fanned out to N watchers of one node (delivery p50/p99),
//   - acknowledged small writes per second (many connections pipelining),
//   - the ordered query p99 over 100,000 indexed children.
// Every loop is bounded in count and time.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "platform/online/network/WebSocketLink.h"
#include "services/server/Server.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;
using online::network::WebSocketLink;

// At the root both access rules need auth.operator, while everything under "load" is open, so the
// phases' links can watch, write and query there without signing in. The index on arenaRating
// serves the ordered query of MeasureQueries, so the path and child name here must match the ones
// used there.
constexpr const char* LoadRules = R"({"rules":{
  ".read": "auth.operator == true", ".write": "auth.operator == true",
  "load": {".read": true, ".write": true, "users": {".indexOn": ["arenaRating"]}}}})";

// Nearest-rank percentile, working on a copy because sorting reorders the values. For five values,
// p = 0.5 gives ceil(2.5) - 1 = index 2, the middle one, and p = 0.99 gives ceil(4.95) - 1 = index
// 4, the largest. An empty sample gives 0. p has to be above 0, since the rank is unsigned and
// would wrap.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(rank, values.size() - 1)];
}

// A server in a child process, so client and server sockets count against
// separate descriptor limits. Returns its port.
pid_t StartServerProcess(const std::filesystem::path& folder, const std::string& database, const std::string& serverId,
                         int ioThreads, std::uint16_t& port) {
    // The pipe must exist before the fork so that both processes hold it; its one message is the
    // child's port number.
    int ready[2];
    if (pipe(ready) != 0) {
        return -1;
    }
    // Run starts the servers before any phase creates client threads. A fork copies only the
    // calling thread, so the order matters.
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        spdlog::set_level(spdlog::level::warn);
        // The temporary stream closes at the end of this statement, so the rules are on disk
        // before the server starts.
        std::ofstream(folder / "rules.json") << LoadRules;
        services::server::ServerOptions options;
        // Port 0 lets the system pick a free one; the port actually bound is read back after the
        // start and sent to the parent.
        options.port = 0;
        options.database = database;
        options.serverId = serverId;
        options.service.rulesFile = (folder / "rules.json").string();
        options.service.durability = services::Durability::Normal;
        options.ioThreads = ioThreads;
        options.serviceThreads = 32;
        options.limits.requestsPerSecond = 1e9;
        options.limits.requestBurst = 1e9;
        // Kept above the 64 writes MeasureWrites has in flight on each connection.
        options.limits.maxRequestsInFlight = 256;
        options.limits.maxConnectionsPerAddress = 0;  // every link comes from loopback
        auto server = services::server::Server::Start(options);
        // A failed start is reported as port 0, which Run treats as an error.
        const std::uint16_t bound = server ? server.Value()->Port() : 0;
        (void)!write(ready[1], &bound, sizeof bound);
        close(ready[1]);
        if (server) {
            pause();  // until the parent ends it
        }
        // _exit ends the child without running the exit handlers or flushing the stdio buffers it
        // inherited from the parent.
        _exit(server ? 0 : 1);
    }
    // The parent has to drop its own write end: a child that dies before reporting then shows up
    // as end of file, where the read would otherwise block forever. A failed fork takes the same
    // path, giving port 0 and a pid of -1.
    close(ready[1]);
    if (read(ready[0], &port, sizeof port) != sizeof port) {
        port = 0;
    }
    close(ready[0]);
    return pid;
}

// Many links over a few threads, each thread with an io context of its own
// (links are dealt out in turn), so the threads do not queue on one
// context's lock; each message is handed to `onMessage` with its link's index.
class Clients {
public:
    explicit Clients(int threads) {
        for (int i = 0; i < threads; ++i) {
            // Contexts are held by pointer, so the reference each thread takes stays valid however
            // the vector is stored.
            m_ios.push_back(std::make_unique<boost::asio::io_context>(1));
        }
        for (const auto& io : m_ios) {
            m_threads.emplace_back([&context = *io] {
                // The guard keeps run() from returning while the context has nothing to do, as is
                // the case before the first link is opened. Only stop() ends the thread.
                auto work = boost::asio::make_work_guard(context);
                context.run();
            });
        }
    }
    // The order matters: links are closed and released while their contexts still exist, then the
    // contexts are stopped, then the threads joined. Callbacks can still run until the join, so
    // whatever they refer to must outlive this object; the Measure functions declare such state
    // before their Clients.
    ~Clients() {
        for (auto& link : m_links) {
            link->Close();
        }
        m_links.clear();
        for (const auto& io : m_ios) {
            // stop() makes run() return even though the thread's work guard is still held.
            io->stop();
        }
        for (auto& thread : m_threads) {
            thread.join();
        }
    }

    // Opens `count` links (at most 30 s); returns how many opened.
    std::size_t Open(std::uint16_t port, std::size_t count,
                     const std::function<void(std::size_t, std::string)>& onMessage) {
        online::network::ServerAddress address{false, "127.0.0.1", std::to_string(port), "/"};
        std::atomic<std::size_t> opened{0};
        std::atomic<std::size_t> finished{0};
        // Indexes carry on from earlier calls, so several Open calls on one object give distinct
        // links. MeasureFanout relies on this to have its writer at 0 and the watchers from 1 up.
        const std::size_t first = m_links.size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t index = first + i;
            // The index picks the context: with 8 threads, links 0, 8 and 16 share the first one.
            auto link = WebSocketLink::Create(
                *m_ios[index % m_ios.size()], address, nullptr,
                {[onMessage, index](std::string message) { onMessage(index, std::move(message)); }, nullptr});
            m_links.push_back(link);
            link->Connect([&opened, &finished](const std::string& error) {
                // An empty error means the link is open. Failures count as finished too, so a
                // refused connection does not hold up the waits below.
                if (error.empty()) {
                    ++opened;
                }
                ++finished;
            });
            if (i % 200 == 199) {  // keep the listen backlog from overflowing
                const auto until = Clock::now() + std::chrono::seconds(10);
                // After each 200 attempts, wait until at most 100 are unfinished: at i = 199 that
                // means 100 finished, at i = 399 it means 300. The subtraction cannot wrap, as i
                // is at least 199 here.
                while (finished.load() < i + 1 - 100 && Clock::now() < until) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        }
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (finished.load() < count && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return opened.load();
    }
    // No bounds check and no lock. Callbacks on the client threads index the same vector that Open
    // grows, so traffic that calls Link from a callback must start after the last Open, as in
    // MeasureWrites.
    WebSocketLink& Link(std::size_t index) { return *m_links[index]; }
    std::size_t Size() const { return m_links.size(); }

private:
    std::vector<std::unique_ptr<boost::asio::io_context>> m_ios;
    std::vector<std::thread> m_threads;
    std::vector<std::shared_ptr<WebSocketLink>> m_links;
};

// Each phase fills in its own fields and Run prints them; a phase that was not chosen leaves its
// zeros.
struct Figures {
    std::size_t connections = 0;
    // Links that received their first value event. The writing link watches as well, so a full run
    // with 10,000 watchers shows 10,001 here.
    std::size_t watchers = 0;
    double fanoutP50 = 0, fanoutP99 = 0;
    std::size_t delivered = 0;
    std::size_t unexpectedEvents = 0;
    // One p99 per round, from which Run prints the lowest and highest.
    std::vector<double> roundP99;
    double writesPerSecond = 0;
    double queryP50 = 0, queryP99 = 0;
};

// The write goes through `writePort`, the watchers watch through `port`.
// Each of `rounds` writes goes out once every watcher has the one before.
// The receiving side only stamps a slot of its own link and counts, so the
// figures are the server's, not a lock in this program.
void MeasureFanout(std::uint16_t port, std::uint16_t writePort, std::size_t watchers, int rounds, int clientThreads,
                   Figures& figures) {
    std::atomic<std::size_t> ready{0};
    std::atomic<std::int64_t> round{0};  // the round being measured; 0 while the watches start
    std::atomic<std::size_t> arrivals{0};
    std::atomic<std::size_t> unexpected{0};  // a second event of a round, or one of another round
    // One slot per link, with the extra one for the writer's. Zero means nothing has arrived in
    // this round.
    std::vector<std::atomic<std::int64_t>> arrivedNs(watchers + 1);
    // Built ahead so that the receiving side does no formatting. Entry 0 stays empty because
    // rounds count from 1.
    std::vector<std::string> tags(static_cast<std::size_t>(rounds) + 1);
    for (std::size_t n = 1; n < tags.size(); ++n) {
        tags[n] = "\"n\":" + std::to_string(n);
    }
    std::mutex mutex;
    std::condition_variable allArrived;
    Clients clients(clientThreads);
    const auto onMessage = [&](std::size_t index, const std::string& message) {
        // Replies that carry no value event, such as the answer to the set itself, are not
        // deliveries.
        if (message.find("\"event\":\"value\"") == std::string::npos) {
            return;
        }
        // Pairs with the release store in the round loop: a callback that sees round n also sees
        // the slots cleared for it and the final figures.watchers.
        const std::int64_t current = round.load(std::memory_order_acquire);
        if (current == 0) {
            ++ready;
            return;
        }
        const std::int64_t now = Clock::now().time_since_epoch().count();
        const std::string& tag = tags[static_cast<std::size_t>(current)];
        const std::size_t at = message.find(tag);
        // The character after the tag must exist and not be a digit, otherwise the tag of round 1
        // would also match the value of round 12.
        const bool ours = at != std::string::npos && at + tag.size() < message.size() &&
                          std::isdigit(static_cast<unsigned char>(message[at + tag.size()])) == 0;
        std::int64_t empty = 0;
        // The exchange succeeds only on an empty slot, so the first arrival keeps its time and a
        // second event in the same round is counted as unexpected.
        if (!ours || !arrivedNs[index].compare_exchange_strong(empty, now)) {
            ++unexpected;
            return;
        }
        // Only the callback that completes the round takes the mutex, so the others do not queue
        // on it. Locking before the notify keeps the wakeup from falling between the waiter's
        // check and its sleep.
        if (arrivals.fetch_add(1) + 1 == figures.watchers) {
            std::lock_guard lock(mutex);
            allArrived.notify_all();
        }
    };
    // Opened first so that the writer is link 0, the one the rounds send through.
    figures.connections = clients.Open(writePort, 1, onMessage);
    figures.connections += clients.Open(port, watchers, onMessage);
    for (std::size_t i = 0; i < clients.Size(); ++i) {
        clients.Link(i).Send(Json{{"id", 1}, {"op", "watch"}, {"path", "load/chat"}}.dump());
    }
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (ready.load() < figures.connections && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Later rounds wait for the links that are really watching, so one that never got its first
    // event does not cost every round its full timeout.
    figures.watchers = ready.load();
    std::vector<double> all;
    for (std::int64_t n = 1; n <= rounds; ++n) {
        // Slots and counter are reset before the new round is published; the other way round, an
        // early arrival could be wiped out.
        for (auto& slot : arrivedNs) {
            slot.store(0);
        }
        arrivals = 0;
        round.store(n, std::memory_order_release);
        // Stamped before the request is built and sent, so the delay covers the whole way from
        // this program to the watcher.
        const Clock::time_point sent = Clock::now();
        // The watch used id 1, so round 1 goes out with id 2.
        clients.Link(0).Send(
            Json{{"id", 1 + n}, {"op", "set"}, {"path", "load/chat"}, {"value", {{"text", "fanout"}, {"n", n}}}}
                .dump());
        {
            std::unique_lock lock(mutex);
            // A lost event costs 30 seconds and then the round ends with what has arrived; the
            // shortfall shows in the delivered count.
            allArrived.wait_for(lock, std::chrono::seconds(30), [&] { return arrivals.load() >= figures.watchers; });
        }
        std::vector<double> delays;
        for (const auto& slot : arrivedNs) {
            if (const std::int64_t at = slot.load(); at != 0) {
                // The slots hold raw ticks of the same steady clock, so they convert back to a
                // duration that can be compared with the send time.
                delays.push_back(
                    std::chrono::duration<double, std::milli>(Clock::duration(at) - sent.time_since_epoch()).count());
            }
        }
        figures.delivered += delays.size();
        figures.roundP99.push_back(Percentile(delays, 0.99));
        all.insert(all.end(), delays.begin(), delays.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // late duplicates would show here
    }
    figures.unexpectedEvents = unexpected.load();
    // Taken over the delays of all rounds pooled together, not as an average of the per-round
    // figures.
    figures.fanoutP50 = Percentile(all, 0.50);
    figures.fanoutP99 = Percentile(all, 0.99);
}

// The connections are spread over the servers' ports.
void MeasureWrites(const std::vector<std::uint16_t>& ports, std::size_t connections, double seconds, Figures& figures) {
    std::atomic<std::size_t> acknowledged{0};
    std::atomic<bool> running{true};
    Clients clients(4);
    constexpr int Window = 64;  // writes in flight per connection
    // Next write number of each connection. Atomic because acknowledgements can already be drawing
    // numbers on a client thread while the main thread is still sending the first window.
    std::vector<std::atomic<std::int64_t>> next(connections);
    Clients* self = &clients;
    auto onMessage = [&, self](std::size_t index, const std::string& message) {
        // Each acknowledged write is replaced by a new one, which keeps the window full. Another
        // kind of message neither counts nor triggers a write.
        if (message.find("\"ok\":true") == std::string::npos) {
            return;
        }
        ++acknowledged;
        if (running.load()) {
            // A connection cycles through 100 children of its own node: write 250 goes to child 50
            // with id 251. The data stays bounded however long the phase runs.
            const std::int64_t n = next[index]++;
            self->Link(index).Send(Json{
                {"id", n + 1},
                {"op", "set"},
                {"path", "load/writes/c" + std::to_string(index) + "/" + std::to_string(n % 100)},
                {"value", n}}.dump());
        }
    };
    for (std::size_t i = 0; i < ports.size(); ++i) {
        // The remainder goes to the first ports: 65 connections over two servers become 33 and 32.
        const std::size_t share = connections / ports.size() + (i < connections % ports.size() ? 1 : 0);
        clients.Open(ports[i], share, onMessage);
    }
    // The clock starts once the links are open, so connecting is not part of the rate.
    const auto start = Clock::now();
    for (std::size_t c = 0; c < clients.Size(); ++c) {
        for (int w = 0; w < Window; ++w) {
            const std::int64_t n = next[c]++;
            clients.Link(c).Send(Json{
                {"id", n + 1},
                {"op", "set"},
                {"path", "load/writes/c" + std::to_string(c) + "/" + std::to_string(n % 100)},
                {"value", n}}.dump());
        }
    }
    // The callbacks keep the writes going meanwhile; this thread only waits.
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // The count is read before the clock and before the refilling stops, so acknowledgements that
    // come in while the connections drain are left out.
    const std::size_t done = acknowledged.load();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    running = false;
    figures.writesPerSecond = static_cast<double>(done) / elapsed;
}

// Sends one request at a time over a single link, so the times are plain round trips as a client
// sees them, without queueing behind other requests.
void MeasureQueries(std::uint16_t port, std::size_t accounts, std::size_t queries, Figures& figures) {
    std::mutex mutex;
    std::condition_variable answered;
    std::int64_t lastId = 0;
    Clients clients(1);
    clients.Open(port, 1, [&](std::size_t, const std::string& message) {
        auto parsed = Json::parse(message, nullptr, false);
        std::lock_guard lock(mutex);
        lastId = parsed.value("id", std::int64_t{0});
        answered.notify_all();
    });
    // Sends the request under the given id and waits up to 30 seconds for its reply; false means
    // none came. Comparing with the last id is enough because one request is outstanding at a
    // time.
    auto call = [&](std::int64_t id, const Json& request) {
        Json body = request;
        body["id"] = id;
        clients.Link(0).Send(body.dump());
        // Locking after the send loses nothing: a reply that gets in first has already set lastId,
        // and the predicate is checked before sleeping.
        std::unique_lock lock(mutex);
        return answered.wait_for(lock, std::chrono::seconds(30), [&] { return lastId == id; });
    };
    // The fixed seed gives the same ratings and query ranges on every run with the same counts, so
    // figures can be compared.
    std::mt19937 random(7);
    std::int64_t id = 1;
    // The accounts in one write: each a child of the indexed node.
    Json users = Json::object();
    for (std::size_t i = 0; i < accounts; ++i) {
        users["u" + std::to_string(i)] = {{"arenaRating", static_cast<int>(random() % 3000)}};
    }
    if (!call(id++, Json{{"op", "set"}, {"path", "load/users"}, {"value", users}})) {
        std::fprintf(stderr, "starsquad-load: the accounts were not written\n");
        return;
    }
    std::vector<double> times;
    for (std::size_t q = 0; q < queries; ++q) {
        // At most 2899, so the range ends at 2999 or below, the highest rating handed out above.
        const int low = static_cast<int>(random() % 2900);
        const auto begin = Clock::now();
        if (!call(id++, Json{{"op", "query"},
                             {"path", "load/users"},
                             {"orderByChild", "arenaRating"},
                             {"startAt", low},
                             {"endAt", low + 100},
                             {"limitToFirst", 10}})) {
            // A timeout ends the phase early, and the percentiles then cover the queries answered
            // so far.
            break;
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    figures.queryP50 = Percentile(times, 0.50);
    figures.queryP99 = Percentile(times, 0.99);
}

}  // namespace

static int Run(int argc, char** argv) {
    CLI::App cli{"starsquad-load: load figures of starsquad-server over loopback"};
    std::size_t watchers = 10000;
    std::size_t writers = 64;
    double writeSeconds = 5.0;
    std::size_t accounts = 100000;
    std::size_t queries = 2000;
    std::string postgres;
    std::size_t processes = 1;
    int rounds = 5;
    int ioThreads = services::server::DefaultIoThreads();
    int clientThreads = 8;
    std::vector<std::string> phases{"fanout", "writes", "queries"};
    cli.add_option("--watchers", watchers, "Watchers of one node")->check(CLI::Range(1, 60000));
    cli.add_option("--writers", writers, "Connections pipelining writes")->check(CLI::Range(1, 1000));
    cli.add_option("--write-seconds", writeSeconds, "How long the write phase runs")->check(CLI::Range(0.5, 60.0));
    cli.add_option("--accounts", accounts, "Indexed children for the query phase")->check(CLI::Range(100, 1000000));
    cli.add_option("--queries", queries, "Ordered queries measured")->check(CLI::Range(10, 100000));
    cli.add_option("--postgres", postgres, "A postgresql:// URL of an empty database (default: SQLite)");
    cli.add_option("--processes", processes, "Server processes over the PostgreSQL database")->check(CLI::Range(1, 2));
    cli.add_option("--rounds", rounds, "Fanned-out writes, one after another")->check(CLI::Range(1, 1000));
    cli.add_option("--io-threads", ioThreads, "Network threads of each server process (default: the server's)")
        ->check(CLI::Range(1, 64));
    cli.add_option("--client-threads", clientThreads, "Threads of the fan-out's receiving side")
        ->check(CLI::Range(1, 64));
    cli.add_option("--phases", phases, "What to measure (default: all)")
        ->check(CLI::IsMember({"fanout", "writes", "queries"}))
        ->delimiter(',');
    // On a parse error or --help this macro returns from Run with the exit code, before any
    // process or folder has been created.
    CLI11_PARSE(cli, argc, argv);
    spdlog::set_level(spdlog::level::warn);

    // Raises the soft descriptor limit to the hard one. It has to happen before the fork, as the
    // child inherits the limit and needs one descriptor for each link too.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    // The process id in the name keeps simultaneous runs apart.
    const auto folder = std::filesystem::temp_directory_path() / ("starsquad-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    if (postgres.empty()) {
        // With SQLite there is always one server, so ports.front() and ports.back() are the same
        // port in the fan-out phase.
        processes = 1;
    }
    const std::string database = postgres.empty() ? "sqlite:" + (folder / "load.db").string() : postgres;
    std::vector<pid_t> servers;
    std::vector<std::uint16_t> ports;
    for (std::size_t i = 0; i < processes; ++i) {
        std::uint16_t port = 0;
        const pid_t server = StartServerProcess(folder, database, "load" + std::to_string(i), ioThreads, port);
        if (server <= 0 || port == 0) {
            std::fprintf(stderr, "starsquad-load: the server did not start\n");
            return 1;
        }
        servers.push_back(server);
        ports.push_back(port);
    }
    Figures figures;
    const auto wanted = [&phases](const char* phase) {
        return std::find(phases.begin(), phases.end(), phase) != phases.end();
    };
    if (wanted("fanout")) {
        MeasureFanout(ports.front(), ports.back(), watchers, rounds, clientThreads, figures);
    }
    if (wanted("writes")) {
        MeasureWrites(ports, writers, writeSeconds, figures);
    }
    if (wanted("queries")) {
        MeasureQueries(ports.front(), accounts, queries, figures);
    }
    for (const pid_t server : servers) {
        kill(server, SIGTERM);
        // Waiting for the exit reaps the child and makes sure it no longer uses the database file
        // when the folder is removed.
        waitpid(server, nullptr, 0);
    }
    std::filesystem::remove_all(folder);

    if (postgres.empty()) {
        std::printf("storage: sqlite, one server process\n");
    } else {
        std::printf("storage: postgresql, %zu server process%s%s\n", processes, processes == 1 ? "" : "es",
                    processes == 1 ? "" : " (watchers on the first, the fanned-out write through the second)");
    }
    if (wanted("fanout")) {
        std::printf("connections held: %zu\n", figures.connections);
        // On an empty vector both iterators are the end iterator, hence the empty() checks before
        // they are dereferenced below.
        const auto [fewest, most] = std::minmax_element(figures.roundP99.begin(), figures.roundP99.end());
        std::printf(
            "fan-out: %zu watchers, %d writes, %zu of %zu events delivered, %zu unexpected; p50 %.1f ms, "
            "p99 %.1f ms (one write's p99 %.1f to %.1f ms; target p99 < 100 ms at 10,000)\n",
            figures.watchers, rounds, figures.delivered, figures.watchers * static_cast<std::size_t>(rounds),
            figures.unexpectedEvents, figures.fanoutP50, figures.fanoutP99, figures.roundP99.empty() ? 0.0 : *fewest,
            figures.roundP99.empty() ? 0.0 : *most);
    }
    if (wanted("writes")) {
        std::printf("acknowledged writes: %.0f per second over %zu connections (target 20,000)\n",
                    figures.writesPerSecond, writers);
    }
    if (wanted("queries")) {
        std::printf("ordered query over %zu children: p50 %.3f ms, p99 %.3f ms (target p99 < 1 ms)\n", accounts,
                    figures.queryP50, figures.queryP99);
    }
    return 0;
}

// Turns an exception that escapes Run into a message and exit code 1.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", "starsquad-load", error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: failed\n", "starsquad-load");
    }
    return 1;
}
