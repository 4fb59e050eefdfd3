/*
 * Drives a running server over WebSocket connections and checks the replies, refusals and events
 * of its JSON protocol. A test fills in m_options where it needs other settings, calls
 * StartServer, then opens clients with Connect. Requests go out through Ok, which expects success
 * and hands back the result, or through Call, whose response CodeOf reduces to its refusal code.
 * Data that the rules keep from accounts, such as a changed rating, is written straight to the
 * server's database as Caller::Operator() and then observed through the protocol. Tests that
 * depend on time either share a ManualClock with the server or set short intervals and wait.
 */
#include <fstream>
#include <thread>
#include <vector>

#include "tests/services/server/ServerFixture.h"
#include "tests/support/DeviceKeys.h"

namespace services::server::testing {
namespace {

using ServerProtocolTest = ServerTest;

std::string CodeOf(const Json& response) {
    return response.value("code", std::string("<none>"));
}

// Walks one account through the tree operations in sequence. The steps build on each other:
// currency goes 2.5, 3, 7 and then null, so moving or removing a step changes what the later ones
// must expect.
TEST_F(ServerProtocolTest, TreeRequestsRunAsTheSignedInAccountUnderTheRules) {
    StartServer();
    auto client = Connect();
    const Json account = SignUp(*client, "ada");
    const std::string uid = account["uid"];
    ASSERT_FALSE(account["token"].get<std::string>().empty());
    const std::string me = "users/" + uid;

    client->Ok({{"op", "set"}, {"path", me}, {"value", {{"username", "Ada"}}}});
    // Ratings are the arena's to change, not the accounts' own.
    ASSERT_TRUE(
        m_server->Core().Db().SetValue(Caller::Operator(), me + "/arenaRating", PlainValue(std::int64_t{1200})));
    client->Ok({{"op", "set"}, {"path", me + "/currency"}, {"value", 2.5}});
    // The ".sv" object is a placeholder: the server stores its own time in place of it, which is
    // why the read below finds an integer and not an object.
    client->Ok({{"op", "set"}, {"path", me + "/loginTime"}, {"value", {{".sv", "timestamp"}}}});
    Json mine = client->Ok({{"op", "read"}, {"path", me}});
    EXPECT_EQ(mine["username"], "Ada");
    // 2.5 has to come back as a floating-point number, not rounded to an integer on its way
    // through the database.
    EXPECT_TRUE(mine["currency"].is_number_float());
    EXPECT_GT(mine["loginTime"].get<std::int64_t>(), 1'600'000'000'000);

    // Ordered query through the index, in the query's order.
    auto other = Connect();
    const std::string bob = SignUp(*other, "bob")["uid"];
    ASSERT_TRUE(m_server->Core().Db().SetValue(Caller::Operator(), "users/" + bob + "/arenaRating",
                                               PlainValue(std::int64_t{1100})));
    Json window = client->Ok(
        {{"op", "query"}, {"path", "users"}, {"orderByChild", "arenaRating"}, {"startAt", 1000}, {"limitToFirst", 5}});
    // Both ratings, 1100 and 1200, lie above startAt, so both accounts are in the window. Json is
    // an ordered_json and keeps keys in the order received, so begin() is the entry the server
    // sent first: bob with 1100. A JSON type that sorts its keys would hide the query's order.
    ASSERT_EQ(window.size(), 2u);
    EXPECT_EQ(window.begin().key(), bob);

    // Compare-and-set: applied on the expected value, otherwise the current one comes back.
    Json applied = client->Ok({{"op", "compareAndSet"}, {"path", me + "/currency"}, {"expected", 2.5}, {"value", 3}});
    EXPECT_EQ(applied["applied"], true);
    // The same expected value is sent again, but currency is 3 by now. The write of 4 must not
    // happen, and the reply carries the 3 so that a caller can retry from it.
    Json conflict = client->Ok({{"op", "compareAndSet"}, {"path", me + "/currency"}, {"expected", 2.5}, {"value", 4}});
    EXPECT_EQ(conflict["applied"], false);
    EXPECT_EQ(conflict["current"], 3);

    // An update writes its children together, or none when one is refused.
    client->Ok({{"op", "update"}, {"path", me}, {"values", {{"currency", 7}, {"InventoryData/items", Json::array()}}}});
    // The update named two children, one of them by a path with a slash in it. Children it did not
    // name, such as the username, are not part of the write.
    EXPECT_EQ(client->Ok({{"op", "read"}, {"path", me + "/currency"}}), 7);
    // Currency 8 would be fine by itself; the rating of -5 is what gets the update refused. The
    // read after it must still give 7, which shows that the valid half was not written.
    EXPECT_EQ(
        CodeOf(client->Call({{"op", "update"}, {"path", me}, {"values", {{"currency", 8}, {"arenaRating", -5}}}})),
        "ValidationFailed");
    EXPECT_EQ(client->Ok({{"op", "read"}, {"path", me + "/currency"}}), 7);
    // An update without children is an error, not a success that does nothing.
    EXPECT_EQ(CodeOf(client->Call({{"op", "update"}, {"path", me}, {"values", Json::object()}})), "InvalidArgument");

    // Removing, refusals by the rules and by validation, malformed requests.
    client->Ok({{"op", "set"}, {"path", me + "/currency"}, {"value", nullptr}});
    // Writing null removes the node. Reading a path with nothing there succeeds and gives null, so
    // absence is not reported as an error.
    EXPECT_TRUE(client->Ok({{"op", "read"}, {"path", me + "/currency"}}).is_null());
    EXPECT_EQ(CodeOf(client->Call({{"op", "set"}, {"path", "users/" + bob + "/username"}, {"value", "x"}})),
              "PermissionDenied");
    // This is the account's own node, so the refusal comes from validating the value. Compare the
    // write to bob's node above, where the path itself is forbidden.
    EXPECT_EQ(CodeOf(client->Call({{"op", "set"}, {"path", me + "/arenaRating"}, {"value", -5}})), "ValidationFailed");
    EXPECT_EQ(CodeOf(client->Call({{"op", "set"}, {"path", "balance/x"}, {"value", 1}})), "PermissionDenied");
    // A dot is not allowed in a path, so the request fails as malformed before the question of who
    // may read the node matters.
    EXPECT_EQ(CodeOf(client->Call({{"op", "read"}, {"path", "users/a.b"}})), "InvalidArgument");
    EXPECT_EQ(CodeOf(client->Call({{"op", "read"}})), "InvalidArgument");
    EXPECT_EQ(CodeOf(client->Call({{"op", "fly"}})), "InvalidArgument");
    // Sent with SendText because Call would build valid JSON and add an id.
    client->SendText("{broken");
    // Text that cannot be parsed has no id to answer to, so the refusal carries id 0. Client ids
    // start at 1, so 0 cannot be mistaken for another response, and the default of -1 keeps
    // messages without an id from matching.
    auto refusal = client->WaitFor([](const Json& m) { return m.value("id", -1) == 0; });
    ASSERT_TRUE(refusal);
    EXPECT_EQ(CodeOf(*refusal), "InvalidArgument");
}

// Follows one fight from the search to its stored result. The order matters: an opponent has to be
// offered before a fight against it can start, and a fight has to be started before it can be
// finished.
TEST_F(ServerProtocolTest, ArenaRequestsOfferOpponentsAndApplyAFightsResultOnce) {
    auto clock = std::make_shared<ManualClock>(1'700'000'000'000);
    // Set before StartServer, as the server takes its options when it starts. The test keeps its
    // own pointer to the clock so that it can move the server's time later.
    m_options.service.clock = clock;
    StartServer(/*seeded=*/true);
    auto client = Connect();
    // Signed out, nobody may search.
    EXPECT_EQ(CodeOf(client->Call({{"op", "arenaOpponents"}, {"low", 0}, {"high", 5000}, {"limit", 5}})),
              "Unauthenticated");
    const std::string uid = SignUp(*client, "ari")["uid"];
    ASSERT_TRUE(m_server->Core().Db().SetValue(Caller::Operator(), "users/" + uid + "/arenaRating",
                                               PlainValue(std::int64_t{1000})));

    Json offered = client->Ok({{"op", "arenaOpponents"}, {"low", 600}, {"high", 1400}, {"limit", 5}});
    ASSERT_EQ(offered.size(), 5u);
    // Starts at 0, so the first offer passes with any rating that is not negative. After that each
    // rating may equal the one before it but not fall below it.
    std::int64_t previous = 0;
    for (const auto& [key, account] : offered.items()) {
        EXPECT_GE(account["arenaRating"].get<std::int64_t>(), previous) << key;
        previous = account["arenaRating"].get<std::int64_t>();
    }
    std::string rival = offered.begin().key();
    // The account's own rating of 1000 lies inside 600 to 1400, so the test does not count on
    // being left out of its own offers. Five offers were asserted above, so there is a second key
    // to move on to.
    if (rival == uid) {
        rival = std::next(offered.begin()).key();
    }

    // One request that must fail, with the code it must fail with.
    struct Refusal {
        Json request;
        const char* code;
    };
    // These run after the search and before "f1" is started. The refused searches must leave the
    // earlier offers standing, or the start with the rival further down would fail. The finish
    // requests show that the log's shape is checked before the fight is looked up: "f1" does not
    // exist for any of them, yet NotFound comes back just for the row whose log is an object.
    const Refusal refusals[] = {
        {{{"op", "arenaOpponents"}, {"low", 0}, {"high", 100}, {"limit", 0}}, "InvalidArgument"},
        {{{"op", "arenaOpponents"}, {"low", 10}, {"high", "x"}, {"limit", 3}}, "InvalidArgument"},
        {{{"op", "arenaStart"}, {"fight", "f1"}, {"opponent", "someoneNotOffered"}}, "PermissionDenied"},
        {{{"op", "arenaStart"}, {"fight", "f/1"}, {"opponent", rival}}, "InvalidArgument"},
        // A game that sends a verdict instead of the fight's log is told to update.
        {{{"op", "arenaFinish"}, {"fight", "f1"}, {"won", true}}, "OutdatedClient"},
        {{{"op", "arenaFinish"}, {"fight", "f1"}}, "OutdatedClient"},
        {{{"op", "arenaFinish"}, {"fight", "f1"}, {"log", "won"}}, "InvalidArgument"},
        {{{"op", "arenaFinish"}, {"fight", "f1"}, {"log", {{"won", true}}}}, "NotFound"},
    };
    for (const Refusal& refusal : refusals) {
        EXPECT_EQ(CodeOf(client->Call(refusal.request)), refusal.code) << refusal.request.dump();
    }

    client->Ok({{"op", "arenaStart"}, {"fight", "f1"}, {"opponent", rival}});
    // Moves the clock by exactly the shortest fight allowed, so the finish below arrives at the
    // first moment it can be accepted.
    clock->Advance(ArenaLimits{}.minFightMs);
    Json result = client->Ok({{"op", "arenaFinish"}, {"fight", "f1"}, {"log", {{"won", true}}}});
    // The size of the change is left open and taken from the reply; the test fixes its sign and
    // that the new rating is 1000 plus that change. The reads that follow compare both stored
    // ratings with the reply.
    EXPECT_GT(result["ratingChange"].get<int>(), 0);
    EXPECT_EQ(result["playerRating"], 1000 + result["ratingChange"].get<int>());
    EXPECT_EQ(client->Ok({{"op", "read"}, {"path", "users/" + uid + "/arenaRating"}}), result["playerRating"]);
    EXPECT_EQ(client->Ok({{"op", "read"}, {"path", "users/" + rival + "/arenaRating"}}), result["opponentRating"]);
    // The same result again changes nothing.
    EXPECT_EQ(CodeOf(client->Call({{"op", "arenaFinish"}, {"fight", "f1"}, {"log", {{"won", true}}}})), "NotFound");
    EXPECT_EQ(client->Ok({{"op", "read"}, {"path", "users/" + uid + "/arenaRating"}}), result["playerRating"]);
}

// Repeats the same claim against one opponent until the hourly limit stops it, then undoes the
// damage. The limits are read from ArenaLimits, so the loop follows a changed limit as long as it
// stays below 100 fights.
TEST_F(ServerProtocolTest, ClaimedArenaWinsCannotDrainAnotherPlayer) {
    auto clock = std::make_shared<ManualClock>(1'700'000'000'000);
    m_options.service.clock = clock;
    StartServer(/*seeded=*/true);
    auto client = Connect();
    const std::string uid = SignUp(*client, "greedy")["uid"];
    Database& db = m_server->Core().Db();
    ASSERT_TRUE(db.SetValue(Caller::Operator(), "users/" + uid + "/arenaRating", PlainValue(std::int64_t{1000})));
    // Offers stand until the next search.
    Json offered = client->Ok({{"op", "arenaOpponents"}, {"low", 900}, {"high", 1100}, {"limit", 5}});
    std::string victim;
    for (const auto& [key, account] : offered.items()) {
        // Keeps the first offered key that is not the account's own: once victim is set, the
        // condition is false and the assignment gives it its own value back.
        victim = key != uid && victim.empty() ? key : victim;
    }
    ASSERT_FALSE(victim.empty());
    const std::int64_t before = client->Ok({{"op", "read"}, {"path", "users/" + victim + "/arenaRating"}});

    // A hundred claimed wins against one player, each reported at once.
    int counted = 0;
    for (int i = 0; i < 100; ++i) {
        const std::string fight = "f" + std::to_string(i);
        // Past the limit the start is refused and the loop skips the clock's advance as well. Time
        // then stands still, so the hour cannot run out during the remaining rounds and let
        // further fights in.
        if (!client->Call({{"op", "arenaStart"}, {"fight", fight}, {"opponent", victim}}).value("ok", false)) {
            continue;
        }
        // No time has passed since the start, so the result is refused. The fight must stay open
        // all the same, because the same one is finished below after the wait.
        EXPECT_EQ(CodeOf(client->Call({{"op", "arenaFinish"}, {"fight", fight}, {"log", {{"won", true}}}})),
                  "InvalidArgument");
        clock->Advance(ArenaLimits{}.minFightMs);
        counted += client->Call({{"op", "arenaFinish"}, {"fight", fight}, {"log", {{"won", true}}}}).value("ok", false)
                       ? 1
                       : 0;
    }
    EXPECT_EQ(counted, ArenaLimits{}.fightsAgainstPerHour);
    const std::int64_t after = client->Ok({{"op", "read"}, {"path", "users/" + victim + "/arenaRating"}});
    // Allows 20 points for each counted fight, so ten fights may cost the victim 200 at most. The
    // margin over the usual 15 or so keeps the test from depending on the exact rating formula.
    EXPECT_GE(after, before - std::int64_t{20} * ArenaLimits{}.fightsAgainstPerHour)
        << "at most 10 results of about 15 each";

    // Each counted result is on record, and an operator's revert gives the victim back its rating.
    auto results = m_server->Core().Arenas().Results(uid);
    ASSERT_TRUE(results);
    // One record for each counted result: the finishes refused for coming too early must not leave
    // one.
    EXPECT_EQ(results->size(), static_cast<std::size_t>(counted));
    // With an empty second argument the revert covers the whole series, since both ratings are
    // expected back at exactly their starting values.
    ASSERT_TRUE(m_server->Core().Arenas().RevertResults(uid, {}));
    EXPECT_EQ(client->Ok({{"op", "read"}, {"path", "users/" + victim + "/arenaRating"}}), before);
    EXPECT_EQ(client->Ok({{"op", "read"}, {"path", "users/" + uid + "/arenaRating"}}), 1000);
}

TEST_F(ServerProtocolTest, APlayerCannotResetTheirRatingNorFloodTheChat) {
    auto clock = std::make_shared<ManualClock>(1'700'000'000'000);
    m_options.service.clock = clock;
    StartServer(/*seeded=*/true);
    auto client = Connect();
    const std::string uid = SignUp(*client, "reset")["uid"];
    const std::string me = "users/" + uid;
    // As the first write to the node, this may include a rating of 1000. The same value is refused
    // further down, once a different rating is stored.
    client->Ok({{"op", "set"}, {"path", me}, {"value", {{"username", "Reset"}, {"arenaRating", 1000}}}});
    // Lowers the rating to 400 as a lost series would, so that going back to 1000 would be a gain.
    ASSERT_TRUE(m_server->Core().Db().SetValue(Caller::Operator(), me + "/arenaRating", PlainValue(std::int64_t{400})));
    // One attempt to get rid of the stored rating. The path is appended to the account's node, so
    // an empty one means the node itself.
    struct Reset {
        Json value;
        const char* path;
        const char* code;
    };
    // Four ways to the same end: delete the rating, replace the node by one without it, delete the
    // whole node, or write 1000 over it. The first three would make the rating disappear, after
    // which a new start at 1000 would be possible, so they are refused as well as the direct
    // change.
    const Reset resets[] = {
        {nullptr, "/arenaRating", "PermissionDenied"},
        {{{"username", "Reset"}}, "", "PermissionDenied"},
        {nullptr, "", "PermissionDenied"},
        {{{"username", "Reset"}, {"arenaRating", 1000}}, "", "ValidationFailed"},
    };
    for (const Reset& reset : resets) {
        EXPECT_EQ(CodeOf(client->Call({{"op", "set"}, {"path", me + reset.path}, {"value", reset.value}})), reset.code)
            << reset.path << " " << reset.value.dump();
    }
    EXPECT_EQ(client->Ok({{"op", "read"}, {"path", me + "/arenaRating"}}), 400);
    // Replacing the whole node is still allowed when it repeats the stored rating, so a game can
    // save its account as one value.
    client->Ok({{"op", "set"}, {"path", me}, {"value", {{"username", "Reset"}, {"arenaRating", 400}}}});

    // The chat: one message per account every 5 s of server time.
    Json chat = Json::object({{"messages", Json::array()}});
    // Writes the whole chat node with one message appended to the local copy. That copy moves on
    // when the server accepted the write; a refused message is dropped, so the next attempt again
    // adds exactly one message to what is stored.
    auto send = [&](const std::string& text) {
        Json next = chat;
        next["messages"].push_back({{"authorID", uid}, {"messageAuthor", "Reset"}, {"messageText", text}});
        Json answer = client->Call({{"op", "set"}, {"path", "chat"}, {"value", next}});
        if (answer.value("ok", false)) {
            chat = next;
        }
        return CodeOf(answer);
    };
    EXPECT_EQ(send("first"), "<none>");
    // The clock does not move in this loop, so each attempt falls at the same moment as the
    // accepted message.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(send("flood"), "LimitExceeded");
    }
    // 4,999 ms is one short of the limit and must be refused; the 1 ms added next makes it 5,000
    // and must pass. It also shows that refused attempts do not restart the wait, which counts
    // from the last accepted message.
    clock->Advance(4'999);
    EXPECT_EQ(send("still too soon"), "LimitExceeded");
    clock->Advance(1);
    EXPECT_EQ(send("second"), "<none>");
    // Two messages out of 33 attempts, read from the server and not from the local copy.
    EXPECT_EQ(client->Ok({{"op", "read"}, {"path", "chat/messages"}}).size(), 2u);
}

// Code and message must both match, or the answer would tell a caller whether an e-mail has an
// account. The last sign-in shows that carol's account exists and that the password was what made
// the other attempt fail.
TEST_F(ServerProtocolTest, SignInGivesOneAnswerForUnknownEmailsAndWrongPasswords) {
    StartServer();
    auto client = Connect();
    SignUp(*client, "carol");
    Json unknown = client->Call({{"op", "signIn"}, {"email", "nobody@example.com"}, {"password", "correct horse"}});
    Json wrong = client->Call({{"op", "signIn"}, {"email", "carol@example.com"}, {"password", "wrong horse"}});
    EXPECT_EQ(unknown["code"], wrong["code"]);
    EXPECT_EQ(unknown["message"], wrong["message"]);
    EXPECT_EQ(wrong["message"], "The e-mail or the password is wrong.");
    Json right = client->Ok({{"op", "signIn"}, {"email", "carol@example.com"}, {"password", "correct horse"}});
    EXPECT_FALSE(right["uid"].get<std::string>().empty());
}

// The token stands for the session, not for the connection it was issued on, so any connection can
// take it up and the sign-out on one ends it for the others.
TEST_F(ServerProtocolTest, ASessionResumesOnAnotherConnectionUntilSignedOut) {
    StartServer();
    auto first = Connect();
    const Json account = SignUp(*first, "dan");
    auto second = Connect();
    EXPECT_EQ(second->Ok({{"op", "resume"}, {"token", account["token"]}})["uid"], account["uid"]);
    // The second connection never sent a password; the write to the account's own node passes on
    // the resumed session alone.
    second->Ok({{"op", "set"}, {"path", "users/" + account["uid"].get<std::string>() + "/username"}, {"value", "D"}});

    first->Ok({{"op", "signOut"}});
    auto third = Connect();
    EXPECT_EQ(CodeOf(third->Call({{"op", "resume"}, {"token", account["token"]}})), "Unauthenticated");
    EXPECT_EQ(CodeOf(third->Call({{"op", "resume"}, {"token", "made-up"}})), "Unauthenticated");
}

TEST_F(ServerProtocolTest, WatchesSendTheValueThenChangesThenCancelled) {
    StartServer();
    auto client = Connect();
    Database& db = m_server->Core().Db();
    ASSERT_TRUE(db.SetJson(Caller::Operator(), "balance", R"({"challengesCurrencyBase":10})"));

    client->Ok({{"op", "watch"}, {"path", "balance"}});
    // A watch is known by the id of the request that opened it. LastId has to be read before the
    // next request, which would move it on.
    const std::int64_t balance = client->LastId();
    auto first = client->NextEvent(balance);
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["event"], "value");
    EXPECT_EQ((*first)["value"]["challengesCurrencyBase"], 10);
    ASSERT_TRUE(db.SetValue(Caller::Operator(), "balance/challengesCurrencyBase", PlainValue(std::int64_t{12})));
    auto changed = client->NextEvent(balance);
    ASSERT_TRUE(changed);
    EXPECT_EQ((*changed)["value"]["challengesCurrencyBase"], 12);

