#pragma once
// The game's message dialog: a typed message with one button (OK) or two
// (back and accept), and a tap anywhere on it to show the whole text at once.
// The buttons appear only when the text is complete. One callback at a time:
// a new message replaces text, buttons and callback.

#include <functional>
#include <string>

#include "flow/popups/PrintingText.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class DialogPopup : public engine::Component {
public:
    engine::Handle<PrintingText> m_msgLabel;
    engine::Handle<engine::GameObject> m_okButton;
    engine::Handle<engine::GameObject> m_backButton;
    engine::Handle<engine::GameObject> m_acceptButton;  // with a child text: its label

    void OnEnable() override;
    void VisitFields(engine::FieldVisitor& v) override;

    void ShowMessage(const std::string& msg, std::function<void()> callback, bool skipAnim, bool twoButtons,
                     const std::string& acceptButtonText);
    // The back button's label for the message now shown (each new message
    // starts with "BACK").
    void SetBackButtonText(const std::string& text);
    void SkipAnim();
    void Accept();
    void Close();

    bool TwoButtons() const { return m_twoButtons; }

private:
    void ShowButtons();
    void SetFullAreaButton(bool interactable);

    bool m_twoButtons = false;
    std::function<void()> m_callback;
};
