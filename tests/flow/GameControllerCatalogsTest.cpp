/*
 * Checks what a GameController holds once its scene has been instantiated, first with a few small
 * JSON files, then with the shipped game scene. The first fixture writes items, recipes, heroes
 * and rooms, and its tests build a game from them and read catalogs, squad and sound state without
 * running a frame. The content has to be written, and the profile and preferences set, before the
 * game is created. The second fixture loads the real content into an engine with no display, and
 * checks catalog sizes, a living hero and the scene references held by each flow unit.
 */
#include <gmock/gmock.h>

#include <memory>
#include <type_traits>
#include <utility>

#include "app/GameTypes.h"
#include "battle/HealthBar.h"
#include "battle/RoomController.h"
#include "flow/FlowTypes.h"
#include "flow/GameController.h"
#include "flow/chat/ChatMessageSlot.h"
#include "flow/popups/DescriptionPopup.h"
#include "flow/popups/DialogPopup.h"
#include "platform/engine/Paths.h"
#include "tests/battle/BattleFixture.h"

namespace {

using ::testing::ElementsAre;
using Location = GameController::GalaxyLocation;
using Type = ItemData::ItemType;

// The type goes between the quotes unescaped, so it must be a plain type name. Item(5, "Resource")
// gives an asset with m_ID 5 and m_type "Resource".
std::string Item(int id, const std::string& type) {
    return R"({"assetType": "ItemData", "m_ID": )" + std::to_string(id) + R"(, "m_type": ")" + type + R"("})";
}
// The reward doubles as a tag: each room written below gets a different number, so a test can tell
// from ExpReward which file a loaded room came from.
std::string Room(int exp) {
    return R"({"name": "Room", "components": [{"type": "RoomController", "m_expReward": )" + std::to_string(exp) +
           "}]}";
}
// A hero with nothing but an id, which is all the lookups and the squad tests need.
std::string Hero(int id) {
    return R"({"name": "Hero", "components": [{"type": "HeroController", "m_ID": )" + std::to_string(id) + "}]}";
}

// Small handwritten content with gaps in its ids, so that a lookup by id cannot pass by accident
// as a lookup by position.
class GameControllerCatalogsTest : public engine::testing::EngineTest {
protected:
    // The types are registered before any content is loaded, since the JSON names its components
    // by type. The profile is in place before a test creates its game.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterFlowTypes();
        GameLinks::SetProfile(&profile);
        // Item_002 carries id 5, so the ids are 0, 1 and 5. Nothing has id 4, which gives the
        // lookup test a miss inside the range.
        WriteFile("Items/Item_002.json", Item(5, "Resource"));
        WriteFile("Items/Item_000.json", Item(0, "ArmorEnhancement"));
        WriteFile("Items/Item_001.json", Item(1, "WeaponEnhancement"));
        // The recipe's own id is 0 while the item it makes is 1, so a search that confused the two
        // would return the wrong answer.
        WriteFile("CraftSchemes/Craft_00.json",
                  R"({"assetType": "CraftScheme", "m_ID": 0, "m_itemID": 1, "m_resources": [5],
                      "m_resourcesAmount": [3]})");
        // With m_heroCraft set, 7 is a hero's id. No item 7 exists here, but Hero_07 does.
        WriteFile("CraftSchemes/Craft_01.json",
                  R"({"assetType": "CraftScheme", "m_ID": 1, "m_heroCraft": true, "m_itemID": 7})");
        WriteFile("Heroes/Hero_05.json", Hero(5));
        WriteFile("Heroes/Hero_07.json", Hero(7));
        // Written in the wrong order on purpose: the catalog has to sort by file name. The
        // two-digit numbers make name order match level order, so the rewards come out as 100,
        // 101, 110.
        WriteFile("Rooms/Fights/Mars/Level_10.json", Room(110));
        WriteFile("Rooms/Fights/Mars/Level_01.json", Room(101));
        WriteFile("Rooms/Fights/Mars/Level_00.json", Room(100));
        // Only Mars and Spaceship get rooms, which leaves Proxima as the location with an empty
        // list.
        WriteFile("Rooms/Fights/Spaceship/Level_00.json", Room(1));
        // The two pictures differ in their symbol, so a test can read from the button which one is
        // shown.
        WriteFile("Sprites/On.json", R"({"assetType": "Sprite", "symbol": "+"})");
        WriteFile("Sprites/Off.json", R"({"assetType": "Sprite", "symbol": "-"})");
        // Each "ref" names a child of this same scene, while "prefab" and "asset" give content
        // paths. Renaming the Loading or Sound child means changing the refs and the FindChild
        // calls in the tests too.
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
    // The scene is cleared while the engine still exists, so objects are not left to be destroyed
    // after it.
    void TearDown() override {
        GameLinks::SetProfile(nullptr);
        GetScene().Clear();
        EngineTest::TearDown();
    }

