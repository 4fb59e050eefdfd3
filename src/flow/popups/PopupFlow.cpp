/*
 * Routes each request to the dialog or to one of the information popups, fills it and makes it
 * visible. Item information depends on the screens: the storage gets the popup that can sell,
 * other places get the general one. The popups are reached through handles that may be null; the
 * dialog and the plain message log an error then, and the other requests pass quietly.
 */
#include "flow/popups/PopupFlow.h"

#include <spdlog/spdlog.h>

#include "battle/RoomController.h"
#include "battle/Skill.h"
#include "flow/ScreenFlow.h"
#include "flow/popups/DescriptionPopup.h"
#include "flow/popups/DialogPopup.h"

namespace {

// A null handle counts as not shown, and so does a popup whose parent is inactive.
template <class Popup>
bool PopupShown(const engine::Handle<Popup>& popup) {
    return popup && popup->GetGameObject().ActiveInHierarchy();
}

template <class Popup>
void SetPopupShown(const engine::Handle<Popup>& popup, bool shown) {
    if (Popup* p = popup.Get()) {
        p->GetGameObject().SetActive(shown);
    }
}

}  // namespace

void PopupFlow::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_dialogPopup", m_dialogPopup);
    v.Field("m_descPopup", m_descPopup);
    v.Field("m_itemDescPopup", m_itemDescPopup);
}

void PopupFlow::ShowDialog(const std::string& msg, std::function<void()> callback, bool skipAnim, bool twoButtons,
                           const std::string& acceptButtonText) {
    DialogPopup* dialog = m_dialogPopup.Get();
    if (dialog == nullptr) {
        spdlog::error("no dialog to show \"{}\"", msg);
        return;
    }
    // Activation comes first because the dialog's OnEnable hides its label and buttons; done after
    // ShowMessage, it would hide the message just set.
    dialog->GetGameObject().SetActive(true);
    dialog->ShowMessage(msg, std::move(callback), skipAnim, twoButtons, acceptButtonText);
}

void PopupFlow::ShowMessage(const std::string& title, const std::string& message) {
    DescriptionPopup* popup = m_descPopup.Get();
    if (popup == nullptr) {
        spdlog::error("no popup to show {}: {}", title, message);
        return;
    }
    // The null icon makes SetData choose the popup's default one.
    popup->SetData(title, message, nullptr);
    popup->GetGameObject().SetActive(true);
}

void PopupFlow::ShowSkillInfo(const Skill& skill) {
    if (DescriptionPopup* popup = m_descPopup.Get()) {
        popup->SetData(skill.GetTitle(), skill.GetDescription(), skill.GetIcon());
        popup->GetGameObject().SetActive(true);
    }
}

void PopupFlow::ShowSkillInfo(const RoomController* room, int number) {
    if (room != nullptr) {
        if (const Skill* skill = room->GetSkill(number)) {
            ShowSkillInfo(*skill);
        }
    }
}

void PopupFlow::ShowItemInfo(const std::shared_ptr<ItemData>& item, const std::string& title, const std::string& desc,
                             std::shared_ptr<engine::Sprite> icon) {
    // The item popup takes its name and icon from the item itself, so `title` and `icon` serve
    // only the general popup below. Each branch hides the other popup first, so the two don't
    // overlap.
    if (m_screens.IsStorageOpened()) {
        SetPopupShown(m_descPopup, false);
        if (ItemDescriptionPopup* popup = m_itemDescPopup.Get()) {
            popup->SetData(item, desc);
            popup->GetGameObject().SetActive(true);
        }
        return;
    }
    SetPopupShown(m_itemDescPopup, false);
    if (DescriptionPopup* general = m_descPopup.Get()) {
        general->SetData(title, desc, std::move(icon));
        general->GetGameObject().SetActive(true);
    }
}

void PopupFlow::HideInfoPopup() {
    SetPopupShown(m_descPopup, false);
    SetPopupShown(m_itemDescPopup, false);
}

bool PopupFlow::IsDialogShown() const {
    return PopupShown(m_dialogPopup);
}

bool PopupFlow::IsInfoShown() const {
    return PopupShown(m_descPopup) || PopupShown(m_itemDescPopup);
}
