#include "platform/engine/ui/ClosingScreens.h"

#include <algorithm>

namespace engine {

namespace {

bool Contains(const ClosingScreens::Drawn& outer, const ClosingScreens::Drawn& inner) {
    return outer.begin <= inner.begin && inner.end <= outer.end;
}

bool IsDrawn(const std::vector<ClosingScreens::Drawn>& drawn, std::uint64_t screen) {
    return std::any_of(drawn.begin(), drawn.end(), [screen](const auto& d) { return d.screen == screen; });
}

void Dim(UiDraw& draw, float factor) {
    if (draw.kind == UiDraw::Kind::Quad) {
        draw.quad.tint.a *= factor;
    } else {
        draw.text.color.a *= factor;
    }
}

}  // namespace

void ClosingScreens::StartClosed(const std::vector<Drawn>& drawn, const std::vector<UiDraw>& lastUi) {
    std::vector<const Drawn*> closed;
    for (const Drawn& last : m_lastDrawn) {
        if (last.fadeOut > 0.0f && last.begin < last.end && last.end <= lastUi.size() && !IsDrawn(drawn, last.screen)) {
            closed.push_back(&last);
        }
    }
    for (std::size_t i = 0; i < closed.size(); ++i) {
        // A popup that closes with the screen around it fades as part of
        // that screen, not twice over it. An outer screen is reported after
        // the screens inside it.
        const bool inside = std::any_of(closed.begin(), closed.end(), [&](const Drawn* other) {
            return other != closed[i] && Contains(*other, *closed[i]) &&
                   (other->begin != closed[i]->begin || other->end != closed[i]->end || other > closed[i]);
        });
        if (inside) {
            continue;
        }
        const Drawn& screen = *closed[i];
        m_fading.push_back(Fading{
            .screen = screen.screen,
            .before = screen.begin,
            .draws = std::vector<UiDraw>(lastUi.begin() + static_cast<std::ptrdiff_t>(screen.begin),
                                         lastUi.begin() + static_cast<std::ptrdiff_t>(screen.end)),
            .seconds = screen.fadeOut,
        });
    }
}

void ClosingScreens::Update(std::vector<Drawn> drawn, const std::vector<UiDraw>& lastUi, float dt, RenderList& list) {
    // A screen opened again fades in by itself.
    std::erase_if(m_fading, [&drawn](const Fading& f) { return IsDrawn(drawn, f.screen); });
    StartClosed(drawn, lastUi);
    m_lastDrawn = std::move(drawn);

    // The frame that first lacks the screen is already dt into its fade.
    for (Fading& f : m_fading) {
        f.elapsed += dt;
    }
    std::erase_if(m_fading, [](const Fading& f) { return f.elapsed >= f.seconds; });
    std::stable_sort(m_fading.begin(), m_fading.end(),
                     [](const Fading& a, const Fading& b) { return a.before < b.before; });
    for (const Fading& f : m_fading) {
        const float left = 1.0f - f.elapsed / f.seconds;
        const float factor = left * left;  // the opening fade's ease, mirrored
        UiFadingOut& out = list.fadingOut.emplace_back();
        out.before = std::min(f.before, list.ui.size());
        out.draws = f.draws;
        for (UiDraw& draw : out.draws) {
            Dim(draw, factor);
        }
    }
}

}  // namespace engine