    // Runs no frame, so whatever a caller finds in the result was set up by instantiation alone.
    // The pointer is not owning and is good only until the game object is destroyed.
    GameController* CreateGame() {
        auto scene = engine::Resources::Load<engine::GameObject>("Prefabs/Scenes/Game");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one. The message is evaluated only on failure, so front() is not
        // called on an empty list.
        EXPECT_TRUE(engine->GetResources().Problems().empty()) << engine->GetResources().Problems().front();
        auto game = engine::Instantiate(scene.Get());
        return game->GetComponent<GameController>();
    }

    battle_testing::FakeProfile profile;
};

// Turns rooms into their reward tags, keeping the order, so one matcher checks both which rooms
// were loaded and how they were sorted. Each handle must be set and carry a RoomController.
std::vector<int> ExpRewards(const std::vector<engine::Handle<engine::GameObject>>& rooms) {
    std::vector<int> result;
    result.reserve(rooms.size());
    for (const auto& room : rooms) {
        result.push_back(room->GetComponent<RoomController>()->ExpReward());
    }
    return result;
}

TEST_F(GameControllerCatalogsTest, CreationLoadsEveryCatalogBeforeTheFirstFrame) {
    // Installed before the game is created, because the controller is expected to hand back this
    // very material as its default.
    auto sky = std::make_shared<engine::Material>();
    engine::RenderSettings::SetSkybox(sky);
    GameController* game = CreateGame();
    // Both global links must already lead to the new game here, with no frame run since it was
    // created.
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
    // This overload takes the item itself and finds the recipe that makes it; the next call passes
    // a bare id.
    EXPECT_EQ(game->GetCraftSchemeForItem(*game->GetItemByID(1))->ID(), 0);
    EXPECT_EQ(game->GetCraftSchemeForItem(7)->ID(), 1) << "hero recipes match by the hero's id";
    // Recipe 0 exists, but it makes item 1. A null result for 0 shows that the match is on what is
    // made, not on the recipe's id.
    EXPECT_EQ(game->GetCraftSchemeForItem(0), nullptr);

    // Missing ids count as armor enhancements.
    EXPECT_TRUE(game->CompareItemsTypes(42, 0));
    // Two missing ids both count as armor enhancements, so they compare equal even though neither
    // item exists.
    EXPECT_TRUE(game->CompareItemsTypes(42, 43));
    EXPECT_FALSE(game->CompareItemsTypes(42, 1));
    EXPECT_FALSE(game->CompareItemsTypes(1, 5));
    EXPECT_TRUE(game->CompareItemsTypes(Type::ArmorEnhancement, 42));
    EXPECT_FALSE(game->CompareItemsTypes(Type::Resource, 42));
}

TEST_F(GameControllerCatalogsTest, SquadKeepsEmptyAndUnknownSlotsInPlace) {
    // One slot of each kind: -1 is empty, 5 and 7 are known heroes, and 42 has no hero. The empty
    // and the unknown slot both become null, and the heroes keep positions 1 and 2.
    profile.squad = {-1, 5, 7, 42};
    GameController* game = CreateGame();
    const auto squad = game->GetSquadHeroes();
    ASSERT_EQ(squad.size(), 4u);
    EXPECT_EQ(squad[0], nullptr);
    EXPECT_EQ(squad[1], game->GetHeroByID(5));
    EXPECT_EQ(squad[2], game->GetHeroByID(7));
    EXPECT_EQ(squad[3], nullptr);
    // The prefab list has to line up with the hero list slot by slot, nulls included, and point at
    // the same objects.
    EXPECT_THAT(game->GetSquadHeroesPrefabs(),
                ElementsAre(nullptr, &squad[1]->GetGameObject(), &squad[2]->GetGameObject(), nullptr));
}

