/*
 * Adds or hides text marks on battle interface objects, according to one switch held in an engine
 * context slot. Both marking functions create their mark on first need, look it up by name on
 * later calls and only deactivate it when it is not wanted. Setting the switch does not touch
 * existing marks, so a change shows once the marking functions are called again.
 */
#include "battle/ColourSafe.h"

#include "battle/HealthBar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view StripesName = "ColourSafeStripes";
constexpr std::string_view ArrowName = "ColourSafeArrow";

struct ColourSafeState {
    bool enabled = false;
};

engine::GameObject* FindChild(engine::GameObject& parent, std::string_view name) {
    for (const auto& child : parent.Children()) {
        if (child->Name() == name) {
            return child.get();
        }
    }
    return nullptr;
}

// A text child that draws over its parent without taking taps.
engine::Text* MarkText(engine::GameObject& parent, std::string_view name) {
    if (engine::GameObject* existing = FindChild(parent, name)) {
        // Null if a child of that name carries no Text, which is why callers check the result.
        return existing->GetComponent<engine::Text>();
    }
    engine::GameObject* mark = parent.GetScene().CreateObject(std::string(name), &parent);
    mark->AddComponent<engine::RectTransform>();
    auto* text = mark->AddComponent<engine::Text>();
    text->wrap = false;
    text->raycastTarget = false;
    return text;
}

void Hide(engine::GameObject& parent, std::string_view name) {
    if (engine::GameObject* mark = FindChild(parent, name)) {
        mark->SetActive(false);
    }
}

}  // namespace

bool ColourSafe::Enabled() {
    return engine::ContextSlot<ColourSafeState>().enabled;
}

void ColourSafe::SetEnabled(bool on) {
    engine::ContextSlot<ColourSafeState>().enabled = on;
}

void ColourSafe::MarkHealthBar(HealthBar& bar, bool enemy, float percent) {
    engine::Image* fill = bar.m_fill.Get();
    if (fill == nullptr) {
        return;
    }
    engine::GameObject& fillObject = fill->GetGameObject();
    // The switch alone is not enough: a bar that is not an enemy's also loses any stripes it had
    // before.
    if (!Enabled() || !enemy) {
        Hide(fillObject, StripesName);
        return;
    }
    engine::Text* stripes = MarkText(fillObject, StripesName);
    if (stripes == nullptr) {
        return;
    }
    // An earlier call may have hidden the mark.
    stripes->GetGameObject().SetActive(true);
    // Keeps an out-of-range percent from pushing the anchor outside the fill or the count past
    // StripeCount.
    const float covered = std::clamp(percent, 0.0f, 1.0f);
    if (auto* rt = stripes->GetGameObject().GetComponent<engine::RectTransform>()) {
        // Over the filled part only, so the stripes shrink with the health.
        rt->anchorMin = glm::vec2(0.0f);
        rt->anchorMax = glm::vec2(covered, 1.0f);
        // With a zero size delta the rectangle is exactly the span between its anchors.
        rt->sizeDelta = glm::vec2(0.0f);
        rt->anchoredPosition = glm::vec2(0.0f);
    }
    // Rounds up so that a sliver of health still has a stripe: 0.25 gives 2.5, so 3, while 0
    // leaves the text empty.
    const int count = static_cast<int>(std::ceil(covered * static_cast<float>(StripeCount)));
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "\u2571";
    }
    stripes->text = text;
    stripes->fontSize = 14;
    stripes->alignment = engine::TextAlign::MiddleLeft;
    stripes->color = engine::Color{0.0f, 0.0f, 0.0f, 0.55f};
}

void ColourSafe::MarkBuffIcon(BuffStatusIcon& icon, bool negative) {
    engine::GameObject& slot = icon.GetGameObject();
    if (!Enabled()) {
        Hide(slot, ArrowName);
        return;
    }
    engine::Text* arrow = MarkText(slot, ArrowName);
    if (arrow == nullptr) {
        return;
    }
    arrow->GetGameObject().SetActive(true);
    if (auto* rt = arrow->GetGameObject().GetComponent<engine::RectTransform>()) {
        // The slot's top right corner, clear of the turns label.
        rt->anchorMin = glm::vec2(1.0f, 1.0f);
        rt->anchorMax = glm::vec2(1.0f, 1.0f);
        rt->pivot = glm::vec2(0.5f, 0.5f);
        // Measured from the corner to the arrow's centre because of the pivot; with a size of 14
        // the box reaches 5 units past the slot's top and right edges.
        rt->anchoredPosition = glm::vec2(-2.0f, -2.0f);
        rt->sizeDelta = glm::vec2(14.0f, 14.0f);
    }
    arrow->text = negative ? "\u25BC" : "\u25B2";
    arrow->fontSize = 13;
    arrow->alignment = engine::TextAlign::MiddleCenter;
    arrow->color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}
