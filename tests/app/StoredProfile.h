#pragma once
// The accounts a game run stored in its data folder's embedded database,
// read and written as the operator between runs (the game is not running).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "services/ServiceCore.h"
#include "tests/app/GameProcess.h"

namespace app_testing {

// The user id that the script's `state` line printed last.
inline std::string PrintedUserId(const std::string& output) {
    const std::size_t at = output.rfind("user=");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + 5;
    return output.substr(start, output.find(' ', start) - start);
}

class StoredProfile {
public:
    StoredProfile(const GameFolder& folder, std::string userId) : m_userId(std::move(userId)) {
        services::ServiceOptions options;
        options.file = (folder.Data() / "starsquad.db").string();
        auto opened = services::ServiceCore::Open(std::move(options));
        EXPECT_TRUE(opened) << opened.Message();
        if (opened) {
            m_core = std::move(opened.Value());
        }
    }

    // One key of the account's node ("HeroesData", "currency", ...); null when absent.
    nlohmann::json Get(const std::string& key) const {
        if (!m_core) {
            return nullptr;
        }
        auto snapshot = m_core->Db().Read(services::Caller::Operator(), "users/" + m_userId + "/" + key);
        EXPECT_TRUE(snapshot) << snapshot.Message();
        const std::string text = snapshot ? snapshot->JsonText() : "";
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }

    void Set(const std::string& key, const nlohmann::json& value) const {
        ASSERT_TRUE(m_core);
        ASSERT_TRUE(m_core->Db().SetJson(services::Caller::Operator(), "users/" + m_userId + "/" + key, value.dump()));
    }

private:
    std::string m_userId;
    std::unique_ptr<services::ServiceCore> m_core;
};

// A stored hero record in its JSON form.
inline nlohmann::json HeroRecord(int id, bool locked, int skills, int level = 1) {
    return {{"ID", id},
            {"Level", level},
            {"Experience", 0},
            {"UpgradeLevel", 0},
            {"SkillLevels", std::vector<int>(static_cast<std::size_t>(skills), 1)},
            {"Locked", locked},
            {"m_equippedItems", nlohmann::json::array()}};
}

// Units of item `id` in a stored inventory record (an empty inventory is
// stored as nothing).
inline int CountOf(const nlohmann::json& inventory, int id) {
    int count = 0;
    if (!inventory.is_object()) {
        return 0;
    }
    for (const auto& cell : inventory.value("items", nlohmann::json::array())) {
        count += cell.value("itemID", -1) == id ? cell.value("amount", 0) : 0;
    }
    return count;
}

}  // namespace app_testing
