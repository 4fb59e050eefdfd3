// Measures of the hosted services: acknowledged small writes per second, the
// arena's ordered window query at 100,000 accounts, watch delivery latency,
// and reading back a big value.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "services/Schema.h"
#include "services/ServiceCore.h"
#include "services/Sqlite.h"
#include "services/TreeStore.h"

namespace {

using namespace services;

// The files live in one temporary folder that goes away when the program ends.
struct BenchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("starsquad-bench-" + std::to_string(::getpid()));
    BenchFolder() { std::filesystem::create_directories(path); }
    ~BenchFolder() { std::filesystem::remove_all(path); }
};

// A benchmark's set-up that fails measures nothing: stop with its reason.
void Require(const Status& status) {
    if (!status) {
        std::fprintf(stderr, "benchmark set-up failed: %s\n", status.Message().c_str());
        std::exit(1);
    }
}

std::string BenchFile(const std::string& name) {
    static BenchFolder folder;
    return (folder.path / name).string();
}

std::unique_ptr<ServiceCore> OpenCore(const std::string& file, Durability durability) {
    ServiceOptions options;
    options.file = file;
    options.durability = durability;
    auto core = ServiceCore::Open(options);
    if (!core) {
        std::fprintf(stderr, "%s\n", core.Message().c_str());
        std::abort();
    }
    return std::move(core).Value();
}

std::unique_ptr<ServiceCore> g_writeCore;

