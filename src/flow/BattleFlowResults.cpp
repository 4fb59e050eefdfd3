// What the flow does with a battle's result: the victory's rewards, saves
// and screen, the defeat's rating and screen, and the arena fight's log
// handed on with the result.

#include "battle/BattlePresentation.h"
#include "battle/MathHelper.h"
#include "flow/BattleFlow.h"
#include "flow/BattleRewards.h"
#include "flow/GameController.h"
#include "flow/ResultScreens.h"
#include "flow/ScreenSound.h"
#include "flow/Shown.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "profile/PlayerProfile.h"

// Runs a won battle from start to end. ReportResult stands first as the gate: a second call
// returns there, before rewards could be granted again. The rewards come before the screen because
// ShowVictoryScreen reads the fields that GrantVictoryRewards fills.
void BattleFlow::FinishVictory() {
    if (!ReportResult(BattleResult::Won)) {
        return;
    }
    if (RoomController* room = CurrentRoom(); room != nullptr && BattlePresentation::Shown()) {
        for (HeroController* hero : room->GetPlayerHeroes()) {
            hero->ShowVictory();
        }
    }
    PlayerProfile* profile = ActiveProfile();
    if (profile != nullptr) {
        profile->LevelEndEvent(CurrentLevelName(), true);
    }
    PlayUiSound(SoundType::Victory);
    if (profile == nullptr) {
        return;  // a battle without a player (the simulator): no rewards
    }
    // Asked before the grant, because GrantVictoryRewards may mark the first fight as done itself.
    // Asked after it, such a player would miss the dialog below.
    const bool firstFight = !m_arenaFight && !profile->IsFirstFightDone();
    {
        // Everything the victory grants is stored in one write, sent before
        // the victory screen appears.
        ProfileSaveBatch save(*profile);
        // The inner braces end the batch's life right after this call, so it is gone by the time
        // ShowVictoryScreenOnceSaved asks for pending saves.
        GrantVictoryRewards(*profile);
    }
    if (!firstFight) {
        ShowVictoryScreenOnceSaved();
        return;
    }
    // The first fight puts a dialog in between; its callback asks about pending saves only when it
    // runs, not now.
    m_game.ShowDialog(
        "Thank you, commander! You have freed the ship from alien invaders and regain control of it!",
        [this] { ShowVictoryScreenOnceSaved(); }, false, false, "ACCEPT");
}

