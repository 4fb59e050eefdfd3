#pragma once
// One opponent row of the arena screen, and the player card shown from the
// chat: name, arena rating, achievements score, the squad's pictures with its
// total power, and (in the arena) a fight button.

#include <vector>

#include "battle/HeroController.h"
#include "flow/ArenaViews.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"
#include "screens/SquadMemberSlot.h"

class PlayerSlot : public engine::Component, public PlayerCardView {
public:
    std::vector<engine::Handle<SquadMemberSlot>> m_squadMemberSlots;
    engine::Handle<engine::Text> m_playerRatingLabel;
    engine::Handle<engine::Text> m_playerNameLabel;
    engine::Handle<engine::Text> m_powerLabel;
    engine::Handle<engine::Text> m_achievementsLabel;
    // The fight button, shown only where a fight can start (not on a player card).
    engine::Handle<engine::GameObject> m_fightButton;
    bool m_canFight = true;

    void SetInfo(const OpponentData& data) override;
    void StartFight();
    const OpponentData& Data() const { return m_oppData; }
    // The opponent's squad as hero templates (null for an empty position).
    const std::vector<engine::Handle<HeroController>>& SquadHeroes() const { return m_squadHeroes; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::vector<engine::Handle<HeroController>> m_squadHeroes;
    OpponentData m_oppData;
};
