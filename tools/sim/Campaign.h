#pragma once
// The balance table: every level of every location played in campaign order
// with the squad a player would have there. A model player starts with the
// first three heroes at level 1 and the starting credits, wins each level
// (and replays it a set number of times), and spends what the wins pay on
// hero upgrades when a hero reaches its level cap and on the heroes of a
// purchase plan once they are affordable. Each level is simulated with the
// squad as it stands on arrival.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/sim/Batch.h"
#include "tools/sim/ContentSummary.h"
#include "tools/sim/DailyRewards.h"
#include "tools/sim/Match.h"

namespace sim {

// Buy hero `id` into squad slot `slot` from the first level of `location` on,
// as soon as the credits allow.
struct Purchase {
    std::string location;
    int id = 0;
    int slot = 0;
};

struct CampaignOptions {
    int runs = 300;   // battles per level
    int replays = 1;  // extra wins of every level after the first
    std::uint64_t seed = 1;
    float frameStep = 1.0f;
    std::vector<int> startSquad{0, 2, 1};  // the starting squad in its stored slot order
    int startCredits = 1500;
    std::vector<Purchase> purchases;
    int levelLimit = -1;  // play only this many levels from the start (below 0: all)
    // Daily rewards (credits per day of the login run, see DailyRewards.h),
    // taken before the first level of each day; none when empty.
    std::vector<int> dailyCredits;
    int levelsPerDay = 4;  // levels cleared per day of play, tutorial included
};

// The two model players of the balance table. `Replay` wins every level
// twice and takes no daily rewards (the model the campaign was first tuned
// for); `Once` clears every level once, as a first-time player moving on
// with NEXT LEVEL does, and takes the daily reward of each day it plays.
enum class CampaignModel { Replay, Once };

// Options for `model`: its replays, and the daily rewards for `Once`.
CampaignOptions ModelOptions(CampaignModel model, const std::vector<int>& dailyCredits, int levelsPerDay);

// The content's own assumption: rare heroes around Laguna, epic and legendary
// ones for Pegasus and Proxima.
std::vector<Purchase> DefaultPurchasePlan();

struct CampaignRow {
    std::string location;
    int level = 0;
    std::vector<EnemyInfo> enemies;
    std::vector<int> scaledLevels;  // the enemies' levels against this squad
    std::vector<SquadMember> squad;
    int credits = 0;                 // on arrival
    std::vector<std::string> notes;  // purchases and upgrades made before this level
    BatchSummary summary;
};

std::vector<CampaignRow> RunCampaign(BattleBackend& backend, const ContentSummary& content,
                                     const CampaignOptions& options, const ProgressFn& progress = {});
// The same with each level's batch on one thread per backend (see RunBatch).
std::vector<CampaignRow> RunCampaign(const std::vector<BattleBackend*>& backends, const ContentSummary& content,
                                     const CampaignOptions& options, const ProgressFn& progress = {});
class BatchPool;
std::vector<CampaignRow> RunCampaign(BatchPool& pool, const ContentSummary& content, const CampaignOptions& options,
                                     const ProgressFn& progress = {});

// Enemy levels raised by half the gap when the squad's average level (empty
// slots counted) is above theirs, as the battle rooms do.
std::vector<int> ScaledEnemyLevels(const std::vector<int>& baseLevels, const std::vector<SquadMember>& squad);

// Credits of hero upgrade number `upgradeLevel` + 1 for a rarity (0..3).
int UpgradeCost(int rarity, int upgradeLevel);

std::string CampaignTableText(const std::vector<CampaignRow>& rows);
std::string CampaignTableMarkdown(const std::vector<CampaignRow>& rows);
nlohmann::json CampaignTableJson(const std::vector<CampaignRow>& rows);

}  // namespace sim
