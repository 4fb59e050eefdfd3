#include "battle/BattlePresentation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Particles.h"

namespace {
struct PresentationState {
    bool shown = true;
};
}  // namespace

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
