/*
 * Turns a sweep into battles to run and their results into rewards. SweepSetups makes one setup
 * for each battle, SweepWorker fights them on its own thread, and GrantSweptBattle then applies
 * one result at a time to the profile. The worker and its caller share the queue, the results and
 * two flags, which are read and written under one mutex. The caller starts a sweep, polls for the
 * results and grants them itself.
 */
#include "flow/LevelSweep.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "battle/HeroData.h"
#include "battle/MathHelper.h"
#include "flow/BattleRewards.h"
#include "profile/PlayerProfile.h"

namespace {

BattleHero SquadHero(PlayerProfile& profile, int id) {
    BattleHero hero;
    hero.id = id;
    // A negative id is an empty squad place. It is kept as a default hero so that the others keep
    // their positions.
    if (id < 0) {
        return hero;
    }
    if (const std::shared_ptr<HeroData> data = profile.GetHeroData(id)) {
        hero.level = data->Level;
        hero.upgradeLevel = data->UpgradeLevel;
        hero.skillLevels = data->SkillLevels;
        hero.items = data->EquippedItems();
    }
    return hero;
}

std::string LevelName(GameController::GalaxyLocation location, int level) {
    return "level_" + std::string(GameController::LocationName(location)) + "_" + std::to_string(level);
}

}  // namespace

std::vector<BattleSetup> SweepSetups(PlayerProfile& profile, GameController::GalaxyLocation location, int level,
                                     int count) {
    BattleSetup setup;
    setup.location = location;
    setup.level = level;
    for (const int id : profile.SquadHeroes()) {
        setup.squad.push_back(SquadHero(profile, id));
    }
    std::vector<BattleSetup> setups;
    // A negative count would become a huge size when cast, so it is raised to 0, and the loop
    // below then adds nothing.
    setups.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        setup.seed = static_cast<std::uint64_t>(MathHelper::RandomRange(0, std::numeric_limits<int>::max()));
        setups.push_back(setup);
    }
    return setups;
}

SweptBattle GrantSweptBattle(GameController& game, PlayerProfile& profile, GameController::GalaxyLocation location,
                             int level, const BattleResult& result) {
    SweptBattle swept;
    swept.turns = result.turns;
    if (!result.error.empty()) {
        swept.error = result.error;
        return swept;
    }
    const std::vector<RoomController*> rooms = game.GetLocationLevels(location);
    RoomController* room =
        level >= 0 && static_cast<std::size_t>(level) < rooms.size() ? rooms[static_cast<std::size_t>(level)] : nullptr;
    // Both refusals return before the first event or save, so a battle that cannot be granted
    // leaves the profile untouched.
    if (room == nullptr) {
        swept.error = "the level has no room";
        return swept;
    }
    const auto standing = std::count_if(result.combatants.begin(), result.combatants.end(),
                                        [](const CombatantStats& c) { return c.player && !c.died; });
    const auto kills = std::count_if(result.combatants.begin(), result.combatants.end(),
                                     [](const CombatantStats& c) { return !c.player && c.died; });
    swept.won = result.outcome == BattleResult::Outcome::Won;
    // A star for each squad hero still standing: two survivors of three give 2 stars, and a lost
    // battle gives 0.
    swept.stars = swept.won ? static_cast<int>(standing) : 0;

    // Everything the battle grants goes out in one write, as a fought one's.
    ProfileSaveBatch save(profile);
    profile.LevelStartEvent(LevelName(location, level));
    // Kill by kill, as in a fought battle: each may reach the challenge's goal.
    for (int k = 0; k < static_cast<int>(kills); ++k) {
        ++profile.ChallengeData().currentProgress;
        profile.SaveProfile(SaveMode::Challenge);
        // Called after each kill because a payout resets the progress to 0. At 9 of 10 with three
        // kills, the first pays out and the other two count towards the next goal, giving 2 of 20.
        // Adding all three at once would lose those two.
        game.RefreshChallengeBar();
    }
    profile.LevelEndEvent(LevelName(location, level), swept.won);
    // A lost battle still keeps its challenge kills and its level events, but earns no credits,
    // item or experience.
    if (!swept.won) {
        return swept;
    }
    const BalanceInfo balance = profile.Balance();
    // The upper bound is raised by one so that the room's maximum can be drawn too.
    swept.credits = rewards::GrantedCredits(
        balance.currencyModCampaign, MathHelper::RandomRange(room->MinMoneyReward(), room->MaxMoneyReward() + 1));
    profile.SetMoney(profile.Money() + swept.credits);
    profile.MoneyEarnEvent(swept.credits);
    swept.item = room->GetRandomDrop();
    if (swept.item >= 0) {
        profile.AddItemToInventory(swept.item, 1);
    }
    swept.experience = rewards::CampaignExperience(balance, room->ExpReward(), swept.stars);
    for (HeroController* hero : game.GetSquadHeroes()) {
        if (hero == nullptr) {
            continue;
        }
        // The hero is given the profile's current data first, so the experience is added to that
        // and not to whatever the hero held before.
        hero->SetHeroData(profile.GetHeroData(hero->ID()));
        hero->SetExperience(hero->Experience() + swept.experience);
    }
    profile.SaveProfile(
        {SaveMode::Money, SaveMode::Heroes, SaveMode::Inventory, SaveMode::Challenge, SaveMode::Locations});
    int& completed = profile.LocationLevels()[location];
    // Only the next open level raises the count. With 3 completed, winning level 3 makes it 4,
    // while winning level 2 again changes nothing.
    if (level == completed) {
        ++completed;
    }
    profile.CheckAchievements();
    profile.LevelCompleted(static_cast<int>(location), level, result.turns, swept.stars);
    return swept;
}