// Grants in a fixed order: rating, credits, item, experience, then saves and progress. Besides
// changing the profile it leaves the amounts in the m_last and m_curr fields for the victory
// screen.
void BattleFlow::GrantVictoryRewards(PlayerProfile& profile) {
    const BalanceInfo balance = profile.Balance();
    RoomController* room = m_currRoom.Get();
    const OpponentData& opponent = m_game.Arena().CurrentOpponent();
    // Arena rating first: the credit bounds follow the rating after it.
    m_lastRatingChange = 0;
    if (m_arenaFight) {
        const int change = rewards::ArenaVictoryRatingChange(balance, profile.ArenaRating(), opponent.rating);
        m_lastRatingChange = change;
        profile.SetArenaRating(profile.ArenaRating() + change);
        profile.CheckAchievements();
        // The opponent's rating moves by the same amount the other way: a player's +10 is passed
        // on as -10.
        profile.ChangeOpponentRating(opponent, -change);
    }
    // Computed for a campaign battle too, since GrantExperience takes the low bound as an
    // argument, but only an arena fight uses it.
    const rewards::CreditBounds bounds = rewards::ArenaCreditBounds(profile.ArenaRating());
    int draw = 0;
    if (m_arenaFight) {
        draw = bounds.low == bounds.high ? bounds.low : MathHelper::RandomRange(bounds.low, bounds.high);
    } else if (room != nullptr) {
        draw = MathHelper::RandomRange(room->MinMoneyReward(), room->MaxMoneyReward() + 1);
    }
    // A campaign battle without a room keeps its draw of 0 and so grants 0 credits.
    m_currMoneyReward =
        rewards::GrantedCredits(m_arenaFight ? balance.currencyModArena : balance.currencyModCampaign, draw);
    profile.SetMoney(profile.Money() + m_currMoneyReward);
    profile.MoneyEarnEvent(m_currMoneyReward);
    // Only a campaign room drops an item; an arena victory shows none.
    m_currItemReward = -1;
    if (!m_arenaFight && room != nullptr) {
        m_currItemReward = room->GetRandomDrop();
        // A negative drop means no item. The value is kept as it is and later handed to the
        // victory screen.
        if (m_currItemReward >= 0) {
            profile.AddItemToInventory(m_currItemReward, 1);
        }
    }
    // Has to come before the saves below, which include the heroes.
    GrantExperience(profile, balance, bounds.low);
    // This is the room's plain base experience, without the modifier and the bonus for living
    // heroes that m_lastExpGain contains.
    m_currExpReward = room != nullptr ? room->ExpReward() : 0;
    // An arena fight ends here: it moves no location progress, ends no tutorial and reports no
    // completed level.
    if (m_arenaFight) {
        profile.SaveProfile(SaveMode::All);
        return;
    }
    profile.SaveProfile(
        {SaveMode::Money, SaveMode::Heroes, SaveMode::Inventory, SaveMode::Challenge, SaveMode::Locations});
    if (profile.IsFirstFightDone()) {
        int& completed = profile.LocationLevels()[m_currLocation];
        // Only the level right at the progress mark moves it on. With 3 completed, winning index 3
        // makes it 4, while replaying index 1 leaves it at 3.
        if (m_currLevelIdx == completed) {
            ++completed;
        }
        profile.CheckAchievements();
    } else {
        profile.TutorialEndEvent();
        // Only a profile signed in by another way than email gets the flag here; for others it
        // stays unset. It is set after the save above, hence the further save of everything.
        if (profile.IsSignedIn() && !profile.IsSignedInByEmail()) {
            profile.SetFirstFightDone(true);
            engine::PlayerPrefs::SetInt("firstFightDone", 1);
            engine::PlayerPrefs::Save();
            profile.SaveProfile(SaveMode::All);
        }
    }
    profile.LevelCompleted(static_cast<int>(m_currLocation), m_currLevelIdx, room != nullptr ? room->TurnsCount() : 0,
                           room != nullptr ? room->GetAliveHeroesCount() : 0);
}

// With no profile or nothing pending the screen appears within this call. Otherwise a coroutine on
// the game controller takes over and this returns at once.
void BattleFlow::ShowVictoryScreenOnceSaved() {
    const PlayerProfile* profile = ActiveProfile();
    if (profile == nullptr || !profile->SavesPending()) {
        ShowVictoryScreen();
        return;
    }
    m_game.StartCoroutine(ShowVictoryScreenWhenSaved());
}

engine::Coroutine BattleFlow::ShowVictoryScreenWhenSaved() {
    // Bounded: a back end that never answers must not hide the victory.
    const float deadline = engine::Time::RealtimeSinceStartup() + VictorySaveWaitSeconds;
    // The profile is looked up afresh at each check, so one that goes away ends the wait too. The
    // coroutine uses the flow through this after resuming, so the flow must outlive it.
    co_await engine::WaitUntil([this, deadline] {
        const PlayerProfile* profile = ActiveProfile();
        return profile == nullptr || !profile->SavesPending() || engine::Time::RealtimeSinceStartup() >= deadline;
    });
    ShowVictoryScreen();
}

// Every hero in the squad gains the full amount, not a share of it, and the fallen gain as much as
// the living. The number of living heroes only raises the common amount.
void BattleFlow::GrantExperience(PlayerProfile& profile, const BalanceInfo& balance, int lowCreditBound) {
    const RoomController* room = m_currRoom.Get();
    const int alive = room != nullptr ? room->GetAliveHeroesCount() : 0;
    const int gain = m_arenaFight
                         ? rewards::ArenaExperience(balance, lowCreditBound, alive)
                         : rewards::CampaignExperience(balance, room != nullptr ? room->ExpReward() : 0, alive);
    m_lastExpGain = gain;
    for (HeroController* hero : m_game.GetSquadHeroes()) {
        if (hero == nullptr) {
            continue;  // an empty or unknown squad slot
        }
        // The catalog's template, bound to its record, gains the experience.
        hero->SetHeroData(profile.GetHeroData(hero->ID()));
        hero->SetExperience(hero->Experience() + gain);
        m_lastExpGains[hero->ID()] = gain;
    }
}

