#pragma once
// Fades a screen or popup in when it opens: its canvas group's alpha rises
// from nothing to its own value over a tenth of a second or so, on unscaled
// time; and out when it closes, over the same time. Only the look changes:
// the screen's buttons take taps from the first frame, and it closes at once
// when the game closes it, so the fading out is a picture the UI pass keeps
// drawing (ClosingScreens), not the screen.

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

namespace engine {

class CanvasGroup;

class ScreenFade final : public Component {
public:
    float duration = 0.12f;  // seconds, at most MaxDuration

    static constexpr float MaxDuration = 0.15f;

    // Fades in or out still running in the running engine (screenshots
    // wait for them).
    static int Running();

    float FadeSeconds() const { return std::min(duration, MaxDuration); }

    void VisitFields(FieldVisitor& v) override { v.Field("duration", duration); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Finish();

    Handle<CanvasGroup> m_group;
    float m_alpha = 1.0f;  // the group's own alpha, reached at the end
    float m_elapsed = 0.0f;
    bool m_running = false;
};

}  // namespace engine
