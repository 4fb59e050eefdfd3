/*
 * Checks how coroutines start, resume and stop, and when work posted from another thread runs.
 * Small components offer sequences whose steps leave a trace in a list, a counter or a weak
 * pointer; the tests start them with StartCoroutine, step the engine with Frames, 0.1 s at a time,
 * and compare the trace. A sequence runs to its first wait inside StartCoroutine, so some traces
 * exist before any frame has run. Tests that loop over cases restart the engine for each, so that
 * no case inherits the clock or objects of the one before.
 */
#include "EngineFixture.h"

#include <atomic>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Records the frame in which each step of a sequence ran.
class Sequencer : public Component {
public:
    std::vector<std::string> steps;
    bool flag = false;

    Coroutine GameWait(float seconds) {
        steps.push_back("begin");
        co_await WaitForSeconds(seconds);
        steps.push_back("end@" + std::to_string(Time::FrameCount()));
    }
    Coroutine RealWait(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        steps.push_back("end@" + std::to_string(Time::FrameCount()));
    }
    Coroutine EveryFrame() {
        while (true) {
            steps.push_back("tick@" + std::to_string(Time::FrameCount()));
            co_await NextFrame();
        }
    }
    Coroutine UntilFlag() {
        // The condition reads flag through this, so the component has to outlive the wait.
        co_await WaitUntil([this] { return flag; });
        steps.push_back("flag@" + std::to_string(Time::FrameCount()));
    }
    Coroutine Inner(int id) {
        steps.push_back("inner" + std::to_string(id) + " start");
        co_await NextFrame();
        steps.push_back("inner" + std::to_string(id) + " end");
    }
    Coroutine Outer() {
        steps.push_back("outer start");
        // The awaited sequence runs at once up to its own first wait, and when it ends this one
        // goes on in the same frame. The whole therefore takes two frames: the first ends inner1
        // and starts inner2, the second ends inner2 and the outer sequence.
        co_await Inner(1);
        co_await Inner(2);
        steps.push_back("outer end");
    }
    Coroutine StopsItself() {
        steps.push_back("before");
        // Called from inside the sequence it stops, so the body still runs on to the next co_await
        // and is not resumed from there.
        StopAllCoroutines();
        co_await NextFrame();
        steps.push_back("after");  // never reached
    }
};

