#pragma once
// A headless engine, an embedded back end on a fresh SQLite file whose
// watches go through the engine's dispatcher, a small hero and item catalog,
// and one PlayerProfile in the scene.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "battle/GameLinks.h"
#include "battle/HeroController.h"
#include "platform/online/embedded/EmbeddedBackend.h"
#include "profile/PlayerProfile.h"
#include "services/Clock.h"
#include "tests/battle/FakeCatalog.h"
#include "tests/platform/engine/EngineFixture.h"
#include "tests/services/VerdictReferee.h"
#include "tests/support/DeviceKeys.h"

namespace profile_testing {

inline constexpr const char* TestBalance = R"({
  "challengesCurrencyBase": 300, "challengesCurrencyCoef": 1.2, "expForAliveHeroModArena": 0.25,
  "currencyModArena": 1.5, "currencyModCampaign": 1.0, "expModArena": 1.2, "expModCampaign": 1.0,
  "initialCurrencyCount": 1500, "initArenaRating": 1000, "ratingPerLossMin": 10, "ratingPerVictoryMin": 15,
  "matchmakingGapMin": 100, "ratingPerRatingDiffMod": 0.1, "upgradeCostMod": 1.0, "upgradeCostModRare": 1.2,
  "upgradeCostModEpic": 1.5, "upgradeCostModLegendary": 2.0, "version": 3})";

using battle_testing::FakeCatalog;

// The game flow's side of the seam, recording what the profile asks of it.
struct FakeFlowLinks : ProfileFlowLinks {
    std::vector<std::pair<std::string, std::string>> messages;  // title, text
    int closes = 0;
    int leaderboardScreens = 0;
    void ShowMessage(const std::string& title, const std::string& message) override {
        messages.emplace_back(title, message);
    }
    void CloseGame() override { ++closes; }
    void OpenLeaderboardScreen() override { ++leaderboardScreens; }
};

// The device's credential store, in memory.
struct MemoryCredentials : online::CredentialStore {
    std::shared_ptr<std::map<std::string, std::string>> values = std::make_shared<std::map<std::string, std::string>>();
    std::optional<std::string> Get(const std::string& name) override {
        const auto found = values->find(name);
        return found == values->end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool Set(const std::string& name, const std::string& value) override {
        (*values)[name] = value;
        return true;
    }
    void Remove(const std::string& name) override { values->erase(name); }
};

class ProfileTest : public engine::testing::EngineTest {
protected:
    static constexpr std::int64_t StartMs = 1'700'000'000'000;

    void SetUp() override {
        EngineTest::SetUp();
        online::embedded::EmbeddedOptions options;
        options.service.file = (m_dataDir / "starsquad.db").string();
        options.service.clock = clock;
        options.service.passwordCost = {services::OwaspMinimumPasses, services::OwaspMinimumMemory};
        options.service.durability = services::Durability::Normal;
        options.service.arenaReferee = std::make_shared<services::VerdictReferee>();
        options.deviceId = "device-A";
        options.deviceKey = TestDeviceKey("device-A");
        options.dispatcher = engine->GetDispatcher();
        std::filesystem::create_directories(m_dataDir);
        auto opened = online::embedded::EmbeddedBackend::Open(std::move(options));
        ASSERT_TRUE(opened) << opened.Message();
        backend = opened.Value();
        ASSERT_TRUE(backend->Core().Db().SetJson(services::Caller::Operator(), "balance", TestBalance));
        online::Backend::SetDefault(backend);

        AddHero(0, 3);
        AddHero(1, 2);
        AddHero(2, 4);
        AddHero(5, 3);
        AddItem(4, 10);
        AddItem(7, 1);
        GameLinks::SetCatalog(&catalog);
    }

    void TearDown() override {
        GameLinks::SetCatalog(nullptr);
        GetScene().Clear();
        m_prototypes.clear();
        online::Backend::SetDefault(nullptr);
        if (backend) {
            backend->Flush();
        }
        engine.reset();
        backend.reset();
        EngineTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
    }

    void AddHero(int id, int skills) {
        m_prototypes.push_back(std::make_unique<engine::GameObject>(GetScene(), "Hero" + std::to_string(id), true));
        HeroController* hero = m_prototypes.back()->AddComponent<HeroController>();
        hero->m_ID = id;
        hero->m_skills.resize(static_cast<std::size_t>(skills));
        catalog.heroes[id] = hero;
    }

