#pragma once
// The game's shared popups: owns the message dialog and the two information
// popups (the general one, and the storage's item popup with its sell
// button), and fills and shows them for every part of the game.

#include <functional>
#include <memory>
#include <string>

#include "battle/ItemData.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Fwd.h"
#include "platform/engine/Handle.h"

class DescriptionPopup;
class DialogPopup;
class ItemDescriptionPopup;
class RoomController;
class ScreenFlow;
class Skill;

class PopupFlow {
public:
    // The screens tell whether the storage is shown (item information differs there).
    explicit PopupFlow(const ScreenFlow& screens) : m_screens(screens) {}

    void VisitFields(engine::FieldVisitor& v);

    void ShowDialog(const std::string& msg, std::function<void()> callback, bool skipAnim, bool twoButtons,
                    const std::string& acceptButtonText);
    // The general popup with a title, a text and its default icon.
    void ShowMessage(const std::string& title, const std::string& message);
    void ShowSkillInfo(const Skill& skill);
    // Skill `number` of the combatant acting in `room`; nothing without a room or such a skill.
    void ShowSkillInfo(const RoomController* room, int number);
    // Item information: the item popup with its sell button while the
    // storage is shown, the general popup elsewhere.
    void ShowItemInfo(const std::shared_ptr<ItemData>& item, const std::string& title, const std::string& desc,
                      std::shared_ptr<engine::Sprite> icon);
    void HideInfoPopup();

    bool IsDialogShown() const;
    // The general or the item popup is shown.
    bool IsInfoShown() const;

    // Editor fields.
    engine::Handle<DialogPopup> m_dialogPopup;
    engine::Handle<DescriptionPopup> m_descPopup;
    engine::Handle<ItemDescriptionPopup> m_itemDescPopup;

private:
    const ScreenFlow& m_screens;
};
