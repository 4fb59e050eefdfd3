#pragma once
// The leaderboard screen: the ten best commanders of a leaderboard and the
// player's own place with the neighbours just above and below, one row each.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"
#include "profile/LeaderboardTable.h"

class LeaderboardScreen : public engine::Component {
public:
    static constexpr const char* ArenaRating = "leaderboard_arena_rating";
    static constexpr const char* TeamPower = "leaderboard_team_power";

    engine::Handle<engine::GameObject> m_rowPrefab;
    engine::Handle<engine::GameObject> m_rows;
    engine::Handle<engine::Text> m_status;

    void OnEnable() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    void ShowArenaRating() { Show(ArenaRating); }
    void ShowTeamPower() { Show(TeamPower); }

private:
    void Show(const std::string& leaderboard);
    void ClearRows();
    void AddRow(const LeaderboardRow* row);  // null: a gap between the top and the player's place
    void Draw(const LeaderboardTable& table);

    std::string m_leaderboard = ArenaRating;
    bool m_waiting = false;
};