    // The cancelled event is separate from the response to unwatch. A second unwatch finds
    // nothing, as the watch is gone by then.
    client->Ok({{"op", "unwatch"}, {"watch", balance}});
    auto cancelled = client->NextEvent(balance);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ((*cancelled)["event"], "cancelled");
    EXPECT_EQ(CodeOf(client->Call({{"op", "unwatch"}, {"watch", balance}})), "NotFound");

    // Before sign-in the chat is refused; the account's own node is watched
    // until the session ends, which takes the right to read it away.
    EXPECT_EQ(CodeOf(client->Call({{"op", "watch"}, {"path", "chat"}})), "PermissionDenied");
    const std::string uid = SignUp(*client, "eve")["uid"];
    client->Ok({{"op", "watch"}, {"path", "users/" + uid}});
    const std::int64_t mine = client->LastId();
    auto absent = client->NextEvent(mine);
    ASSERT_TRUE(absent);
    // Signing up writes nothing under the account's node, so the first event reports null. The
    // watch is valid on a node that does not exist yet.
    EXPECT_TRUE((*absent)["value"].is_null());
    client->Ok({{"op", "signOut"}});
    auto lost = client->NextEvent(mine);
    ASSERT_TRUE(lost);
    EXPECT_EQ((*lost)["event"], "cancelled");
    // Here the watch was not ended by the client, so the event has to give a reason: the
    // signed-out connection may no longer read the node.
    EXPECT_NE((*lost)["reason"].get<std::string>().find("Permission denied"), std::string::npos);
}

// Watchers spread over several network threads, each stopping at another
// point while changes keep coming: every change reaches each of them once,
// in commit order, and "cancelled" is the last event of the watch.
TEST_F(ServerProtocolTest, EachWatcherGetsEveryChangeOnceInOrderAndCancelledLast) {
    m_options.ioThreads = 3;
    m_options.service.rulesFile = m_folder.File("rules.json");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server starts and reads it. These rules let anyone read "news", so the watchers need no
    // account.
    std::ofstream(m_options.service.rulesFile)
        << R"({"rules":{".write":"auth.operator == true","news":{".read":true}}})";
    StartServer();
    Database& db = m_server->Core().Db();
    // Written before the watches open, so each begins with the value 0. Since seen starts at -1,
    // that first event fits the same "one more than the last" check as the changes 1 to 300.
    ASSERT_TRUE(db.SetJson(Caller::Operator(), "news", R"({"n":0})"));
    constexpr int Watchers = 6;
    constexpr std::int64_t Writes = 300;
    std::vector<std::unique_ptr<TestClient>> clients;
    std::vector<std::int64_t> watches;
    for (int i = 0; i < Watchers; ++i) {
        clients.push_back(Connect());
        clients.back()->Ok({{"op", "watch"}, {"path", "news"}});
        watches.push_back(clients.back()->LastId());
    }
    // Expects an event that is present and carries a value, so the loops below check for that
    // before they call it.
    auto valueOf = [](const std::optional<Json>& event) { return (*event)["value"]["n"].get<std::int64_t>(); };
    std::thread writer([&db] {
        for (std::int64_t n = 1; n <= Writes; ++n) {
            ASSERT_TRUE(db.SetValue(Caller::Operator(), "news/n", PlainValue(n)));
        }
    });
    // Watcher i unwatches once it has seen change 10 * i (the last one never does).
    std::vector<std::int64_t> seen(Watchers, -1);
    for (int i = 0; i < Watchers; ++i) {
        // Gives 0, 10, 20, 30, 40 and, for the last watcher, 300. Watcher 0 stops right after its
        // initial value; the last one reads through to the final write.
        const std::int64_t stopAt = i + 1 == Watchers ? Writes : 10 * std::int64_t{i};
        while (seen[i] < stopAt) {
            auto event = clients[i]->NextEvent(watches[i]);
            ASSERT_TRUE(event && (*event)["event"] == "value") << "watcher " << i << " after " << seen[i];
            // Comparing with the previous value plus one catches a lost, a repeated and a swapped
            // change alike. Watchers are read one after another; what arrives for the later ones
            // meanwhile waits in their inboxes.
            ASSERT_EQ(valueOf(event), seen[i] + 1) << "watcher " << i;
            seen[i] = valueOf(event);
        }
        if (i + 1 < Watchers) {
            clients[i]->Ok({{"op", "unwatch"}, {"watch", watches[i]}});
        }
    }
    // The writer has to be done before the wait for deliveries, or new changes could still be
    // added behind it.
    writer.join();
    db.WaitForDeliveries();
    for (int i = 0; i + 1 < Watchers; ++i) {
        // Changes sent before the unwatch took effect may still be in the inbox, as Ok took its
        // response out from among them. They have to continue the sequence without a gap up to
        // "cancelled".
        for (;;) {
            auto event = clients[i]->NextEvent(watches[i]);
            ASSERT_TRUE(event) << "watcher " << i << " got no \"cancelled\"";
            if ((*event)["event"] == "cancelled") {
                break;
            }
            ASSERT_EQ(valueOf(event), seen[i] + 1) << "watcher " << i;
            seen[i] = valueOf(event);
        }
        EXPECT_FALSE(clients[i]->NextEvent(watches[i], 100ms)) << "watcher " << i << " heard more after cancelled";
    }
    // The last watcher has already read all 301 events, so anything more would be a repeat.
    EXPECT_FALSE(clients.back()->NextEvent(watches.back(), 100ms));
}

// Takes a player from a device key to an account by way of a one-time code, then uses the player
// token for achievements and scores.
TEST_F(ServerProtocolTest, GameServiceAndAnalyticsRequests) {
    StartServer(/*seeded=*/true);
    auto client = Connect();
    Json player = client->Ok({{"op", "gamesSignIn"}, {"deviceKey", TestDeviceKey("a")}});
    const std::string token = player["playerToken"];
    const std::string code = client->Ok({{"op", "gamesAuthCode"}, {"playerToken", token}})["code"];
    // This also signs the connection in as the account, which the write of the achievements score
    // further down relies on. The refused second use of the code must not undo that.
    const std::string uid = client->Ok({{"op", "signInWithCode"}, {"code", code}})["uid"];
    EXPECT_FALSE(uid.empty());
    EXPECT_EQ(CodeOf(client->Call({{"op", "signInWithCode"}, {"code", code}})), "Unauthenticated");  // single use

    Json definitions = client->Ok({{"op", "achievementDefinitions"}});
    ASSERT_EQ(definitions.size(), 10u);
    Json stepped;
    for (const auto& definition : definitions) {
        // Picks the first achievement that takes more than one step, as counting steps needs one;
        // the null check keeps later ones from replacing it.
        if (definition["totalSteps"].get<int>() > 1 && stepped.is_null()) {
            stepped = definition;
        }
    }
    ASSERT_FALSE(stepped.is_null());
    const std::string id = stepped["id"];
    EXPECT_EQ(
        client->Ok({{"op", "increment"}, {"playerToken", token}, {"achievement", id}, {"steps", 1}})["currentSteps"],
        1);
    // setSteps gives a total and does not add to it: after the increment to 1, setting 2 yields 2
    // and not 3.
    EXPECT_EQ(
        client->Ok({{"op", "setSteps"}, {"playerToken", token}, {"achievement", id}, {"steps", 2}})["currentSteps"], 2);
    EXPECT_EQ(client->Ok({{"op", "unlock"}, {"playerToken", token}, {"achievement", id}})["completed"], true);
    // The list has an entry for each of the ten definitions, including those this player never
    // touched.
    EXPECT_EQ(client->Ok({{"op", "achievements"}, {"playerToken", token}}).size(), 10u);
    EXPECT_EQ(CodeOf(client->Call({{"op", "unlock"}, {"playerToken", token}, {"achievement", "nope"}})), "NotFound");

    // The rating board holds the rating the arena stored, not the reported score.
    const std::string board = "leaderboard_arena_rating";
    EXPECT_EQ(
        CodeOf(client->Call({{"op", "submitScore"}, {"playerToken", token}, {"leaderboard", board}, {"score", 1300}})),
        "NotFound")
        << "no stored rating yet";
    ASSERT_TRUE(m_server->Core().Db().SetValue(Caller::Operator(), "users/" + uid + "/arenaRating",
                                               PlainValue(std::int64_t{1300})));
    // 2^53 - 1 is 9,007,199,254,740,991, the top of the range in which a double holds every
    // integer exactly. The board accepts the report but must show the stored 1300.
    const std::int64_t largest = (std::int64_t{1} << 53) - 1;
    EXPECT_EQ(
        client->Ok({{"op", "submitScore"}, {"playerToken", token}, {"leaderboard", board}, {"score", largest}})["best"],
        true);
    Json top = client->Ok({{"op", "topScores"}, {"leaderboard", board}, {"count", 3}});
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]["score"], 1300);
    // Other boards take what the game can reach, nothing below zero.
    EXPECT_EQ(
        CodeOf(client->Call(
            {{"op", "submitScore"}, {"playerToken", token}, {"leaderboard", "leaderboard_team_power"}, {"score", -1}})),
        "InvalidArgument");
    // The achievements score on the player card: 10 points per achievement.
    const std::string score = "users/" + uid + "/achievementsScore";
    client->Ok({{"op", "set"}, {"path", score}, {"value", 100}});
    // The 100 accepted above is ten achievements at 10 points. Of these, 110 would need an
    // eleventh, 15 is no multiple of 10, -10 is negative and the last is far beyond the limit.
    for (const Json& bad : {Json(110), Json(15), Json(-10), Json(largest)}) {
        EXPECT_EQ(CodeOf(client->Call({{"op", "set"}, {"path", score}, {"value", bad}})), "ValidationFailed") << bad;
    }

    client->Ok({{"op", "logEvent"}, {"event", "login"}, {"parameters", {{"method", "email"}}}});
    EXPECT_EQ(CodeOf(client->Call({{"op", "logEvent"}, {"event", "dance"}})), "InvalidArgument");
    EXPECT_EQ(client->Ok({{"op", "ping"}})["protocol"], 1);
}

