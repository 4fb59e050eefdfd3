// What the game relies on from its online back end, whichever it runs on:
// the embedded services in-process and a starsquad-server over a socket
// answer every case below the same way.

#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/Dispatcher.h"
#include "platform/online/embedded/EmbeddedBackend.h"
#include "platform/online/network/NetworkBackend.h"
#include "referee/ArenaReplayReferee.h"
#include "tests/services/server/ServerFixture.h"
#include "tests/support/ArenaFightLogs.h"
#include "tests/support/DeviceKeys.h"

namespace services::server::testing {
namespace {

using namespace std::chrono_literals;
using online::DatabaseReference;
using online::DataSnapshot;
using online::ValueChangedEventArgs;

// Waits for a task and hands back its result. A fault marks the test as failed but does not stop
// it: the caller goes on with a default T, such as an empty string. Nothing here drains the
// dispatcher, so watch callbacks do not run through this call; PumpUntil is for those.
template <class T>
T Await(const online::Task<T>& task) {
    task.Wait();
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns T.
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.Error();
    return task.IsCompletedSuccessfully() ? task.Result() : T{};
}

// The opposite of Await: expects a fault and gives its text. A task that succeeds gives the marker
// "(not refused)", so comparing against the marker checks for a refusal whatever its wording.
template <class T>
std::string FaultOf(const online::Task<T>& task) {
    task.Wait();
    return task.IsFaulted() ? task.Error() : "(not refused)";
}

// One world of online services on a fresh seeded database, and the devices
// (clients) that play in it.
class World {
public:
    // The fixture deletes its world through a pointer to this base.
    virtual ~World() = default;
    virtual std::shared_ptr<online::Backend> OpenDevice(const std::string& deviceId, const std::string& deviceKey) = 0;
    // The stored value as an operator reads it.
    virtual std::string Stored(const std::string& path) = 0;
    // Direct access to the services behind the back end, for records that the tests do not read
    // through a device, such as arena refusals.
    virtual ServiceCore& Core() = 0;

    // Shared by the devices of one world, so a single Drain delivers for them together. As a
    // member of the base it exists before the derived constructors pass it on.
    std::shared_ptr<engine::Dispatcher> dispatcher = std::make_shared<engine::Dispatcher>();
};

// The in-process variant. Its first backend opens the database and owns the way to the core; the
// devices handed to tests connect to that same core, so they see each other's writes. The first
// one is a device of its own and is not handed out.
class EmbeddedWorld final : public World {
public:
    explicit EmbeddedWorld(const TempFolder& folder) {
        online::embedded::EmbeddedOptions options;
        options.service.file = folder.File("embedded.db");
        options.service.seedDir = SeedFolder();
        options.service.passwordCost = {OwaspMinimumPasses, OwaspMinimumMemory};
        options.service.durability = Durability::Normal;
        // Both worlds build their referee from the same content, so a fight log must get the same
        // verdict in either.
        options.service.arenaReferee = std::make_shared<referee::ArenaReplayReferee>(arena_testing::RepoContent());
        options.deviceId = "operator-device";
        options.deviceKey = TestDeviceKey("operator-device");
        options.dispatcher = dispatcher;
        auto opened = online::embedded::EmbeddedBackend::Open(std::move(options));
        EXPECT_TRUE(opened) << opened.Message();
        m_first = opened.Value();
    }

