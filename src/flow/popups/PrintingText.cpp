/*
 * Types a text into the Text on the same object. SetText hands the message over in m_shown, and
 * TypingPass copies it, then rebuilds it unit by unit until it is complete or skipped.
 */
#include "flow/popups/PrintingText.h"

#include <spdlog/spdlog.h>

#include "flow/popups/Utf16.h"
#include "flow/settings/PlayerOptions.h"

void PrintingText::Awake() {
    m_text = GetComponent<engine::Text>();
    if (m_text == nullptr) {
        spdlog::error("\"{}\": a typing text needs a Text on its object", GetGameObject().Name());
    }
}

void PrintingText::SetText(const std::string& msg, std::function<void()> callback) {
    if (m_text == nullptr) {
        // With nothing to type into, the text counts as complete, so a waiting caller still goes
        // on.
        if (callback) {
            callback();
        }
        return;
    }
    m_text->text = msg;
    m_shown = ToUtf16(msg);
    m_skipAnim = false;
    StartCoroutine(TypingPass(std::move(callback)));
}

engine::Coroutine PrintingText::TypingPass(std::function<void()> callback) {
    // The pass takes the whole text from the text component and empties it.
    const std::u16string full = m_shown;
    // The player's text speed, read when the text starts.
    const float delay = PlayerOptions::CharacterDelay(CharacterDelay);
    m_shown.clear();
    m_text->text.clear();
    while (true) {
        // Tested before each append: "Hi" takes two appends and two delays, and the third round
        // runs the callback.
        if (m_shown.size() >= full.size() || m_skipAnim || delay <= 0.0f) {
            m_shown = full;
            m_text->text = FromUtf16(full);
            if (callback) {
                callback();
            }
            co_return;
        }
        m_shown.push_back(full[m_shown.size()]);
        m_text->text = FromUtf16(m_shown);
        co_await engine::WaitForSeconds(delay);
    }
}
