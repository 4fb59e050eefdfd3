/*
 * Keeps a text box's value within its character limit, edits it from typed input and shows it
 * through a text component. Typing flows through TakeTyping into SetText, which limits, compares
 * and notifies; a submit then ends the edit through DeactivateInputField. Focus is recorded both
 * in m_focused and in the UI system, so activation and deactivation update the two together.
 * UpdateVisuals builds the displayed string from this state without changing the stored text.
 */
#include "platform/engine/ui/InputField.h"

#include "platform/engine/ColorUtil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine {

std::size_t Utf8Length(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so only the first byte of a character
        // counts: the two bytes C3 A9 make one character.
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

std::string Utf8Prefix(const std::string& text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // The cut falls on the first byte of the character after the last one wanted, so no
            // character is split. Shorter text comes back whole.
            if (seen == characters) {
                return text.substr(0, i);
            }
            ++seen;
        }
    }
    return text;
}

void Utf8PopBack(std::string& text) {
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Continuation bytes are dropped until the leading byte has gone too, which removes one
        // whole character.
        if ((c & 0xC0) != 0x80) {
            break;
        }
    }
}

void InputField::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("characterLimit", characterLimit);
    v.Field("contentType", contentType);
    v.Field("text", m_text);
}

std::string InputField::Limit(const std::string& text) const {
    if (characterLimit > 0 && Utf8Length(text) > static_cast<std::size_t>(characterLimit)) {
        return Utf8Prefix(text, static_cast<std::size_t>(characterLimit));
    }
    return text;
}

void InputField::SetText(const std::string& text) {
    const std::string limited = Limit(text);
    // Compared after limiting, so typing into a full field changes nothing and fires no event.
    if (limited == m_text) {
        return;
    }
    m_text = limited;
    onValueChanged.Invoke(m_text);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    m_text = Limit(text);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || !IsActiveAndEnabled()) {
        return;
    }
    m_focused = true;
    Engine::Current()->GetUi().SetFocused(this);
}

void InputField::DeactivateInputField() {
    if (!m_focused) {
        return;
    }
    // Cleared before the calls below, so a nested call returns at the check above and onEndEdit
    // does not fire twice.
    m_focused = false;
    Engine::Current()->GetUi().ClearFocus(this);
    onEndEdit.Invoke(m_text);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    if (m_focused) {
        DeactivateInputField();
    }
}

void InputField::TakeTyping(const std::string& typed, int backspaces, bool submit) {
    if (!m_focused) {
        return;
    }
    // Editing a copy turns a frame's input into one change with at most one onValueChanged.
    // Backspaces come first: "abc" with one backspace and a typed "d" becomes "abd".
    std::string edited = m_text;
    for (int i = 0; i < backspaces; ++i) {
        Utf8PopBack(edited);
    }
    for (char c : typed) {
        if (c == '\n' || c == '\r') {
            continue;
        }
        edited += c;
    }
    SetText(edited);
    if (submit) {
        // Listeners get the limited text, and onSubmit comes before onEndEdit.
        onSubmit.Invoke(m_text);
        DeactivateInputField();
    }
}

void InputField::KeepEndInView(Text& text, const std::string& shown) {
    // Saved once, before the switch below overwrites the alignment, so an entry that fits again
    // can return to its left side.
    if (!m_authoredAlignment) {
        m_authoredAlignment = text.alignment;
    }
    const auto* rect = text.GetGameObject().GetComponent<RectTransform>();
    Engine* engine = Engine::Current();
    if (rect == nullptr || !rect->LaidOut() || engine == nullptr) {
        return;
    }
    const float width = engine->GetFrontEnd().MeasureText(StripColorTags(shown), text.fontSize).x;
    const bool overflows = width > rect->GetLocalRect().size.x;
    switch (*m_authoredAlignment) {
        case TextAlign::UpperLeft:
            text.alignment = overflows ? TextAlign::UpperRight : TextAlign::UpperLeft;
            break;
        case TextAlign::MiddleLeft:
            text.alignment = overflows ? TextAlign::MiddleRight : TextAlign::MiddleLeft;
            break;
        case TextAlign::LowerLeft:
            text.alignment = overflows ? TextAlign::LowerRight : TextAlign::LowerLeft;
            break;
        default:
            break;  // centred and right-aligned entries keep their place
    }
}

void InputField::UpdateVisuals() {
    // What a player types shows as typed: tags in it are not applied.
    std::string shown = EscapeRichText(m_text);
    if (contentType == ContentType::Password) {
        // One star per character, not per byte. This replaces the whole string, so the password
        // itself is not put into the text component.
        shown = std::string(Utf8Length(m_text), '*');
    }
    if (m_focused) {
        shown += "|";  // caret
    }
    if (textComponent) {
        textComponent->text = shown;
        KeepEndInView(*textComponent, shown);
    }
    if (placeholder) {
        placeholder->SetEnabled(m_text.empty() && !m_focused);
    }
}

}  // namespace engine