// The writes are registered while the connection is open and made by the server after it ends, so
// the client cannot wait for a response to them.
TEST_F(ServerProtocolTest, OnDisconnectWritesAreMadeWhenTheConnectionEnds) {
    StartServer();
    auto client = Connect();
    const std::string uid = SignUp(*client, "fay")["uid"];
    const std::string online = "users/" + uid + "/online";
    client->Ok({{"op", "set"}, {"path", online}, {"value", true}});
    // Two writes are registered and the second is withdrawn, so the same disconnect shows both
    // that a registered write is made and that a cancelled one is not.
    client->Ok({{"op", "onDisconnectSet"}, {"path", online}, {"value", false}});
    client->Ok({{"op", "onDisconnectSet"}, {"path", "users/" + uid + "/deviceId"}, {"value", "gone"}});
    client->Ok({{"op", "onDisconnectCancel"}, {"path", "users/" + uid + "/deviceId"}});
    client->Close();
    ASSERT_TRUE(client->WaitClosed());

    Database& db = m_server->Core().Db();
    std::string value;
    // Polls every 10 ms for up to 2 seconds and stops as soon as the value has changed.
    for (int i = 0; i < 200 && value != "false"; ++i) {  // the cleanup runs on a service thread
        std::this_thread::sleep_for(10ms);
        value = db.Read(Caller::Operator(), online)->JsonText();
    }
    EXPECT_EQ(value, "false");
    EXPECT_FALSE(db.Read(Caller::Operator(), "users/" + uid + "/deviceId")->Exists());
}

