/*
 * Fills the engine's type registry with the screen components and its operations table with the
 * named actions that widgets call. RegisterScreenTypes is the entry point: it registers some
 * screens itself and hands the rest to the management and travel groups. An operation arrives with
 * the widget that raised it as call.source, and the wrappers here search that widget's parents for
 * the component to act on, so one registered name serves many cards or slots. Upgrading or buying
 * a hero and creating an item go through ask::BeforeSpending first.
 */
#include "screens/ScreenTypes.h"

#include <mutex>

#include "flow/AskFirst.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Operations.h"
#include "profile/PlayerProfile.h"
#include "screens/AchievementSlot.h"
#include "screens/AchievementsScreen.h"
#include "screens/ArenaScreen.h"
#include "screens/CraftScreen.h"
#include "screens/CraftSlot.h"
#include "screens/DailyRewardSlot.h"
#include "screens/DailyRewardsScreen.h"
#include "screens/EmptyListText.h"
#include "screens/FirstStepsHints.h"
#include "screens/GalaxyMapView.h"
#include "screens/HeroEquipScreen.h"
#include "screens/HeroInfoCell.h"
#include "screens/HeroInfoSlot.h"
#include "screens/HeroPurchaseCell.h"
#include "screens/HeroesScreen.h"
#include "screens/InventoryScreen.h"
#include "screens/ItemInfoCell.h"
#include "screens/LeaderboardScreen.h"
#include "screens/LevelInfoCell.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/MapProgressMarks.h"
#include "screens/PlayerSlot.h"
#include "screens/SettingsScreen.h"
#include "screens/SkillInfoButton.h"
#include "screens/SquadMemberSlot.h"
#include "screens/SquadPresets.h"
#include "screens/SquadScreen.h"
#include "screens/SweepScreen.h"
#include "screens/TavernScreen.h"
#include "screens/VictoryScreen.h"

namespace {

// "Type.Operation" with the binding's number: the nearest `T` among the widget's parents.
template <class T>
void RegisterWithNumber(engine::Operations& ops, const std::string& name, void (T::*operation)(int)) {
    // The member pointer is captured by value, while the target is looked up afresh on each call,
    // so registration needs no live screen. If no T is found, the operation does nothing.
    ops.Register(name, [operation](const engine::OperationCall& call) {
        if (T* target = engine::Operations::FindInParents<T>(call.source)) {
            (target->*operation)(call.intArg);
        }
    });
}

// A button that spends credits: `cost` tells what the tap would spend (0
// when it would be refused, which then says why without asking); the
// purchase itself checks everything again once accepted.
template <class T, class Cost>
void RegisterAskingFirst(engine::Operations& ops, const std::string& name, void (T::*operation)(), Cost cost) {
    // The price is worked out at the moment of the tap, from the card and profile as they are
    // then, not at registration.
    ops.Register(name, [operation, cost](const engine::OperationCall& call) {
        T* target = engine::Operations::FindInParents<T>(call.source);
        const PlayerProfile* profile = PlayerProfile::instance.Get();
        if (target == nullptr) {
            return;
        }
        // Without a profile nothing can be priced, so the amount is 0 and the operation itself is
        // left to refuse.
        const int credits = profile != nullptr ? cost(*target, *profile) : 0;
        // The answer may come after the card has gone, for example when a list rebuilds its cells
        // while the question is open. The callback therefore keeps a handle instead of the raw
        // pointer, and drops the purchase if the handle comes back empty.
        ask::BeforeSpending(credits, [self = engine::Handle<T>(target), operation] {
            if (T* card = self.Get()) {
                (card->*operation)();
            }
        });
    });
}

// Each operation string is written out separately from the member it calls, so renaming a C++
// method leaves the registered name unchanged.
void RegisterManagementScreens() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.RegisterComponent<SkillInfoButton>("SkillInfoButton");
    registry.RegisterComponent<HeroInfoSlot>("HeroInfoSlot");
    registry.RegisterComponent<HeroInfoCell>("HeroInfoCell");
    registry.RegisterComponent<HeroPurchaseCell>("HeroPurchaseCell");
    registry.RegisterComponent<HeroesScreen>("HeroesScreen");
    registry.RegisterComponent<TavernScreen>("TavernScreen");
    registry.RegisterComponent<ItemInfoCell>("ItemInfoCell");
    registry.RegisterComponent<InventoryScreen>("InventoryScreen");
    registry.RegisterComponent<HeroEquipScreen>("HeroEquipScreen");
    registry.RegisterComponent<CraftScreen>("CraftScreen");
    registry.RegisterComponent<CraftSlot>("CraftSlot");
    registry.RegisterComponent<DailyRewardsScreen>("DailyRewardsScreen");
    registry.RegisterComponent<DailyRewardSlot>("DailyRewardSlot");