// Each thread writes its own account's "currency", as a game saving Money does.
void BM_AcknowledgedSmallWrites(benchmark::State& state) {
    const auto durability = state.range(0) == 0 ? Durability::Full : Durability::Normal;
    if (state.thread_index() == 0) {
        const std::string file = BenchFile("writes.db");
        std::filesystem::remove(file);
        g_writeCore = OpenCore(file, durability);
    }
    const std::string path = "users/bench" + std::to_string(state.thread_index()) + "/currency";
    std::int64_t value = 0;
    for (auto _ : state) {
        if (!g_writeCore->Db().SetValue(Caller::Operator(), path, PlainValue(++value))) {
            state.SkipWithError("write refused");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        state.SetLabel(durability == Durability::Full ? "synchronous=FULL" : "synchronous=NORMAL");
    }
}
BENCHMARK(BM_AcknowledgedSmallWrites)->Arg(0)->Arg(1)->Threads(1)->Threads(8)->Threads(32)->UseRealTime();

constexpr int Accounts = 100000;

// 100,000 accounts with a name, a rating, a squad and twelve hero records, written straight into the file.
std::string ArenaFile() {
    static const std::string file = [] {
        std::string path = BenchFile("arena.db");
        std::filesystem::remove(path);
        auto db = SqliteDb::Open(path);
        SqliteDb& sqlite = *db.Value();
        Require(sqlite.Exec("PRAGMA journal_mode=WAL"));
        Require(MigrateSchema(sqlite));
        TreeStore store(sqlite, {IndexSpec{{"users"}, "arenaRating"}});
        std::mt19937 random(7);
        std::uniform_int_distribution<int> rating(0, 3000);
        Require(sqlite.Exec("BEGIN"));
        for (int i = 0; i < Accounts; ++i) {
            std::string heroes;
            for (int h = 0; h < 12; ++h) {
                if (h > 0) {
                    heroes += ',';
                }
                heroes += R"({"ID":)";
                heroes += std::to_string(h);
                heroes += R"(,"Level":5,"Experience":10,"UpgradeLevel":1,"SkillLevels":[2,1,1],"Locked":false})";
            }
            const std::string json = R"({"username":"Pilot )" + std::to_string(i) + R"(","arenaRating":)" +
                                     std::to_string(rating(random)) + R"(,"SquadData":{"squadHeroes":[0,2,1]},)" +
                                     R"("HeroesData":{"heroesData":[)" + heroes + "]}}";
            Require(store.Write({"users", "acct" + std::to_string(i)}, NodeFromJsonText(json, 0).Value()));
        }
        Require(sqlite.Exec("COMMIT"));
        return path;
    }();
    return file;
}

// The arena's search: ratings within +-100 of the own, the 5 lowest.
void BM_ArenaWindowQueryAt100kAccounts(benchmark::State& state) {
    static std::unique_ptr<ServiceCore> core = OpenCore(ArenaFile(), Durability::Full);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> own(100, 2900);
    std::size_t found = 0;
    for (auto _ : state) {
        const std::int64_t rating = own(random);
        ChildQuery query{"arenaRating", PlainValue(rating - 100), PlainValue(rating + 100), std::size_t{5}};
        auto result = core->Db().Query(Caller::Operator(), "users", query);
        found += result->ChildrenCount();
        benchmark::DoNotOptimize(result);
    }
    state.counters["opponents"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ArenaWindowQueryAt100kAccounts)->Unit(benchmark::kMicrosecond);

// From the write call to the watcher's callback on the notifier thread.
void BM_WatchDeliveryLatency(benchmark::State& state) {
    const std::string file = BenchFile("watch.db");
    std::filesystem::remove(file);
    auto core = OpenCore(file, state.range(0) == 0 ? Durability::Full : Durability::Normal);
    std::mutex mutex;
    std::condition_variable delivered;
    std::int64_t last = -1;
    auto watch = core->Db().Watch(Caller::Operator(), "users/u1/loginTime", [&](const Snapshot& snapshot) {
        std::lock_guard lock(mutex);
        last = snapshot.Exists() ? std::get<std::int64_t>(*snapshot.Value()) : 0;
        delivered.notify_all();
    });
    core->Db().WaitForDeliveries();
    std::int64_t value = 0;
    for (auto _ : state) {
        ++value;
        Require(core->Db().SetValue(Caller::Operator(), "users/u1/loginTime", PlainValue(value)));
        std::unique_lock lock(mutex);
        delivered.wait(lock, [&] { return last == value; });
    }
    core->Db().Unwatch(watch.Value());
    state.SetLabel(state.range(0) == 0 ? "synchronous=FULL" : "synchronous=NORMAL");
}
BENCHMARK(BM_WatchDeliveryLatency)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// An array of `count` elements, each a text of `bytes` bytes.
std::string BigArray(std::size_t count, std::size_t bytes) {
    const std::string element = "\"" + std::string(bytes, 'x') + "\"";
    std::string json = "[";
    for (std::size_t i = 0; i < count; ++i) {
        json += i == 0 ? "" : ",";
        json += element;
    }
    return json + "]";
}

// Reads a big value back as JSON text, as a client does: small elements
// (100,000 texts of 8 bytes) and a value at the write limits (100,000 values,
// 16 MiB of text).
void BM_ReadBigValue(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto bytes = static_cast<std::size_t>(state.range(1));
    const std::string file = BenchFile("big.db");
    std::filesystem::remove(file);
    auto core = OpenCore(file, Durability::Normal);
    const std::string json = BigArray(count, bytes);
    if (!core->Db().SetJson(Caller::Operator(), "big", json)) {
        state.SkipWithError("write refused");
        return;
    }
    for (auto _ : state) {
        auto snapshot = core->Db().Read(Caller::Operator(), "big");
        std::string text = snapshot->JsonText();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_ReadBigValue)
    ->Args({10000, 8})
    ->Args({100000, 8})
    ->Args({100000, DefaultMaxWriteBytes / 100000 - 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One big write on the writer thread, from the call to the acknowledgement.
void BM_WriteBigValue(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::string file = BenchFile("bigwrite.db");
    std::filesystem::remove(file);
    auto core = OpenCore(file, Durability::Normal);
    const std::string json = BigArray(count, 8);
    for (auto _ : state) {
        if (!core->Db().SetJson(Caller::Operator(), "big", json)) {
            state.SkipWithError("write refused");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_WriteBigValue)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