// Owns a local with a destructor, to see that stopped frames are freed.
struct Tracker {
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
// Watches the tracker in the coroutine frame without keeping it alive: it expires when the frame
// is destroyed and the last shared_ptr goes with it.
std::weak_ptr<int> g_frameLocal;

class LongSequence : public Component {
public:
    Coroutine Run() {
        Tracker tracker;
        g_frameLocal = tracker.alive;
        co_await WaitForSeconds(100.0f);
    }
    // Puts the tracker one level down, so freeing the outer sequence has to free the awaited frame
    // too.
    Coroutine Nested() { co_await Run(); }
};

// Logs its object's name at every frame.
class Ticker : public Component {
public:
    // Must be set before the first resume, because Tick writes through it unchecked.
    std::vector<std::string>* log = nullptr;
    Coroutine Tick() {
        while (true) {
            co_await NextFrame();
            log->push_back(GetGameObject().Name());
        }
    }
};

// Its first sequence stops the second one, then ends, in the same frame.
class StopsSibling : public Component {
public:
    CoroutineHandle sibling;
    Coroutine Stopper() {
        co_await NextFrame();
        // The member is read on resume, a frame after the start, which leaves the test time to
        // fill it in once both sequences have been started.
        StopCoroutine(sibling);
    }
    Coroutine Waiter() { co_await WaitForSeconds(5.0f); }
};

class CoroutineTest : public EngineTest {
protected:
    Sequencer* Make() { return GameObject::Create("S")->AddComponent<Sequencer>(); }
};

TEST_F(CoroutineTest, GameTimeWaitsFollowTheTimeScale) {
    struct Case {
        float scale;
        int framesUntilEnd;  // frames of 0.1 s real time for a 1 s wait (0: never within 30)
    };
    // Each frame adds 0.1 s times the scale to game time, so a 1 s wait takes 1 / (0.1 * scale)
    // frames: 10 at scale 1, 5 at scale 2, 20 at scale 0.5. At scale 0 game time stands still and
    // the wait is still pending after 30 frames.
    for (const Case c : {Case{1.0f, 10}, Case{2.0f, 5}, Case{0.5f, 20}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.scale);
        RestartEngine();
        Time::SetTimeScale(c.scale);
        Sequencer* s = Make();
        const std::uint64_t start = Time::FrameCount();
        s->StartCoroutine(s->GameWait(1.0f));
        EXPECT_EQ(s->steps, std::vector<std::string>{"begin"}) << "a sequence runs to its first wait at once";
        Frames(30);
        if (c.framesUntilEnd == 0) {
            EXPECT_EQ(s->steps.size(), 1u);
        } else {
            ASSERT_EQ(s->steps.size(), 2u);
            EXPECT_EQ(s->steps[1], "end@" + std::to_string(start + static_cast<std::uint64_t>(c.framesUntilEnd)));
        }
    }
}

TEST_F(CoroutineTest, RealTimeWaitIgnoresTheTimeScale) {
    Time::SetTimeScale(0.0f);
    Sequencer* s = Make();
    s->StartCoroutine(s->RealWait(0.3f));
    Frames(2);
    EXPECT_TRUE(s->steps.empty());
    Frames(1);
    // Three frames of 0.1 s reach the 0.3 s wait although game time stands still.
    EXPECT_EQ(s->steps, std::vector<std::string>{"end@3"});
}

TEST_F(CoroutineTest, NextFrameResumesOncePerFrameStartingWithTheNext) {
    Sequencer* s = Make();
    s->StartCoroutine(s->EveryFrame());
    Frames(2);
    // The tick at frame 0 comes from StartCoroutine itself; the two frames add one each.
    EXPECT_EQ(s->steps, (std::vector<std::string>{"tick@0", "tick@1", "tick@2"}));
}

TEST_F(CoroutineTest, WaitUntilPollsEachFrame) {
    Sequencer* s = Make();
    s->StartCoroutine(s->UntilFlag());
    Frames(3);
    EXPECT_TRUE(s->steps.empty());
    // Set between frames 3 and 4, so the poll in frame 4 is the first to see it.
    s->flag = true;
    Frames(1);
    EXPECT_EQ(s->steps, std::vector<std::string>{"flag@4"});
}

TEST_F(CoroutineTest, NestedSequenceRunsToItsEndBeforeTheOuterContinues) {
    Sequencer* s = Make();
    s->StartCoroutine(s->Outer());
    EXPECT_EQ(s->steps, (std::vector<std::string>{"outer start", "inner1 start"}));
    Frames(2);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"outer start", "inner1 start", "inner1 end", "inner2 start",
                                                  "inner2 end", "outer end"}));
}

TEST_F(CoroutineTest, SequencesStopWithTheirOwner) {
    enum class Stop { Destroy, Deactivate, StopAll, StopOne, DestroyNested };
    for (Stop how : {Stop::Destroy, Stop::Deactivate, Stop::StopAll, Stop::StopOne, Stop::DestroyNested}) {
        SCOPED_TRACE(static_cast<int>(how));
        RestartEngine();
        GameObject* object = GameObject::Create("Owner");
        auto* seq = object->AddComponent<LongSequence>();
        const CoroutineHandle handle = seq->StartCoroutine(how == Stop::DestroyNested ? seq->Nested() : seq->Run());
        // The sequence has already reached its wait, so the tracker exists. Without this check, a
        // sequence that never started could pass the expiry check below.
        ASSERT_FALSE(g_frameLocal.expired());
        switch (how) {
            case Stop::Destroy:
            case Stop::DestroyNested:
                Object::Destroy(object);
                // Destroy is given a frame to take effect; the other ways of stopping are checked
                // right after the call.
                Frames(1);
                break;
            case Stop::Deactivate:
                object->SetActive(false);
                break;
            case Stop::StopAll:
                seq->StopAllCoroutines();
                break;
            case Stop::StopOne:
                seq->StopCoroutine(handle);
                EXPECT_FALSE(seq->IsCoroutineRunning(handle));
                break;
        }
        EXPECT_TRUE(g_frameLocal.expired()) << "the coroutine frame is destroyed at once";
    }
}

