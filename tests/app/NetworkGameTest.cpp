// The real game binary, played by the scripted player, against a
// starsquad-server on a loopback port instead of its embedded services.

#include "services/server/Server.h"
#include "tests/app/GameProcess.h"

namespace {

using app_testing::GameFolder;
using app_testing::ScriptLines;

class NetworkGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        services::server::ServerOptions options;
        options.port = 0;
        options.database = "sqlite:" + (m_folder.Dir() / "server.db").string();
        options.service.seedDir = std::string(STARSQUAD_SOURCE_DIR) + "/seed";
        options.service.passwordCost = {services::OwaspMinimumPasses, services::OwaspMinimumMemory};
        options.service.durability = services::Durability::Normal;
        auto server = services::server::Server::Start(options);
        ASSERT_TRUE(server) << server.Message();
        m_server = std::move(server).Value();
    }

    std::string ServerArgument() const { return "--server ws://127.0.0.1:" + std::to_string(m_server->Port()); }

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
    const std::size_t at = run.output.find("user=");
    ASSERT_NE(at, std::string::npos) << ScriptLines(run.output);
    const std::string uid = run.output.substr(at + 5, run.output.find_first_of(" \n", at) - at - 5);
    // The account and its progress live on the server, not in the player's folder.
    auto stored = m_server->Core().Db().Read(services::Caller::Operator(), "users/" + uid);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Child("username").JsonText(), "\"Nova\"") << stored->JsonText();
    EXPECT_FALSE(std::filesystem::exists(player.Data() / "starsquad.db"));
}

}  // namespace