    // The settings screen registers its own component and operations, using a wrapper local to its
    // source file.
    SettingsScreen::Register();

    engine::Operations& ops = engine::Operations::Instance();
    ops.RegisterMember<HeroInfoSlot>("HeroInfoSlot.SelectHero", &HeroInfoSlot::SelectHero);
    // With 500 credits and an upgrade cost of 300, BeforeSpending gets 300. With 200 credits the
    // lambda returns 0, so UpgradeHero runs unasked and gives its own refusal. Having exactly the
    // cost is enough.
    RegisterAskingFirst<HeroInfoCell>(ops, "HeroInfoCell.UpgradeHero", &HeroInfoCell::UpgradeHero,
                                      [](const HeroInfoCell& cell, const PlayerProfile& profile) {
                                          return profile.Money() >= cell.UpgradeCost() ? cell.UpgradeCost() : 0;
                                      });
    ops.RegisterMember<HeroInfoCell>("HeroInfoCell.ShowEquipmentInfo", &HeroInfoCell::ShowEquipmentInfo);
    // This name and the next one lead to the same HeroCard member, with the binding's number
    // passed on as its argument.
    RegisterWithNumber<HeroCard>(ops, "HeroInfoCell.ShowSkillInfo", &HeroCard::ShowSkillInfo);
    RegisterWithNumber<HeroCard>(ops, "HeroPurchaseCell.ShowSkillInfo", &HeroCard::ShowSkillInfo);
    RegisterAskingFirst<HeroPurchaseCell>(ops, "HeroPurchaseCell.BuyHero", &HeroPurchaseCell::BuyHero,
                                          [](const HeroPurchaseCell& cell, const PlayerProfile& profile) {
                                              return profile.Money() >= cell.PurchaseCost() ? cell.PurchaseCost() : 0;
                                          });
    // Registered plainly, so crafting a hero runs on the tap without the credits question.
    ops.RegisterMember<HeroPurchaseCell>("HeroPurchaseCell.CraftHero", &HeroPurchaseCell::CraftHero);
    ops.RegisterMember<ItemInfoCell>("ItemInfoCell.ShowDescription", &ItemInfoCell::ShowDescription);
    ops.RegisterMember<HeroEquipScreen>("HeroEquipScreen.OpenHeadItemsList", &HeroEquipScreen::OpenHeadItemsList);
    RegisterWithNumber<HeroEquipScreen>(ops, "HeroEquipScreen.OpenArmorItemsList",
                                        &HeroEquipScreen::OpenArmorItemsList);
    RegisterWithNumber<HeroEquipScreen>(ops, "HeroEquipScreen.OpenWeaponItemsList",
                                        &HeroEquipScreen::OpenWeaponItemsList);
    RegisterAskingFirst<CraftSlot>(
        ops, "CraftSlot.CreateItem", &CraftSlot::CreateItem, [](const CraftSlot& slot, const PlayerProfile&) {
            // The order matters: Refusal() must be empty before a price counts, and Scheme() is
            // tested before it is dereferenced. A slot that refuses or has no scheme yields 0.
            return slot.Refusal().empty() && slot.Scheme() ? slot.Scheme()->CreationCost() : 0;
        });
    ops.RegisterMember<DailyRewardSlot>("DailyRewardSlot.ShowDescription", &DailyRewardSlot::ShowDescription);
    ops.RegisterMember<DailyRewardsScreen>("DailyRewardsScreen.Close", &DailyRewardsScreen::Close);
}