TEST_F(CoroutineTest, ASequenceMayStopItself) {
    Sequencer* s = Make();
    s->StartCoroutine(s->StopsItself());
    Frames(3);
    EXPECT_EQ(s->steps, std::vector<std::string>{"before"});
}

TEST_F(CoroutineTest, StartingOnAnInactiveObjectDoesNothing) {
    Sequencer* s = Make();
    s->GetGameObject().SetActive(false);
    const CoroutineHandle h = s->StartCoroutine(s->EveryFrame());
    EXPECT_FALSE(h);
    // EveryFrame logs a tick before its first wait, so an empty list shows that not even that part
    // ran.
    EXPECT_TRUE(s->steps.empty());
}

TEST_F(CoroutineTest, SequencesResumeInTheOrderTheirOwnersWereCreated) {
    std::vector<std::string> log;
    std::vector<Ticker*> tickers;
    for (const char* name : {"a", "b", "c"}) {
        tickers.push_back(GameObject::Create(name)->AddComponent<Ticker>());
        tickers.back()->log = &log;
    }
    // The newest first, then the oldest, then the one between: the owner
    // list grows at its end, its front and its middle.
    for (const int i : {2, 0, 1}) {
        tickers[static_cast<std::size_t>(i)]->StartCoroutine(tickers[static_cast<std::size_t>(i)]->Tick());
    }
    Frames(2);
    // Tick waits before it logs, so starting adds no entry and two frames give two rounds, in
    // creation order rather than the start order c, a, b.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
}

TEST_F(CoroutineTest, SequencesStoppedOrEndedDuringAFrameLeaveNothingBehind) {
    auto* owner = GameObject::Create("S")->AddComponent<StopsSibling>();
    owner->StartCoroutine(owner->Stopper());
    owner->sibling = owner->StartCoroutine(owner->Waiter());
    // Stopper waits for a frame, not a time, so the 5 s wait begun at time 0 is the deadline
    // reported.
    EXPECT_DOUBLE_EQ(engine->NextDeadline().value(), 5.0);
    Frames(1);
    EXPECT_FALSE(owner->IsCoroutineRunning(owner->sibling));
    EXPECT_FALSE(engine->NextDeadline()) << "the stopped wait is no deadline";
    EXPECT_FALSE(detail::ComponentAccess::HasCoroutines(*owner)) << "both are gone from the component";
}

TEST_F(CoroutineTest, DispatcherRunsPostedWorkAtTheStartOfTheNextFrame) {
    std::shared_ptr<Dispatcher> dispatcher = Dispatcher::Main();
    std::atomic<int> ran{0};
    std::thread worker([dispatcher, &ran] {
        for (int i = 0; i < 100; ++i) {
            // The posted work refers to the test's local counter, so it has to run before the test
            // returns; the frame below sees to that.
            dispatcher->Post([&ran] { ran.fetch_add(1); });
        }
    });
    worker.join();
    // The worker has finished but no frame has run, so a count of 0 shows that Post only queues.
    EXPECT_EQ(ran.load(), 0);
    Frames(1);
    EXPECT_EQ(ran.load(), 100);
}

}  // namespace
}  // namespace engine::testing
