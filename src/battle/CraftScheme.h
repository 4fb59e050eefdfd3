#pragma once
// Catalog definition of one crafting recipe, authored as a data asset under
// "Prefabs/CraftSchemes/". Read-only at run time.

#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"

class CraftScheme : public engine::Asset {
public:
    int ID() const { return m_ID; }
    bool IsHeroCraft() const { return m_heroCraft; }
    int ItemID() const { return m_itemID; }
    const std::vector<int>& Resources() const { return m_resources; }
    const std::vector<int>& ResourcesAmount() const { return m_resourcesAmount; }
    int CreationCost() const { return m_creationCost; }

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("m_ID", m_ID);
        v.Field("m_heroCraft", m_heroCraft);
        v.Field("m_itemID", m_itemID);
        v.Field("m_resources", m_resources);
        v.Field("m_resourcesAmount", m_resourcesAmount);
        v.Field("m_creationCost", m_creationCost);
    }

    // Editor fields, written by the content loader and by tests.
    int m_ID = 0;
    bool m_heroCraft = false;  // makes a hero (m_itemID is then a hero id)
    int m_itemID = 0;
    std::vector<int> m_resources;        // item ids of the consumed resources
    std::vector<int> m_resourcesAmount;  // parallel to m_resources
    int m_creationCost = 1;
};
