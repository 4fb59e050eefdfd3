/*
 * Holds one text's run from enable to end: Awake finds its text component and start position,
 * OnEnable fills the countdown, and Update spends it while moving and fading the text. Call
 * MarkCritical after the object is enabled, since OnEnable would overwrite its longer countdown.
 * Either kind of text component may be absent.
 */
#include "battle/FloatingText.h"

#include <algorithm>

#include "platform/engine/Time.h"

void FloatingText::Awake() {
    m_textMesh = GetComponentInChildren<engine::TextMesh>(true);
    m_text = GetComponentInChildren<engine::Text>(true);
    m_initPos = GetTransform().Position();
}

void FloatingText::OnEnable() {
    m_timeToDeath = m_lifetime;
}

void FloatingText::SetText(const std::string& text) {
    if (engine::TextMesh* mesh = m_textMesh.Get()) {
        mesh->text = text;
    }
    if (engine::Text* label = m_text.Get()) {
        label->text = text;
    }
}

void FloatingText::MarkCritical() {
    if (engine::TextMesh* mesh = m_textMesh.Get()) {
        mesh->characterSize *= m_criticalScale;
        mesh->color = m_criticalColor;
    }
    if (engine::Text* label = m_text.Get()) {
        // The font size is whole, so the cast drops the fraction: size 15 at scale 1.7 becomes 25.
        label->fontSize = static_cast<int>(static_cast<float>(label->fontSize) * m_criticalScale);
        label->color = m_criticalColor;
    }
    m_timeToDeath = m_lifetime * 1.3f;
}

void FloatingText::SetOpacity(float alpha) {
    if (engine::TextMesh* mesh = m_textMesh.Get()) {
        mesh->color.a = alpha;
    } else if (engine::Text* label = m_text.Get()) {
        label->color.a = alpha;
    }
}

void FloatingText::Update() {
    // The game's pause stops game time; the text waits with it.
    const bool paused = engine::Time::TimeScale() == 0.0f;
    if (m_timeToDeath <= 0.0f || paused) {
        return;
    }
    m_timeToDeath -= engine::Time::DeltaTime();
    GetTransform().Translate(glm::vec3(0.0f, m_floatingSpeed, 0.0f), true);
    // With a lifetime of 1, 0.25 seconds left gives opacity 0.5; the cap holds a critical's 1.3
    // seconds at 1.
    SetOpacity(m_lifetime > 0.0f ? std::min(1.0f, 2.0f * m_timeToDeath / m_lifetime) : 0.0f);
    if (m_timeToDeath <= 0.0f) {
        if (m_isDeleting) {
            Destroy(&GetGameObject());
        } else {
            // OnEnable refills only the time, so position and opacity are restored here for the
            // next showing.
            GetTransform().SetPosition(m_initPos);
            SetOpacity(1.0f);
            GetGameObject().SetActive(false);
        }
    }
}
