// The game's network back end against a real server: the same answers as the
// embedded one, and what a dropped connection or a restarted server does.

#include "platform/engine/Dispatcher.h"
#include "platform/online/network/NetworkBackend.h"
#include "tests/services/server/ServerFixture.h"
#include "tests/support/DeviceKeys.h"

namespace services::server::testing {
namespace {

using online::DataSnapshot;
using online::ValueChangedEventArgs;

template <class T>
T Await(const online::Task<T>& task) {
    task.Wait();
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.Error();
    return task.IsCompletedSuccessfully() ? task.Result() : T{};
}

class NetworkClientTest : public ServerTest {
protected:
    std::shared_ptr<online::network::NetworkBackend> Open(const std::string& device = "device-a") {
        online::network::NetworkOptions options;
        options.url = "ws://127.0.0.1:" + std::to_string(m_server->Port());
        options.deviceId = device;
        options.deviceKey = TestDeviceKey(device);
        options.dispatcher = m_dispatcher;
        auto backend = online::network::NetworkBackend::Open(options);
        EXPECT_TRUE(backend) << backend.Message();
        return backend.Value();
    }

    // Runs the main thread's deliveries until `done` holds (5 s at most).
    template <class Done>
    bool PumpUntil(Done done) {
        for (int i = 0; i < 500; ++i) {
            m_dispatcher->Drain();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    std::string Stored(const std::string& path) {
        return m_server->Core().Db().Read(Caller::Operator(), path)->JsonText();
    }

    std::shared_ptr<engine::Dispatcher> m_dispatcher = std::make_shared<engine::Dispatcher>();
};

// A game that quits right after a change closes its back end with the
// write still on its way: closing waits for the answer, so the change is kept.
TEST_F(NetworkClientTest, ClosingRightAfterAWriteKeepsIt) {
    StartServer();
    std::string uid;
    {
        auto backend = Open();
        ASSERT_EQ(Await(backend->CheckAndFixDependenciesAsync()), online::DependencyStatus::Available);
        Await(backend->Games().AuthenticateLocalUserAsync());
        const std::string code = Await(backend->Games().GetServerAuthCodeAsync());
        uid = Await(backend->Auth().SignInWithCredentialAsync(online::Credential::FromServerAuthCode(code))).userId;
        const online::DatabaseReference name = backend->RootReference().Child("users").Child(uid).Child("username");
        for (int i = 0; i <= 20; ++i) {
            (void)name.SetValueAsync("Nova " + std::to_string(i));  // not awaited: the game quits at once
        }
    }
    EXPECT_EQ(Stored("users/" + uid + "/username"), "\"Nova 20\"");
}

TEST_F(NetworkClientTest, TheGameSeesTheSameTreeAndServicesAsEmbedded) {
    StartServer(/*seeded=*/true);
    auto backend = Open();
    ASSERT_EQ(Await(backend->CheckAndFixDependenciesAsync()), online::DependencyStatus::Available);

    // The game service's credential signs the account in, as on a phone.
    const online::LocalPlayer player = Await(backend->Games().AuthenticateLocalUserAsync());
    EXPECT_FALSE(player.playerId.empty());
    const std::string code = Await(backend->Games().GetServerAuthCodeAsync());
    const std::string uid =
        Await(backend->Auth().SignInWithCredentialAsync(online::Credential::FromServerAuthCode(code))).userId;
    ASSERT_EQ(backend->Auth().CurrentUserId(), uid);

    // Records written as JSON text come back in the same text as the embedded
    // back end gives (lists as arrays, numbers as written).
    const online::DatabaseReference me = backend->RootReference().Child("users").Child(uid);
    const std::string heroes = R"({"heroesData":[{"ID":0,"Level":3},{"ID":2,"Level":1}]})";
    Await(me.Child("HeroesData").SetRawJsonValueAsync(heroes));
    Await(me.Child("currency").SetValueAsync(std::int64_t{1500}));
    Await(me.Child("arenaRating").SetValueAsync(std::int64_t{1000}));  // a new account's initial rating
    Await(me.Child("loginTime").SetValueAsync(online::ServerValue::Timestamp()));
    const DataSnapshot mine = Await(me.GetValueAsync());
    EXPECT_EQ(mine.Child("HeroesData").GetRawJsonValue(), heroes);
    EXPECT_EQ(mine.Child("HeroesData").GetRawJsonValue(), Stored("users/" + uid + "/HeroesData"));
    EXPECT_EQ(mine.Child("currency").ValueText(), "1500");
    EXPECT_TRUE(mine.HasChild("loginTime"));

    // The arena's ordered query, in the query's order (seeded rivals included).
    const DataSnapshot window = Await(backend->RootReference()
                                          .Child("users")
                                          .OrderByChild("arenaRating")
                                          .StartAt(std::int64_t{900})
                                          .EndAt(std::int64_t{1100})
                                          .LimitToFirst(50)
                                          .GetValueAsync());
    std::vector<std::int64_t> ratings;
    for (const DataSnapshot& child : window.Children()) {
        ratings.push_back(std::get<std::int64_t>(*child.Child("arenaRating").Value()));
    }
    ASSERT_FALSE(ratings.empty());
    EXPECT_TRUE(std::is_sorted(ratings.begin(), ratings.end()));

    // Refusals arrive as faults with the server's message.
    auto refused = backend->RootReference().Child("balance").Child("x").SetValueAsync(std::int64_t{1});
    refused.Wait();
    EXPECT_TRUE(refused.IsFaulted());
    EXPECT_NE(refused.Error().find("Permission denied"), std::string::npos);

    EXPECT_EQ(Await(backend->Games().LoadAchievementDescriptionsAsync()).size(), 10u);
    // The rating board records the stored rating, whatever the client reports.
    EXPECT_TRUE(Await(backend->Games().ReportScoreAsync("leaderboard_arena_rating", 1010)));
    EXPECT_EQ(Await(backend->Games().LoadPlayerCenteredScoresAsync("leaderboard_arena_rating", 2)).player->score, 1000);
    Await(backend->Analytics().LogEvent(online::analytics::EventLogin, {{"method", "google"}}));
}

TEST_F(NetworkClientTest, ChatWritesAndArenaFightsGoThroughTheServer) {
    m_options.service.arena.minFightMs = 0;  // the fight below is reported at once
    StartServer(/*seeded=*/true);
    auto backend = Open();
    const std::string uid =
        Await(backend->Auth().CreateUserWithEmailAndPasswordAsync("cat@example.com", "correct horse")).userId;
    const online::DatabaseReference me = backend->RootReference().Child("users").Child(uid);
    Await(me.Child("username").SetValueAsync(std::string("Cat")));
    Await(me.Child("arenaRating").SetValueAsync(std::int64_t{1000}));  // a new account's initial rating

    // The chat's conditional write: applied over the value as read, refused
    // with the stored value over a stale one, judged by the chat's guard.
    const online::DatabaseReference chat = backend->RootReference().Child("chat");
    const std::string first =
        R"({"messages":[{"authorID":")" + uid + R"(","messageAuthor":"Cat","messageText":"hi"}]})";
    const online::CompareAndSetOutcome applied = Await(chat.CompareAndSetRawJsonValueAsync("", first));
    EXPECT_TRUE(applied.applied);
    EXPECT_EQ(Stored("chat"), first);
    const online::CompareAndSetOutcome stale = Await(chat.CompareAndSetRawJsonValueAsync("", first));
    EXPECT_FALSE(stale.applied);
    EXPECT_EQ(stale.current.GetRawJsonValue(), first);
    const std::string forged =
        R"({"messages":[{"authorID":")" + uid + R"(","messageAuthor":"Someone else","messageText":"hi"}]})";
    auto refused = chat.CompareAndSetRawJsonValueAsync(first, forged);
    refused.Wait();
    EXPECT_TRUE(refused.IsFaulted());
    EXPECT_EQ(Stored("chat"), first);

    // An arena fight: opponents offered by the server, the result applied to both ratings.
    const DataSnapshot offered = Await(backend->Arena().FindOpponentsAsync(900, 1100, 5));
    std::string rival;
    for (const DataSnapshot& account : offered.Children()) {
        if (account.Key() != uid) {
            rival = account.Key();
            break;
        }
    }
    ASSERT_FALSE(rival.empty());
    auto unoffered = backend->Arena().StartFightAsync("fight-0", "nobody");
    unoffered.Wait();
    EXPECT_EQ(unoffered.FaultCode(), online::ErrorCode::PermissionDenied);
    Await(backend->Arena().StartFightAsync("fight-1", rival));
    const online::ArenaFightResult lost = Await(backend->Arena().FinishFightAsync("fight-1", R"({"won":false})"));
    EXPECT_GT(lost.ratingChange, 0);
    EXPECT_EQ(lost.playerRating, 1000 - lost.ratingChange);
    EXPECT_EQ(Stored("users/" + uid + "/arenaRating"), std::to_string(lost.playerRating));
    EXPECT_EQ(Stored("users/" + rival + "/arenaRating"), std::to_string(lost.opponentRating));
}

TEST_F(NetworkClientTest, WatchesAndQueuedRequestsSurviveADroppedConnection) {
    StartServer();
    auto backend = Open();
    const std::string uid =
        Await(backend->Auth().CreateUserWithEmailAndPasswordAsync("ivy@example.com", "correct horse")).userId;
    const online::DatabaseReference name = backend->RootReference().Child("users").Child(uid).Child("username");
    std::vector<std::string> seen;
    name.SubscribeValueChanged([&](const ValueChangedEventArgs& args) {
        seen.push_back(args.error ? "error" : args.snapshot.ValueText().value_or("absent"));
    });
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 1; }));

