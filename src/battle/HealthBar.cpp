/*
 * Draws a combatant's health, level and buffs on a bar that is given its owner through SetOwner.
 * Health is pulled from the owner in every LateUpdate, whereas buff icons change only when
 * RefreshBuffs is called. Scaling and buff icons are skipped when the battle is not shown, but the
 * health fill is still updated. Image, label and arrow handles may be empty, and the parts drawn
 * here are then left out.
 */
#include "battle/HealthBar.h"

#include "battle/BattlePresentation.h"
#include "battle/Buff.h"
#include "battle/ColourSafe.h"
#include "battle/GameLinks.h"
#include "battle/HeroController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"

void BuffStatusIcon::SetBuffStatus(Buff& buff) {
    if (engine::Image* background = GetComponent<engine::Image>()) {
        const CatalogLinks& catalog = GameLinks::Catalog();
        background->color = buff.IsNegative() ? catalog.DebuffColor() : catalog.BuffColor();
    }
    if (engine::Image* icon = m_icon.Get()) {
        icon->sprite = buff.GetIcon();
    }
    if (engine::Text* label = m_lifetimeLabel.Get()) {
        // A copy of the count at this moment; it stays on screen until the slot is filled again.
        label->text = std::to_string(buff.GetCurrLifetime());
    }
    ColourSafe::MarkBuffIcon(*this, buff.IsNegative());
}

void HealthBar::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_fill", m_fill);
    v.Field("m_levelIcon", m_levelIcon);
    v.Field("m_levelLabel", m_levelLabel);
    v.Field("m_arrow", m_arrow);
    v.Field("m_highValueColor", m_highValueColor);
    v.Field("m_mediumValueColor", m_mediumValueColor);
    v.Field("m_lowValueColor", m_lowValueColor);
    v.Field("m_mediumValueThreshold", m_mediumValueThreshold);
    v.Field("m_lowValueThreshold", m_lowValueThreshold);
    v.Field("m_buffsIcons", m_buffsIcons);
}

void HealthBar::Start() {
    // LateUpdate multiplies this stored scale instead of the current one, so the growth does not
    // build up from frame to frame.
    m_scale = GetTransform().LocalScale();
}

void HealthBar::LateUpdate() {
    // The bar follows its combatant's health itself, so combatants without
    // a bar (unseen battles) have no per-frame work.
    if (const HeroController* owner = m_owner.Get()) {
        SetPercent(owner->HealthPercent());
    }
    const engine::Camera* camera = engine::Camera::Main();
    // The scale only keeps the bar readable on screen.
    if (camera == nullptr || !BattlePresentation::Shown()) {
        return;
    }
    const float distance = glm::distance(camera->GetTransform().Position(), GetTransform().Position());
    // The factor is 0.35 at distance 0, 0.7 at distance 5 and 1.05 at distance 10, so it rises
    // evenly and never reaches zero.
    GetTransform().SetLocalScale(m_scale * (0.35f * (distance / 5.0f + 1.0f)));
}

void HealthBar::SetOwner(HeroController& owner) {
    m_owner = &owner;
    owner.FillRarityLevelLabels(m_levelIcon.Get(), m_levelLabel.Get());
}

void HealthBar::SetPercent(float percent) {
    engine::Image* fill = m_fill.Get();
    if (fill == nullptr) {
        return;
    }
    fill->fillAmount = percent;
    // The lower threshold is tested first, because a value under it is normally under the medium
    // one too. With the defaults, 0.2 is low, exactly 0.25 is medium and exactly 0.5 is high.
    if (percent < m_lowValueThreshold) {
        fill->color = m_lowValueColor;
    } else if (percent < m_mediumValueThreshold) {
        fill->color = m_mediumValueColor;
    } else {
        fill->color = m_highValueColor;
    }
    const HeroController* owner = m_owner.Get();
    // Without an owner the bar is marked as not belonging to the AI, so SetPercent also works
    // before SetOwner.
    ColourSafe::MarkHealthBar(*this, owner != nullptr && owner->IsAI(), percent);
}

void HealthBar::RefreshBuffs() {
    if (!BattlePresentation::Shown()) {
        return;  // the icons only show the buffs; nobody sees them here
    }
    HeroController* owner = m_owner.Get();
    // No owner gives an empty list, which hides each slot below.
    const std::vector<Buff*> buffs = owner != nullptr ? owner->GetBuffs() : std::vector<Buff*>{};
    // Only slots that change between shown and hidden are switched.
    for (std::size_t i = 0; i < m_buffsIcons.size(); ++i) {
        if (BuffStatusIcon* slot = m_buffsIcons[i].Get()) {
            // With two buffs and three slots, slots 0 and 1 are filled and slot 2 is hidden; with
            // more buffs than slots, the later buffs are not drawn. An empty slot handle still
            // uses up its index.
            const bool shown = i < buffs.size();
            if (shown) {
                // Filled before it is activated, so a reused slot does not appear with its former
                // buff.
                slot->SetBuffStatus(*buffs[i]);
            }
            slot->GetGameObject().SetActive(shown);
        }
    }
}

void HealthBar::ShowArrow() {
    if (engine::GameObject* arrow = m_arrow.Get()) {
        arrow->SetActive(true);
    }
}

void HealthBar::HideArrow() {
    if (engine::GameObject* arrow = m_arrow.Get()) {
        arrow->SetActive(false);
    }
}
