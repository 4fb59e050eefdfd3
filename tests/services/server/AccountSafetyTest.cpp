// What one account can learn about another over the protocol, and that
// nothing it can learn signs it in as the other.

#include <string>
#include <vector>

#include "services/Sqlite.h"
#include "tests/services/server/ServerFixture.h"
#include "tests/support/DeviceKeys.h"

namespace services::server::testing {
namespace {

using AccountSafetyTest = ServerTest;

std::string CodeOf(const Json& answer) {
    return answer.value("code", std::string());
}

// A game-service player signed in the way the game does it; its account's uid.
std::string SignInWithDevice(TestClient& client, const std::string& key, const std::string& deviceId,
                             std::string* playerId = nullptr) {
    Json player = client.Ok({{"op", "gamesSignIn"}, {"deviceKey", key}, {"deviceId", deviceId}});
    if (playerId != nullptr) {
        *playerId = player.value("playerId", std::string());
    }
    const std::string code =
        client.Ok({{"op", "gamesAuthCode"}, {"playerToken", player.value("playerToken", std::string())}})
            .value("code", std::string());
    return client.Ok({{"op", "signInWithCode"}, {"code", code}}).value("uid", std::string());
}

// The account node the game keeps for a player who went online on `deviceId`.
Json StoredProfile(const std::string& name, const std::string& deviceId) {
    return {{"username", name},
            {"email", name + "@example.com"},
            {"currency", 500},
            {"achievementsScore", 30},
            {"online", true},
            {"deviceId", deviceId},
            {"HeroesData", {{"heroesData", {{{"ID", 1}, {"Level", 3}}}}}},
            {"SquadData", {{"squadHeroes", {1, -1, -1}}}},
            {"InventoryData", {{"items", {{{"itemID", 4}, {"amount", 2}}}}}}};
}

const std::vector<std::string> PublicKeys = {"HeroesData", "SquadData", "achievementsScore", "arenaRating", "username"};

std::vector<std::string> KeysOf(const Json& node) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : node.items()) {
        keys.push_back(key);
    }
    return keys;
}

TEST_F(AccountSafetyTest, OtherAccountsSeeOnlyTheKeysTheArenaCardAndChatNeed) {
    StartServer(/*seeded=*/true);
    auto victim = Connect();
    const std::string victimUid = SignUp(*victim, "vic")["uid"];
    const std::string node = "users/" + victimUid;
    victim->Ok({{"op", "set"}, {"path", node}, {"value", StoredProfile("vic", "0123456789abcdef0123456789abcdef")}});
    ASSERT_TRUE(
        m_server->Core().Db().SetValue(Caller::Operator(), node + "/arenaRating", PlainValue(std::int64_t{7777})));
    auto other = Connect();
    const std::string otherUid = SignUp(*other, "oth")["uid"];
    other->Ok({{"op", "set"}, {"path", "users/" + otherUid}, {"value", StoredProfile("oth", "ffff")}});
    ASSERT_TRUE(m_server->Core().Db().SetValue(Caller::Operator(), "users/" + otherUid + "/arenaRating",
                                               PlainValue(std::int64_t{7780})));

    // The owner reads everything of its own node.
    EXPECT_EQ(victim->Ok({{"op", "read"}, {"path", node}})["deviceId"], "0123456789abcdef0123456789abcdef");

    // The player card, the arena search and the rating query show the public keys only.
    Json card = other->Ok({{"op", "read"}, {"path", node}});
    EXPECT_EQ(KeysOf(card), PublicKeys);
    EXPECT_EQ(card["HeroesData"]["heroesData"]["0"]["Level"], 3);
    Json window = other->Ok(
        {{"op", "query"}, {"path", "users"}, {"orderByChild", "arenaRating"}, {"startAt", 7770}, {"limitToFirst", 5}});
    ASSERT_TRUE(window.contains(victimUid) && window.contains(otherUid)) << window.dump();
    EXPECT_EQ(KeysOf(window[victimUid]), PublicKeys);
    EXPECT_TRUE(window[otherUid].contains("deviceId")) << "the caller's own account comes whole";
    Json offered = other->Ok({{"op", "arenaOpponents"}, {"low", 7770}, {"high", 7790}, {"limit", 5}});
    ASSERT_TRUE(offered.contains(victimUid)) << offered.dump();
    EXPECT_EQ(KeysOf(offered[victimUid]), PublicKeys);
    const Json everyone = other->Ok({{"op", "read"}, {"path", "users"}});
    for (const auto& [uid, account] : everyone.items()) {
        EXPECT_FALSE(uid != otherUid && account.contains("email")) << "every e-mail at once: " << uid;
    }

    // Hidden keys cannot be read one by one, nor found by ordering on them.
    struct Refused {
        const char* what;
        Json request;
    };
    const std::vector<Refused> refused = {
        {"e-mail", {{"op", "read"}, {"path", node + "/email"}}},
        {"device id", {{"op", "read"}, {"path", node + "/deviceId"}}},
        {"online flag", {{"op", "read"}, {"path", node + "/online"}}},
        {"inventory", {{"op", "read"}, {"path", node + "/InventoryData"}}},
        {"query by currency",
         {{"op", "query"}, {"path", "users"}, {"orderByChild", "currency"}, {"startAt", 400}, {"limitToFirst", 1}}},
        {"query by e-mail",
         {{"op", "query"}, {"path", "users"}, {"orderByChild", "email"}, {"startAt", "v"}, {"limitToFirst", 1}}},
    };
    for (const Refused& request : refused) {
        EXPECT_EQ(CodeOf(other->Call(request.request)), "PermissionDenied") << request.what;
    }
}

