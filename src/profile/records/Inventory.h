#pragma once
// An inventory ("InventoryData"; also the form of the "dailyRewards" table):
// {"items": [{"itemID": .., "amount": ..}, ...]}. Cells keep the order in
// which they were made; one item may fill several cells.

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

struct InventoryCell {
    int itemID = 0;
    int amount = 0;
};

struct Inventory {
    std::optional<std::vector<InventoryCell>> items;
};

nlohmann::ordered_json ToJson(const InventoryCell& cell);
nlohmann::ordered_json ToJson(const Inventory& inventory);
InventoryCell InventoryCellFromJson(const nlohmann::json& json);
Inventory InventoryFromJson(const nlohmann::json& json);
