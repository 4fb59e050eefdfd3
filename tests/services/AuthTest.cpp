/*
 * Checks who may sign in and as whom: e-mail accounts with passwords, players known by a device
 * key, and accounts reached through a server auth code that such a player requests. The AuthTest
 * cases each get a fresh core from the fixture, sign in through it and compare the uid, playerId
 * or error code that comes back. The id test at the end needs no core and calls NewUserId
 * directly.
 */
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "services/Ids.h"
#include "services/Storage.h"
#include "tests/services/ServiceFixture.h"
#include "tests/support/DeviceKeys.h"

namespace services::testing {
namespace {

using AuthTest = ServiceTest;

TEST_F(AuthTest, PasswordAccountsSignInOnlyWithTheirPassword) {
    Auth& auth = m_core->Accounts();
    auto created = auth.CreateAccount("  Pilot.One@Example.COM ", "correct horse");
    ASSERT_TRUE(created) << created.Message();
    EXPECT_EQ(created->uid.size(), 28u);

    auto signedIn = auth.SignIn("pilot.one@example.com", "correct horse");
    ASSERT_TRUE(signedIn) << signedIn.Message();
    EXPECT_EQ(signedIn->uid, created->uid);
    // Each sign-in opens a session with its own token, so the one from CreateAccount stays valid
    // beside this one. The sign-out at the end of the test relies on that.
    EXPECT_NE(signedIn->token, created->token);
    EXPECT_EQ(auth.Authenticate(signedIn->token)->Uid(), created->uid);

    struct Case {
        const char* name;
        Result<AuthSession> result;
        ErrorCode code;
    };
    // The calls run here, in list order, while the vector is built; the loop only compares
    // results. The message check after the loop picks the existing account by index 2, so a new
    // case belongs at the end of the list.
    const std::vector<Case> cases = {
        {"wrong password", auth.SignIn("pilot.one@example.com", "correct horsE"), ErrorCode::WrongPassword},
        {"unknown account", auth.SignIn("nobody@example.com", "correct horse"), ErrorCode::NotFound},
        {"account exists (other spelling)", auth.CreateAccount("PILOT.ONE@example.com", "another pass"),
         ErrorCode::AlreadyExists},
        {"weak password", auth.CreateAccount("new@example.com", "short"), ErrorCode::WeakPassword},
        {"bad e-mail", auth.CreateAccount("not-an-address", "long enough"), ErrorCode::InvalidEmail},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.Code(), c.code) << c.name;
        EXPECT_FALSE(c.result.Message().empty()) << c.name;
    }
    EXPECT_EQ(cases[2].result.Message(), "Account with this email already exists");

