// The real game binary, played by the scripted player, against a
// starsquad-server on a loopback port instead of its embedded services.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "referee/ArenaReplayReferee.h"
#include "services/server/Server.h"
#include "tests/app/GameProcess.h"
#include "tests/app/StoredProfile.h"

namespace {

using app_testing::GameFolder;
using app_testing::ScriptLines;

// Runs the game as child processes against a server object that the fixture starts for each test
// and keeps in m_server. Scripts act and check on the client's side, and the tests then read the
// server's database directly as operator. The first two tests take the user id from the client's
// output to find the player's record; the third creates the account on the server first. Each
// player gets a folder of its own, so two of them can stand for two devices on one account.
class NetworkGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        services::server::ServerOptions options;
        // Port 0 lets the system pick a free port; ServerArgument asks the running server which
        // one it got.
        options.port = 0;
        options.database = "sqlite:" + (m_folder.Dir() / "server.db").string();
        options.service.seedDir = std::string(STARSQUAD_SOURCE_DIR) + "/seed";
        options.service.passwordCost = {services::OwaspMinimumPasses, services::OwaspMinimumMemory};
        options.service.durability = services::Durability::Normal;
        options.service.arena.minFightMs = 0;  // the scripted fight is fast-forwarded
        // The server replays the client's fight on the content the client plays.
        options.service.arenaReferee = std::make_shared<referee::ArenaReplayReferee>(app_testing::ContentRoot());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // m_server without a null check.
        auto server = services::server::Server::Start(options);
        ASSERT_TRUE(server) << server.Message();
        m_server = std::move(server).Value();
    }

    std::string ServerArgument() const { return "--server ws://127.0.0.1:" + std::to_string(m_server->Port()); }

    // The stored value at `path` as JSON text ("" when absent).
    std::string Stored(const std::string& path) const {
        auto read = m_server->Core().Db().Read(services::Caller::Operator(), path);
        // A failed read gives a text that is not JSON, so it cannot pass for an absent value where
        // a test expects "".
        return read ? read->JsonText() : "<unreadable>";
    }
    // Waits (a minute at most) until the value at `path` is `json`: a
    // sanitized client starting on a loaded machine can take many seconds to sign in.
    bool StoredBecomes(const std::string& path, const std::string& json) const {
        // The steady clock keeps the limit right even if the system time is changed during the
        // wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Stored(path) == json) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Declared before m_server, so it is destroyed after it: the server is gone before the folder
    // holding its database.
    GameFolder m_folder{"network_game"};
    std::unique_ptr<services::server::Server> m_server;
};

TEST_F(NetworkGameTest, ANewPlayerWinsTheTutorialFightAgainstAServerAndArrivesOnTheShip) {
    GameFolder player("network_player");
    const auto run =
        player.Play("tutorial",
                    std::string(app_testing::SkipTutorialDialog) + "expect-text \"Tap an enemy to aim\"\n" +
                        app_testing::WinTutorialWithAutoBattle + R"(
wait 3
tap-text "TO THE SHIP"
wait-text "CHOOSE YOUR NAME"
tap-text "Player"
type Nova
press GameController.SetUserName
wait-state HomeScreen
state
)",
                    false, "", ServerArgument());
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
    const std::string uid = app_testing::PrintedUserId(run.output);
    ASSERT_FALSE(uid.empty()) << ScriptLines(run.output);
    // The account and its progress live on the server, not in the player's folder.
    auto stored = m_server->Core().Db().Read(services::Caller::Operator(), "users/" + uid);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Child("username").JsonText(), "\"Nova\"") << stored->JsonText();
    EXPECT_FALSE(std::filesystem::exists(player.Data() / "starsquad.db"));
}

