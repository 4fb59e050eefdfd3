#pragma once
// Whether the running engine's battles are seen. The headless runner turns
// it off: combatants then queue and show no announcements (texts over their
// heads), which change nothing in a battle but cost a timed wait each, and
// spawn no effects, move no animator and hover nothing.
//
// The looks of battle events live here too, each a template under
// Prefabs/Effects spawned only when the battle is seen.

#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}
class HeroController;

class BattlePresentation {
public:
    static bool Shown();
    static void SetShown(bool shown);

    // Each location's chief and the other giants of the campaign: enemies
    // whose models stand twice the size of their kind's and whose blows
    // shake the camera.
    static bool IsBoss(int enemyId);
    // The scale of a combatant's drawn model (its "Model" child), 1 without one.
    static float ModelScale(const HeroController& hero);

    // A hit, death or buff effect at `position` under `parent`: a copy of
    // `effect` that only draws, so unseen battles make none.
    static void SpawnEffect(const engine::GameObject* effect, glm::vec3 position, engine::GameObject* parent);
    // The same for the template at `path` (Prefabs/Effects/...).
    static void SpawnEffect(std::string_view path, glm::vec3 position, engine::GameObject* parent);

    // Damage landed on `victim`: sparks, a heavier burst for a critical, and
    // a short camera shake when a boss struck.
    static void ShowHit(const HeroController& victim, const HeroController* attacker, bool critical);
    // Health restored to `target`: a rising green glow.
    static void ShowHeal(const HeroController& target);
    // Matches `hero`'s lasting auras to its live buffs: one looping aura per
    // kind of buff on it, in its kind's colour, fading away once no buff of
    // that kind is left or the combatant has fallen. Called whenever its
    // buffs change and at its death.
    static void ShowAuras(HeroController& hero);
};
