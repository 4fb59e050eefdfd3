#include "battle/BattlePresentation.h"

#include <algorithm>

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

bool IsBossActing(const HeroController* hero) {
    return hero != nullptr && hero->IsAI() && BattlePresentation::IsBoss(hero->ID());
}
}  // namespace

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
    if (Shown()) {
        SpawnEffect(engine::Resources::Load<engine::GameObject>(path).Get(), position, parent);
    }
}

void BattlePresentation::ShowHit(const HeroController& victim, const HeroController* attacker, bool critical) {
    if (!Shown()) {
        return;
    }
    SpawnEffect(critical ? CriticalHitEffect : HitEffect, victim.GetTransform().Position(),
                victim.GetGameObject().Parent());
    if (IsBossActing(attacker)) {
        engine::CameraShake::Shake(critical ? 1.5f * BossShake : BossShake, BossShakeTime);
    }
}

void BattlePresentation::ShowHeal(const HeroController& target) {
    SpawnEffect(HealEffect, target.GetTransform().Position(), target.GetGameObject().Parent());
}
