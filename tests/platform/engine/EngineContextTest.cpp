#include "EngineFixture.h"

#include "platform/engine/PerEngine.h"

#include <thread>

namespace engine::testing {
namespace {

class Waiter : public Component {
public:
    Coroutine Game(float seconds) { co_await WaitForSeconds(seconds); }
    Coroutine Real(float seconds) { co_await WaitForSecondsRealtime(seconds); }
    Coroutine Move(double end) {
        while (!Time::Reached(end)) {
            co_await NextFrameTowards(end);
        }
    }
};

// The engine reports every pending timed wait and delayed destruction, so a
// runner stepping onto them needs no list of its own.
TEST(EngineDeadlines, TheNextDeadlineIsTheEarliestPendingWaitOrDestruction) {
    Engine engine(std::make_unique<NullFrontEnd>(), EngineConfig{});
    EXPECT_FALSE(engine.NextDeadline()) << "nothing waits";
    GameObject* object = engine.GetScene().CreateObject("Waiter");
    Waiter* waiter = object->AddComponent<Waiter>();
    engine.GetTime().timeScale = 2.0f;

    waiter->StartCoroutine(waiter->Game(3.0f));
    EXPECT_DOUBLE_EQ(engine.NextDeadline().value(), 3.0);
    waiter->StartCoroutine(waiter->Real(1.0f));  // one real second is two game seconds at double speed
    EXPECT_DOUBLE_EQ(engine.NextDeadline().value(), 2.0);
    waiter->StartCoroutine(waiter->Move(1.5));
    EXPECT_DOUBLE_EQ(engine.NextDeadline().value(), 1.5);
    Object::Destroy(engine.GetScene().CreateObject("Doomed"), 0.5f);
    EXPECT_DOUBLE_EQ(engine.NextDeadline().value(), 0.5);

    engine.RunFrame(0.25f + 1e-6f);  // game time 0.5: the destruction is done
    EXPECT_DOUBLE_EQ(engine.NextDeadline().value(), 1.5);
    engine.RunFrame(0.5f + 1e-6f);  // 1.5: the move has ended
    EXPECT_DOUBLE_EQ(engine.NextDeadline().value(), 2.0);
    engine.RunFrame(1.0f);  // 3.5: all waits are over
    EXPECT_FALSE(engine.NextDeadline());
}

struct Counter {
    int value = 0;
};

// Engines on several threads keep their own slots, single instances and
// current engine; a thread with no engine has slots of its own.
TEST(EngineContext, EnginesOnThreadsKeepTheirOwnState) {
    static PerEngine<int> single;
    constexpr int Threads = 4;
    std::vector<int> seen(Threads, -1);
    std::vector<std::thread> threads;
    threads.reserve(Threads);
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([t, &seen] {
            Engine engine(std::make_unique<NullFrontEnd>(), EngineConfig{});
            for (int i = 0; i <= t; ++i) {
                ++ContextSlot<Counter>().value;
            }
            single = 100 + t;
            std::this_thread::yield();
            seen[static_cast<std::size_t>(t)] =
                Engine::Current() == &engine && single == 100 + t ? ContextSlot<Counter>().value : -2;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));

    Engine outer(std::make_unique<NullFrontEnd>(), EngineConfig{});
    ContextSlot<Counter>().value = 7;
    {
        Engine inner(std::make_unique<NullFrontEnd>(), EngineConfig{});
        EXPECT_EQ(Engine::Current(), &inner);
        EXPECT_EQ(ContextSlot<Counter>().value, 0) << "a new engine starts with fresh slots";
        outer.RunFrame(0.0f);
        EXPECT_EQ(Engine::Current(), &outer) << "the engine running a frame is current";
    }
    EXPECT_EQ(Engine::Current(), &outer) << "destroying an engine leaves the others";
    EXPECT_EQ(ContextSlot<Counter>().value, 7);
}

// Engines owned by different parts of a program end in any order: the
// current one stays current while the others go, and once it goes itself the
// newest one alive takes over, never a destroyed one.
TEST(EngineContext, EnginesDestroyedOutOfOrderLeaveALiveCurrentEngine) {
    auto first = std::make_unique<Engine>(std::make_unique<NullFrontEnd>(), EngineConfig{});
    auto second = std::make_unique<Engine>(std::make_unique<NullFrontEnd>(), EngineConfig{});
    auto third = std::make_unique<Engine>(std::make_unique<NullFrontEnd>(), EngineConfig{});
    first->MakeCurrent();

    third.reset();
    EXPECT_EQ(Engine::Current(), first.get()) << "destroying another engine keeps the current one";
    first.reset();
    EXPECT_EQ(Engine::Current(), second.get()) << "the current one gone, the newest live one takes over";
    second.reset();
    EXPECT_EQ(Engine::Current(), nullptr) << "no engine left";
}

}  // namespace
}  // namespace engine::testing