TEST_F(ServerProtocolTest, RevokedSessionsEndEvenOnIdleConnectionsAndAPasswordResetRevokes) {
    // Shortens the interval at which sessions are checked to one second, so the notice to the idle
    // connection arrives well within the 5 seconds that WaitFor allows.
    m_options.limits.sessionCheckSeconds = 1;
    StartServer();
    auto client = Connect();
    const Json account = SignUp(*client, "max");
    const std::string uid = account["uid"];
    client->Ok({{"op", "watch"}, {"path", "users/" + uid}});
    const std::int64_t watch = client->LastId();
    // Takes the initial value out of the inbox, so that the next event of this watch is the
    // cancellation.
    ASSERT_TRUE(client->NextEvent(watch));

    ASSERT_EQ(m_server->Core().Accounts().RevokeSessions(uid).Value(), 1);
    // The client sends nothing between the revocation and this wait, so the notice cannot be a
    // side effect of a request.
    auto ended = client->WaitFor([](const Json& m) { return m.value("event", "") == "signedOut"; });
    ASSERT_TRUE(ended);
    auto cancelled = client->NextEvent(watch);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ((*cancelled)["event"], "cancelled");
    EXPECT_EQ(CodeOf(client->Call({{"op", "resume"}, {"token", account["token"]}})), "Unauthenticated");

    // A reset password ends the sessions signed in with the old one.
    const Json again = client->Ok({{"op", "signIn"}, {"email", "max@example.com"}, {"password", "correct horse"}});
    ASSERT_TRUE(m_server->Core().Accounts().ResetPassword("max@example.com", "battery staple"));
    // Uses a new connection, so the refusal comes from the token itself and not from the state of
    // the one used so far.
    EXPECT_EQ(CodeOf(Connect()->Call({{"op", "resume"}, {"token", again["token"]}})), "Unauthenticated");
    EXPECT_EQ(CodeOf(client->Call({{"op", "signIn"}, {"email", "max@example.com"}, {"password", "correct horse"}})),
              "WrongPassword");
    client->Ok({{"op", "signIn"}, {"email", "max@example.com"}, {"password", "battery staple"}});
}

