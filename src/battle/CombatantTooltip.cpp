/*
 * Looks each frame for a standing combatant under the pointer and shows a text panel about it, or
 * hides the panel. LateUpdate asks HoveredCombatant, which casts a ray from the camera; Show takes
 * the text from Describe, sizes the panel by its line count and places it through PlacePanel. The
 * panel is sized in canvas units but placed in screen pixels, so Show converts between the two
 * with the parent's screen scale.
 */
#include "battle/CombatantTooltip.h"

#include <algorithm>

#include "battle/Buff.h"
#include "battle/GameLinks.h"
#include "battle/HeroController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ColorUtil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics.h"
#include "platform/engine/ui/UiSystem.h"

namespace {

// Only bit 8 is set, so the ray considers colliders on layer 8 alone.
constexpr int CombatantsLayerMask = 1 << 8;  // the layer taps aim on
constexpr float HoverRayLength = 100.0f;

std::string Coloured(const engine::Color& color, const std::string& text) {
    return "<color=" + engine::ToHex(color) + ">" + text + "</color>";
}

std::string TurnsText(int turns) {
    return std::to_string(turns) + (turns == 1 ? " turn" : " turns");
}

}  // namespace

void CombatantTooltip::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_panel", m_panel);
    v.Field("m_text", m_text);
    v.Field("m_lineHeight", m_lineHeight);
    v.Field("m_padding", m_padding);
    v.Field("m_pointerOffset", m_pointerOffset);
}

void CombatantTooltip::Start() {
    Hide();
}

std::string CombatantTooltip::Describe(const HeroController& hero) {
    std::string text = "<b>" + hero.Title() + "</b>  Level " + std::to_string(hero.Level()) +
                       (hero.IsAI() ? "  (enemy)" : "") + "\nHealth " + std::to_string(std::max(hero.Health(), 0)) +
                       " / " + std::to_string(hero.MaxHealth());
    const CatalogLinks* catalog = GameLinks::InstalledCatalog();
    for (Buff* buff : hero.GetBuffs()) {
        if (buff == nullptr) {
            continue;
        }
        const std::string line = buff->GetTitle() + ": " + TurnsText(buff->GetCurrLifetime());
        // Without an installed catalog there are no colours to ask for, so the lines stay plain.
        if (catalog == nullptr) {
            text += "\n" + line;
        } else {
            text += "\n" + Coloured(buff->IsNegative() ? catalog->DebuffColor() : catalog->BuffColor(), line);
        }
    }
    return text;
}

glm::vec2 CombatantTooltip::PlacePanel(glm::vec2 pointer, glm::vec2 size, glm::vec2 screen, float offset) {
    glm::vec2 at = pointer + glm::vec2(offset);
    // With the pointer at x 750, an offset of 20 and a width of 200, the panel would end at 970;
    // in a window 800 wide it starts at 530 instead.
    if (at.x + size.x > screen.x) {
        at.x = pointer.x - offset - size.x;
    }
    if (at.y + size.y > screen.y) {
        at.y = pointer.y - offset - size.y;
    }
    // A window smaller than the panel keeps its top-left corner in sight.
    at.x = std::max(0.0f, std::min(at.x, screen.x - size.x));
    at.y = std::max(0.0f, std::min(at.y, screen.y - size.y));
    return at;
}

HeroController* CombatantTooltip::HoveredCombatant() const {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr || engine::EventSystem::IsPointerOverUI()) {
        return nullptr;  // the interface in front of the battle takes the pointer
    }
    engine::RaycastHit hit;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::PointerPosition());
    if (!engine::Physics::Raycast(ray, hit, HoverRayLength, CombatantsLayerMask)) {
        return nullptr;
    }
    const engine::Collider* collider = hit.collider.Get();
    HeroController* hero = collider != nullptr ? collider->GetComponent<HeroController>() : nullptr;
    // A collider without a HeroController, or one whose combatant has fallen, counts as no hover.
    return hero != nullptr && !hero->HasFallen() ? hero : nullptr;
}

void CombatantTooltip::LateUpdate() {
    if (const HeroController* hero = HoveredCombatant()) {
        Show(*hero);
    } else {
        Hide();
    }
}

void CombatantTooltip::Show(const HeroController& hero) {
    engine::RectTransform* panel = m_panel.Get();
    engine::Text* label = m_text.Get();
    if (panel == nullptr || label == nullptr) {
        return;
    }
    std::string text = Describe(hero);
    // One more than the line breaks, since the last line has none.
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    if (label->text != text) {
        label->text = std::move(text);
    }
    // Three lines at the default sizes take 3 * 22 + 2 * 10 = 86 units.
    panel->sizeDelta.y = lines * m_lineHeight + 2.0f * m_padding;
    panel->GetGameObject().SetActive(true);
    // Placed in screen pixels against the parent laid out last frame.
    const engine::GameObject* parent = panel->GetGameObject().Parent();
    const engine::RectTransform* area = parent != nullptr ? parent->GetComponent<engine::RectTransform>() : nullptr;
    // Until the parent is laid out there is no rectangle to place against; the panel stays visible
    // where it was, and a later frame tries again.
    if (area == nullptr || !area->LaidOut()) {
        return;
    }
    const engine::ScreenRect& bounds = area->GetScreenRect();
    const glm::vec2 scale = area->ScreenScale();
    if (scale.x <= 0.0f || scale.y <= 0.0f) {
        return;
    }
    // Made relative to the parent's top-left corner, because PlacePanel measures from zero.
    const glm::vec2 pointer = engine::Input::PointerPosition() - glm::vec2(bounds.x, bounds.y);
    const glm::vec2 at = PlacePanel(pointer, panel->sizeDelta * scale, glm::vec2(bounds.w, bounds.h), m_pointerOffset);
    // Back to canvas units, with y negated because anchored positions grow upwards and screen
    // pixels downwards: at scale 2, (530, 100) becomes (265, -50).
    panel->anchoredPosition = glm::vec2(at.x / scale.x, -at.y / scale.y);
}

void CombatantTooltip::Hide() {
    // Reached every frame without a hover, so a panel that is already inactive is left alone.
    if (engine::RectTransform* panel = m_panel.Get(); panel != nullptr && panel->GetGameObject().ActiveSelf()) {
        panel->GetGameObject().SetActive(false);
    }
}
