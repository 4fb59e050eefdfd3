/*
 * Supplies the settings object and one value that the environment can override. Current picks
 * between the loaded asset and built-in defaults, so callers get a usable object even without an
 * engine; VisitFields hands the members to the engine by name.
 */
#include "profile/GameSettings.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Resources.h"

// The strings name the fields to the visitor, separately from the C++ members, so renaming a
// member does not change them.
void GameSettings::VisitFields(engine::FieldVisitor& v) {
    v.Field("achievement_am_i_rich", achievement_am_i_rich);
    v.Field("achievement_actually_rich", achievement_actually_rich);
    v.Field("achievement_fighter", achievement_fighter);
    v.Field("achievement_gladiator", achievement_gladiator);
    v.Field("achievement_champion", achievement_champion);
    v.Field("achievement_team_building", achievement_team_building);
    v.Field("achievement_epic_gear", achievement_epic_gear);
    v.Field("achievement_grade_my_upgrade", achievement_grade_my_upgrade);
    v.Field("achievement_powerful_army", achievement_powerful_army);
    v.Field("achievement_defender_of_mars", achievement_defender_of_mars);
    v.Field("leaderboard_arena_rating", leaderboard_arena_rating);
    v.Field("leaderboard_team_power", leaderboard_team_power);
    v.Field("chatInviteLink", chatInviteLink);
    v.Field("communityPageLink", communityPageLink);
    v.Field("presenceTimeoutSeconds", presenceTimeoutSeconds);
    v.Field("presenceHeartbeatSeconds", presenceHeartbeatSeconds);
}

int GameSettings::PresenceTimeoutSeconds() const {
    if (const char* text = std::getenv("STARSQUAD_PRESENCE_TIMEOUT")) {
        char* end = nullptr;
        const long seconds = std::strtol(text, &end, 10);
        // The whole text must be a number from 1 to 86400 (one day). "120" is taken; "90s" stops
        // at the s, an empty text has no digits, and an overflowing number exceeds the limit, so
        // these are logged and the field's value is used.
        if (end != text && *end == '\0' && seconds > 0 && seconds <= 24L * 3600L) {
            return static_cast<int>(seconds);
        }
        spdlog::error("STARSQUAD_PRESENCE_TIMEOUT=\"{}\" is not a number of seconds; using {}", text,
                      presenceTimeoutSeconds);
    }
    return presenceTimeoutSeconds;
}

std::shared_ptr<const GameSettings> GameSettings::Current() {
    // Built once and shared by later calls that need the fallback.
    static const auto defaults = std::make_shared<const GameSettings>();
    if (engine::Engine::Current() == nullptr) {
        return defaults;
    }
    // A null result falls through to the defaults.
    if (auto loaded = engine::Resources::Load<GameSettings>(ResourcePath)) {
        return loaded;
    }
    return defaults;
}
