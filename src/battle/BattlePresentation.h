#pragma once
// Whether the running engine's battles are seen. The headless runner turns
// it off: combatants then queue and show no announcements (texts over their
// heads), which change nothing in a battle but cost a timed wait each, and
// spawn no effects, move no animator and hover nothing.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

class BattlePresentation {
public:
    static bool Shown();
    static void SetShown(bool shown);

    // A hit, death or buff effect at `position` under `parent`: a copy of
    // `effect` that only draws, so unseen battles make none.
    static void SpawnEffect(const engine::GameObject* effect, glm::vec3 position, engine::GameObject* parent);
};