// Takes both registries from the caller, where RegisterManagementScreens fetches them itself.
void RegisterTravelScreens(engine::TypeRegistry& types, engine::Operations& ops) {
    types.RegisterComponent<SquadMemberSlot>("SquadMemberSlot");
    types.RegisterComponent<SquadScreen>("SquadScreen");
    types.RegisterComponent<SquadPresets>("SquadPresets");
    RegisterWithNumber<SquadPresets>(ops, "SquadPresets.Save", &SquadPresets::Save);
    RegisterWithNumber<SquadPresets>(ops, "SquadPresets.Load", &SquadPresets::Load);
    types.RegisterComponent<LevelInfoCell>("LevelInfoCell");
    types.RegisterComponent<LevelSelectionScreen>("LevelSelectionScreen");
    types.RegisterComponent<SweepScreen>("SweepScreen");
    types.RegisterComponent<MapProgressMarks>("MapProgressMarks");
    types.RegisterComponent<GalaxyMapView>("GalaxyMapView");
    types.RegisterComponent<EmptyListText>("EmptyListText");
    types.RegisterComponent<FirstStepsHints>("FirstStepsHints");
    ops.RegisterMember<FirstStepsHints>("FirstStepsHints.Dismiss", &FirstStepsHints::Dismiss);
    RegisterWithNumber<LevelInfoCell>(ops, "LevelInfoCell.Sweep", &LevelInfoCell::Sweep);
    ops.RegisterMember<SweepScreen>("SweepScreen.Close", &SweepScreen::Close);
    ops.RegisterMember<SquadScreen>("SquadScreen.ApplySquad", &SquadScreen::ApplySquad);
    RegisterWithNumber<SquadScreen>(ops, "SquadScreen.RemoveSquadMember", &SquadScreen::RemoveSquadMember);
    // Two operations are called StartLevel: the cell's takes no argument, while the level
    // selection screen's takes the binding's number. The type prefix keeps them apart.
    ops.RegisterMember<LevelInfoCell>("LevelInfoCell.StartLevel", &LevelInfoCell::StartLevel);
    RegisterWithNumber<LevelSelectionScreen>(ops, "LevelSelectionScreen.StartLevel", &LevelSelectionScreen::StartLevel);
}

}  // namespace

void RegisterScreenTypes() {
    static std::once_flag once;
    // Repeated or concurrent calls register only one time, and a concurrent caller waits until the
    // first has finished. If the lambda throws, the flag stays unset and the next call starts
    // again from the top.
    std::call_once(once, [] {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        types.RegisterComponent<LeaderboardScreen>("LeaderboardScreen");
        types.RegisterComponent<VictoryScreen>("VictoryScreen");
        types.RegisterComponent<HeroExpSlot>("HeroExpSlot");
        engine::Operations& ops = engine::Operations::Instance();
        ops.RegisterMember<LeaderboardScreen>("LeaderboardScreen.ShowArenaRating", &LeaderboardScreen::ShowArenaRating);
        ops.RegisterMember<LeaderboardScreen>("LeaderboardScreen.ShowTeamPower", &LeaderboardScreen::ShowTeamPower);
        RegisterManagementScreens();
        RegisterTravelScreens(types, ops);

        // The arena and achievements screens.
        types.RegisterComponent<ArenaScreen>("ArenaScreen");
        types.RegisterComponent<PlayerSlot>("PlayerSlot");
        types.RegisterComponent<AchievementsScreen>("AchievementsScreen");
        types.RegisterComponent<AchievementSlot>("AchievementSlot");
        ops.RegisterMember<PlayerSlot>("PlayerSlot.StartFight", &PlayerSlot::StartFight);
        // Does by hand what RegisterWithNumber does: finds the screen from the tapped widget and
        // passes it the binding's number.
        ops.Register("ArenaScreen.ReplayFight", [](const engine::OperationCall& call) {
            if (ArenaScreen* screen = engine::Operations::FindInParents<ArenaScreen>(call.source)) {
                screen->ReplayFight(call.intArg);
            }
        });
    });
}
