#pragma once
// The information popups: a general one (a title, a text and an icon, the
// default icon when none is given) and the storage's item popup, which
// can sell the item it shows.

#include <memory>
#include <string>

#include "battle/ItemData.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

class DescriptionPopup : public engine::Component {
public:
    engine::Handle<engine::Text> m_title;
    engine::Handle<engine::Text> m_desc;
    engine::Handle<engine::Image> m_icon;
    std::shared_ptr<engine::Sprite> m_defaultIcon;

    void SetData(const std::string& title, const std::string& desc, std::shared_ptr<engine::Sprite> icon);
    void VisitFields(engine::FieldVisitor& v) override;
};

class ItemDescriptionPopup : public engine::Component {
public:
    engine::Handle<engine::Text> m_title;
    engine::Handle<engine::Text> m_desc;
    engine::Handle<engine::Image> m_icon;

    void SetData(std::shared_ptr<ItemData> itemData, const std::string& desc);
    // Sells one unit of the shown item for its cost.
    void SellItem();
    const std::shared_ptr<ItemData>& ShownItem() const { return m_itemData; }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::shared_ptr<ItemData> m_itemData;
};
