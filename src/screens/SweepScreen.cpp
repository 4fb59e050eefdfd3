/*
 * Runs a batch of battles on a worker and turns the results into grants and a text summary. Sweep
 * checks the request, starts the worker and sets m_running; Update then polls until the results
 * are handed over, and ShowResults grants and lists them. m_location and m_level are kept from the
 * start because the results are granted later. Hiding or destroying the screen goes through
 * FinishNow, which waits for a sweep still under way.
 */
#include "screens/SweepScreen.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "flow/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "profile/PlayerProfile.h"
#include "screens/LevelSelectionScreen.h"

namespace {

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->text = text;
    }
}

// Stars(2) gives two filled stars, then outlined ones up to SweepStars; a count above SweepStars
// is cut to it.
std::string Stars(int stars) {
    std::string line;
    for (int i = 0; i < SweepStars; ++i) {
        line += i < stars ? "\u2605" : "\u2606";
    }
    return line;
}

}  // namespace

void SweepScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_titleLabel", m_titleLabel);
    v.Field("m_resultsLabel", m_resultsLabel);
    v.Field("m_closeButton", m_closeButton);
}

// An error takes precedence over the outcome, and rewards appear on a victory line only. A second
// battle lost in 9 turns reads "2. DEFEAT in 9 turns", with the word coloured.
std::string SweepScreen::ResultLine(int number, const SweptBattle& battle, const std::string& dropName) {
    std::string line = std::to_string(number) + ". ";
    if (!battle.error.empty()) {
        return line + "NOT FOUGHT: " + battle.error;
    }
    if (!battle.won) {
        return line + "<color=#ff6b6b>DEFEAT</color> in " + std::to_string(battle.turns) + " turns";
    }
    line += "<color=#7ee08a>VICTORY</color>  <color=#ffd24a>" + Stars(battle.stars) + "</color>  +" +
            std::to_string(battle.experience) + " exp  +" + std::to_string(battle.credits) + " credits";
    if (!dropName.empty()) {
        line += "  Drop: " + dropName;
    }
    return line;
}

void SweepScreen::Sweep(GalaxyLocation location, int level, int count) {
    PlayerProfile* profile = PlayerProfile::instance.Get();
    if (m_running || profile == nullptr || count <= 0) {
        return;
    }
    m_location = location;
    m_level = level;
    // Shown before the squad check, so the empty-squad message has a screen to appear on.
    GetGameObject().SetActive(true);
    const std::vector<int> squad = profile->SquadHeroes();
    if (std::none_of(squad.begin(), squad.end(), [](int id) { return id >= 0; })) {
        SetText(m_titleLabel, "SWEEP");
        SetText(m_resultsLabel, "Your squad is empty: choose heroes on the squad screen (START) first.");
        SetRunning(false);
        return;
    }
    if (!m_worker) {
        const engine::Engine* engine = engine::Engine::Current();
        m_worker =
            std::make_unique<SweepWorker>(engine != nullptr ? engine->Config().contentRoot : std::filesystem::path{});
    }
    SetText(m_titleLabel, "SWEEP x" + std::to_string(count));
    SetText(m_resultsLabel, "Fighting...");
    // The running state follows Start's answer, so a start that reports false leaves the close
    // button usable.
    SetRunning(m_worker->Start(SweepSetups(*profile, location, level, count)));
}

void SweepScreen::Update() {
    if (!m_running || !m_worker) {
        return;
    }
    // An empty optional means there is nothing to collect yet, and the next update asks again.
    if (std::optional<std::vector<BattleResult>> results = m_worker->Take()) {
        ShowResults(*results);
        SetRunning(false);
    }
}

void SweepScreen::OnDisable() {
    FinishNow();
}

// Makes the same hand-over as Update but waits for it, sleeping a millisecond between tries, so
// the calling thread stalls until the worker delivers. With no sweep running it returns at once.
void SweepScreen::FinishNow() {
    while (m_running && m_worker) {
        if (std::optional<std::vector<BattleResult>> results = m_worker->Take()) {
            ShowResults(*results);
            SetRunning(false);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void SweepScreen::ShowResults(const std::vector<BattleResult>& results) {
    GameController* game = GameController::instance;
    PlayerProfile* profile = PlayerProfile::instance.Get();
    if (game == nullptr || profile == nullptr) {
        return;
    }
    std::string lines;
    int wins = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        // Grants are made here, one battle at a time in result order, not on the worker.
        const SweptBattle battle = GrantSweptBattle(*game, *profile, m_location, m_level, results[i]);
        wins += battle.won ? 1 : 0;
        std::string dropName;
        // A negative item means no drop. An id the game cannot resolve still gets a label, such as
        // "item 7".
        if (battle.item >= 0) {
            const std::shared_ptr<ItemData> item = game->GetItemByID(battle.item);
            dropName = item != nullptr ? item->Name() : "item " + std::to_string(battle.item);
        }
        lines += (i > 0 ? "\n" : "") + ResultLine(static_cast<int>(i) + 1, battle, dropName);
    }
    SetText(m_titleLabel, "SWEEP: " + std::to_string(wins) + " OF " + std::to_string(results.size()) + " WON");
    SetText(m_resultsLabel, lines);
    GameLinks::Sound().PlaySound(wins > 0 ? SoundType::Victory : SoundType::Loss);
}

void SweepScreen::SetRunning(bool running) {
    m_running = running;
    if (engine::Button* close = m_closeButton.Get()) {
        close->interactable = !running;
    }
}

void SweepScreen::Close() {
    if (m_running) {
        return;
    }
    GetGameObject().SetActive(false);
    GameLinks::Sound().PlaySound(SoundType::UI_Button);
    // The level list shows the new best results and any level now opened.
    if (auto* list = GetGameObject().GetComponentInParent<LevelSelectionScreen>()) {
        const PlayerProfile* profile = PlayerProfile::instance.Get();
        list->SetLocation(m_location, profile != nullptr ? profile->LocationLevels(static_cast<int>(m_location)) : 0);
    }
}

// The results are collected before the worker goes. Resetting it first would make FinishNow skip
// its loop and leave the sweep ungranted.
void SweepScreen::OnDestroy() {
    FinishNow();
    m_worker.reset();
}
