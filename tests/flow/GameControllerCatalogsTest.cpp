#include <gmock/gmock.h>

#include "app/GameTypes.h"
#include "battle/HealthBar.h"
#include "battle/RoomController.h"
#include "flow/FlowTypes.h"
#include "flow/GameController.h"
#include "platform/engine/Paths.h"
#include "tests/battle/BattleFixture.h"

namespace {

using ::testing::ElementsAre;
using Location = GameController::GalaxyLocation;
using Type = ItemData::ItemType;

std::string Item(int id, const std::string& type) {
    return R"({"assetType": "ItemData", "m_ID": )" + std::to_string(id) + R"(, "m_type": ")" + type + R"("})";
}
std::string Room(int exp) {
    return R"({"name": "Room", "components": [{"type": "RoomController", "m_expReward": )" + std::to_string(exp) +
           "}]}";
}
std::string Hero(int id) {
    return R"({"name": "Hero", "components": [{"type": "HeroController", "m_ID": )" + std::to_string(id) + "}]}";
}

class GameControllerCatalogsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterFlowTypes();
        GameLinks::SetProfile(&profile);
        WriteFile("Items/Item_002.json", Item(5, "Resource"));
        WriteFile("Items/Item_000.json", Item(0, "ArmorEnhancement"));
        WriteFile("Items/Item_001.json", Item(1, "WeaponEnhancement"));
        WriteFile("CraftSchemes/Craft_00.json",
                  R"({"assetType": "CraftScheme", "m_ID": 0, "m_itemID": 1, "m_resources": [5],
                      "m_resourcesAmount": [3]})");
        WriteFile("CraftSchemes/Craft_01.json",
                  R"({"assetType": "CraftScheme", "m_ID": 1, "m_heroCraft": true, "m_itemID": 7})");
        WriteFile("Heroes/Hero_05.json", Hero(5));
        WriteFile("Heroes/Hero_07.json", Hero(7));
        WriteFile("Rooms/Fights/Mars/Level_10.json", Room(110));
        WriteFile("Rooms/Fights/Mars/Level_01.json", Room(101));
        WriteFile("Rooms/Fights/Mars/Level_00.json", Room(100));
        WriteFile("Rooms/Fights/Spaceship/Level_00.json", Room(1));
        WriteFile("Sprites/On.json", R"({"assetType": "Sprite", "symbol": "+"})");
        WriteFile("Sprites/Off.json", R"({"assetType": "Sprite", "symbol": "-"})");
        WriteFile("Scenes/Game.json", R"({
          "name": "Game",
          "components": [{
            "type": "GameController",
            "m_playerHeroes": [{"prefab": "Prefabs/Heroes/Hero_05"}, {"prefab": "Prefabs/Heroes/Hero_07"}],
            "m_rarityColors": ["#b0b8c0", "#3d8bff", "#b45cff", "#ffb020"],
            "m_loadingText": {"ref": "Loading"},
            "m_soundButtonImg": {"ref": "Sound"},
            "m_soundOnImg": {"asset": "Prefabs/Sprites/On"},
            "m_soundOffImg": {"asset": "Prefabs/Sprites/Off"}
          }],
          "children": [{"name": "Loading", "components": [{"type": "Text"}]},
                       {"name": "Sound", "components": [{"type": "Image"}]}]
        })");
    }
    void TearDown() override {
        GameLinks::SetProfile(nullptr);
        GetScene().Clear();
        EngineTest::TearDown();
    }

    GameController* CreateGame() {
        auto scene = engine::Resources::Load<engine::GameObject>("Prefabs/Scenes/Game");
        EXPECT_TRUE(engine->GetResources().Problems().empty()) << engine->GetResources().Problems().front();
        auto game = engine::Instantiate(scene.Get());
        return game->GetComponent<GameController>();
    }

    battle_testing::FakeProfile profile;
};

