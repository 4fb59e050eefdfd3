#include "screens/ScreenTypes.h"

#include <mutex>

#include "platform/engine/Registry.h"
#include "platform/engine/ui/Operations.h"
#include "screens/HeroInfoSlot.h"
#include "screens/ItemInfoCell.h"
#include "screens/LeaderboardScreen.h"
#include "screens/VictoryScreen.h"
#include "screens/LevelInfoCell.h"
#include "screens/LevelSelectionScreen.h"
#include "screens/SquadMemberSlot.h"
#include "screens/SquadScreen.h"

namespace {

// "Type.Operation" with the binding's number, on the nearest T among the widget's parents.
template <class T>
void RegisterWithNumber(engine::Operations& ops, const std::string& name, void (T::*operation)(int)) {
    ops.Register(name, [operation](const engine::OperationCall& call) {
        if (T* target = engine::Operations::FindInParents<T>(call.source)) {
            (target->*operation)(call.intArg);
        }
    });
}

void RegisterTravelScreens(engine::TypeRegistry& types, engine::Operations& ops) {
    types.RegisterComponent<HeroInfoSlot>("HeroInfoSlot");
    types.RegisterComponent<ItemInfoCell>("ItemInfoCell");
    types.RegisterComponent<SquadMemberSlot>("SquadMemberSlot");
    types.RegisterComponent<SquadScreen>("SquadScreen");
    types.RegisterComponent<LevelInfoCell>("LevelInfoCell");
    types.RegisterComponent<LevelSelectionScreen>("LevelSelectionScreen");
    ops.RegisterMember<HeroInfoSlot>("HeroInfoSlot.SelectHero", &HeroInfoSlot::SelectHero);
    ops.RegisterMember<ItemInfoCell>("ItemInfoCell.ShowDescription", &ItemInfoCell::ShowDescription);
    ops.RegisterMember<SquadScreen>("SquadScreen.ApplySquad", &SquadScreen::ApplySquad);
    RegisterWithNumber<SquadScreen>(ops, "SquadScreen.RemoveSquadMember", &SquadScreen::RemoveSquadMember);
    ops.RegisterMember<LevelInfoCell>("LevelInfoCell.StartLevel", &LevelInfoCell::StartLevel);
    RegisterWithNumber<LevelSelectionScreen>(ops, "LevelSelectionScreen.StartLevel", &LevelSelectionScreen::StartLevel);
}

}  // namespace

void RegisterScreenTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        types.RegisterComponent<LeaderboardScreen>("LeaderboardScreen");
        types.RegisterComponent<VictoryScreen>("VictoryScreen");
        types.RegisterComponent<HeroExpSlot>("HeroExpSlot");
        engine::Operations& ops = engine::Operations::Instance();
        ops.RegisterMember<LeaderboardScreen>("LeaderboardScreen.ShowArenaRating", &LeaderboardScreen::ShowArenaRating);
        ops.RegisterMember<LeaderboardScreen>("LeaderboardScreen.ShowTeamPower", &LeaderboardScreen::ShowTeamPower);
        RegisterTravelScreens(engine::TypeRegistry::Instance(), ops);
    });
}
