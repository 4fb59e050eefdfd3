/*
 * Converts an inventory and its cells between structs and JSON, keeping cell order. Cells are
 * neither merged nor checked, so two cells of the same item stay two.
 */
#include "profile/records/Inventory.h"

#include "profile/records/LenientJson.h"

nlohmann::ordered_json ToJson(const InventoryCell& cell) {
    nlohmann::ordered_json json;
    json["itemID"] = cell.itemID;
    json["amount"] = cell.amount;
    return json;
}

nlohmann::ordered_json ToJson(const Inventory& inventory) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    if (inventory.items) {
        for (const InventoryCell& cell : *inventory.items) {
            list.push_back(ToJson(cell));
        }
    }
    nlohmann::ordered_json json;
    // The list is written even when the inventory has none, so the key is present in the output.
    json["items"] = std::move(list);
    return json;
}

InventoryCell InventoryCellFromJson(const nlohmann::json& json) {
    InventoryCell cell;
    records::ReadField(json, "itemID", cell.itemID);
    records::ReadField(json, "amount", cell.amount);
    return cell;
}

Inventory InventoryFromJson(const nlohmann::json& json) {
    Inventory inventory;
    if (auto entries = records::ArrayAt(json, "items")) {
        inventory.items.emplace();
        for (const nlohmann::json& entry : *entries) {
            // Entries that are no objects are left out, while an object without readable fields
            // still makes a cell of item 0 and amount 0.
            if (entry.is_object()) {
                inventory.items->push_back(InventoryCellFromJson(entry));
            }
        }
    }
    return inventory;
}
