#include "screens/ScreenTypes.h"

#include <mutex>

#include "platform/engine/Registry.h"
#include "platform/engine/ui/Operations.h"
#include "screens/AchievementSlot.h"
#include "screens/AchievementsScreen.h"
#include "screens/ArenaScreen.h"
#include "screens/LeaderboardScreen.h"
#include "screens/PlayerSlot.h"
#include "screens/SquadMemberSlot.h"
#include "screens/VictoryScreen.h"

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

        // The arena and achievements screens.
        types.RegisterComponent<ArenaScreen>("ArenaScreen");
        types.RegisterComponent<PlayerSlot>("PlayerSlot");
        types.RegisterComponent<SquadMemberSlot>("SquadMemberSlot");
        types.RegisterComponent<AchievementsScreen>("AchievementsScreen");
        types.RegisterComponent<AchievementSlot>("AchievementSlot");
        ops.RegisterMember<PlayerSlot>("PlayerSlot.StartFight", &PlayerSlot::StartFight);
    });
}
