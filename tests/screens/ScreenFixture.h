/*
 * Builds a fresh game for each test: the real UI and settings templates are copied into the test's
 * content folder, and generated heroes, items, recipes and a scene are written beside them. The
 * profile signs up before the scene is instantiated, but its account is not loaded until a test
 * calls LoadAccount(), which lets the test choose the stored node first. Tests then drive the game
 * through `game` and `profile` and read the outcome through the lookup helpers. The ids below are
 * shared by the generated files and the expectations, so a change to either must be made in both.
 */
#pragma once
// The game scene's management screens, from their real templates, on a
// small catalog: three heroes (a common one with two armor slots, a rare one
// with one, an epic one made from a recipe), three armors, an implant, a
// resource and three recipes; a signed-in profile on the embedded services.

#include <filesystem>
#include <string>

#include "app/GameTypes.h"
#include "flow/GameController.h"
#include "flow/popups/DescriptionPopup.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "profile/PlayerProfile.h"
#include "tests/profile/ProfileFixture.h"

namespace screens_testing {

// Hero ids are also positions in the scene's m_playerHeroes, which sets the catalog order, and
// part of the prefab file names.
inline constexpr int Common = 0;   // slots: implant, two armors, a weapon
inline constexpr int Rare = 1;     // one armor slot; bought for 1500
inline constexpr int Crafted = 2;  // made by recipe 2
inline constexpr int ArmorA = 10;  // armor 0.1, cost 150
inline constexpr int ArmorB = 11;
// Its bonus of 0.255 carries half a percent, which exercises the rounding down.
inline constexpr int ArmorC = 12;
inline constexpr int Implant = 13;      // attack 5, crit 0.03, cost 120
inline constexpr int Resource = 14;     // stacks of 50
// Recipes are numbered apart from heroes and items, so recipe 0 and hero 0 do not clash.
inline constexpr int CostlyRecipe = 0;  // the implant from 5 resources, 200 credits
inline constexpr int FreeRecipe = 1;    // armor A from nothing, 50 credits
inline constexpr int HeroRecipe = 2;    // the crafted hero from 2 resources, 100 credits

class ScreenTest : public profile_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The component types must be known before the scene that names them is loaded.
        RegisterGameTypes();
        const auto source = std::filesystem::path(STARSQUAD_SOURCE_DIR) / "Prefabs";
        for (const char* folder : {"UI", "Settings"}) {
            // Only these two folders come from the real content; the test's own small catalog
            // replaces the rest.
            std::filesystem::copy(source / folder, ContentRoot() / folder, std::filesystem::copy_options::recursive);
        }
        WriteContent();
        // Items 13 and 14 are the implant and the resource; 1000 is no item of this catalog.
        // Written before the profile exists, so the rewards are there when it loads.
        OperatorWrite("dailyRewards", R"({"items":[{"itemID":13,"amount":2},{"itemID":1000,"amount":500},
            {"itemID":14,"amount":30},{"itemID":1000,"amount":700}]})");
        profile = MakeProfile();
        SignUp(*profile, "screens");
        auto scene = engine::Resources::Load<engine::GameObject>("Prefabs/Scenes/Game");
        // Stops at the first loading problem and prints it, before a broken scene can be
        // instantiated.
        ASSERT_TRUE(engine->GetResources().Problems().empty()) << engine->GetResources().Problems().front();
        game = engine::Instantiate(scene.Get())->GetComponent<GameController>();
        // The global instance must be this scene's controller and not one from an earlier test.
        ASSERT_EQ(GameController::instance, game);
    }

    void TearDown() override {
        // The scene goes first, while the profile and services its objects use are still up.
        GetScene().Clear();
        ProfileTest::TearDown();
    }

    // Loads the account with `stored` as its node (credits, streak, claims).
    void LoadAccount(const std::string& stored = R"({"username":"Vega"})") {
        // The node is written under the signed-up user's id before loading, replacing nothing a
        // test has changed in memory. Call this once SetUp has signed in.
        OperatorWrite("users/" + profile->UserId(), stored);
        Load(*profile);
        ASSERT_TRUE(profile->IsProfileLoaded());
        // Daily rewards have their own loaded flag, so a loaded profile alone is not enough to go
        // on.
        ASSERT_TRUE(WaitFor([&] { return profile->IsDailyRewardsLoaded(); }));
    }

    template <class T>
    T* Screen(const engine::Handle<engine::GameObject>& object) const {
        // Null for an empty handle as well as for an object without the component.
        return object ? object->GetComponent<T>() : nullptr;
    }

    // The cell components of a list screen's cells, in list order.
    template <class Cell>
    static std::vector<Cell*> Cells(const std::vector<engine::Handle<engine::GameObject>>& slots) {
        std::vector<Cell*> cells;
        cells.reserve(slots.size());
        for (const auto& slot : slots) {
            // A slot without the component keeps its place as null, so indices match those of
            // `slots`.
            cells.push_back(slot ? slot->GetComponent<Cell>() : nullptr);
        }
        return cells;
    }

    // Returns a copy, so a kept result does not follow later changes to the hero.
    std::vector<int> Equipped(int heroId) { return profile->GetHeroData(heroId)->EquippedItems(); }

    // The one line the information popup shows now; "" when it is hidden.
    std::string ToldLine() const {
        const DescriptionPopup* popup = game->Popups().m_descPopup.Get();
        // The popup must be active along with its parents; text left in a hidden popup does not
        // count.
        return popup != nullptr && popup->GetGameObject().ActiveInHierarchy() && popup->m_desc ? popup->m_desc->text
                                                                                               : std::string();
    }

    PlayerProfile* profile = nullptr;
    GameController* game = nullptr;

