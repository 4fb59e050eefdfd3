/*
 * Turns the reward list into credits per login day and looks up what a given day pays.
 * ReadDailyRewardCredits first collects the ids of the content's items, then uses them to tell
 * item cells from credit cells. DailyRewardOnDay works on the resulting list alone and touches no
 * files.
 */
#include "tools/sim/DailyRewards.h"

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

namespace sim {

namespace {

std::set<int> ItemIds(const std::filesystem::path& contentRoot) {
    std::set<int> ids;
    std::error_code code;
    // With the error code overload, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(contentRoot / "Items", code)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        // Parsing without exceptions yields a discarded value for malformed text; it is not an
        // object, so the test below skips the file.
        const nlohmann::json item = nlohmann::json::parse(in, nullptr, false);
        if (item.is_object() && item.value("assetType", "") == "ItemData" && item.contains("m_ID") &&
            item["m_ID"].is_number_integer()) {
            ids.insert(item["m_ID"].get<int>());
        }
    }
    return ids;
}

}  // namespace

std::vector<int> ReadDailyRewardCredits(const std::filesystem::path& rewardsFile,
                                        const std::filesystem::path& contentRoot, std::string& error) {
    std::ifstream in(rewardsFile);
    if (!in) {
        error = rewardsFile.string() + ": cannot read the daily reward list";
        return {};
    }
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (!list.is_object() || !list.contains("items") || !list["items"].is_array()) {
        error = rewardsFile.string() + ": expected an object with an \"items\" list";
        return {};
    }
    const std::set<int> items = ItemIds(contentRoot);
    std::vector<int> credits;
    for (const nlohmann::json& cell : list["items"]) {
        if (!cell.is_object() || !cell.contains("itemID") || !cell["itemID"].is_number_integer() ||
            !cell.contains("amount") || !cell["amount"].is_number_integer()) {
            // Every accepted cell adds one entry, so the size is the zero-based day of the cell
            // that failed.
            error = rewardsFile.string() + ": day " + std::to_string(credits.size()) +
                    " needs whole-number \"itemID\" and \"amount\"";
            return {};
        }
        const bool isItem = items.count(cell["itemID"].get<int>()) > 0;
        credits.push_back(isItem ? 0 : cell["amount"].get<int>());
    }
    return credits;
}

int DailyRewardOnDay(const std::vector<int>& credits, int day) {
    if (credits.empty() || day < 0) {
        return 0;
    }
    // The cycle is one day longer than the list. With three rewards, day 3 gives 3, which is past
    // the end and pays 0, and day 4 gives 0 and pays the first reward again.
    const int runDay = day % (static_cast<int>(credits.size()) + 1);
    return runDay < static_cast<int>(credits.size()) ? credits[static_cast<std::size_t>(runDay)] : 0;
}

}  // namespace sim
