#include "battle/BattlePresentation.h"

#include "platform/engine/Engine.h"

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
}