    std::shared_ptr<online::Backend> OpenDevice(const std::string& deviceId, const std::string& deviceKey) override {
        return online::embedded::EmbeddedBackend::Connect(m_first->SharedCore(), deviceId, deviceKey, dispatcher);
    }
    std::string Stored(const std::string& path) override {
        // Gives JSON text, not the bare value: a string comes back with its quotes, as in "Eli",
        // and a flag as true or false. Reading as the operator shows keys that are hidden from
        // other players.
        return m_first->Core().Db().Read(Caller::Operator(), path)->JsonText();
    }
    ServiceCore& Core() override { return m_first->Core(); }

private:
    std::shared_ptr<online::embedded::EmbeddedBackend> m_first;
};

// The socket variant: a real server in this process, which the devices reach over loopback, each
// through a client of its own.
class NetworkWorld final : public World {
public:
    explicit NetworkWorld(const TempFolder& folder) {
        ServerOptions options;
        // Port 0 lets the system pick a free port, so test runs side by side do not collide;
        // OpenDevice asks the server which one it got.
        options.port = 0;
        // The server takes a database URL, where the embedded services take a plain file name.
        options.database = "sqlite:" + folder.File("server.db");
        options.service.passwordCost = {OwaspMinimumPasses, OwaspMinimumMemory};
        options.service.durability = Durability::Normal;
        options.service.seedDir = SeedFolder();
        // The embedded services hold no fight length (one device's own game);
        // the server's, which guards other players' ratings, is its own test.
        options.service.arena.minFightMs = 0;
        options.service.arenaReferee = std::make_shared<referee::ArenaReplayReferee>(arena_testing::RepoContent());
        options.serviceThreads = 4;
        auto server = Server::Start(options);
        EXPECT_TRUE(server) << server.Message();
        m_server = std::move(server).Value();
    }

    std::shared_ptr<online::Backend> OpenDevice(const std::string& deviceId, const std::string& deviceKey) override {
        online::network::NetworkOptions options;
        options.url = "ws://127.0.0.1:" + std::to_string(m_server->Port());
        options.deviceId = deviceId;
        options.deviceKey = deviceKey;
        options.dispatcher = dispatcher;
        auto backend = online::network::NetworkBackend::Open(options);
        EXPECT_TRUE(backend) << backend.Message();
        return backend.Value();
    }
    std::string Stored(const std::string& path) override {
        return m_server->Core().Db().Read(Caller::Operator(), path)->JsonText();
    }
    ServiceCore& Core() override { return m_server->Core(); }

private:
    std::unique_ptr<Server> m_server;
};

enum class Kind { Embedded, Network };

// Runs a case against one of the two worlds, chosen by the parameter. Cases speak to the online
// interfaces through Device and look behind them through Stored and Core, so their text does not
// depend on which world is running.
class BackendContractTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        if (GetParam() == Kind::Embedded) {
            m_world = std::make_unique<EmbeddedWorld>(m_folder);
        } else {
            m_world = std::make_unique<NetworkWorld>(m_folder);
        }
    }
    // Devices go before the world they talk to, while the server or core can still deal with their
    // leaving. The folder is a member and outlives both, so the database file is still there when
    // the world closes.
    void TearDown() override {
        m_devices.clear();
        m_world.reset();
    }

    // A device with its own key, unless `deviceKey` says otherwise.
    online::Backend& Device(const std::string& deviceId = "device-a", const std::string& deviceKey = "") {
        // The default key is derived from the id, so opening the same id twice gives the same
        // device again. Passing another key with a known id plays somebody who has merely learned
        // the id.
        m_devices.push_back(m_world->OpenDevice(deviceId, deviceKey.empty() ? TestDeviceKey(deviceId) : deviceKey));
        // The reference points at the backend, not at the vector's slot, so it stays valid when
        // more devices are opened. Close ends it.
        return *m_devices.back();
    }
    // Drops the fixture's hold on the device. The client really goes once no other holder is left,
    // so a test must let its database references go out of scope first, and must not use the
    // device afterwards.
    void Close(online::Backend& device) {
        std::erase_if(m_devices, [&](const auto& open) { return open.get() == &device; });
    }

    std::string SignUp(online::Backend& device, const std::string& name) {
        return Await(device.Auth().CreateUserWithEmailAndPasswordAsync(name + "@example.com", "correct horse")).userId;
    }
    // The game service's sign-in, as the loading screen does it.
    static std::string SignInWithGameService(online::Backend& device) {
        // The order matters: the local player is authenticated first, that player's code is
        // fetched next, and the code is then exchanged for an account.
        Await(device.Games().AuthenticateLocalUserAsync());
        const std::string code = Await(device.Games().GetServerAuthCodeAsync());
        return Await(device.Auth().SignInWithCredentialAsync(online::Credential::FromServerAuthCode(code))).userId;
    }

