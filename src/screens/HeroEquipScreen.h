#pragma once
// The item slots of one hero: a head slot (implant or battle module), two
// armor and two weapon slots, each with the icon of what is worn there. A
// tapped slot opens the storage as a chooser for its item type.

#include <functional>
#include <memory>

#include "battle/HeroController.h"
#include "battle/HeroData.h"
#include "flow/ManagementScreens.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

class HeroEquipScreen : public engine::Component, public HeroEquipment {
public:
    engine::Handle<engine::Image> m_headImage1;
    engine::Handle<engine::Image> m_armorImage1;
    engine::Handle<engine::Image> m_armorImage2;
    engine::Handle<engine::Image> m_weaponImage1;
    engine::Handle<engine::Image> m_weaponImage2;
    engine::Handle<engine::Text> m_heroTitle;  // optional: whose equipment this is

    void Awake() override;
    void SetHeroItemsData(std::shared_ptr<HeroData> data, std::function<void()> callback) override;
    void OpenHeadItemsList();
    void OpenArmorItemsList(int slotID);
    void OpenWeaponItemsList(int slotID);
    void InvokeCallback() override;
    void RefreshInfo() override;

    int Armor1() const { return armor1; }
    int Armor2() const { return armor2; }
    int Weapon1() const { return weapon1; }
    int Weapon2() const { return weapon2; }
    const std::shared_ptr<HeroData>& Data() const { return m_heroData; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    bool HasSlot(ItemData::ItemType type) const;
    void OpenChooser(ItemData::ItemType type, int replacedItemID) const;

    std::shared_ptr<engine::Sprite> m_defaultHeadImg;
    std::shared_ptr<engine::Sprite> m_defaultArmorImg;
    std::shared_ptr<engine::Sprite> m_defaultWeaponImg;
    engine::Color m_defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<HeroData> m_heroData;
    engine::Handle<HeroController> m_hero;
    int armor1 = -1;
    int armor2 = -1;
    int weapon1 = -1;
    int weapon2 = -1;
    std::function<void()> m_callback;
};