TEST_F(AccountSafetyTest, ADeviceIdReadByAnotherPlayerSignsNobodyIn) {
    StartServer(/*seeded=*/true);
    const std::string deviceId = "00112233445566778899aabbccddeeff";
    auto device = Connect();
    std::string victimPlayer;
    const std::string victimUid = SignInWithDevice(*device, TestDeviceKey("victim"), deviceId, &victimPlayer);
    ASSERT_FALSE(victimUid.empty());
    device->Ok({{"op", "set"}, {"path", "users/" + victimUid}, {"value", StoredProfile("vic", deviceId)}});
    // The same device signs in again to the same account (re-login, a new run).
    EXPECT_EQ(SignInWithDevice(*Connect(), TestDeviceKey("victim"), deviceId), victimUid);

    auto thief = Connect();
    SignUp(*thief, "thief");
    EXPECT_FALSE(thief->Ok({{"op", "read"}, {"path", "users/" + victimUid}}).contains("deviceId"));
    // Even holding the id, the thief gets only a player of its own.
    EXPECT_EQ(CodeOf(thief->Call({{"op", "gamesSignIn"}, {"deviceId", deviceId}})), "InvalidArgument");
    std::string thiefPlayer;
    const std::string thiefUid = SignInWithDevice(*thief, TestDeviceKey("thief"), deviceId, &thiefPlayer);
    EXPECT_NE(thiefPlayer, victimPlayer);
    EXPECT_NE(thiefUid, victimUid);
}

TEST_F(AccountSafetyTest, APlayerMadeBeforeDeviceKeysIsClaimedOnceByItsDevice) {
    // A file written by an earlier server: the player is known by the plain device id.
    StartServer();
    m_server.reset();
    const std::string deviceId = "fedcba9876543210fedcba9876543210";
    {
        auto file = SqliteDb::Open(m_folder.File("server.db"));
        ASSERT_TRUE(file) << file.Message();
        ASSERT_TRUE(
            file.Value()->Exec("INSERT INTO game_players(player_id, device_id, display_name, created_ms) "
                               "VALUES('oldplayer', '" +
                               deviceId + "', 'Player oldpla', 0)"));
    }
    StartServer();
    std::string player;
    const std::string uid = SignInWithDevice(*Connect(), TestDeviceKey("owner"), deviceId, &player);
    EXPECT_EQ(player, "oldplayer") << "the owner's device keeps its player";
    EXPECT_EQ(SignInWithDevice(*Connect(), TestDeviceKey("owner"), "", &player), uid);
    EXPECT_EQ(player, "oldplayer");

    // Once claimed, the old id is worth nothing.
    SignInWithDevice(*Connect(), TestDeviceKey("late thief"), deviceId, &player);
    EXPECT_NE(player, "oldplayer");
}

}  // namespace
}  // namespace services::server::testing