    ASSERT_TRUE(auth.SignOut(signedIn->token));
    EXPECT_EQ(auth.Authenticate(signedIn->token).Code(), ErrorCode::Unauthenticated);
    EXPECT_TRUE(auth.Authenticate(created->token)) << "other sessions stay signed in";
}

TEST_F(AuthTest, EmailNormalisationAndChecks) {
    EXPECT_EQ(Auth::NormalizeEmail(" A.B+game@Mail.Example.org\t").Value(), "a.b+game@mail.example.org");
    for (const char* bad : {"", "plain", "a@b", "a@@b.com", "a@b..com", ".a@b.com", "a..b@c.com", "a@-b.com",
                            "a b@c.com", "a@b.c0m", "a@b.c"}) {
        EXPECT_EQ(Auth::NormalizeEmail(bad).Code(), ErrorCode::InvalidEmail) << bad;
    }
}

TEST_F(AuthTest, PasswordsAreStoredOnlyAsArgon2idStrings) {
    ASSERT_TRUE(m_core->Accounts().CreateAccount("secret@example.com", "very secret words"));
    // The core is destroyed first so that it no longer holds or writes the files read below. If no
    // write-ahead log is left, its stream fails to open and adds no bytes.
    m_core.reset();
    std::ifstream file(m_folder.File("services.db"), std::ios::binary);
    std::ifstream wal(m_folder.File("services.db-wal"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    bytes.append((std::istreambuf_iterator<char>(wal)), {});
    EXPECT_EQ(bytes.find("very secret words"), std::string::npos);
    EXPECT_NE(bytes.find("$argon2id$v=19$m=19456,t=2,p=1$"), std::string::npos);
}

TEST_F(AuthTest, ServerAuthCodeSignsInOnceAndKeepsItsAccount) {
    GameService& games = m_core->Games();
    auto player = games.SignInLocalPlayer(TestDeviceKey("device-1"), "device-1");
    ASSERT_TRUE(player) << player.Message();
    EXPECT_EQ(games.SignInLocalPlayer(TestDeviceKey("device-1"))->playerId, player->playerId) << "one player per key";
    EXPECT_NE(games.SignInLocalPlayer(TestDeviceKey("device-2"))->playerId, player->playerId);
    // The device id is no credential: another key naming it gets a player of its own.
    EXPECT_NE(games.SignInLocalPlayer(TestDeviceKey("thief"), "device-1")->playerId, player->playerId);
    EXPECT_EQ(games.SignInLocalPlayer("short key").Code(), ErrorCode::InvalidArgument);

    auto code = games.GetServerAuthCode(player->token);
    ASSERT_TRUE(code);
    auto first = m_core->Accounts().SignInWithServerAuthCode(code.Value());
    ASSERT_TRUE(first) << first.Message();
    EXPECT_EQ(first->uid.size(), 28u);
    EXPECT_EQ(m_core->Accounts().SignInWithServerAuthCode(code.Value()).Code(), ErrorCode::Unauthenticated);

    // The first code is used up, so a new one is requested. The uid must match because the account
    // belongs to the player, not to the code.
    auto again = m_core->Accounts().SignInWithServerAuthCode(games.GetServerAuthCode(player->token).Value());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->uid, first->uid);

    auto late = games.GetServerAuthCode(player->token);
    // 5 * 60 * 1000 + 1 is 300001 ms, one millisecond past five minutes, and by then an unused
    // code is refused.
    m_clock->Advance(5 * 60 * 1000 + 1);
    EXPECT_EQ(m_core->Accounts().SignInWithServerAuthCode(late.Value()).Code(), ErrorCode::Unauthenticated);
    EXPECT_EQ(games.GetServerAuthCode("not a token").Code(), ErrorCode::Unauthenticated);
}

TEST_F(AuthTest, APlayerMadeBeforeDeviceKeysIsClaimedOnceByItsDevice) {
    {
        // As an earlier version stored it: the plain device id was the credential.
        auto db = OpenStorage(Storage(), ConnectionRole::Writer, Durability::Normal);
        ASSERT_TRUE(db) << db.Message();
        ASSERT_TRUE(
            db.Value()->Exec("INSERT INTO game_players(player_id, device_id, display_name, created_ms) "
                             "VALUES('oldplayer', 'old-device', 'Player oldpla', 0)"));
    }
    GameService& games = m_core->Games();
    // The first key to name the old device id takes over the stored player. From then on that key
    // finds the player without the id, and another key naming the same id gets a different player.
    EXPECT_EQ(games.SignInLocalPlayer(TestDeviceKey("owner"), "old-device")->playerId, "oldplayer");
    EXPECT_EQ(games.SignInLocalPlayer(TestDeviceKey("owner"))->playerId, "oldplayer");
    EXPECT_NE(games.SignInLocalPlayer(TestDeviceKey("thief"), "old-device")->playerId, "oldplayer");
}

TEST(IdsTest, UserIdsAre28RandomBase62Characters) {
    std::set<std::string> ids;
    for (int i = 0; i < 200; ++i) {
        std::string id = NewUserId();
        ASSERT_EQ(id.size(), 28u);
        for (char c : id) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << id;
        }
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 200u);
}

}  // namespace
}  // namespace services::testing
