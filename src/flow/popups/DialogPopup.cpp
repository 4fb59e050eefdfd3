/*
 * Runs one dialog from typing to answer. OnEnable hides the label and the buttons, ShowMessage
 * stores the callback and starts the typing, and the label's completion callback brings up the
 * buttons through ShowButtons. Accept runs the stored callback, while Close drops it.
 */
#include "flow/popups/DialogPopup.h"

#include "battle/GameLinks.h"
#include "flow/Shown.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

void DialogPopup::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_msgLabel", m_msgLabel);
    v.Field("m_okButton", m_okButton);
    v.Field("m_backButton", m_backButton);
    v.Field("m_acceptButton", m_acceptButton);
}

void DialogPopup::OnEnable() {
    if (PrintingText* label = m_msgLabel.Get()) {
        label->GetGameObject().SetActive(false);
    }
    SetShown(m_okButton, false);
    SetShown(m_backButton, false);
    SetShown(m_acceptButton, false);
}

void DialogPopup::SetFullAreaButton(bool interactable) {
    if (engine::Button* button = GetComponent<engine::Button>()) {
        button->interactable = interactable;
    }
}

void DialogPopup::ShowMessage(const std::string& msg, std::function<void()> callback, bool skipAnim, bool twoButtons,
                              const std::string& acceptButtonText) {
    if (engine::GameObject* accept = m_acceptButton.Get()) {
        if (auto* label = accept->GetComponentInChildren<engine::Text>(true)) {
            label->text = acceptButtonText;
        }
    }
    // Undoes a label set for an earlier message, so a caller with its own wording sets it after
    // ShowMessage.
    SetBackButtonText("BACK");
    m_callback = std::move(callback);
    // Kept because ShowButtons reads it when the text is complete, which may be well after this
    // call.
    m_twoButtons = twoButtons;
    SetFullAreaButton(true);
    PrintingText* label = m_msgLabel.Get();
    // With no label nothing would report the end of typing, so the buttons come at once and the
    // dialog can still be answered.
    if (label == nullptr) {
        ShowButtons();
        return;
    }
    label->GetGameObject().SetActive(true);
    label->SetText(msg, [this] { ShowButtons(); });
    // Has to follow SetText, which clears the label's skip flag.
    if (skipAnim) {
        SkipAnim();
    }
}

void DialogPopup::SetBackButtonText(const std::string& text) {
    if (engine::GameObject* back = m_backButton.Get()) {
        if (auto* label = back->GetComponentInChildren<engine::Text>(true)) {
            label->text = text;
        }
    }
}

void DialogPopup::ShowButtons() {
    // Nothing is left to skip: a tap now belongs to the buttons alone.
    SetFullAreaButton(false);
    SetShown(m_okButton, !m_twoButtons);
    SetShown(m_backButton, m_twoButtons);
    SetShown(m_acceptButton, m_twoButtons);
}

// Only raises a flag in the label; the typing pass sees it at its next step, completes the text
// and then calls ShowButtons.
void DialogPopup::SkipAnim() {
    SetFullAreaButton(false);
    if (PrintingText* label = m_msgLabel.Get()) {
        label->SkipAnim();
    }
}

void DialogPopup::Accept() {
    if (m_callback) {
        m_callback();
    }
    GameLinks::Sound().PlaySound(SoundType::UI_Button);
    GetGameObject().SetActive(false);
}

void DialogPopup::Close() {
    m_callback = nullptr;
    GetGameObject().SetActive(false);
}
