/*
 * Exercises the embedded back end's database through its client API: continuations, write order,
 * refusals, server timestamps, ordered queries, value watches and writes kept for the end of a
 * connection. Requests return tasks that finish on another thread, so a test waits on the task or,
 * for watches, flushes the back end and then drains the dispatcher, because watch callbacks run
 * inside that drain. SignUp leaves the new account signed in, so the latest sign-up or sign-out
 * decides whose rights a request has. Data that should bypass those rights is written or read on
 * the core database as the operator.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/online/OnlineFixture.h"
#include "tests/support/DeviceKeys.h"

namespace online::testing {
namespace {

class EmbeddedDatabaseTest : public BackendTest {
protected:
    DatabaseReference Users() { return backend->RootReference().Child("users"); }
};

TEST_F(EmbeddedDatabaseTest, ContinuationsRunOnAWorkerAndSeeTheResultBeforeTheFlag) {
    const std::string uid = SignUp("ann");
    Await(Users().Child(uid).Child("currency").SetValueAsync(std::int64_t{1500}));

    // The game's pattern: the continuation fills a plain field, then publishes a flag.
    std::string stored;
    std::thread::id continuationThread;
    std::atomic<bool> loaded{false};
    Users().Child(uid).GetValueAsync().ContinueWith([&](const Task<DataSnapshot>& task) {
        // Both plain variables are written before the release store, and the test thread reads
        // them only after its acquire load has seen true. That ordering is what lets them be
        // non-atomic; storing the flag first would make the reads below a data race.
        continuationThread = std::this_thread::get_id();
        // ValueText() is optional. A missing child becomes an empty string here, which then fails
        // the comparison with "1500" instead of throwing on the worker.
        stored = task.Result().Child("currency").ValueText().value_or("");
        loaded.store(true, std::memory_order_release);
    });
    ASSERT_TRUE(Eventually([&] { return loaded.load(std::memory_order_acquire); }));
    EXPECT_EQ(stored, "1500");
    EXPECT_NE(continuationThread, std::this_thread::get_id());

    // A continuation attached to a finished task still runs on a worker.
    Task<DataSnapshot> done = Users().Child(uid).GetValueAsync();
    // Waiting first makes sure the task has finished before ContinueWith is called, so this covers
    // the late attachment and not the pending one above.
    done.Wait();
    std::atomic<bool> late{false};
    std::thread::id lateThread;
    done.ContinueWith([&](const Task<DataSnapshot>&) {
        lateThread = std::this_thread::get_id();
        late.store(true, std::memory_order_release);
    });
    ASSERT_TRUE(Eventually([&] { return late.load(std::memory_order_acquire); }));
    EXPECT_NE(lateThread, std::this_thread::get_id());
}

TEST_F(EmbeddedDatabaseTest, WritesAreCarriedOutInTheOrderTheyWereMade) {
    const std::string uid = SignUp("ben");
    DatabaseReference money = Users().Child(uid).Child("currency");
    for (std::int64_t i = 1; i <= 50; ++i) {
        money.SetValueAsync(i);  // fire and forget
    }
    // The raw JSON write uses another call but must keep its place in the same queue. If it ran
    // before the loop's writes, or the read ran before it, the read would give 50 or less instead
    // of 77.
    money.SetRawJsonValueAsync("77");
    EXPECT_EQ(Await(money.GetValueAsync()).ValueText(), "77");
}

TEST_F(EmbeddedDatabaseTest, RefusedRequestsFaultWithTheServicesMessage) {
    const std::string ann = SignUp("ann");
    // Signing out makes the next write anonymous, while the uid kept in `ann` still names an
    // existing account's node.
    backend->Auth().SignOut();
    Task<Unit> anonymous = Users().Child(ann).Child("currency").SetValueAsync(std::int64_t{5});
    // Plain Wait() is used for requests that should fail, because Await() expects success and
    // would record the fault as a test failure.
    anonymous.Wait();
    EXPECT_TRUE(anonymous.IsFaulted());
    // The first letter is left out so that the match does not depend on its case.
    EXPECT_NE(anonymous.Error().find("ermission"), std::string::npos) << anonymous.Error();

    // Ben is now the signed-in account, so the writes below come from a valid user who does not
    // own Ann's node.
    SignUp("ben");
    Task<Unit> other = Users().Child(ann).Child("currency").SetValueAsync(std::int64_t{5});
    other.Wait();
    EXPECT_TRUE(other.IsFaulted());
    // Nor another's arena rating: only the arena's results change it.
    Task<Unit> rating = Users().Child(ann).Child("arenaRating").SetValueAsync(std::int64_t{990});
    rating.Wait();
    EXPECT_TRUE(rating.IsFaulted());
}

TEST_F(EmbeddedDatabaseTest, ServerTimestampAndDeletes) {
    const std::string uid = SignUp("cid");
    DatabaseReference login = Users().Child(uid).Child("loginTime");
    // The value sent is a placeholder that the service replaces with its own time. The fixture's
    // clock is manual and is not moved here, so the stored number is exactly StartMs.
    Await(login.SetValueAsync(ServerValue::Timestamp()));
    EXPECT_EQ(Await(login.GetValueAsync()).ValueText(), std::to_string(StartMs));
    Await(login.RemoveValueAsync());
    EXPECT_FALSE(Await(login.GetValueAsync()).Exists());
}

TEST_F(EmbeddedDatabaseTest, OrderedQueryWindowAndLimit) {
    const std::string me = SignUp("me");
    const DatabaseReference users = Users();
    // The values sit on and just around the bounds 900 to 1100: 880 is below, 900 and 1100 are on
    // them, and 1101 is one past the end. As uids[i] gets ratings[i], the window must hold uids 1
    // to 4.
    const std::vector<std::int64_t> ratings = {880, 900, 950, 1000, 1100, 1101};
    std::vector<std::string> uids;
    for (std::size_t i = 0; i < ratings.size(); ++i) {
        uids.push_back(SignUp("rival" + std::to_string(i)));
        // The operator writes each rating straight to the core, not as the signed-in client. The
        // account `me` is given no rating, and the exact key lists below leave no place for it.
        ASSERT_TRUE(backend->Core().Db().SetValue(services::Caller::Operator(), "users/" + uids.back() + "/arenaRating",
                                                  PlainValue(ratings[i])));
    }
    // Keys are collected in the order Children() yields them, so comparing the lists checks the
    // sorting as well as the membership.
    auto keysOf = [](const DataSnapshot& result) {
        std::vector<std::string> keys;
        for (const DataSnapshot& child : result.Children()) {
            keys.push_back(child.Key());
        }
        return keys;
    };
    // Both bounds inclusive; the limit keeps the lowest ratings.
    DataSnapshot window =
        Await(users.OrderByChild("arenaRating").StartAt(std::int64_t{900}).EndAt(std::int64_t{1100}).GetValueAsync());
    EXPECT_EQ(keysOf(window), (std::vector<std::string>{uids[1], uids[2], uids[3], uids[4]}));
    DataSnapshot limited = Await(users.OrderByChild("arenaRating")
                                     .StartAt(std::int64_t{900})
                                     .EndAt(std::int64_t{1100})
                                     .LimitToFirst(2)
                                     .GetValueAsync());
    EXPECT_EQ(keysOf(limited), (std::vector<std::string>{uids[1], uids[2]}));
    EXPECT_EQ(limited.Children()[0].Child("arenaRating").ValueText(), "900");
    (void)me;
}

TEST_F(EmbeddedDatabaseTest, WatchesOfANodeItsParentAndItsChildRunOnTheMainThread) {
    const std::string uid = SignUp("dee");
    const DatabaseReference node = Users().Child(uid).Child("SquadData");
    std::vector<std::string> nodeSeen, parentSeen, childSeen;
    std::vector<std::thread::id> threads;
    // Builds a callback that appends to the given list and to the shared list of thread ids. It
    // holds references to the test's locals and takes no lock, which works because the callbacks
    // run on the thread that calls Drain().
    auto recorder = [&](std::vector<std::string>& into) {
        return [&into, &threads](const ValueChangedEventArgs& args) {
            threads.push_back(std::this_thread::get_id());
            into.push_back(args.error ? "error"
                                      : (args.snapshot.Exists() ? args.snapshot.GetRawJsonValue() : "absent"));
        };
    };
    const ListenerId a = node.SubscribeValueChanged(recorder(nodeSeen));
    const ListenerId b = Users().Child(uid).SubscribeValueChanged(recorder(parentSeen));
    const ListenerId c = node.Child("squadHeroes").SubscribeValueChanged(recorder(childSeen));
    backend->Flush();
    EXPECT_TRUE(nodeSeen.empty()) << "nothing runs before the main thread drains the dispatcher";
    dispatcher->Drain();
    // A new watch first delivers the current state, so a node that was never written reports
    // "absent" once.
    EXPECT_EQ(nodeSeen, (std::vector<std::string>{"absent"}));

    node.SetRawJsonValueAsync(R"({"squadHeroes":[0,2,1]})");
    Settle();
    EXPECT_EQ(nodeSeen.back(), R"({"squadHeroes":[0,2,1]})");
    EXPECT_EQ(childSeen.back(), "[0,2,1]");
    EXPECT_EQ(parentSeen.back(), R"({"SquadData":{"squadHeroes":[0,2,1]}})");

    // The child key "1" addresses index 1 of the stored array, so [0,2,1] becomes [0,7,1] and the
    // watch on the whole node sees the change made two levels below it.
    node.Child("squadHeroes").Child("1").SetValueAsync(std::int64_t{7});
    Settle();
    EXPECT_EQ(nodeSeen.back(), R"({"squadHeroes":[0,7,1]})");
    // Three deliveries reached the parent: the initial state, the write of SquadData and the write
    // of one array element.
    EXPECT_EQ(parentSeen.size(), 3u);
    for (std::thread::id id : threads) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }

    // A delivery already handed to the dispatcher is dropped once unsubscribed.
    node.SetRawJsonValueAsync(R"({"squadHeroes":[1]})");
    backend->Flush();
    node.UnsubscribeValueChanged(a);
    // The count is taken after Flush() has queued the delivery and before Drain() would run it, so
    // an unchanged size shows that the queued callback was skipped.
    const std::size_t before = nodeSeen.size();
    dispatcher->Drain();
    EXPECT_EQ(nodeSeen.size(), before);
    node.UnsubscribeValueChanged(b);
    node.UnsubscribeValueChanged(c);
}

TEST_F(EmbeddedDatabaseTest, AWatchRefusedBeforeSignInIsRegisteredAgainAfterIt) {
    std::vector<std::string> seen;
    // The test subscribes just once, with nobody signed in. The second entry therefore comes from
    // the back end renewing the same watch after the sign-up, and it is "absent" because the
    // unseeded database has no chat node.
    backend->RootReference().Child("chat").SubscribeValueChanged([&](const ValueChangedEventArgs& args) {
        seen.push_back(args.error ? "error" : (args.snapshot.Exists() ? args.snapshot.GetRawJsonValue() : "absent"));
    });
    Settle();
    EXPECT_EQ(seen, (std::vector<std::string>{"error"}));
    SignUp("eve");
    Settle();
    EXPECT_EQ(seen, (std::vector<std::string>{"error", "absent"}));
}

}  // namespace
}  // namespace online::testing

namespace online::testing {
namespace {

class KeptWritesTest : public BackendTest {};

TEST_F(KeptWritesTest, AClientsKeptWritesAreMadeAsItsAccountWhenItsConnectionEnds) {
    // The second client shares the fixture's core, so ending its connection leaves the database
    // open and `backend` can still read what was stored.
    std::shared_ptr<embedded::EmbeddedBackend> device =
        embedded::EmbeddedBackend::Connect(backend->SharedCore(), "device-B", TestDeviceKey("device-B"), dispatcher);
    const std::string uid =
        Await(device->Auth().CreateUserWithEmailAndPasswordAsync("kept@example.com", "correct horse")).userId;
    DatabaseReference node = device->RootReference().Child("users").Child(uid);
    Await(node.Child("online").SetValueAsync(true));
    Await(node.Child("online").OnDisconnectSetValueAsync(false));
    Await(node.Child("deviceId").OnDisconnectSetValueAsync(std::string("gone")));
    // Cancelling removes only the kept write of this node. "gone" is therefore not stored at the
    // end, while the kept write on "online" still runs.
    Await(node.Child("deviceId").CancelOnDisconnectAsync());
    // A sign-out before the end does not take the kept write's right away, and
    // a write made just before the sign-out still runs as the account.
    Task<Unit> last = node.Child("currency").SetValueAsync(std::int64_t{12});
    device->Auth().SignOut();
    Await(last);
    // Reads go through the core as the operator because the device's account has signed out by
    // then and `backend` has nobody signed in.
    const auto stored = [&](const std::string& key) {
        return backend->Core().Db().Read(services::Caller::Operator(), "users/" + uid + "/" + key).Value().JsonText();
    };
    EXPECT_EQ(stored("online"), "true");
    // The reference was made from the device's connection, so it is cleared before `device` is
    // released and the test holds nothing more of that connection.
    node = DatabaseReference();
    device.reset();  // the connection ends
    // The read follows the reset with no wait in between, so the kept writes must be finished by
    // the time the reset returns.
    EXPECT_EQ(stored("online"), "false");
    EXPECT_EQ(stored("deviceId"), "");
    EXPECT_EQ(stored("currency"), "12");
}

}  // namespace
}  // namespace online::testing
