// Replays of past arena fights: the fight's log is read from the arena,
// its room is loaded with both squads as they fought and the log's seed,
// and the battle plays in the window at twice the speed, the squad's
// choices taken from the log by the same driver that settles the fight.
// A replay only shows: it grants, saves and records nothing, and it leaves
// the player's auto battle and speed as they were.

#include "flow/ReplayFlow.h"

#include <spdlog/spdlog.h>

#include "battle/MathHelper.h"
#include "flow/ArenaViews.h"
#include "flow/BattleRunner.h"
#include "flow/ContentVersion.h"
#include "flow/GameController.h"
#include "flow/InputLogDriver.h"
#include "flow/ReplayProfile.h"
#include "flow/ScreenSound.h"
#include "flow/Shown.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"

// What a running replay holds. While it lives, the battle sees the log's
// squad through its own profile link and rolls from the log's seed; both
// are given back when it goes.
struct ReplayFlow::ArenaReplay {
    ArenaReplay(BattleInputLog fought, ProfileLinks& player, ProfileLinks* restore)
        : log(std::move(fought)), profile(log, player), restoreProfile(restore), savedRng(MathHelper::Rng()) {
        GameLinks::SetProfile(&profile);
        MathHelper::SetSeed(log.seed);
    }
    ~ArenaReplay() {
        if (GameLinks::InstalledProfile() == &profile) {
            GameLinks::SetProfile(restoreProfile);
        }
        MathHelper::Rng() = savedRng;
    }
    ArenaReplay(const ArenaReplay&) = delete;
    ArenaReplay& operator=(const ArenaReplay&) = delete;

    BattleInputLog log;
    ReplayProfile profile;
    ProfileLinks* restoreProfile;
    Pcg32 savedRng;
    std::optional<InputLogDriver> driver;
};

namespace {

ArenaScreenView* ArenaView(const engine::Handle<engine::GameObject>& screen) {
    return FindView<ArenaScreenView>(screen.Get());
}

services::Status Refused(const std::string& why) {
    return services::Status::Error(services::ErrorCode::InvalidArgument, why);
}

// The opponent's side as the log holds it.
services::Result<ArenaOpponent> LoggedOpponent(const BattleInputLog& log, const GameCatalogs& catalogs) {
    ArenaOpponent opponent;
    for (const LoggedHero& hero : log.opponent) {
        opponent.squadHeroes.push_back(hero.id);
        if (hero.id < 0) {
            continue;
        }
        const HeroController* heroTemplate = catalogs.GetHeroByID(hero.id);
        if (heroTemplate == nullptr) {
            return Refused("the opponent's hero " + std::to_string(hero.id) + " is not in this game");
        }
        opponent.heroesData.push_back(BattleHeroRecord(
            BattleHero{hero.id, hero.level, hero.upgradeLevel, hero.skillLevels, hero.items}, *heroTemplate));
    }
    return opponent;
}

}  // namespace

void ReplayFlow::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_replayHud", m_replayHud);
    v.Field("m_replayResultScreen", m_replayResultScreen);
}

void ReplayFlow::ReplayArenaFight(const online::ArenaFightRecord& fight) {
    PlayerProfile* profile = m_game.m_playerProfile.Get();
    if (profile == nullptr || m_replay) {
        return;
    }
    if (m_replayLoading.id != 0) {
        m_game.StopCoroutine(m_replayLoading);  // the last tap's fight is the one to replay
    }
    PlayUiSound(SoundType::UI_Button);
    if (ArenaScreenView* view = ArenaView(m_game.Arena().m_arenaScreen)) {
        view->ShowReplayProblem("");
    }
    profile->LoadArenaFightLog(fight);
    m_replayLoading = m_game.StartCoroutine(ReplayLoadingCoroutine());
}

engine::Coroutine ReplayFlow::ReplayLoadingCoroutine() {
    PlayerProfile* profile = m_game.m_playerProfile.Get();
    // Bounded: an arena that never answers leaves the player on the arena screen.
    const float deadline = engine::Time::RealtimeSinceStartup() + ReplayLogWaitSeconds;
    co_await engine::WaitUntil([profile, deadline] {
        return profile == nullptr || profile->ArenaFightLogRead().done ||
               engine::Time::RealtimeSinceStartup() >= deadline;
    });
    m_replayLoading = {};
    if (profile == nullptr || !IsShown(m_game.Arena().m_arenaScreen)) {
        co_return;  // the player went elsewhere meanwhile
    }
    const PlayerProfile::FightLogRead read = profile->ArenaFightLogRead();
    services::Status started = !read.done            ? Refused("the arena did not send the fight in time")
                               : !read.error.empty() ? Refused(read.error)
                                                     : StartReplay(read.json);
    if (!started) {
        spdlog::info("the arena fight cannot be replayed: {}", started.Message());
        if (ArenaScreenView* view = ArenaView(m_game.Arena().m_arenaScreen)) {
            view->ShowReplayProblem("This fight cannot be replayed: " + started.Message());
        }
    }
}