std::vector<int> ExpRewards(const std::vector<engine::Handle<engine::GameObject>>& rooms) {
    std::vector<int> result;
    result.reserve(rooms.size());
    for (const auto& room : rooms) {
        result.push_back(room->GetComponent<RoomController>()->ExpReward());
    }
    return result;
}

TEST_F(GameControllerCatalogsTest, CreationLoadsEveryCatalogBeforeTheFirstFrame) {
    auto sky = std::make_shared<engine::Material>();
    engine::RenderSettings::SetSkybox(sky);
    GameController* game = CreateGame();
    EXPECT_EQ(GameController::instance, game);
    EXPECT_EQ(GameLinks::InstalledCatalog(), game);
    EXPECT_EQ(game->DefaultSkybox(), sky);
    EXPECT_EQ(game->GetGameObject().FindChild("Loading")->GetComponent<engine::Text>()->text, "LOADING CATALOGS...");

    EXPECT_THAT(ExpRewards(game->GetLevels(Location::Mars)), ElementsAre(100, 101, 110)) << "file name order";
    EXPECT_THAT(ExpRewards(game->GetLevels(Location::Spaceship)), ElementsAre(1));
    EXPECT_TRUE(game->GetLevels(Location::Proxima).empty());

    ASSERT_EQ(game->GetItems().size(), 3u);
    EXPECT_EQ(game->GetItemByID(5)->Type(), Type::Resource);
    EXPECT_EQ(game->GetItemByID(4), nullptr);
    EXPECT_EQ(game->GetHeroByID(7)->ID(), 7);
    EXPECT_EQ(game->GetHeroByID(6), nullptr);
    EXPECT_EQ(game->GetCraftSchemeForItem(*game->GetItemByID(1))->ID(), 0);
    EXPECT_EQ(game->GetCraftSchemeForItem(7)->ID(), 1) << "hero recipes match by the hero's id";
    EXPECT_EQ(game->GetCraftSchemeForItem(0), nullptr);

    // Missing ids count as armor enhancements.
    EXPECT_TRUE(game->CompareItemsTypes(42, 0));
    EXPECT_TRUE(game->CompareItemsTypes(42, 43));
    EXPECT_FALSE(game->CompareItemsTypes(42, 1));
    EXPECT_FALSE(game->CompareItemsTypes(1, 5));
    EXPECT_TRUE(game->CompareItemsTypes(Type::ArmorEnhancement, 42));
    EXPECT_FALSE(game->CompareItemsTypes(Type::Resource, 42));
}

TEST_F(GameControllerCatalogsTest, SquadKeepsEmptyAndUnknownSlotsInPlace) {
    profile.squad = {-1, 5, 7, 42};
    GameController* game = CreateGame();
    const auto squad = game->GetSquadHeroes();
    ASSERT_EQ(squad.size(), 4u);
    EXPECT_EQ(squad[0], nullptr);
    EXPECT_EQ(squad[1], game->GetHeroByID(5));
    EXPECT_EQ(squad[2], game->GetHeroByID(7));
    EXPECT_EQ(squad[3], nullptr);
    EXPECT_THAT(game->GetSquadHeroesPrefabs(),
                ElementsAre(nullptr, &squad[1]->GetGameObject(), &squad[2]->GetGameObject(), nullptr));
}

TEST_F(GameControllerCatalogsTest, SoundIsOnExactlyWhenThePreferenceIsOneOrMissing) {
    struct Case {
        bool stored;
        int value;
        bool on;
    };
    const Case cases[] = {{false, 0, true}, {true, 0, false}, {true, 1, true}, {true, 2, false}};
    for (const Case& c : cases) {
        engine::PlayerPrefs::DeleteKey(MenuFlow::SoundsPreference);
        if (c.stored) {
            engine::PlayerPrefs::SetInt(MenuFlow::SoundsPreference, c.value);
        }
        GameController* game = CreateGame();
        EXPECT_EQ(game->IsSoundEnabled(), c.on) << c.stored << " " << c.value;
        EXPECT_EQ(engine::AudioListener::Volume(), c.on ? 1.0f : 0.0f);
        const auto* button = game->GetGameObject().FindChild("Sound")->GetComponent<engine::Image>();
        ASSERT_TRUE(button->sprite);
        EXPECT_EQ(button->sprite->symbol, c.on ? "+" : "-");
        engine::Object::Destroy(&game->GetGameObject());
        Frames(1);
        EXPECT_EQ(GameController::instance, nullptr);
    }
}