TEST_F(GameControllerCatalogsTest, SoundIsOnExactlyWhenThePreferenceIsOneOrMissing) {
    struct Case {
        bool stored;
        int value;
        bool on;
    };
    // The first row stores nothing, so its value is unused. The last row shows that 2 counts as
    // off: only exactly 1 turns sound on, not any nonzero value.
    const Case cases[] = {{false, 0, true}, {true, 0, false}, {true, 1, true}, {true, 2, false}};
    for (const Case& c : cases) {
        // Clears what the previous case stored; otherwise a case meant to have no preference would
        // read the old one.
        engine::PlayerPrefs::DeleteKey(MenuFlow::SoundsPreference);
        if (c.stored) {
            engine::PlayerPrefs::SetInt(MenuFlow::SoundsPreference, c.value);
        }
        // Created after the preference is set, as the checks below expect the stored choice to be
        // applied during creation.
        GameController* game = CreateGame();
        EXPECT_EQ(game->IsSoundEnabled(), c.on) << c.stored << " " << c.value;
        EXPECT_EQ(engine::AudioListener::Volume(), c.on ? 1.0f : 0.0f);
        const auto* button = game->GetGameObject().FindChild("Sound")->GetComponent<engine::Image>();
        ASSERT_TRUE(button->sprite);
        EXPECT_EQ(button->sprite->symbol, c.on ? "+" : "-");
        // The frame lets the destruction take effect. The instance must be null again before the
        // next case creates its own game.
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
    // Off comes first because a missing preference starts with sound on. The first pass goes from
    // on to off, and the second starts from the stored off and goes back on.
    for (const bool on : {false, true}) {
        GameController* game = CreateGame();
        // Guards the toggle: if the game already started in the target state, the press would lead
        // away from it and the later checks would mislead.
        ASSERT_NE(game->IsSoundEnabled(), on);
        game->ChangeSoundState();
        EXPECT_EQ(game->IsSoundEnabled(), on);
        EXPECT_EQ(picture(*game), on ? "+" : "-");
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(MenuFlow::SoundsPreference, -1), on ? 1 : 0);
        EXPECT_EQ(engine::AudioListener::Volume(), on ? 1.0f : 0.0f);
        engine::Object::Destroy(&game->GetGameObject());
        Frames(1);

        // A second game in the same pass stands in for a relaunch and must take its state from the
        // preference stored above.
        game = CreateGame();
        EXPECT_EQ(game->IsSoundEnabled(), on) << "relaunched after turning sound " << (on ? "on" : "off");
        EXPECT_EQ(picture(*game), on ? "+" : "-");
        engine::Object::Destroy(&game->GetGameObject());
        Frames(1);
    }
}

}  // namespace

namespace {

// The shipped game scene copied into a headless engine.
class ShippedGameScene : public ::testing::Test {
protected:
    // The order matters: types are registered before content is loaded, and the engine exists
    // before anything is loaded through it.
    void SetUp() override {
        RegisterGameTypes();
        m_engine = std::make_unique<engine::Engine>(std::make_unique<engine::NullFrontEnd>(),
                                                    engine::EngineConfig{engine::DefaultContentRoot(), {}, {}});
        // Installed before the scene is copied so that a profile is present while its objects are
        // created, and again after the copy so that the fake is the one the tests end up with.
        GameLinks::SetProfile(&profile);
        m_scene = engine::Resources::Load<engine::GameObject>("Prefabs/Scenes/Game");
        ASSERT_TRUE(m_scene);
        // The tests work on this copy and not on the loaded template, which lets them tell
        // references into the copy from ones still pointing at the template.
        copy = engine::Instantiate(m_scene.Get()).Get();
        game = copy->GetComponent<GameController>();
        GameLinks::SetProfile(&profile);  // the scene's own profile stays off line here
    }
    void TearDown() override { m_engine->GetScene().Clear(); }

