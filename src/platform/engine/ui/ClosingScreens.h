#pragma once
// Screens fade out when they close, without the game waiting for it. A
// closed screen is gone at once: its state says closed, taps reach what lies
// beneath, scripts no longer see its texts. Only the picture lingers: each
// frame the UI pass reports where every fading screen's draws are, and the
// screens that were drawn last frame but not in this one are drawn a little
// longer as they last looked, with falling alpha, into the render list's
// `fadingOut`.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/FrontEnd.h"

namespace engine {

class ClosingScreens {
public:
    // Where one screen's draws lie in a frame's `ui`: [begin, end).
    struct Drawn {
        std::uint64_t screen = 0;  // the ScreenFade's instance id
        std::size_t begin = 0;
        std::size_t end = 0;
        float fadeOut = 0.0f;  // seconds; 0 does not fade
    };

    // Called once per built frame with its screens and the last frame's
    // draws: screens gone since then start fading, running fades advance by
    // `dt` (unscaled seconds) and are added to `list.fadingOut`.
    void Update(std::vector<Drawn> drawn, const std::vector<UiDraw>& lastUi, float dt, RenderList& list);

    // Screens still fading out.
    int Running() const { return static_cast<int>(m_fading.size()); }

private:
    struct Fading {
        std::uint64_t screen = 0;
        std::size_t before = 0;
        std::vector<UiDraw> draws;
        float seconds = 0.0f;
        float elapsed = 0.0f;
    };

    void StartClosed(const std::vector<Drawn>& drawn, const std::vector<UiDraw>& lastUi);

    std::vector<Drawn> m_lastDrawn;
    std::vector<Fading> m_fading;
};

}  // namespace engine
