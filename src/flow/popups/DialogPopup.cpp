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
    Message message{msg, std::move(callback), skipAnim, twoButtons, acceptButtonText};
    if (m_noticeShown && GetGameObject().ActiveInHierarchy()) {
        m_waiting.push_back(std::move(message));
        return;
    }
    Display(std::move(message));
}

void DialogPopup::Display(Message message) {
    if (engine::GameObject* accept = m_acceptButton.Get()) {
        if (auto* label = accept->GetComponentInChildren<engine::Text>(true)) {
            label->text = message.acceptButtonText;
        }
    }
    m_noticeShown = !message.callback && !message.twoButtons;
    m_callback = std::move(message.callback);
    m_twoButtons = message.twoButtons;
    SetFullAreaButton(true);
    PrintingText* label = m_msgLabel.Get();
    if (label == nullptr) {
        ShowButtons();
        return;
    }
    label->GetGameObject().SetActive(true);
    label->SetText(message.text, [this] { ShowButtons(); });
    if (message.skipAnim) {
        SkipAnim();
    }
}

bool DialogPopup::ShowNextWaiting() {
    m_noticeShown = false;
    if (m_waiting.empty()) {
        return false;
    }
    Message next = std::move(m_waiting.front());
    m_waiting.pop_front();
    OnEnable();  // hides the buttons again until the new text is complete
    Display(std::move(next));
    return true;
}

void DialogPopup::ShowButtons() {
    SetShown(m_okButton, !m_twoButtons);
    SetShown(m_backButton, m_twoButtons);
    SetShown(m_acceptButton, m_twoButtons);
}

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
    if (GameLinks::sound != nullptr) {
        GameLinks::sound->PlaySound(SoundType::UI_Button);
    }
    if (!ShowNextWaiting()) {
        GetGameObject().SetActive(false);
    }
}

void DialogPopup::Close() {
    m_callback = nullptr;
    if (!ShowNextWaiting()) {
        GetGameObject().SetActive(false);
    }
}