    battle_testing::FakeProfile profile;
    // Members are destroyed in reverse order, so the scene handle goes before the engine, and the
    // engine before the profile. Keep that order when adding fields.
    std::unique_ptr<engine::Engine> m_engine;
    engine::Handle<engine::GameObject> m_scene;
    engine::GameObject* copy = nullptr;
    GameController* game = nullptr;
};

// The scene object a field points at: the object itself, or the one carrying the component.
template <class T>
engine::GameObject* Target(const engine::Handle<T>& handle) {
    // Chosen at compile time, so the component branch is never compiled for a GameObject handle.
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return handle.Get();
    } else {
        // An empty handle gives null, so the caller can report the missing field by name instead
        // of crashing.
        return handle ? &handle->GetGameObject() : nullptr;
    }
}

// The shipped game scene: its catalogs load whole, and a hero copied from the
// catalog comes alive with its skills and health bar.
TEST_F(ShippedGameScene, LoadsItsCatalogsAndHeroesComeAlive) {
    // Most counts are lower bounds, so adding content does not break the test. The ship is the
    // exception and must have exactly one room.
    EXPECT_GE(game->GetPlayerHeroes().size(), 12u);
    EXPECT_GE(game->GetItems().size(), 30u);
    EXPECT_GE(game->GetCraftSchemes().size(), 8u);
    EXPECT_EQ(game->GetLevels(Location::Spaceship).size(), 1u);
    for (Location location :
         {Location::Mars, Location::Forge, Location::Laguna, Location::Pegasus, Location::Proxima}) {
        EXPECT_GE(game->GetLevels(location).size(), 6u) << GameController::LocationName(location);
    }

    // A copy is brought to life so that the catalog's own hero stays a template. Hero 0 has to
    // match record 0 of the fake profile below.
    HeroController* hero = engine::Instantiate(static_cast<const HeroController*>(game->GetHeroByID(0))).Get();
    ASSERT_NE(hero, nullptr);
    m_engine->RunFrame(0.02f);  // first active: bound to its record and levelled
    EXPECT_EQ(hero->GetSkills().size(), hero->GetBaseSkills().size());
    EXPECT_EQ(hero->GetHeroData(), profile.records.at(0));
    EXPECT_EQ(hero->Health(), hero->MaxHealth());
    ASSERT_NE(hero->GetHealthBar(), nullptr);
    EXPECT_EQ(hero->GetHealthBar()->m_levelLabel->text, "1");
    // The level icon takes its color from the rarity table; this hero is expected to use the first
    // entry.
    EXPECT_EQ(hero->GetHealthBar()->m_levelIcon->color, game->RarityColors()[0]);
}

