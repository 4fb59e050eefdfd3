#pragma once
// One battle room: a component on the root of every room template (one per
// campaign level, and the arena rooms). It holds the room's editor data: the
// camera placement, the sky, where the squad enters and stands, the enemies
// placed in the room and the room's rewards.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "battle/HeroController.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

class RoomController : public engine::Component {
public:
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("m_cameraPosition", m_cameraPosition);
        v.Field("m_customSkybox", m_customSkybox);
        v.Field("m_enterPoints", m_enterPoints);
        v.Field("m_standPoints", m_standPoints);
        v.Field("m_enemyHeroes", m_enemyHeroes);
        v.Field("m_dropTable", m_dropTable);
        v.Field("m_minMoneyReward", m_minMoneyReward);
        v.Field("m_maxMoneyReward", m_maxMoneyReward);
        v.Field("m_expReward", m_expReward);
    }

    int MinMoneyReward() const { return m_minMoneyReward; }
    int MaxMoneyReward() const { return m_maxMoneyReward; }
    int ExpReward() const { return m_expReward; }
    const std::vector<glm::vec2>& DropTable() const { return m_dropTable; }
    std::vector<HeroController*> EnemyHeroes() const;

    engine::Handle<engine::GameObject> m_cameraPosition;
    std::shared_ptr<engine::Material> m_customSkybox;  // none: the game's default sky
    // For squad slot i: where its hero is created and where it runs to.
    std::vector<engine::Handle<engine::GameObject>> m_enterPoints;
    std::vector<engine::Handle<engine::GameObject>> m_standPoints;
    std::vector<engine::Handle<HeroController>> m_enemyHeroes;  // in room order
    std::vector<glm::vec2> m_dropTable;                         // x = item id, y = weight
    int m_minMoneyReward = 100;                                 // both ends included
    int m_maxMoneyReward = 120;
    int m_expReward = 100;
};
