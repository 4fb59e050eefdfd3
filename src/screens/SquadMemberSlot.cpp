/*
 * Fills one squad position from a hero record, and resets it to the default picture when the
 * record is null.
 */
#include "screens/SquadMemberSlot.h"

#include <string>

#include "battle/GameLinks.h"
#include "battle/HeroController.h"
#include "platform/engine/GameObject.h"

void SquadMemberSlot::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_stars", m_stars);
    v.Field("m_levelLabel", m_levelLabel);
    v.Field("m_avatar", m_avatar);
    v.Field("m_defaultAvatar", m_defaultAvatar);
}

void SquadMemberSlot::SetInfo(const HeroData* data) {
    const HeroController* hero =
        data != nullptr ? GameLinks::Catalog().GetHeroByID(data->ID) : nullptr;
    if (engine::Image* avatar = m_avatar.Get()) {
        // A record whose ID the catalog lacks also gets the default picture, yet keeps its level
        // line and stars.
        avatar->sprite = hero != nullptr ? hero->Avatar() : m_defaultAvatar;
    }
    if (engine::Text* label = m_levelLabel.Get()) {
        label->text = data != nullptr ? "lvl " + std::to_string(data->Level) : std::string();
    }
    for (std::size_t k = 0; k < m_stars.size(); ++k) {
        engine::GameObject* star = m_stars[k].Get();
        if (star == nullptr) {
            continue;
        }
        if (engine::GameObject* frame = star->Parent()) {
            frame->SetActive(data != nullptr);
        }
        // With UpgradeLevel 2, stars 0 and 1 are shown and later ones hidden, while their frames
        // stay visible.
        star->SetActive(data != nullptr && static_cast<int>(k) < data->UpgradeLevel);
    }
}
