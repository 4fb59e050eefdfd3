/*
 * Runs the fade in and counts the fades in progress. Awake stores the group's alpha as the goal,
 * OnEnable drops it to zero, Update raises it, and Finish restores the goal when time is up or the
 * object is disabled. m_running makes each component count at most once, so every increment is
 * matched by one decrement.
 */
#include "platform/engine/ui/ScreenFade.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine {

namespace {
struct FadeState {
    int running = 0;
};
}  // namespace

int ScreenFade::Running() {
    Engine* engine = Engine::Current();
    const int closing = engine != nullptr ? engine->GetUi().ClosingScreensFading() : 0;
    return ContextSlot<FadeState>().running + closing;
}

void ScreenFade::Awake() {
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (group == nullptr) {
        group = GetGameObject().AddComponent<CanvasGroup>();
    }
    m_group = group;
    // Must be read before OnEnable writes zero, or the fade would end invisible.
    m_alpha = group->alpha;
}

void ScreenFade::OnEnable() {
    CanvasGroup* group = m_group.Get();
    const float seconds = FadeSeconds();
    if (group == nullptr || seconds <= 0.0f) {
        return;
    }
    m_elapsed = 0.0f;
    group->alpha = 0.0f;
    if (!m_running) {
        m_running = true;
        ++ContextSlot<FadeState>().running;
    }
}

void ScreenFade::OnDisable() {
    Finish();
}

void ScreenFade::Finish() {
    if (CanvasGroup* group = m_group.Get()) {
        group->alpha = m_alpha;
    }
    if (m_running) {
        m_running = false;
        --ContextSlot<FadeState>().running;
    }
}

void ScreenFade::Update() {
    if (!m_running) {
        return;
    }
    m_elapsed += Time::UnscaledDeltaTime();
    const float seconds = FadeSeconds();
    const float t = std::clamp(m_elapsed / seconds, 0.0f, 1.0f);
    if (t >= 1.0f) {
        Finish();
        return;
    }
    if (CanvasGroup* group = m_group.Get()) {
        // Halfway through, t = 0.5 gives 0.5 * 1.5 = 0.75 of the goal.
        group->alpha = m_alpha * t * (2.0f - t);  // eases out
    }
}

}  // namespace engine
