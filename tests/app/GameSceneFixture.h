#pragma once
// The whole game scene in this process on the headless front end, with the
// embedded services in a temporary data folder: start-up, screens and
// battles run as in the client, and the test reads what the player sees.

#include "app/GameScene.h"
#include "app/script/ShownWidgets.h"
#include "flow/GameController.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/online/StartEmbeddedBackend.h"
#include "platform/online/embedded/EmbeddedBackend.h"
#include "referee/ArenaReplayReferee.h"
#include "tests/app/GameProcess.h"
#include "tests/platform/engine/EngineFixture.h"
#include "tests/support/DeviceKeys.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>

namespace app_testing {

class GameSceneTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine.reset();
        m_data = std::filesystem::temp_directory_path() /
                 ("ss_scene_" + std::to_string(::getpid()) + "_" + std::to_string(++s_count));
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directories(m_data);
        auto fe = std::make_unique<engine::NullFrontEnd>();
        frontEnd = fe.get();
        engine = std::make_unique<engine::Engine>(std::move(fe),
                                                  engine::EngineConfig{app_testing::ContentRoot(), m_data, m_data});
        embedded =
            online::StartEmbeddedBackend(
                m_data, "device-" + std::to_string(s_count), TestDeviceKey("device-" + std::to_string(s_count)),
                online::DefaultSeedFolder(), std::make_shared<referee::ArenaReplayReferee>(app_testing::ContentRoot()))
                .backend;
        ASSERT_TRUE(embedded);
    }
    void TearDown() override {
        GetScene().Clear();
        online::Backend::SetDefault(nullptr);
        embedded.reset();
        EngineTest::TearDown();
        std::filesystem::remove_all(m_data);
    }

    // The device has won the tutorial: start-up ends in the ship hub.
    void RecordTutorialDone() { engine::PlayerPrefs::SetInt("firstFightDone", 1); }

    // A new player past the tutorial, named `name`, on the ship with the
    // daily rewards closed. False (with the step) when a step does not come.
    ::testing::AssertionResult ArriveOnShipNamed(const std::string& name) {
        RecordTutorialDone();
        if (!app::LoadGameScene()) {
            return ::testing::AssertionFailure() << "the game scene did not load";
        }
        if (!RunUntilShown("CHOOSE YOUR NAME", 30.0f) || !TapAndType("Player", name) ||
            !Press("GameController.SetUserName")) {
            return ::testing::AssertionFailure() << "the name could not be chosen";
        }
        // A chosen name brings up the daily rewards, which cover the ship until closed.
        if (!RunUntil([&] { return Press("DailyRewardsScreen.Close"); }, 5.0f)) {
            return ::testing::AssertionFailure() << "the daily rewards did not close";
        }
        return ::testing::AssertionSuccess();
    }

    // Frames until `done`; gives up after `seconds` of frames and of real
    // time both (the services answer on worker threads in real time).
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
        for (int frame = 0;; ++frame) {
            if (done()) {
                return true;
            }
            if (frame >= static_cast<int>(seconds * 60.0f) && std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            engine->RunFrame(1.0f / 60.0f);
        }
    }
    bool RunUntilShown(const std::string& text, float seconds) {
        return RunUntil([&] { return Shown(text); }, seconds);
    }
    bool Shown(const std::string& text) { return !app::FindShownTexts(*engine, text).empty(); }
    // Taps the first shown, interactable button bound to `operation`.
    bool Press(const std::string& operation) {
        const auto widgets = app::FindWidgetsByOperation(*engine, operation);
        if (widgets.empty() || !widgets.front().reachable) {
            return false;
        }
        frontEnd->QueueClick(widgets.front().centre);
        engine->RunFrame(1.0f / 60.0f);
        engine->RunFrame(1.0f / 60.0f);
        return true;
    }
    // Taps the first shown field or button whose label holds `label`, then types `text` (when given).
    bool TapAndType(const std::string& label, const std::string& text = "") {
        const auto widgets = app::FindWidgetsByLabel(*engine, label);
        if (widgets.empty() || !widgets.front().reachable) {
            return false;
        }
        frontEnd->QueueClick(widgets.front().centre);
        if (!text.empty()) {
            engine::InputFrame typing;
            typing.pointerPosition = widgets.front().centre;
            typing.typedText = text;
            frontEnd->QueueInput(typing);
        }
        for (int i = 0; i < 3; ++i) {
            engine->RunFrame(1.0f / 60.0f);
        }
        return true;
    }
    // The signed-in account's node as the services hold it.
    services::Snapshot AccountNode() {
        auto* backend = dynamic_cast<online::embedded::EmbeddedBackend*>(embedded.get());
        const PlayerProfile* profile = PlayerProfile::instance.Get();
        auto read = backend->Core().Db().Read(services::Caller::Operator(), "users/" + profile->UserId());
        return read ? read.Value() : services::Snapshot();
    }
    GameController* Game() const { return GameController::instance; }

    std::shared_ptr<online::Backend> embedded;

private:
    std::filesystem::path m_data;
    static inline int s_count = 0;
};

}  // namespace app_testing
