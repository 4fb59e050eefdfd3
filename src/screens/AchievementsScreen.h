#pragma once
// The achievements screen: one row per achievement of the game service, in
// the service's order, built afresh each time the screen is shown so the
// bars follow the player's credits and rating.

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class AchievementsScreen : public engine::Component {
public:
    static constexpr int PointsPerAchievement = 10;

    engine::Handle<engine::GameObject> m_scrollContent;
    engine::Handle<engine::GameObject> m_achievementSlotPrefab;
    // Row a goes at m_firstRowPosition + a * (0, -m_rowPitch); the content
    // is m_rowPitch * (rows + 1) high.
    glm::vec2 m_firstRowPosition{130.0f, -200.0f};
    float m_rowPitch = 260.0f;

    void OnEnable() override;
    void RefreshInfo();
    const std::vector<engine::Handle<engine::GameObject>>& Slots() const { return m_slots; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::vector<engine::Handle<engine::GameObject>> m_slots;
};
