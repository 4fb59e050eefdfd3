/*
 * Shows one opponent's name, figures and squad, and starts an arena fight against them. SetInfo
 * copies the opponent data and rebuilds the labels, pictures and hero templates from it;
 * StartFight later passes that copy on, so SetInfo has to come first.
 */
#include "screens/PlayerSlot.h"

#include "battle/GameLinks.h"
#include "flow/GameController.h"
#include "platform/engine/ColorUtil.h"

namespace {

void SetLabel(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->text = text;
    }
}

}  // namespace

void PlayerSlot::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_squadMemberSlots", m_squadMemberSlots);
    v.Field("m_playerRatingLabel", m_playerRatingLabel);
    v.Field("m_playerNameLabel", m_playerNameLabel);
    v.Field("m_powerLabel", m_powerLabel);
    v.Field("m_achievementsLabel", m_achievementsLabel);
    v.Field("m_fightButton", m_fightButton);
    v.Field("m_canFight", m_canFight);
}

void PlayerSlot::SetInfo(const OpponentData& data) {
    m_oppData = data;
    m_squadHeroes.clear();
    int power = 0;
    // An opponent without a stored squad is treated as having an empty one, with power 0.
    const std::vector<int> squad = data.squadInfo.squadHeroes.value_or(std::vector<int>{});
    for (std::size_t i = 0; i < squad.size(); ++i) {
        const int id = squad[i];
        // The squad may be longer than the row of pictures. The extra heroes have no picture but
        // still count in the templates and the power.
        SquadMemberSlot* picture = i < m_squadMemberSlots.size() ? m_squadMemberSlots[i].Get() : nullptr;
        if (id < 0) {
            // An empty handle keeps m_squadHeroes aligned with the squad positions.
            m_squadHeroes.emplace_back();
            if (picture != nullptr) {
                picture->SetInfo(nullptr);
            }
            continue;
        }
        m_squadHeroes.emplace_back(GameLinks::Catalog().GetHeroByID(id));
        std::shared_ptr<HeroData> record;
        // The hero records are optional and searched by ID, the first match being used. Without a
        // record the picture is given null, as for an empty position, and no power is added,
        // though the template stays in the list.
        if (data.heroesData.heroesData) {
            for (const auto& candidate : *data.heroesData.heroesData) {
                if (candidate && candidate->ID == id) {
                    record = candidate;
                    break;
                }
            }
        }
        if (picture != nullptr) {
            picture->SetInfo(record.get());
        }
        if (record) {
            power += record->GetPower();
        }
    }
    // Positions the stored squad does not reach are empty.
    for (std::size_t i = squad.size(); i < m_squadMemberSlots.size(); ++i) {
        if (SquadMemberSlot* picture = m_squadMemberSlots[i].Get()) {
            picture->SetInfo(nullptr);
        }
    }
    SetLabel(m_powerLabel, std::to_string(power));
    SetLabel(m_playerRatingLabel, std::to_string(data.rating));
    // The name is what its player typed: shown as typed.
    SetLabel(m_playerNameLabel, engine::EscapeRichText(data.name));
    SetLabel(m_achievementsLabel, std::to_string(data.achievementsScore));
    if (engine::GameObject* fight = m_fightButton.Get()) {
        // m_canFight is read only here, so a change to it shows at the next SetInfo.
        fight->SetActive(m_canFight);
    }
}

void PlayerSlot::StartFight() {
    if (GameController* game = GameController::instance) {
        game->StartArenaFight(m_oppData);
    }
    GameLinks::Sound().PlaySound(SoundType::UI_Button);
}