    void AddItem(int id, int stackSize) {
        auto item = std::make_shared<ItemData>();
        item->m_ID = id;
        item->m_stackSize = stackSize;
        catalog.items[id] = item;
    }

    // A profile in the scene, with its database set up and the balance read;
    // on `device` (another client of the same services) when given.
    PlayerProfile* MakeProfile(std::shared_ptr<online::Backend> device = nullptr) {
        engine::GameObject* object = GetScene().CreateObject("PlayerProfile");
        object->SetActive(false);
        PlayerProfile* made = object->AddComponent<PlayerProfile>();
        if (device) {
            made->UseBackend(std::move(device));
        }
        made->UseClock(clock);
        made->UseCredentialStore(std::make_unique<MemoryCredentials>());
        made->SetFlowLinks(&flow);
        object->SetActive(true);
        EXPECT_TRUE(WaitFor([&] { return made->IsDBLoaded() && made->IsBalanceLoaded(); }));
        return made;
    }

    // Destroys `old` and makes a fresh profile (a new run of the game).
    PlayerProfile* ReplaceProfile(PlayerProfile* old) {
        engine::Object::Destroy(&old->GetGameObject());
        engine->RunFrame(0.016f);
        return MakeProfile();
    }

    // Runs frames (which drain the dispatcher) until `condition` holds, up to
    // twenty seconds: a loaded machine with the sanitizers on may need them.
    bool WaitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine->RunFrame(0.016f);
        }
        return true;
    }

    // Signs a new e-mail account in through the profile.
    void SignUp(PlayerProfile& target, const std::string& name) {
        target.CreateAccount(name + "@example.com", "correct horse");
        ASSERT_TRUE(WaitFor([&] { return !target.IsSigningIn(); }));
        ASSERT_TRUE(target.IsSignedIn()) << target.LoginError();
    }

    void Load(PlayerProfile& target) {
        target.LoadProfile(false);
        ASSERT_TRUE(WaitFor([&] { return target.IsProfileLoaded() || target.SignInFailed(); }));
    }

    // Another device on the same services.
    std::shared_ptr<online::embedded::EmbeddedBackend> SecondDevice(const std::string& deviceId) {
        auto client = online::embedded::EmbeddedBackend::Connect(backend->SharedCore(), deviceId,
                                                                 TestDeviceKey(deviceId), engine->GetDispatcher());
        m_clients.push_back(client);
        return client;
    }

    // Waits until every client has carried out the requests made so far.
    void FlushAll() {
        backend->Flush();
        for (const auto& weak : m_clients) {
            if (auto client = weak.lock()) {
                client->Flush();
            }
        }
    }

    // Waits for every write so far, then runs one frame for the watches.
    void Settle() {
        FlushAll();
        engine->RunFrame(0.016f);
    }

    // The stored subtree of the profile's own node (or one key of it), read as an operator.
    nlohmann::json Stored(const PlayerProfile& target, const std::string& key = "") {
        FlushAll();
        const std::string path = "users/" + target.UserId() + (key.empty() ? "" : "/" + key);
        auto snapshot = backend->Core().Db().Read(services::Caller::Operator(), path);
        EXPECT_TRUE(snapshot) << snapshot.Message();
        const std::string text = snapshot ? snapshot->JsonText() : "";
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }

    void OperatorWrite(const std::string& path, const std::string& json) {
        ASSERT_TRUE(backend->Core().Db().SetJson(services::Caller::Operator(), path, json));
    }

    std::filesystem::path m_dataDir =
        std::filesystem::temp_directory_path() / ("starsquad-profile-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // The services' clock, which the profiles read as the device's too.
    std::shared_ptr<services::ManualClock> clock = std::make_shared<services::ManualClock>(StartMs);
    std::shared_ptr<online::embedded::EmbeddedBackend> backend;
    FakeCatalog catalog;
    FakeFlowLinks flow;
    std::vector<std::weak_ptr<online::embedded::EmbeddedBackend>> m_clients;
    std::vector<std::unique_ptr<engine::GameObject>> m_prototypes;
};

}  // namespace profile_testing