// The menu's toggle is kept for the next launch, which starts as it was left.
TEST_F(GameControllerCatalogsTest, TheSoundToggleIsStoredAndTheNextGameStartsAsItWasLeft) {
    const auto picture = [](const GameController& game) {
        return game.GetGameObject().FindChild("Sound")->GetComponent<engine::Image>()->sprite->symbol;
    };
    engine::PlayerPrefs::DeleteKey(MenuFlow::SoundsPreference);
    for (const bool on : {false, true}) {
        GameController* game = CreateGame();
        ASSERT_NE(game->IsSoundEnabled(), on);
        game->ChangeSoundState();
        EXPECT_EQ(game->IsSoundEnabled(), on);
        EXPECT_EQ(picture(*game), on ? "+" : "-");
        EXPECT_EQ(engine::PlayerPrefs::GetInt(MenuFlow::SoundsPreference, -1), on ? 1 : 0);
        EXPECT_EQ(engine::AudioListener::Volume(), on ? 1.0f : 0.0f);
        engine::Object::Destroy(&game->GetGameObject());
        Frames(1);

        game = CreateGame();
        EXPECT_EQ(game->IsSoundEnabled(), on) << "relaunched after turning sound " << (on ? "on" : "off");
        EXPECT_EQ(picture(*game), on ? "+" : "-");
        engine::Object::Destroy(&game->GetGameObject());
        Frames(1);
    }
}

}  // namespace

namespace {

// The shipped game scene: its catalogs load whole, and a hero copied from the
// catalog comes alive with its skills and health bar.
TEST(ShippedGameScene, LoadsItsCatalogsAndHeroesComeAlive) {
    battle_testing::FakeProfile profile;
    RegisterGameTypes();
    {
        engine::Engine engine(std::make_unique<engine::NullFrontEnd>(),
                              engine::EngineConfig{engine::DefaultContentRoot(), {}, {}});
        GameLinks::SetProfile(&profile);
        auto scene = engine::Resources::Load<engine::GameObject>("Prefabs/Scenes/Game");
        ASSERT_TRUE(scene);
        GameController* game = engine::Instantiate(scene.Get())->GetComponent<GameController>();
        GameLinks::SetProfile(&profile);  // the scene's own profile stays off line here
        EXPECT_GE(game->GetPlayerHeroes().size(), 12u);
        EXPECT_GE(game->GetItems().size(), 30u);
        EXPECT_GE(game->GetCraftSchemes().size(), 8u);
        EXPECT_EQ(game->GetLevels(Location::Spaceship).size(), 1u);
        for (Location location :
             {Location::Mars, Location::Forge, Location::Laguna, Location::Pegasus, Location::Proxima}) {
            EXPECT_GE(game->GetLevels(location).size(), 6u) << GameController::LocationName(location);
        }

        HeroController* hero = engine::Instantiate(static_cast<const HeroController*>(game->GetHeroByID(0))).Get();
        ASSERT_NE(hero, nullptr);
        engine.RunFrame(0.02f);  // first active: bound to its record and levelled
        EXPECT_EQ(hero->GetSkills().size(), hero->GetBaseSkills().size());
        EXPECT_EQ(hero->GetHeroData(), profile.records.at(0));
        EXPECT_EQ(hero->Health(), hero->MaxHealth());
        ASSERT_NE(hero->GetHealthBar(), nullptr);
        EXPECT_EQ(hero->GetHealthBar()->m_levelLabel->text, "1");
        EXPECT_EQ(hero->GetHealthBar()->m_levelIcon->color, game->RarityColors()[0]);
        engine.GetScene().Clear();
    }
}

}  // namespace
