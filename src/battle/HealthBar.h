#pragma once
// The bar above a combatant: health fill, rarity-coloured level icon, the
// target arrow and the buff icons.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/FrontEnd.h"
#include "platform/engine/Handle.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ui/Graphic.h"

class Buff;
class HeroController;

// One buff slot of the bar; its own image is the background.
class BuffStatusIcon : public engine::Component {
public:
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("m_icon", m_icon);
        v.Field("m_lifetimeLabel", m_lifetimeLabel);
    }
    // Background in the buff or debuff colour, the buff's icon, its turns left.
    void SetBuffStatus(Buff& buff);

    engine::Handle<engine::Image> m_icon;
    engine::Handle<engine::Text> m_lifetimeLabel;
};

class HealthBar : public engine::Component {
public:
    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    // Grows with the distance from the camera so it stays readable.
    void LateUpdate() override;

    // Keeps the owner and has it colour the level icon and write the level.
    void SetOwner(HeroController& owner);
    // Fill amount and colour; the colour changes strictly below each threshold.
    void SetPercent(float percent);
    // Shows the owner's first buffs, in application order, one per slot.
    void RefreshBuffs();
    void ShowArrow();
    void HideArrow();

    engine::Handle<engine::Image> m_fill;
    engine::Handle<engine::Image> m_levelIcon;
    engine::Handle<engine::Text> m_levelLabel;
    engine::Handle<engine::GameObject> m_arrow;
    engine::Color m_highValueColor{0.3f, 0.85f, 0.4f, 1.0f};
    engine::Color m_mediumValueColor{1.0f, 0.8f, 0.0f, 1.0f};
    engine::Color m_lowValueColor{1.0f, 0.23f, 0.19f, 1.0f};
    float m_mediumValueThreshold = 0.5f;
    float m_lowValueThreshold = 0.25f;
    std::vector<engine::Handle<BuffStatusIcon>> m_buffsIcons;

private:
    engine::Handle<HeroController> m_owner;
    glm::vec3 m_scale{1.0f};  // the bar's local scale when it first became active
};
