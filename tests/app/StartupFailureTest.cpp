// Start-up with online services that report themselves unusable: after a
// bounded wait the player is told what failed and offered a retry, which
// goes through once the services are back.

#include "tests/app/GameSceneFixture.h"

#include <atomic>

namespace {

// The embedded services behind a dependency check that fails until told.
class FlakyBackend final : public online::Backend {
public:
    explicit FlakyBackend(std::shared_ptr<online::Backend> inner) : m_inner(std::move(inner)) {}
    std::atomic<bool> healthy{false};

    online::Task<online::DependencyStatus> CheckAndFixDependenciesAsync() override {
        return healthy
                   ? m_inner->CheckAndFixDependenciesAsync()
                   : online::Task<online::DependencyStatus>::FromResult(online::DependencyStatus::UnavailableMissing);
    }
    online::AuthService& Auth() override { return m_inner->Auth(); }
    online::DatabaseReference RootReference() override { return m_inner->RootReference(); }
    online::GameServiceClient& Games() override { return m_inner->Games(); }
    online::AnalyticsClient& Analytics() override { return m_inner->Analytics(); }

private:
    std::shared_ptr<online::Backend> m_inner;
};

class StartupFailureTest : public app_testing::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        backend = std::make_shared<FlakyBackend>(embedded);
        online::Backend::SetDefault(backend);
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        backend.reset();
    }

    std::shared_ptr<FlakyBackend> backend;
};

TEST_F(StartupFailureTest, AStuckStepIsReportedWithRetryAndQuitAndTheRetryGoesOnOnceTheServicesWork) {
    ASSERT_TRUE(app::LoadGameScene());
    Game()->Startup().SetStartupStepTimeout(3.0f);  // 20 s in the game
    // The loading text waits on the first step for a while, then says why.
    ASSERT_TRUE(RunUntilShown("CONNECTING TO SERVER...", 1.0f));
    for (int frame = 0; frame < 2 * 60; ++frame) {  // 2 s of frames, in far less real time
        engine->RunFrame(1.0f / 60.0f);
    }
    EXPECT_FALSE(Shown("SOMETHING WENT WRONG"));
    ASSERT_TRUE(RunUntilShown("SOMETHING WENT WRONG", 10.0f));
    EXPECT_FALSE(app::FindShownTexts(*engine, "Could not connect to the server.").empty());
    EXPECT_FALSE(app::FindWidgetsByLabel(*engine, "QUIT").empty());

    backend->healthy = true;
    const auto retry = app::FindWidgetsByLabel(*engine, "RETRY");
    ASSERT_EQ(retry.size(), 1u);
    frontEnd->QueueClick(retry.front().centre);
    ASSERT_TRUE(RunUntilShown("Commander, your ship is under attack!", 30.0f));
    EXPECT_TRUE(app::FindShownTexts(*engine, "SOMETHING WENT WRONG").empty());
}

}  // namespace