// Three connections share one session: two on the first server and one on the second. The sign-out
// on one of them must reach the other two without any request from them.
TEST_F(ServerProtocolTest, ASignOutEndsTheSessionOnEveryConnectionOfEveryServerWithinASecond) {
    StartServer();
    // A second server process on the same database.
    ServerOptions second = m_options;
    // Port 0 lets the system pick a free port, so both servers can run side by side; Port() tells
    // which one it was.
    second.port = 0;
    second.database = "sqlite:" + m_folder.File("server.db");
    second.service.passwordCost = {OwaspMinimumPasses, OwaspMinimumMemory};
    second.service.durability = Durability::Normal;
    second.serverId = "second";
    auto other = Server::Start(second);
    ASSERT_TRUE(other) << other.Message();

    auto here = Connect();
    const Json account = SignUp(*here, "nia");
    auto sameServer = Connect();
    // Built directly because this client needs the second server's port. It is declared after that
    // server and so is destroyed first, while the server is still there.
    TestClient elsewhere(other.Value()->Port());
    for (TestClient* client : {sameServer.get(), &elsewhere}) {
        client->Ok({{"op", "resume"}, {"token", account["token"]}});
    }
    const auto signedOut = [](const Json& m) { return m.value("event", "") == "signedOut"; };
    const auto start = std::chrono::steady_clock::now();
    here->Ok({{"op", "signOut"}});
    EXPECT_TRUE(sameServer->WaitFor(signedOut, 2s));
    EXPECT_TRUE(elsewhere.WaitFor(signedOut, 2s));
    // Each wait above may take 2 seconds by itself, so this check is what sets one limit for both
    // notices together, counted from before the sign-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms) << "about a second, with room for a slow build";
    // The connections are signed out: their writes are refused as anonymous.
    const std::string mine = "users/" + account["uid"].get<std::string>() + "/username";
    EXPECT_EQ(CodeOf(elsewhere.Call({{"op", "set"}, {"path", mine}, {"value", "late"}})), "PermissionDenied");
}

TEST_F(ServerProtocolTest, SessionsExpire) {
    // Sessions last half a second here. The sleep of 600 ms goes 100 ms past that in real time, as
    // this test sets no manual clock.
    m_options.service.sessionLifetimeMs = 500;
    StartServer();
    auto client = Connect();
    const Json account = SignUp(*client, "ned");
    std::this_thread::sleep_for(600ms);
    Json resumed = Connect()->Call({{"op", "resume"}, {"token", account["token"]}});
    EXPECT_EQ(CodeOf(resumed), "Unauthenticated");
    // The code is the same as for an unknown token, so the message is what tells an expired
    // session apart.
    EXPECT_EQ(resumed["message"], "Your session has expired. Please sign in again.");
}

}  // namespace
}  // namespace services::server::testing