// The thread starts inside the initialiser list and uses the other members at once, so m_thread
// must stay the last one declared.
SweepWorker::SweepWorker(std::filesystem::path contentRoot)
    : m_contentRoot(std::move(contentRoot)), m_thread([this] { Loop(); }) {}

SweepWorker::~SweepWorker() {
    {
        // The flag is set under the lock so the worker cannot miss it between testing its
        // condition and going to sleep. A sweep in progress is fought to its end before the join
        // returns.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool SweepWorker::Start(std::vector<BattleSetup> setups) {
    {
        std::lock_guard lock(m_mutex);
        if (m_busy) {
            return false;
        }
        m_busy = true;
        m_pending = std::move(setups);
        // Results of the previous sweep that were not taken are dropped here.
        m_done.reset();
    }
    m_wake.notify_all();
    return true;
}

bool SweepWorker::Busy() const {
    std::lock_guard lock(m_mutex);
    return m_busy;
}

std::optional<std::vector<BattleResult>> SweepWorker::Take() {
    std::lock_guard lock(m_mutex);
    std::optional<std::vector<BattleResult>> done = std::move(m_done);
    // An optional that was moved from still counts as holding a value, so without the reset a
    // second call would hand out an emptied list.
    m_done.reset();
    return done;
}

void SweepWorker::Loop() {
    for (;;) {
        std::vector<BattleSetup> setups;
        {
            std::unique_lock lock(m_mutex);
            // The busy flag is also the signal for work, so a Start made before the worker reaches
            // this wait is not lost.
            m_wake.wait(lock, [this] { return m_stop || m_busy; });
            if (m_stop) {
                return;
            }
            setups = std::move(m_pending);
        }
        // From here to the end of the battles the lock is not held, so Busy and Take do not block
        // the caller.
        if (!m_runner) {
            m_runner = std::make_unique<BattleRunner>(m_contentRoot);
        }
        std::vector<BattleResult> results;
        results.reserve(setups.size());
        for (const BattleSetup& setup : setups) {
            results.push_back(m_runner->Run(setup));
        }
        std::lock_guard lock(m_mutex);
        // Results and flag change under one lock, so a caller that sees the worker idle after a
        // sweep can already take its results.
        m_done = std::move(results);
        m_busy = false;
    }
}
