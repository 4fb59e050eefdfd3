#pragma once
// A small panel beside the pointer that tells about the combatant under it:
// name, level, health, and each buff with the turns it has left (buffs in
// the buff colour, debuffs in the debuff colour). It follows the pointer,
// stays inside the window, and hides while the pointer is over the
// interface or over no standing combatant.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

class HeroController;

class CombatantTooltip final : public engine::Component {
public:
    engine::Handle<engine::RectTransform> m_panel;  // anchored at the top-left of its parent
    engine::Handle<engine::Text> m_text;
    float m_lineHeight = 22.0f;     // canvas units per line of text
    float m_padding = 10.0f;        // around the text, canvas units
    float m_pointerOffset = 20.0f;  // from the pointer to the panel, screen pixels

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

    // What the panel says about `hero`, with colour tags.
    static std::string Describe(const HeroController& hero);
    // Top-left corner of a panel of `size` shown for `pointer`: below and
    // right of it, flipped to the other side where the window would cut it,
    // and never outside `screen` (all in screen pixels).
    static glm::vec2 PlacePanel(glm::vec2 pointer, glm::vec2 size, glm::vec2 screen, float offset);

private:
    HeroController* HoveredCombatant() const;
    void Show(const HeroController& hero);
    void Hide();
};