private:
    void WriteContent() {
        // One skill that can rise to level 3 and one that cannot be upgraded, so tests can tell
        // which of them an upgrade picks.
        WriteFile("Skills/Up.json", R"({"name": "Up", "components": [{"type": "Skill", "m_title": "Surge",
            "m_minValue": 10, "m_maxValue": 10, "m_upgradeType": "MinMaxValue", "m_maxUpgradeLevel": 3}]})");
        WriteFile("Skills/Fixed.json", R"({"name": "Fixed", "components": [{"type": "Skill", "m_title": "Stand",
            "m_upgradeType": "None"}]})");
        // Writes one hero prefab. `slots` is raw JSON, and an item kind listed twice gives two
        // slots of it. The heroes share their stats and skills; fields left out, such as attack,
        // keep the component's defaults.
        const auto hero = [&](int id, const char* title, const char* rarity, const char* unlock, const char* slots) {
            WriteFile("Heroes/Hero_0" + std::to_string(id) + ".json",
                      std::string(R"({"name": "Hero", "components": [{"type": "HeroController", "m_ID": )") +
                          std::to_string(id) + R"(, "m_title": ")" + title + R"(", "m_rarity": ")" + rarity +
                          R"(", "m_unlockType": ")" + unlock + R"(", "m_cost": 1500, "m_health": 120,
                "m_armor": 0.1, "m_healthPerLevel": 15, "m_armorPerLevel": 0.01, "m_itemSlots": )" +
                          slots +
                          R"(, "m_skills": [{"prefab": "Prefabs/Skills/Up"}, {"prefab": "Prefabs/Skills/Fixed"}]}]})");
        };
        hero(Common, "Dax", "Common", "Purchase", R"(["Implant", "ArmorEnhancement", "ArmorEnhancement",
            "WeaponEnhancement"])");
        hero(Rare, "Vexa", "Rare", "Purchase", R"(["ArmorEnhancement"])");
        hero(Crafted, "Ixa", "Epic", "Craft", R"(["Implant"])");
        // `bonuses` is spliced in after a comma, so it must hold at least one field.
        const auto item = [&](int id, const char* name, const char* type, const char* bonuses) {
            WriteFile("Items/Item_" + std::to_string(id) + ".json",
                      std::string(R"({"assetType": "ItemData", "m_ID": )") + std::to_string(id) + R"(, "m_name": ")" +
                          name + R"(", "m_type": ")" + type + R"(", )" + bonuses + "}");
        };
        item(ArmorA, "Plate A", "ArmorEnhancement", R"("m_cost": 150, "m_armorBonus": 0.05)");
        item(ArmorB, "Plate B", "ArmorEnhancement", R"("m_cost": 150, "m_armorBonus": 0.05)");
        item(ArmorC, "Plate C", "ArmorEnhancement", R"("m_cost": 150, "m_armorBonus": 0.255)");
        item(Implant, "Cortex", "Implant", R"("m_cost": 120, "m_attackBonus": 5, "m_critChanceBonus": 0.03)");
        item(Resource, "Alloy", "Resource", R"("m_cost": 5, "m_stackSize": 50)");
        // `product` is a hero id when makesHero is true and an item id otherwise. `resources` and
        // `amounts` are JSON arrays matched by position: "[14]" with "[5]" asks for five of the
        // resource.
        const auto recipe = [&](int id, bool makesHero, int product, const char* resources, const char* amounts,
                                int cost) {
            WriteFile("CraftSchemes/Craft_" + std::to_string(id) + ".json",
                      std::string(R"({"assetType": "CraftScheme", "m_ID": )") + std::to_string(id) +
                          R"(, "m_heroCraft": )" + (makesHero ? "true" : "false") + R"(, "m_itemID": )" +
                          std::to_string(product) + R"(, "m_resources": )" + resources + R"(, "m_resourcesAmount": )" +
                          amounts + R"(, "m_creationCost": )" + std::to_string(cost) + "}");
        };
        recipe(CostlyRecipe, false, Implant, "[14]", "[5]", 200);
        recipe(FreeRecipe, false, ArmorA, "[]", "[]", 50);
        recipe(HeroRecipe, true, Crafted, "[14]", "[2]", 100);
        std::string screens;
        // These names become children of ScreenLayer and must match the "ref" paths in the scene
        // below. All start inactive, as the game opens them.
        for (const char* name : {"HeroesScreen", "TavernScreen", "HeroEquipScreen", "StorageScreen", "CraftScreen",
                                 "DailyRewardsScreen"}) {
            // The comma goes before every entry but the first, which keeps the children array
            // valid JSON.
            screens += std::string(screens.empty() ? "" : ",") + R"({"name": ")" + name +
                       R"(", "prefab": "Prefabs/UI/Screens/)" + name + R"(", "active": false})";
        }
        WriteFile("Scenes/Game.json", R"({"name": "Game", "components": [{"type": "GameController",
            "m_playerHeroes": [{"prefab": "Prefabs/Heroes/Hero_00"}, {"prefab": "Prefabs/Heroes/Hero_01"},
                               {"prefab": "Prefabs/Heroes/Hero_02"}],
            "m_rarityColors": ["#b0b8c0", "#3d8bff", "#b45cff", "#ffb020"],
            "m_heroesScreen": {"ref": "ScreenLayer/HeroesScreen"}, "m_tavernScreen": {"ref": "ScreenLayer/TavernScreen"},
            "m_heroEquipScreen": {"ref": "ScreenLayer/HeroEquipScreen"},
            "m_storageScreen": {"ref": "ScreenLayer/StorageScreen"}, "m_craftScreen": {"ref": "ScreenLayer/CraftScreen"},
            "m_dailyRewardsScreen": {"ref": "ScreenLayer/DailyRewardsScreen"},
            "m_descPopup": {"ref": "PopupLayer/DescriptionPopup"},
            "m_itemDescPopup": {"ref": "PopupLayer/ItemDescriptionPopup"}}],
          "children": [
            {"name": "ScreenLayer", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
             "children": [)" + screens + R"(]},
            {"name": "PopupLayer", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
             "children": [{"name": "DescriptionPopup", "prefab": "Prefabs/UI/Screens/DescriptionPopup", "active": false},
               {"name": "ItemDescriptionPopup", "prefab": "Prefabs/UI/Screens/ItemDescriptionPopup",
                "active": false}]}]})");
    }
};

}  // namespace screens_testing
