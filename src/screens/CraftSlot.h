#pragma once
// One recipe row of the workbench: the product with its name and icon, the
// credit price, one item cell per resource with the owned and needed
// counts (red while short), and the create button.

#include <memory>
#include <string>
#include <vector>

#include "battle/CraftScheme.h"
#include "battle/ItemData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

class CraftSlot : public engine::Component {
public:
    static constexpr engine::Color Missing{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color Enough{1.0f, 1.0f, 1.0f, 1.0f};

    engine::Handle<engine::Text> m_itemTitle;
    engine::Handle<engine::Text> m_costLabel;
    engine::Handle<engine::Image> m_itemIcon;
    engine::Handle<engine::GameObject> m_resourcesListTransform;
    engine::Handle<engine::GameObject> m_itemSlotPrefab;
    engine::Handle<engine::GameObject> m_createButton;  // dimmed once a hero recipe is made

    void SetData(std::shared_ptr<CraftScheme> scheme);
    void CreateItem();
    bool EnoughResources() const { return m_enoughResources; }
    const std::shared_ptr<CraftScheme>& Scheme() const { return m_scheme; }
    // Why the row cannot make its item now; empty when it can.
    std::string Refusal() const;
    const std::vector<engine::Handle<engine::GameObject>>& ResourceCells() const { return m_slots; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void RefreshInfo();
    void DisableCreateButton();

    std::shared_ptr<ItemData> m_craftItem;
    std::shared_ptr<CraftScheme> m_scheme;
    bool m_enoughResources = false;
    bool m_heroMade = false;
    bool m_refusalBound = false;  // the create button's refused taps reach CreateItem
    std::vector<engine::Handle<engine::GameObject>> m_slots;
};
