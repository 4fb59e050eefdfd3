// Opening and closing the arena screen with its opponent search, starting a
// fight against an opponent and loading its room, and the player cards.

#include "flow/ArenaFlow.h"

#include "battle/MathHelper.h"
#include "flow/ArenaViews.h"
#include "flow/GameController.h"
#include "flow/ScreenSound.h"
#include "flow/Shown.h"
#include "platform/engine/Fields.h"
#include "profile/PlayerProfile.h"

namespace {

ArenaScreenView* ArenaView(const engine::Handle<engine::GameObject>& screen) {
    return FindView<ArenaScreenView>(screen.Get());
}

// The battle's side of an opponent: squad ids and fresh copies of the hero records.
ArenaOpponent ToArenaOpponent(const OpponentData& opponent) {
    ArenaOpponent arena;
    arena.squadHeroes = opponent.squadInfo.squadHeroes.value_or(std::vector<int>{});
    if (opponent.heroesData.heroesData) {
        for (const auto& record : *opponent.heroesData.heroesData) {
            if (record) {
                arena.heroesData.push_back(std::make_shared<HeroData>(*record));
            }
        }
    }
    return arena;
}

}  // namespace

void ArenaFlow::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_arenaScreen", m_arenaScreen);
    v.Field("m_playerInfoScreen", m_playerInfoScreen);
}

void ArenaFlow::OpenArena() {
    // Opened from the menu, the arena takes its place (the fight must not find it open).
    SetShown(m_game.Screens().m_menuScreen, false);
    ShowScreen(m_arenaScreen, true, SoundType::UI_Popup);
    if (ArenaScreenView* view = ArenaView(m_arenaScreen)) {
        view->ClearSlots();
    }
    if (m_matchmakingCoroutine.id != 0) {
        m_game.StopCoroutine(m_matchmakingCoroutine);
    }
    m_matchmakingCoroutine = m_game.StartCoroutine(ArenaLoadingCoroutine());
    // The last fight could not be counted because the game is out of date.
    if (PlayerProfile* profile = m_game.m_playerProfile.Get()) {
        if (const std::string notice = profile->TakeArenaNotice(); !notice.empty()) {
            m_game.ShowNotice(notice);
        }
    }
}

void ArenaFlow::CloseArena() {
    if (m_matchmakingCoroutine.id != 0) {
        m_game.StopCoroutine(m_matchmakingCoroutine);
        m_matchmakingCoroutine = {};
    }
    ShowScreen(m_arenaScreen, false, SoundType::UI_Button);
}

engine::Coroutine ArenaFlow::ArenaLoadingCoroutine() {
    PlayerProfile* profile = m_game.m_playerProfile.Get();
    if (profile == nullptr) {
        co_return;
    }
    const engine::Handle<engine::GameObject>& arenaScreen = m_arenaScreen;
    if (ArenaScreenView* view = ArenaView(arenaScreen)) {
        view->LoadingStarted();
    }
    profile->TryGetArenaOpponents(profile->Balance().matchmakingGapMin);
    co_await engine::WaitUntil(
        [profile] { return profile->ArenaOpponentsLoaded() || profile->ArenaSearchExhausted(); });
    ArenaScreenView* view = ArenaView(arenaScreen);
    if (view == nullptr) {
        co_return;
    }
    if (profile->ArenaOpponentsLoaded()) {
        view->SetInfo(profile->CurrArenaOpponents());
    } else {
        view->ShowNoOpponents();
    }
    // Then the player's last fights, below the list.
    profile->LoadArenaHistory();
    co_await engine::WaitUntil([profile] { return profile->ArenaHistoryLoaded(); });
    if (ArenaScreenView* shown = ArenaView(arenaScreen)) {
        shown->SetHistory(profile->ArenaHistory(), profile->NowMs());
    }
}

void ArenaFlow::StartArenaFight(const OpponentData& opponent) {
    m_currArenaOpponent = opponent;
    m_game.OpenSquadScreen([this] { RunArenaLevel(); });
}

void ArenaFlow::RunArenaLevel() {
    // A fight that cannot start leaves the player on the squad screen with
    // the reason, and the ship as it was.
    if (m_game.m_arenaLevels.empty()) {
        m_game.Battle().TellBattleRefused(
            services::Status::Error(services::ErrorCode::NotFound, "there are no arena rooms"));
        return;
    }
    if (m_arenaOpening) {
        return;  // FIGHT was pressed already: the arena's answer is on its way
    }
    PlayerProfile* profile = m_game.m_playerProfile.Get();
    if (profile == nullptr) {
        // No player to report to (the flow's tests): a seed of the game's own.
        LoadArenaFight(((std::uint64_t{MathHelper::Rng().NextU32()} << 32) | MathHelper::Rng().NextU32()) %
                       BattleInputLog::MaxSeed);
        return;
    }
    // The arena draws the fight's seed, so a player cannot try seeds until
    // one wins: the room loads once it has answered.
    m_arenaOpening = profile->BeginArenaFight(m_currArenaOpponent);
    m_game.StartCoroutine(OpenArenaFight());
}

engine::Coroutine ArenaFlow::OpenArenaFight() {
    co_await engine::WaitUntil([this] { return m_arenaOpening && m_arenaOpening->IsCompleted(); });
    const online::Task<std::uint64_t> opened = *std::exchange(m_arenaOpening, std::nullopt);
    if (!m_game.IsSquadScreenOpened()) {
        co_return;  // the player left the squad screen meanwhile
    }
    if (!opened.IsCompletedSuccessfully()) {
        m_game.Battle().TellBattleRefused(services::Status::Error(opened.FaultCode(), opened.Error()));
        co_return;
    }
    LoadArenaFight(opened.Result());
}

void ArenaFlow::LoadArenaFight(std::uint64_t seed) {
    const int roomIdx = MathHelper::RandomRange(0, static_cast<int>(m_game.m_arenaLevels.size()));
    // The battle rolls from the fight's seed, so the services can replay it.
    MathHelper::SetSeed(seed);
    const ArenaOpponent opponent = ToArenaOpponent(m_currArenaOpponent);
    if (services::Status loaded = m_game.Battle().LoadArenaRoom(roomIdx, opponent); !loaded) {
        m_game.Battle().TellBattleRefused(loaded);
        return;
    }
    BeginArenaLog(seed, roomIdx, opponent);
    m_game.CloseMap();
    SetShown(m_game.Screens().m_levelSelectionScreen, false);
    PlayUiSound(SoundType::UI_Button);
    m_game.CloseSquadScreen();
    CloseArena();
}

// ---- player cards --------------------------------------------------------------------

void ArenaFlow::OpenPlayerInfo(const OpponentData& info) {
    SetShown(m_playerInfoScreen, true);
    if (PlayerCardView* card = FindView<PlayerCardView>(m_playerInfoScreen.Get())) {
        card->SetInfo(info);
    }
}

void ArenaFlow::ClosePlayerInfo() {
    ShowScreen(m_playerInfoScreen, false, SoundType::UI_Button);
}
