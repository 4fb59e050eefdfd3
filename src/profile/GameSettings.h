#pragma once
// The game's settings that are not balance: the identifiers the game
// service registered for the achievements and leaderboards, the two
// community links of the menu, and the timing of the online presence.
// Loaded from "Prefabs/Settings/GameSettings".

#include <memory>
#include <string>

#include "platform/engine/Asset.h"

class GameSettings : public engine::Asset {
public:
    static constexpr const char* ResourcePath = "Prefabs/Settings/GameSettings";

    std::string achievement_am_i_rich = "achievement_am_i_rich";
    std::string achievement_actually_rich = "achievement_actually_rich";
    std::string achievement_fighter = "achievement_fighter";
    std::string achievement_gladiator = "achievement_gladiator";
    std::string achievement_champion = "achievement_champion";
    std::string achievement_team_building = "achievement_team_building";
    std::string achievement_epic_gear = "achievement_epic_gear";
    std::string achievement_grade_my_upgrade = "achievement_grade_my_upgrade";
    std::string achievement_powerful_army = "achievement_powerful_army";
    std::string achievement_defender_of_mars = "achievement_defender_of_mars";
    std::string leaderboard_arena_rating = "leaderboard_arena_rating";
    std::string leaderboard_team_power = "leaderboard_team_power";

    std::string chatInviteLink;
    std::string communityPageLink;

    // An account's "online" claim without a heartbeat this long counts as free.
    int presenceTimeoutSeconds = 90;
    // How often a device that is online refreshes its claim.
    int presenceHeartbeatSeconds = 30;

    void VisitFields(engine::FieldVisitor& v) override;

    // The timeout, unless STARSQUAD_PRESENCE_TIMEOUT (whole seconds above 0) replaces it.
    int PresenceTimeoutSeconds() const;

    // The running engine's settings; the defaults above when the file is
    // missing or there is no engine. Call on the main thread.
    static std::shared_ptr<const GameSettings> Current();
};
