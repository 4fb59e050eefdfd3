/*
 * Shows what a battle looks like without changing its course: bursts for hits and heals, a camera
 * shake when a boss strikes, and auras for lasting buffs. One flag, set through SetShown, gates
 * all of it. No list of auras is kept: the combatant's own children, known by their name prefix,
 * are the record, and ShowAuras brings them in line with the current buffs on each call.
 */
#include "battle/BattlePresentation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/Buff.h"
#include "battle/HeroController.h"
#include "platform/engine/CameraShake.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Resources.h"

namespace {
struct PresentationState {
    bool shown = true;
};

constexpr const char* HitEffect = "Prefabs/Effects/Hit";
constexpr const char* CriticalHitEffect = "Prefabs/Effects/CriticalHit";
constexpr const char* HealEffect = "Prefabs/Effects/Heal";

constexpr int BossIds[] = {901, 905, 908, 911, 914, 917};
constexpr float BossShake = 0.12f;     // units
constexpr float BossShakeTime = 0.3f;  // seconds

// A lasting aura is a child of its combatant named after its template; one
// that is fading away is renamed, so a new buff of its kind starts afresh.
constexpr std::string_view AuraPrefix = "Aura:";
constexpr const char* FadingAuraName = "FadingAura";

std::string AuraName(const engine::GameObject& effect) {
    return std::string(AuraPrefix) + effect.Name();
}

// The id alone is not enough: the attacker must also be played by the AI. A null attacker counts
// as no boss.
bool IsBossActing(const HeroController* hero) {
    return hero != nullptr && hero->IsAI() && BattlePresentation::IsBoss(hero->ID());
}
}  // namespace

// Reads x alone, so it takes the model to be scaled evenly. Without a "Model" child the result is
// 1, which leaves sizes unchanged when multiplied.
float BattlePresentation::ModelScale(const HeroController& hero) {
    for (const auto& child : hero.GetGameObject().Children()) {
        if (child->Name() == "Model") {
            return child->GetTransform().LocalScale().x;
        }
    }
    return 1.0f;
}

bool BattlePresentation::IsBoss(int enemyId) {
    return std::find(std::begin(BossIds), std::end(BossIds), enemyId) != std::end(BossIds);
}

bool BattlePresentation::Shown() {
    return engine::ContextSlot<PresentationState>().shown;
}

void BattlePresentation::SetShown(bool shown) {
    engine::ContextSlot<PresentationState>().shown = shown;
    engine::ParticleBurst::SetEnabled(shown);  // shots and auras carry theirs into unseen battles too
}

void BattlePresentation::SpawnEffect(const engine::GameObject* effect, glm::vec3 position, engine::GameObject* parent) {
    if (effect != nullptr && Shown()) {
        engine::Instantiate(effect, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    }
}

void BattlePresentation::SpawnEffect(std::string_view path, glm::vec3 position, engine::GameObject* parent) {
    // Tested before loading, so an unseen battle does not load the prefab at all.
    if (Shown()) {
        SpawnEffect(engine::Resources::Load<engine::GameObject>(path).Get(), position, parent);
    }
}

void BattlePresentation::ShowHit(const HeroController& victim, const HeroController* attacker, bool critical) {
    if (!Shown()) {
        return;
    }
    // Placed under the victim's parent, not the victim, so the burst does not follow it when it
    // moves.
    SpawnEffect(critical ? CriticalHitEffect : HitEffect, victim.GetTransform().Position(),
                victim.GetGameObject().Parent());
    if (IsBossActing(attacker)) {
        // A critical strike shakes by 1.5 * 0.12 = 0.18 units, for the same time.
        engine::CameraShake::Shake(critical ? 1.5f * BossShake : BossShake, BossShakeTime);
    }
}

void BattlePresentation::ShowHeal(const HeroController& target) {
    SpawnEffect(HealEffect, target.GetTransform().Position(), target.GetGameObject().Parent());
}

void BattlePresentation::ShowAuras(HeroController& hero) {
    if (!Shown()) {
        return;
    }
    std::vector<const engine::GameObject*> wanted;
    // A dead combatant wants no auras, so the loop below retires all it still has.
    if (hero.State() != HeroController::HeroState::Death) {
        for (const Buff* buff : hero.GetBuffs()) {
            const engine::GameObject* effect = buff->m_lastingEffect.Get();
            // Several buffs with the same effect share one aura.
            if (effect != nullptr && std::find(wanted.begin(), wanted.end(), effect) == wanted.end()) {
                wanted.push_back(effect);
            }
        }
    }
    engine::GameObject& owner = hero.GetGameObject();
    std::vector<std::string> shown;
    for (const auto& child : owner.Children()) {
        if (!child->Name().starts_with(AuraPrefix)) {
            continue;
        }
        // Only the first child of a wanted name stays; a second with that name is retired like an
        // unwanted one.
        const bool keep =
            std::any_of(wanted.begin(), wanted.end(), [&](const auto* e) { return AuraName(*e) == child->Name(); }) &&
            std::find(shown.begin(), shown.end(), child->Name()) == shown.end();
        if (keep) {
            shown.push_back(child->Name());
            continue;
        }
        // Stops emitting; the particles in the air finish and the effect removes itself.
        child->SetName(FadingAuraName);
        // Without a burst there is nothing to fade out, so the object is destroyed instead.
        if (auto* burst = child->GetComponent<engine::ParticleBurst>()) {
            burst->loop = false;
        } else {
            engine::Object::Destroy(child.get());
        }
    }
    const float scale = ModelScale(hero);
    for (const engine::GameObject* effect : wanted) {
        // An aura that was kept is left running, so repeated calls do not restart it.
        if (std::find(shown.begin(), shown.end(), AuraName(*effect)) != shown.end()) {
            continue;
        }
        engine::Handle<engine::GameObject> aura =
            engine::Instantiate(effect, owner.GetTransform().Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &owner);
        if (!aura) {
            continue;
        }
        aura->SetName(AuraName(*effect));
        if (auto* burst = aura->GetComponent<engine::ParticleBurst>()) {
            // Fits the aura to the model: at scale 1.5 a radius of 0.4 becomes 0.6. This is done
            // once, on the new copy, so the factor does not build up over later calls.
            burst->offset *= scale;
            burst->emitRadius *= scale;
        }
    }
}
