/*
 * Shows what a hero has equipped in five slot images and opens the storage to fill or replace a
 * slot. SetHeroItemsData stores the record, looks up the hero and calls RefreshInfo, which clears
 * the slots, enables those the hero's slot types allow and then draws the equipped items. On the
 * way it notes which item id sits in each armor and weapon slot, and the Open methods pass that id
 * on as the one to replace.
 */
#include "screens/HeroEquipScreen.h"

#include <algorithm>

#include "flow/GameController.h"
#include "platform/engine/ui/Selectable.h"
#include "screens/ScreenHelpers.h"

namespace {

// Each slot image sits on its button.
void SetSlotInteractable(const engine::Handle<engine::Image>& image, bool interactable) {
    if (engine::Image* i = image.Get()) {
        engine::GameObject* o = &i->GetGameObject();
        engine::Button* button = o->GetComponent<engine::Button>();
        // The button is looked for on the image's own object first and then on its direct parent;
        // with neither, nothing changes.
        if (button == nullptr && o->Parent() != nullptr) {
            button = o->Parent()->GetComponent<engine::Button>();
        }
        if (button != nullptr) {
            button->interactable = interactable;
        }
    }
}

void ShowInSlot(const engine::Handle<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite,
                engine::Color tint) {
    if (engine::Image* i = image.Get()) {
        i->sprite = sprite;
        i->color = tint;
    }
}

}  // namespace

void HeroEquipScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_headImage1", m_headImage1);
    v.Field("m_armorImage1", m_armorImage1);
    v.Field("m_armorImage2", m_armorImage2);
    v.Field("m_weaponImage1", m_weaponImage1);
    v.Field("m_weaponImage2", m_weaponImage2);
    v.Field("m_heroTitle", m_heroTitle);
}

// Takes the empty look of the slots from the images as they stand, so it has to run before
// RefreshInfo puts item icons there. The second armor and weapon slots reuse the first one's
// sprite, and the head slot's color serves all five.
void HeroEquipScreen::Awake() {
    if (const engine::Image* head = m_headImage1.Get()) {
        m_defaultHeadImg = head->sprite;
        m_defaultColor = head->color;
    }
    if (const engine::Image* armor = m_armorImage1.Get()) {
        m_defaultArmorImg = armor->sprite;
    }
    if (const engine::Image* weapon = m_weaponImage1.Get()) {
        m_defaultWeaponImg = weapon->sprite;
    }
}

void HeroEquipScreen::SetHeroItemsData(std::shared_ptr<HeroData> data, std::function<void()> callback) {
    m_callback = std::move(callback);
    m_heroData = std::move(data);
    // With no record, or an id the catalog does not know, the hero stays null; HasSlot then
    // answers false for every type and all slots are disabled.
    HeroController* hero = m_heroData ? GameLinks::Catalog().GetHeroByID(m_heroData->ID) : nullptr;
    m_hero = engine::Handle<HeroController>(hero);
    screens::SetText(m_heroTitle, hero != nullptr ? hero->Title() : std::string());
    RefreshInfo();
}

// Tells whether the hero's template has a slot of this type, not whether anything is equipped in
// it.
bool HeroEquipScreen::HasSlot(ItemData::ItemType type) const {
    const HeroController* hero = m_hero.Get();
    if (hero == nullptr) {
        return false;
    }
    const auto& slots = hero->ItemSlots();
    return std::find(slots.begin(), slots.end(), type) != slots.end();
}

void HeroEquipScreen::OpenChooser(ItemData::ItemType type, int replacedItemID) const {
    if (GameController* game = GameController::instance) {
        game->OpenStorage(type, m_heroData, replacedItemID);
    }
}

void HeroEquipScreen::OpenHeadItemsList() {
    // A hero with both slot types gets the implant list. The -1 means that no particular item is
    // named for replacement.
    if (HasSlot(ItemData::ItemType::Implant)) {
        OpenChooser(ItemData::ItemType::Implant, -1);
    } else if (HasSlot(ItemData::ItemType::BattleModule)) {
        OpenChooser(ItemData::ItemType::BattleModule, -1);
    }
    screens::PlayUiSound(SoundType::UI_Button);
}