// Must run after GrantVictoryRewards, whose results it passes to each VictoryResult component
// found on the screen.
void BattleFlow::ShowVictoryScreen() {
    SetShown(m_victoryScreen, true);
    if (!m_victoryScreen) {
        return;
    }
    const RoomController* room = m_currRoom.Get();
    for (const auto& component : m_victoryScreen->Components()) {
        if (auto* screen = dynamic_cast<VictoryResult*>(component.get())) {
            // One star per hero still standing, and none without a room.
            screen->SetStarsCount(room != nullptr ? room->GetAliveHeroesCount() : 0,
                                  m_currLocation == GalaxyLocation::Spaceship);
            // An arena fight has no base experience to count up first.
            screen->SetRewards(m_arenaFight ? m_lastExpGain : m_currExpReward, m_lastExpGain, m_currMoneyReward,
                               m_currItemReward);
            const PlayerProfile* profile = ActiveProfile();
            const int rating = profile != nullptr ? profile->ArenaRating() : 0;
            // The rating before the fight is worked back from the present one: 1020 after a change
            // of 20 gives 1000 and 1020. A campaign victory has a change of 0, so both are equal.
            screen->SetRatingChange(m_arenaFight, rating - m_lastRatingChange, rating);
        }
    }
}

// Without a profile the sound and the defeat screen still come; only the event, the rating and the
// save are left out.
void BattleFlow::FinishDefeat() {
    if (!ReportResult(BattleResult::Lost)) {
        return;
    }
    PlayerProfile* profile = ActiveProfile();
    if (profile != nullptr) {
        profile->LevelEndEvent(CurrentLevelName(), false);
    }
    PlayUiSound(SoundType::Loss);
    if (profile != nullptr) {
        if (m_arenaFight) {
            const OpponentData& opponent = m_game.Arena().CurrentOpponent();
            // The change is the amount lost, so it is subtracted from the player, added to the
            // opponent and stored negated. With 1000 before and a change of 12, the player is set
            // to 988 and m_lastRatingChange becomes -12.
            const int change =
                rewards::ArenaLossRatingChange(profile->Balance(), profile->ArenaRating(), opponent.rating);
            const int before = profile->ArenaRating();
            profile->SetArenaRating(before - change);
            profile->ChangeOpponentRating(opponent, change);
            m_lastRatingChange = -change;
            // The new rating is read back from the profile, so the label shows what was really
            // stored.
            ShowArenaLossRating(before, profile->ArenaRating());
        }
        profile->SaveProfile(SaveMode::All);
    }
    SetShown(m_arenaFight ? m_arenaLoseScreen : m_loseScreen, true);
}

// If the screen, the label or its text is missing, the defeat is shown without a rating. The label
// is switched on only once its text is set.
void BattleFlow::ShowArenaLossRating(int before, int after) {
    engine::GameObject* screen = m_arenaLoseScreen.Get();
    engine::GameObject* label = screen != nullptr ? screen->FindChild("Panel/RatingLabel") : nullptr;
    if (label == nullptr) {
        return;
    }
    if (auto* text = label->GetComponent<engine::Text>()) {
        text->text = RatingChangeText(before, after);
        label->SetActive(true);
    }
}

// Lets one result through per battle: the first report moves the state to Results, and a later
// one, even with the other outcome, gets false. Callers must stop on false.
bool BattleFlow::ReportResult(BattleResult result) {
    if (m_state == GameState::Results) {
        return false;  // reported once
    }
    // Auto battle and the speed stay as the player set them for the next
    // battle (ApplyBattleChoices shows them again); the results are shown at
    // normal speed.
    SetShown(m_autoBattleIndicator, false);
    ResetGameSpeed();
    m_state = GameState::Results;
    m_battleResult = result;
    m_game.Arena().HandOverArenaLog();
    return true;
}

// A profile whose object is inactive counts as none, so callers then skip rewards, events and the
// wait for saves.
PlayerProfile* BattleFlow::ActiveProfile() const {
    PlayerProfile* profile = m_game.m_playerProfile.Get();
    return profile != nullptr && profile->GetGameObject().ActiveInHierarchy() ? profile : nullptr;
}

// The index goes in unchanged, counted as m_currLevelIdx counts: index 3 ends the name in "_3".
std::string BattleFlow::CurrentLevelName() const {
    return "level_" + std::string(GameCatalogs::LocationName(m_currLocation)) + "_" + std::to_string(m_currLevelIdx);
}
