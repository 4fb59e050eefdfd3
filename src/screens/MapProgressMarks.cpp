/*
 * Writes the campaign progress under each destination of the galaxy map. Each time the component
 * is enabled it walks the locations, compares the profile's count of won levels with the number of
 * levels the game has, and puts the result into that destination's text.
 */
#include "screens/MapProgressMarks.h"

#include <algorithm>

#include "flow/GameController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "profile/PlayerProfile.h"

void MapProgressMarks::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_destinations", m_destinations);
}

std::string MapProgressMarks::ProgressText(int won, int levels) {
    const std::string count = std::to_string(won) + "/" + std::to_string(levels);
    return won >= levels ? "<color=#7ee08a>Campaign " + count + " cleared</color>" : "Campaign " + count;
}

void MapProgressMarks::OnEnable() {
    const GameController* game = GameController::instance;
    const PlayerProfile* profile = PlayerProfile::instance.Get();
    engine::GameObject* destinations = m_destinations.Get();
    if (game == nullptr || profile == nullptr || destinations == nullptr) {
        return;
    }
    for (const GameController::GalaxyLocation location : GameController::LocationLoadOrder) {
        // The spaceship gets no progress line, so its text is left alone.
        if (location == GameController::GalaxyLocation::Spaceship) {
            continue;
        }
        engine::GameObject* kind =
            destinations->FindChild(std::string(GameController::LocationName(location)) + "/Kind");
        auto* text = kind != nullptr ? kind->GetComponent<engine::Text>() : nullptr;
        if (text == nullptr) {
            continue;
        }
        const int levels = static_cast<int>(game->GetLocationLevels(location).size());
        // Capped at the number of levels: a stored count of 9 with 8 levels is shown as 8/8.
        const int won = std::min(profile->LocationLevels(static_cast<int>(location)), levels);
        text->text = ProgressText(won, levels);
    }
}