    // Runs the main thread's deliveries until `done` holds (5 s at most).
    bool PumpUntil(const std::function<bool()>& done) {
        // 500 rounds of 10 ms make the 5 s, plus the time spent in callbacks. Draining comes
        // before the check, so what is already queued counts at once. Callbacks run inside this
        // call, on the test's own thread.
        for (int i = 0; i < 500; ++i) {
            m_world->dispatcher->Drain();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    TempFolder m_folder;
    std::unique_ptr<World> m_world;
    std::vector<std::shared_ptr<online::Backend>> m_devices;
};

// Names the two runs of a case by their world, so a failure shows which back end broke the
// contract.
INSTANTIATE_TEST_SUITE_P(Backends, BackendContractTest, ::testing::Values(Kind::Embedded, Kind::Network),
                         [](const auto& backend) { return backend.param == Kind::Embedded ? "Embedded" : "Network"; });

TEST_P(BackendContractTest, SignInByPasswordAndByTheDevicesGameServiceAccount) {
    online::Backend& phone = Device("device-a");
    ASSERT_EQ(Await(phone.CheckAndFixDependenciesAsync()), online::DependencyStatus::Available);
    const std::string uid = SignUp(phone, "ann");
    EXPECT_EQ(phone.Auth().CurrentUserId(), uid);

    online::Backend& laptop = Device("device-b");
    EXPECT_NE(FaultOf(laptop.Auth().SignInWithEmailAndPasswordAsync("ann@example.com", "wrong horse")),
              "(not refused)");
    // A failed sign-in must leave the device signed out, not half signed in.
    EXPECT_EQ(laptop.Auth().CurrentUserId(), "");
    EXPECT_EQ(Await(laptop.Auth().SignInWithEmailAndPasswordAsync("ann@example.com", "correct horse")).userId, uid);
    laptop.Auth().SignOut();
    EXPECT_EQ(laptop.Auth().CurrentUserId(), "");

    // Each device's game-service account is its own, and the same every time.
    const std::string first = SignInWithGameService(Device("device-c"));
    // Checked first because a failed sign-in yields an empty id, and two empty ids would pass the
    // comparison below.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(SignInWithGameService(Device("device-c")), first);
    EXPECT_NE(SignInWithGameService(Device("device-d")), first);
}

TEST_P(BackendContractTest, ReadsAndWritesKeepTheTextTheTimestampAndTheAccessRules) {
    online::Backend& device = Device();
    EXPECT_NE(FaultOf(device.RootReference().Child("chat").GetValueAsync()), "(not refused)")
        << "nothing is read before sign-in";
    const std::string uid = SignUp(device, "bea");
    const DatabaseReference me = device.RootReference().Child("users").Child(uid);

    // Compared as text further down, so the order of keys and the spacing have to survive the
    // round trip unchanged.
    const std::string heroes = R"({"heroesData":[{"ID":0,"Level":3},{"ID":2,"Level":1}]})";
    Await(me.Child("HeroesData").SetRawJsonValueAsync(heroes));
    Await(me.Child("currency").SetValueAsync(std::int64_t{1500}));
    // A placeholder that is sent in place of a time; the services fill in the number when they
    // store it.
    Await(me.Child("loginTime").SetValueAsync(online::ServerValue::Timestamp()));
    const DataSnapshot mine = Await(me.GetValueAsync());
    EXPECT_EQ(mine.Child("HeroesData").GetRawJsonValue(), heroes);
    EXPECT_EQ(m_world->Stored("users/" + uid + "/HeroesData"), heroes);
    EXPECT_EQ(mine.Child("currency").ValueText(), "1500");
    ASSERT_TRUE(mine.Child("loginTime").Value().has_value());
    // A current time in seconds has ten digits, about 1,000 times too small to pass, so this
    // catches a wrong unit. Reading it as an integer also requires that it was stored as one.
    EXPECT_GT(std::get<std::int64_t>(*mine.Child("loginTime").Value()), 1'600'000'000'000) << "milliseconds";

    // Writing null removes the node, so the read after it finds nothing rather than a null value.
    Await(me.Child("currency").SetRawJsonValueAsync("null"));
    EXPECT_FALSE(Await(me.Child("currency").GetValueAsync()).Exists());

    // A signed-in player may not change the balance, and both back ends must say so in the same
    // words.
    EXPECT_NE(FaultOf(device.RootReference().Child("balance").Child("x").SetValueAsync(std::int64_t{1}))
                  .find("Permission denied"),
              std::string::npos);

    // The arena's ordered query: inclusive bounds, in rating order, at most the limit.
    const DataSnapshot window = Await(device.RootReference()
                                          .Child("users")
                                          .OrderByChild("arenaRating")
                                          .StartAt(std::int64_t{900})
                                          .EndAt(std::int64_t{1100})
                                          .LimitToFirst(3)
                                          .GetValueAsync());
    // Collected in the order the children arrive, which is what the sorted check below is about.
    std::vector<std::int64_t> ratings;
    for (const DataSnapshot& child : window.Children()) {
        ratings.push_back(std::get<std::int64_t>(*child.Child("arenaRating").Value()));
    }
    // Must stop the test when empty, since front and back need at least one rating.
    ASSERT_FALSE(ratings.empty()) << "the seeded rivals stand near 1000";
    EXPECT_LE(ratings.size(), 3u);
    EXPECT_TRUE(std::is_sorted(ratings.begin(), ratings.end()));
    EXPECT_GE(ratings.front(), 900);
    EXPECT_LE(ratings.back(), 1100);
}

TEST_P(BackendContractTest, AnotherDeviceSeesOnlyAnAccountsCardAndCannotSignInAsIt) {
    online::Backend& phone = Device("device-a");
    const std::string uid = SignInWithGameService(phone);
    // The owner writes the whole account in one go, with the private keys and the public ones side
    // by side; the other device must get just the public part.
    Await(phone.RootReference().Child("users").Child(uid).SetRawJsonValueAsync(
        R"({"username":"Ann","email":"","currency":700,"online":true,"deviceId":"device-a",)"
        R"("SquadData":{"squadHeroes":[0,2,1]}})"));

    online::Backend& other = Device("device-b");
    SignUp(other, "eve");
    const DataSnapshot card = Await(other.RootReference().Child("users").Child(uid).GetValueAsync());
    EXPECT_EQ(card.Child("username").ValueText(), "Ann");
    EXPECT_TRUE(card.Child("SquadData").Exists());
    for (const char* hidden : {"email", "currency", "online", "deviceId"}) {
        EXPECT_FALSE(card.Child(hidden).Exists()) << hidden;
    }
    // Knowing the owner's device id is not enough: only its key signs its account in.
    EXPECT_NE(SignInWithGameService(Device("device-a", TestDeviceKey("thief"))), uid);
    // The owner's key still reaches the old account after the other sign-in, so the id was not
    // taken over by it.
    EXPECT_EQ(SignInWithGameService(Device("device-a")), uid);
}

TEST_P(BackendContractTest, WatchesSeeTheirNodeAndItsChildrenOnTheMainThread) {
    online::Backend& device = Device();
    const std::string uid = SignUp(device, "cid");
    const DatabaseReference squad = device.RootReference().Child("users").Child(uid).Child("SquadData");
    std::vector<std::string> nodeSeen, childSeen;
    std::vector<std::thread::id> threads;
    // Makes a callback that adds to the given list and notes the thread it ran on. A missing node
    // is written down as "absent" and a failure as "error", so either can be told from a real
    // value.
    const auto recorder = [&threads](std::vector<std::string>& into) {
        return [&into, &threads](const ValueChangedEventArgs& args) {
            threads.push_back(std::this_thread::get_id());
            into.push_back(args.error ? "error"
                                      : (args.snapshot.Exists() ? args.snapshot.GetRawJsonValue() : "absent"));
        };
    };
    squad.SubscribeValueChanged(recorder(nodeSeen));
    squad.Child("squadHeroes").SubscribeValueChanged(recorder(childSeen));
    // A new watch first reports the present state, even for a node that does not exist. Waiting
    // for both first reports also makes sure that back() below has something to return.
    ASSERT_TRUE(PumpUntil([&] { return nodeSeen.size() == 1 && childSeen.size() == 1; }));
    EXPECT_EQ(nodeSeen.front(), "absent");

    // Writes the parent node: the watch on the child must see its part of the new value.
    Await(squad.SetRawJsonValueAsync(R"({"squadHeroes":[0,2,1]})"));
    ASSERT_TRUE(PumpUntil([&] { return childSeen.back() == "[0,2,1]"; }));
    // The other direction: a write to one element must reach the watch on the parent. Child "1" is
    // the second place in the list, so [0,2,1] becomes [0,7,1] and stays a list.
    Await(squad.Child("squadHeroes").Child("1").SetValueAsync(std::int64_t{7}));
    ASSERT_TRUE(PumpUntil([&] { return nodeSeen.back() == R"({"squadHeroes":[0,7,1]})"; }));
    EXPECT_EQ(std::count(nodeSeen.begin(), nodeSeen.end(), "error"), 0);
    // Deliveries are made by Drain, which PumpUntil calls here, so the noted threads must be this
    // one.
    for (std::thread::id id : threads) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
}

TEST_P(BackendContractTest, TheChatsConditionalWriteAppliesOverWhatWasReadOnly) {
    online::Backend& device = Device();
    const std::string uid = SignUp(device, "dot");
    // The name has to be stored before the chat is written, because a message's author is checked
    // against it.
    Await(device.RootReference().Child("users").Child(uid).Child("username").SetValueAsync(std::string("Dot")));
    const DatabaseReference chat = device.RootReference().Child("chat");
    const std::string first =
        R"({"messages":[{"authorID":")" + uid + R"(","messageAuthor":"Dot","messageText":"hi"}]})";

    // Applies only if the stored text is still what the caller last read. The second call repeats
    // the first one's expectation, but by then the chat holds the first message, so it is turned
    // down.
    const online::CompareAndSetOutcome applied = Await(chat.CompareAndSetRawJsonValueAsync("", first));
    EXPECT_TRUE(applied.applied);
    EXPECT_EQ(m_world->Stored("chat"), first);
    const online::CompareAndSetOutcome stale = Await(chat.CompareAndSetRawJsonValueAsync("", first));
    // Being out of date is a normal answer and not a fault: the outcome carries the stored text,
    // from which a caller can build its next try.
    EXPECT_FALSE(stale.applied);
    EXPECT_EQ(stale.current.GetRawJsonValue(), first) << "a stale write learns what is stored";
    const std::string forged =
        R"({"messages":[{"authorID":")" + uid + R"(","messageAuthor":"Someone else","messageText":"hi"}]})";
    // Differs from the stored message in the author's name alone, and expects the right previous
    // text. The refusal therefore comes from the name, and as a fault, not as a stale outcome.
    EXPECT_NE(FaultOf(chat.CompareAndSetRawJsonValueAsync(first, forged)), "(not refused)");
    EXPECT_EQ(m_world->Stored("chat"), first);
}

TEST_P(BackendContractTest, KeptWritesAreMadeWhenTheDeviceGoesAndCancelledOnesAreNot) {
    online::Backend& device = Device();
    const std::string uid = SignUp(device, "eli");
    {
        const DatabaseReference me = device.RootReference().Child("users").Child(uid);
        Await(me.Child("online").SetValueAsync(true));
        // Stored now, carried out when the device goes. The username below gets such a write too,
        // which is then cancelled before the real name is set.
        Await(me.Child("online").OnDisconnectSetValueAsync(false));
        Await(me.Child("username").OnDisconnectSetValueAsync(std::string("gone")));
        Await(me.Child("username").CancelOnDisconnectAsync());
        Await(me.Child("username").SetValueAsync(std::string("Eli")));
    }  // a reference keeps its client open
    // The kept write must not take effect while the device is still connected.
    EXPECT_EQ(m_world->Stored("users/" + uid + "/online"), "true");

    Close(device);
    // Over a socket the server notices the departure in its own time, so the result is awaited and
    // not read at once.
    EXPECT_TRUE(PumpUntil([&] { return m_world->Stored("users/" + uid + "/online") == "false"; }));
    // "gone" here would mean that the cancelled write was made after all.
    EXPECT_EQ(m_world->Stored("users/" + uid + "/username"), R"("Eli")");
}

// Arena fights are settled by replaying their input log with the game's own
// battle code: a log from a real fight moves both stored ratings by the
// replay's outcome; a forged verdict and any tampered log are refused with
// the reason, move nothing, and are kept for operators.
TEST_P(BackendContractTest, ArenaFightsAreSettledByReplayingTheirLog) {
    online::Backend& device = Device();
    const std::string uid = SignUp(device, "fay");
    const DatabaseReference me = device.RootReference().Child("users").Child(uid);
    const std::string heroes =
        R"({"heroesData":[{"ID":0,"Level":6,"Experience":0,"UpgradeLevel":0,"SkillLevels":[2,1,1],"Locked":false},)"
        R"({"ID":1,"Level":5,"Experience":0,"UpgradeLevel":0,"SkillLevels":[1,1,1],"Locked":false}]})";
    // Heroes 0 and 1 take the first two slots and -1 leaves the third empty.
    const std::string squad = R"({"squadHeroes":[0,1,-1]})";
    Await(me.Child("username").SetValueAsync(std::string("Fay")));
    Await(me.Child("arenaRating").SetValueAsync(std::int64_t{1000}));  // a new account's initial rating
    Await(me.Child("HeroesData").SetRawJsonValueAsync(heroes));
    Await(me.Child("SquadData").SetRawJsonValueAsync(squad));

    const DataSnapshot offered = Await(device.Arena().FindOpponentsAsync(900, 1100, 5));
    DataSnapshot rival;
    // The player's own 1000 lies inside the searched range too, so its own account is passed over
    // when a rival is picked.
    for (const DataSnapshot& account : offered.Children()) {
        if (account.Key() != uid) {
            rival = account;
            break;
        }
    }
    ASSERT_TRUE(rival.Exists()) << "the seeded rivals are offered";
    // A fight against somebody the arena did not offer is refused when it starts, before there is
    // any log to judge.
    const online::Task<std::uint64_t> unoffered = device.Arena().StartFightAsync("fight-0", "nobody");
    unoffered.Wait();
    EXPECT_EQ(unoffered.FaultCode(), online::ErrorCode::PermissionDenied);

    // Each fight is played honestly with the seed the arena answered for it.
    const std::unique_ptr<BattleRunner> runner = arena_testing::MakeRunner();
    // Plays a whole fight from the records both sides have stored, since the referee compares the
    // squads in the log with those records. With the same squads, the seed decides which battle it
    // is.
    const auto playWith = [&](std::uint64_t seed) {
        return arena_testing::PlayFight(*runner, arena_testing::LoggedSquad(heroes, squad),
                                        arena_testing::LoggedSquad(rival.Child("HeroesData").GetRawJsonValue(),
                                                                   rival.Child("SquadData").GetRawJsonValue()),
                                        seed, 3);
    };

    using Json = nlohmann::json;
    // One way to falsify a log: the change made to an honest one, the expected error code and a
    // piece of the expected reason.
    struct Forgery {
        const char* what;
        std::function<void(Json&)> tamper;
        online::ErrorCode code;
        const char* says;
    };
    // Apart from the first, which throws the log away, each entry spoils one thing in an honest
    // log, so the reason must name that very thing. The last one's seed % 1000 + 1 can never equal
    // the seed: 1234567 becomes 568, 7 becomes 8 and 1000 becomes 1.
    const std::vector<Forgery> forgeries = {
        {"a verdict alone",
         [](Json& log) {
             log = {{"won", true}};
         },
         ErrorCode::InvalidArgument, "malformed"},
        {"a stronger hero", [](Json& log) { log["squad"][0]["level"] = 60; }, ErrorCode::InvalidArgument,
         "differs from its stored record"},
        {"another squad",
         [](Json& log) {
             // The hero's level and skills match the stored record, so the only thing wrong is
             // that the slot should be empty.
             log["squad"][2] = {
                 {"id", 1}, {"level", 5}, {"upgrade", 0}, {"skills", {1, 1, 1}}, {"items", Json::array()}};
         },
         ErrorCode::InvalidArgument, "the squad slot 2 holds hero 1"},
        {"a weaker opponent",
         [](Json& log) {
             log["opponent"][0] = {{"id", -1}};
         },
         ErrorCode::InvalidArgument, "the opponent slot 0"},
        {"a choice for a turn that is over", [](Json& log) { log["inputs"][0]["turn"] = 0; },
         ErrorCode::InvalidArgument, "which is over"},
        {"a skill the hero has not", [](Json& log) { log["inputs"][0]["skill"] = 99; }, ErrorCode::InvalidArgument,
         "which the hero cannot use"},
        {"a target nobody stands on", [](Json& log) { log["inputs"][0]["target"] = 9; }, ErrorCode::InvalidArgument,
         "not standing"},
        {"turns without a choice", [](Json& log) { log["inputs"] = Json::array(); }, ErrorCode::InvalidArgument,
         "has no choice"},
        {"other content", [](Json& log) { log["content"] = "0000000000000000"; }, ErrorCode::OutdatedClient,
         "update the game"},
        {"a seed of its own", [](Json& log) { log["seed"] = log["seed"].get<std::uint64_t>() % 1000 + 1; },
         ErrorCode::InvalidArgument, "is not the one the arena gave"},
    };
    // A fight of its own for each forgery, because a refusal closes the fight it belongs to.
    for (std::size_t i = 0; i < forgeries.size(); ++i) {
        const std::string fight = "forged-" + std::to_string(i);
        const arena_testing::PlayedFight honest = playWith(Await(device.Arena().StartFightAsync(fight, rival.Key())));
        ASSERT_TRUE(honest.result.error.empty()) << honest.result.error;
        // Several changes edit inputs[0], which must be a real choice: indexing past the end of a
        // JSON array would quietly add an empty element instead.
        ASSERT_GE(honest.log.inputs.size(), 2u) << "the player chose some turns";
        // The change is made to a copy; the honest log is sent again below.
        Json log = Json(ToJson(honest.log));
        forgeries[i].tamper(log);
        const online::Task<online::ArenaFightResult> refused = device.Arena().FinishFightAsync(fight, log.dump());
        refused.Wait();
        // Nine of the ten forgeries share the code InvalidArgument, so the text is compared as
        // well to show which check refused the log.
        EXPECT_EQ(refused.FaultCode(), forgeries[i].code) << forgeries[i].what << ": " << FaultOf(refused);
        EXPECT_NE(FaultOf(refused).find(forgeries[i].says), std::string::npos)
            << forgeries[i].what << ": " << FaultOf(refused);
        // A refused log closes its fight: it cannot be sent again, mended.
        EXPECT_EQ(FaultOf(device.Arena().FinishFightAsync(fight, Json(ToJson(honest.log)).dump())).find("not open") !=
                      std::string::npos,
                  true)
            << forgeries[i].what;
    }
    EXPECT_EQ(m_world->Stored("users/" + uid + "/arenaRating"), "1000") << "no refused log moves a rating";
    auto refusals = m_world->Core().Arenas().Refusals(uid);
    ASSERT_TRUE(refusals);
    // Ten records for twenty failed finishes: sending a log to a fight that is already closed adds
    // none.
    EXPECT_EQ(refusals->size(), forgeries.size()) << "each refusal is kept for operators";

    // Read before the honest fight is settled, as the starting point for the rival's expected
    // rating.
    const std::string rivalBefore = m_world->Stored("users/" + rival.Key() + "/arenaRating");
    // Opening the fight again answers the same seed: no other battle to choose.
    const std::uint64_t seed = Await(device.Arena().StartFightAsync("first-try", rival.Key()));
    // The seed does not depend on the fight's name. The fight "first-try" is left open and must
    // not show up among the results.
    EXPECT_EQ(Await(device.Arena().StartFightAsync("honest", rival.Key())), seed);
    const arena_testing::PlayedFight honest = playWith(seed);
    ASSERT_TRUE(honest.result.error.empty()) << honest.result.error;
    // An unfinished battle would count as a loss in the lines below.
    ASSERT_NE(honest.result.outcome, BattleResult::Outcome::Unfinished);
    const online::ArenaFightResult settled =
        Await(device.Arena().FinishFightAsync("honest", Json(ToJson(honest.log)).dump()));
    // The seed decides who wins, so the checks that follow hold for either outcome.
    const bool won = honest.result.outcome == BattleResult::Outcome::Won;
    EXPECT_GT(settled.ratingChange, 0);
    // The change is a plain amount without a sign: with 15, a win gives 1015 and a loss 985. The
    // rival's rating moves by the same amount the other way.
    EXPECT_EQ(settled.playerRating, won ? 1000 + settled.ratingChange : 1000 - settled.ratingChange);
    EXPECT_EQ(m_world->Stored("users/" + uid + "/arenaRating"), std::to_string(settled.playerRating));
    EXPECT_EQ(std::stoll(rivalBefore) + (won ? -settled.ratingChange : settled.ratingChange), settled.opponentRating);
    auto results = m_world->Core().Arenas().Results(uid);
    ASSERT_TRUE(results);
    // Just the honest fight: neither the refused logs nor the fight left open count as results.
    ASSERT_EQ(results->size(), 1u);
    EXPECT_EQ(results->back().won, won);
    EXPECT_EQ(results->back().turns, honest.result.turns);
    EXPECT_NE(Await(device.Arena().StartFightAsync("next", rival.Key())), seed) << "a settled fight's seed is spent";

    // The fight is in the player's history with its log, which only the two
    // players of the fight may read.
    const std::vector<online::ArenaFightRecord> history = Await(device.Arena().HistoryAsync());
    ASSERT_EQ(history.size(), 1u);
    EXPECT_TRUE(history.front().attack);
    EXPECT_EQ(history.front().won, won);
    EXPECT_EQ(history.front().defender, rival.Key());
    // Here the change carries a sign, unlike in the settled result: a loss of 15 is recorded as
    // -15.
    EXPECT_EQ(history.front().ratingChange, settled.playerRating - 1000);
    const std::string log = Await(device.Arena().FightLogAsync(uid, history.front().key));
    // Compared as parsed JSON, so spacing and the order of keys do not matter.
    EXPECT_EQ(Json::parse(log), Json(ToJson(honest.log)));
    online::Backend& stranger = Device("device-s");
    SignUp(stranger, "gus");
    const online::Task<std::string> peeked = stranger.Arena().FightLogAsync(uid, history.front().key);
    peeked.Wait();
    // An account that was not in the fight is told the log does not exist, not that it lacks
    // permission.
    EXPECT_EQ(peeked.FaultCode(), ErrorCode::NotFound);
}

}  // namespace
}  // namespace services::server::testing