// The screens, popups, HUD and panels are editor fields of the controller's
// units: they arrive from the scene like its own fields, and in the copy they
// point into the copy. A unit whose VisitFields leaves one out fails here.
TEST_F(ShippedGameScene, EveryUnitsFieldsPointIntoTheCopiedScene) {
    const ScreenFlow& screens = game->Screens();
    const PopupFlow& popups = game->Popups();
    const ChatFlow& chat = game->Chat();
    const MenuFlow& menu = game->Menu();
    const StartupFlow& startup = game->Startup();
    const TravelFlow& travel = game->Travel();
    const ArenaFlow& arena = game->Arena();
    const BattleFlow& battle = game->Battle();
    const BattlePresenter& presenter = game->Presenter();
    const ReplayFlow& replay = game->Replay();
    // Each handle is reduced to its scene object, so fields of many types fit one table and a
    // failure names the field. A new scene reference in a unit needs a row here to be covered.
    const std::pair<const char*, engine::GameObject*> fields[] = {
        {"m_heroesScreen", Target(screens.m_heroesScreen)},
        {"m_craftScreen", Target(screens.m_craftScreen)},
        {"m_levelSelectionScreen", Target(screens.m_levelSelectionScreen)},
        {"m_galaxyMap", Target(screens.m_galaxyMap)},
        {"m_menuScreen", Target(screens.m_menuScreen)},
        {"m_tavernScreen", Target(screens.m_tavernScreen)},
        {"m_achievementsScreen", Target(screens.m_achievementsScreen)},
        {"m_storageScreen", Target(screens.m_storageScreen)},
        {"m_heroEquipScreen", Target(screens.m_heroEquipScreen)},
        {"m_dailyRewardsScreen", Target(screens.m_dailyRewardsScreen)},
        {"m_leaderboardScreen", Target(screens.m_leaderboardScreen)},
        {"m_loadingScreen", Target(screens.m_loadingScreen)},
        {"m_loadingText", Target(screens.m_loadingText)},
        {"m_dialogPopup", Target(popups.m_dialogPopup)},
        {"m_descPopup", Target(popups.m_descPopup)},
        {"m_itemDescPopup", Target(popups.m_itemDescPopup)},
        {"m_soundButtonImg", Target(menu.m_soundButtonImg)},
        {"m_chatScreen", Target(chat.m_chatScreen)},
        {"m_lastChatMessageLabel", Target(chat.m_lastChatMessageLabel)},
        {"m_chatScrollContent", Target(chat.m_chatScrollContent)},
        {"m_chatMessageInputField", Target(chat.m_chatMessageInputField)},
        {"m_topPanel", Target(screens.m_topPanel)},
        {"m_userNameScreen", Target(startup.m_userNameScreen)},
        {"m_userNameInputField", Target(startup.m_userNameInputField)},
        {"m_userNameInputPlaceholder", Target(startup.m_userNameInputPlaceholder)},
        {"m_nameApplyButton", Target(startup.m_nameApplyButton)},
        {"m_reconnectScreen", Target(startup.m_reconnectScreen)},
        {"m_noConnectionScreen", Target(startup.m_noConnectionScreen)},
        {"m_startupErrorScreen", Target(startup.m_startupErrorScreen)},
        {"m_startupErrorText", Target(startup.m_startupErrorText)},
        {"m_challengeBar", Target(travel.m_challengeBar)},
        {"m_challengeLabel", Target(travel.m_challengeLabel)},
        {"m_challengeBarCoin", Target(travel.m_challengeBarCoin)},
        {"m_challengeBarCoinCopy", Target(travel.m_challengeBarCoinCopy)},
        {"m_moneyIcon", Target(travel.m_moneyIcon)},
        {"m_squadScreen", Target(travel.m_squadScreen)},
        {"m_arenaScreen", Target(arena.m_arenaScreen)},
        {"m_playerInfoScreen", Target(arena.m_playerInfoScreen)},
        {"m_skillsPanel", Target(battle.m_skillsPanel)},
        {"m_surrenderButton", Target(battle.m_surrenderButton)},
        {"m_pauseScreen", Target(battle.m_pauseScreen)},
        {"m_victoryScreen", Target(battle.m_victoryScreen)},
        {"m_loseScreen", Target(battle.m_loseScreen)},
        {"m_arenaLoseScreen", Target(battle.m_arenaLoseScreen)},
        {"m_activeHeroIndicator", Target(presenter.m_activeHeroIndicator)},
        {"m_replayHud", Target(replay.m_replayHud)},
        {"m_replayResultScreen", Target(replay.m_replayResultScreen)},
    };
    // The null check stops the test before Root() is called on nothing. A reference left pointing
    // at the template would have a different root from the copy, and so fail the second check.
    for (const auto& [name, target] : fields) {
        ASSERT_NE(target, nullptr) << name;
        EXPECT_EQ(target->Root(), copy) << name << " points outside the copy";
    }
    // The row template, the toggle's pictures, the ship room and the floating
    // texts are content of their own.
    EXPECT_TRUE(chat.m_chatMessagePrefab);
    EXPECT_TRUE(menu.m_soundOnImg);
    EXPECT_TRUE(menu.m_soundOffImg);
    EXPECT_TRUE(battle.m_baseRoom);
    EXPECT_TRUE(presenter.m_floatingTextDamage);
    // This is a list, so the check is only that the scene filled it with something, not how many
    // buttons it holds.
    EXPECT_FALSE(presenter.m_skillButtons.empty());
}

}  // namespace