    backend->Context().DropConnectionForTest();
    // Made while the connection is down: sent in order once it is back,
    // as the same account.
    Await(name.SetValueAsync(std::string("Ivy")));
    Await(name.SetValueAsync(std::string("Ivy 2")));
    EXPECT_EQ(Await(name.GetValueAsync()).ValueText(), "Ivy 2");
    ASSERT_TRUE(PumpUntil([&] { return !seen.empty() && seen.back() == "Ivy 2"; }));
    EXPECT_EQ(seen.front(), "absent");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "error"), 0);
}

TEST_F(NetworkClientTest, ClientsResumeAndResubscribeAfterAServerRestart) {
    StartServer();
    auto backend = Open();
    const std::string uid =
        Await(backend->Auth().CreateUserWithEmailAndPasswordAsync("joe@example.com", "correct horse")).userId;
    const std::string path = "users/" + uid + "/currency";
    std::vector<std::string> seen;
    backend->RootReference().Child(path).SubscribeValueChanged(
        [&](const ValueChangedEventArgs& args) { seen.push_back(args.snapshot.ValueText().value_or("absent")); });
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 1; }));

    StartServer(false, /*samePort=*/true);
    ASSERT_TRUE(m_server->Core().Db().SetValue(Caller::Operator(), path, PlainValue(std::int64_t{70})));
    ASSERT_TRUE(PumpUntil([&] { return !seen.empty() && seen.back() == "70"; }));
    // Still signed in: the session came back with the reconnect.
    Await(backend->RootReference().Child(path).SetValueAsync(std::int64_t{71}));
    EXPECT_EQ(Stored(path), "71");
}

TEST_F(NetworkClientTest, AnOnlineClaimIsHeldByTheConnection) {
    StartServer();
    std::string uid;
    {
        auto backend = Open();
        uid = Await(backend->Auth().CreateUserWithEmailAndPasswordAsync("kim@example.com", "correct horse")).userId;
        const online::DatabaseReference online = backend->RootReference().Child("users").Child(uid).Child("online");
        Await(online.SetValueAsync(true));
        Await(online.OnDisconnectSetValueAsync(false));

        // A short drop releases the claim, and the reconnect takes it again.
        backend->Context().DropConnectionForTest();
        Await(backend->RootReference().Child("users").Child(uid).Child("username").SetValueAsync(std::string("K")));
        ASSERT_TRUE(backend->Context().Flush());
        EXPECT_EQ(Stored("users/" + uid + "/online"), "true");
    }
    // The game's client ending releases it for good.
    std::string value;
    for (int i = 0; i < 200 && value != "false"; ++i) {
        std::this_thread::sleep_for(10ms);
        value = Stored("users/" + uid + "/online");
    }
    EXPECT_EQ(value, "false");
}

}  // namespace
}  // namespace services::server::testing