TEST_F(NetworkGameTest, APlayerSendsAChatMessageAndFightsAnArenaOpponentOnTheServer) {
    GameFolder player("network_arena");
    // Must come before the launch, because the script starts at the name prompt and has no steps
    // for the tutorial fight.
    app_testing::RecordFirstFightDone(player);
    const auto run = player.Play("arena", R"(
wait-text "CHOOSE YOUR NAME"
tap-text "Player"
type Nova
press GameController.SetUserName
wait 0.5
press DailyRewardsScreen.Close
wait 0.2
press GameController.OpenCloseChat
tap-text "Type a message"
type Hello over the network\n
wait-text "[Nova]: Hello over the network"
press GameController.OpenCloseChat
wait 0.2
call GameController.OpenMap
press GameController.TryTravelToEarth
wait-text "Earth – the first home of Mankind"
press DialogPopup.Accept
wait-text "FIGHT" 30
press PlayerSlot.StartFight
wait-text "TEAM POWER"
press SquadScreen.ApplySquad
wait-state Battle 30
press GameController.PauseUnpauseGame
press GameController.Surrender
wait-text "DEFEAT"
tap-text "BACK TO THE ARENA"
wait-text "YOUR RATING"
wait-text "FIGHT" 30
state
)",
                                 false, "", ServerArgument());
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
    const std::string uid = app_testing::PrintedUserId(run.output);
    ASSERT_FALSE(uid.empty()) << ScriptLines(run.output);

    // The server's chat guard took the message as the player's own.
    auto chat = nlohmann::json::parse(Stored("chat"), nullptr, false);
    // The parse above does not throw: absent or unreadable chat becomes a discarded value, which
    // is no object and stops the test here.
    ASSERT_TRUE(chat.is_object()) << Stored("chat");
    const nlohmann::json& last = chat["messages"].back();
    EXPECT_EQ(last["authorID"], uid);
    EXPECT_EQ(last["messageAuthor"], "Nova");
    EXPECT_EQ(last["messageText"], "Hello over the network");
    // The surrender's result was applied by the server: the rating fell from
    // the initial 1000 and the fight is closed.
    const std::string rating = Stored("users/" + uid + "/arenaRating");
    // std::stoll below throws on an empty string, so an absent rating has to end the test first.
    ASSERT_FALSE(rating.empty());
    EXPECT_LT(std::stoll(rating), 1000);
    // An empty text means that no value is stored at the path, so no open fight is left for this
    // player.
    EXPECT_EQ(Stored("arena/fights/" + uid), "");
}

// Takes one account through three launches: the first client holds it, the second is turned away,
// and after the first is killed the second gets in. The stored deviceId shows who has the claim at
// each stage: still the first device's after the refusal, the second's after the admission.
TEST_F(NetworkGameTest, ASecondDeviceIsRefusedUntilTheFirstClientsProcessIsKilled) {
    auto account = m_server->Core().Accounts().CreateAccount("twin@example.com", "correct horse");
    ASSERT_TRUE(account) << account.Message();
    const std::string uid = account->uid;
    // Two devices that both know the account's e-mail sign-in.
    GameFolder first("network_first");
    GameFolder second("network_second");
    for (const GameFolder* folder : {&first, &second}) {
        // Neither folder has been played in yet, and an ofstream creates no directories, so
        // prefs.json would otherwise not be written.
        std::filesystem::create_directories(folder->Data());
        std::ofstream(folder->Data() / "prefs.json")
            << R"({"firstFightDone": 1, "email": "twin@example.com", "pass": "correct horse"})";
    }
    const std::string environment = "STARSQUAD_CREDENTIALS=file";

    // Start returns while the game is still running. The script's last wait is for a text that
    // does not come, which keeps the client signed in; its limit of 120 has to outlast the refused
    // run below.
    const pid_t holder = first.Start("hold", R"(
wait-text "CHOOSE YOUR NAME"
tap-text "Player"
type Nova
press GameController.SetUserName
wait-text "This text is never shown" 120
)",
                                     environment, ServerArgument());
    ASSERT_GT(holder, 0);
    // The online flag shows the claim, and the name shows that the script has got as far as its
    // final wait. The second poll starts only once the first succeeds, so both together may take
    // two minutes.
    const bool claimed =
        StoredBecomes("users/" + uid + "/online", "true") && StoredBecomes("users/" + uid + "/username", "\"Nova\"");
    // FAIL leaves the test at once, so the client is killed and reaped before it; otherwise the
    // process would outlive the test.
    if (!claimed) {
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        FAIL() << ScriptLines(first.Output("hold"));
    }

    const auto refused = second.Play("refused", R"(
wait-text "Someone is already logged in your account. Game will be closed."
)",
                                     false, environment, ServerArgument());
    EXPECT_EQ(refused.status, 0) << ScriptLines(refused.output);
    EXPECT_EQ(Stored("users/" + uid + "/deviceId"), "\"" + app_testing::ReadDeviceId(first) + "\"")
        << "the refused device wrote nothing";

    // SIGKILL cannot be caught, so the client has no chance to sign out. Once waitpid returns its
    // pid the process is gone, and only the server can still clear the online flag.
    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
    EXPECT_TRUE(StoredBecomes("users/" + uid + "/online", "false"))
        << "the killed client's connection released the claim";

    // The new account's starting credits show once its profile is loaded.
    const auto admitted = second.Play("admitted", R"(
wait-text "1500" 60
expect-no-text "Someone is already logged in"
state
)",
                                      false, environment, ServerArgument());
    ASSERT_EQ(admitted.status, 0) << ScriptLines(admitted.output);
    // The same id shows that the second device entered the existing account and was not given a
    // new one.
    EXPECT_EQ(app_testing::PrintedUserId(admitted.output), uid);
    EXPECT_EQ(Stored("users/" + uid + "/deviceId"), "\"" + app_testing::ReadDeviceId(second) + "\"")
        << "the second device took the claim";
}

}  // namespace