void HeroEquipScreen::OpenArmorItemsList(int slotID) {
    if (HasSlot(ItemData::ItemType::ArmorEnhancement)) {
        // Any slotID below 1 means the first slot. If armor1 is 42, a tap on slot 0 passes 42; an
        // empty slot passes -1.
        OpenChooser(ItemData::ItemType::ArmorEnhancement, slotID < 1 ? armor1 : armor2);
    }
    screens::PlayUiSound(SoundType::UI_Button);
}

void HeroEquipScreen::OpenWeaponItemsList(int slotID) {
    if (HasSlot(ItemData::ItemType::WeaponEnhancement)) {
        OpenChooser(ItemData::ItemType::WeaponEnhancement, slotID < 1 ? weapon1 : weapon2);
    }
    screens::PlayUiSound(SoundType::UI_Button);
}

void HeroEquipScreen::InvokeCallback() {
    if (m_callback) {
        // Calls a copy, because the callback may lead back to SetHeroItemsData, which replaces
        // m_callback while the old function is still running.
        const std::function<void()> callback = m_callback;
        callback();
    }
}

void HeroEquipScreen::RefreshInfo() {
    // Every slot returns to its empty look first, otherwise an item that was just taken off would
    // stay visible.
    ShowInSlot(m_headImage1, m_defaultHeadImg, m_defaultColor);
    ShowInSlot(m_armorImage1, m_defaultArmorImg, m_defaultColor);
    ShowInSlot(m_armorImage2, m_defaultArmorImg, m_defaultColor);
    ShowInSlot(m_weaponImage1, m_defaultWeaponImg, m_defaultColor);
    ShowInSlot(m_weaponImage2, m_defaultWeaponImg, m_defaultColor);
    // -1 marks an empty slot; the loop below relies on it to find the first free one.
    armor1 = armor2 = weapon1 = weapon2 = -1;

    const bool weapons = HasSlot(ItemData::ItemType::WeaponEnhancement);
    const bool armors = HasSlot(ItemData::ItemType::ArmorEnhancement);
    const bool head = HasSlot(ItemData::ItemType::Implant) || HasSlot(ItemData::ItemType::BattleModule);
    SetSlotInteractable(m_weaponImage1, weapons);
    SetSlotInteractable(m_weaponImage2, weapons);
    SetSlotInteractable(m_armorImage1, armors);
    SetSlotInteractable(m_armorImage2, armors);
    SetSlotInteractable(m_headImage1, head);

    if (!m_heroData) {
        return;
    }
    for (const int id : m_heroData->EquippedItems()) {
        const std::shared_ptr<ItemData> item = GameLinks::Catalog().GetItemByID(id);
        if (!item) {
            continue;
        }
        const engine::Color tint = screens::RarityColor(static_cast<int>(item->Rarity()));
        switch (item->Type()) {
            case ItemData::ItemType::Implant:
            // Implants and battle modules share the single head image, so if both are equipped the
            // later one in the list is shown.
            case ItemData::ItemType::BattleModule:
                ShowInSlot(m_headImage1, item->Icon(), tint);
                break;
            case ItemData::ItemType::ArmorEnhancement:
                // Slots fill in the order of the equipped list: armor ids 5 and 9 make armor1 = 5
                // and armor2 = 9. Weapons below follow the same rule.
                if (armor1 == -1) {
                    armor1 = id;
                    ShowInSlot(m_armorImage1, item->Icon(), tint);
                } else {
                    armor2 = id;
                    ShowInSlot(m_armorImage2, item->Icon(), tint);
                }
                break;
            case ItemData::ItemType::WeaponEnhancement:
                if (weapon1 == -1) {
                    weapon1 = id;
                    ShowInSlot(m_weaponImage1, item->Icon(), tint);
                } else {
                    weapon2 = id;
                    ShowInSlot(m_weaponImage2, item->Icon(), tint);
                }
                break;
            // Resources have no slot on this screen.
            case ItemData::ItemType::Resource:
                break;
        }
    }
}