services::Status ReplayFlow::StartReplay(const std::string& logJson) {
    const nlohmann::json json = nlohmann::json::parse(logJson, nullptr, false);
    BattleInputLog log;
    std::string malformed;
    if (json.is_discarded() || !BattleInputLogFromJson(json, log, malformed)) {
        return Refused("its record is damaged" + (malformed.empty() ? std::string() : " (" + malformed + ")"));
    }
    if (engine::Engine* engine = engine::Engine::Current()) {
        const std::string& version = ContentVersion(engine->GetResources().ContentRoot());
        if (log.contentVersion != version) {
            return Refused("it was fought on another version of the game");
        }
    }
    const std::string index = std::to_string(log.arenaRoom);
    const services::Result<const engine::GameObject*> roomTemplate = GameCatalogs::FindRoom(
        m_game.m_arenaLevels, log.arenaRoom, "there is no arena room " + index, "arena room " + index);
    if (!roomTemplate) {
        return roomTemplate.GetStatus();
    }
    std::vector<HeroController*> squad;
    for (const LoggedHero& hero : log.squad) {
        HeroController* heroTemplate = hero.id >= 0 ? m_game.GetHeroByID(hero.id) : nullptr;
        if (hero.id >= 0 && heroTemplate == nullptr) {
            return Refused("the squad's hero " + std::to_string(hero.id) + " is not in this game");
        }
        squad.push_back(heroTemplate);
    }
    services::Result<ArenaOpponent> opponent = LoggedOpponent(log, m_game.Catalogs());
    if (!opponent) {
        return opponent.GetStatus();
    }

    m_game.CloseArena();
    m_replay = std::make_shared<ArenaReplay>(std::move(log), GameLinks::Profile(), m_game.m_playerProfile.Get());
    // Nothing of the arena's own fight is touched: no log is begun, no result is sent.
    m_game.Arena().DropArenaLog();
    if (RoomController* room = m_game.Battle().LoadReplayRoom(roomTemplate.Value(), m_replay->log.arenaRoom)) {
        room->SpawnHeroes(squad, &opponent.Value());
        m_replay->driver.emplace(m_replay->log);
        m_replay->driver->Begin(*room);
    }
    SetShown(m_replayHud, true);
    return services::Status::Ok();
}

void ReplayFlow::StepReplay() {
    if (!m_replay || !m_replay->driver || m_game.Battle().State() != BattleFlow::GameState::Battle) {
        return;
    }
    if (RoomController* battle = m_game.CurrentRoom(); battle != nullptr && !m_replay->driver->AfterFrame(*battle)) {
        // Cannot happen for a log the arena accepted; told rather than shown wrong.
        const std::string why = m_replay->driver->Error();
        spdlog::error("the replay cannot follow its log: {}", why);
        LeaveReplay();
        if (ArenaScreenView* view = ArenaView(m_game.Arena().m_arenaScreen)) {
            view->ShowReplayProblem("The replay stopped: " + why);
        }
        return;
    }
    // The HUD shows the log's auto battle, not the player's.
    if (const RoomController* room = m_game.Battle().CurrentRoom()) {
        SetShown(m_game.Battle().m_autoBattleIndicator, room->AutoBattle());
    }
}

void ReplayFlow::FinishReplay(BattleOutcome outcome) {
    const bool won = outcome == BattleOutcome::Won;
    if (!m_game.Battle().RecordShownResult(won ? BattleFlow::BattleResult::Won : BattleFlow::BattleResult::Lost)) {
        return;
    }
    SetShown(m_replayHud, false);
    PlayUiSound(outcome == BattleOutcome::Won ? SoundType::Victory : SoundType::Loss);
    SetShown(m_replayResultScreen, true);
    engine::GameObject* screen = m_replayResultScreen.Get();
    if (engine::GameObject* title = screen != nullptr ? screen->FindChild("Panel/Header/Title") : nullptr) {
        if (auto* text = title->GetComponent<engine::Text>()) {
            text->text = std::string("<b><color=") + (won ? "#ffd24a" : "#f87171") + ">" + ReplayResultText(won) +
                         "</color></b>";
        }
    }
}

std::string ReplayFlow::ReplayResultText(bool won) {
    return won ? "REPLAY: VICTORY" : "REPLAY: DEFEAT";
}

void ReplayFlow::LeaveReplay() {
    if (m_replay) {
        m_game.GoToShip(true);  // ends the replay and opens the arena again
    }
}

bool ReplayFlow::EndReplay() {
    if (!m_replay) {
        return false;
    }
    SetShown(m_replayHud, false);
    SetShown(m_replayResultScreen, false);
    m_replay.reset();
    return true;
}
