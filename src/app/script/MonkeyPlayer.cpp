#include "app/script/MonkeyPlayer.h"

#include "app/GameScene.h"
#include "app/script/ProfileSnapshot.h"
#include "app/script/ScriptedFrontEnd.h"
#include "app/script/ShownWidgets.h"
#include "flow/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/online/AnalyticsClient.h"
#include "profile/PlayerProfile.h"

#include <chrono>
#include <exception>
#include <ostream>

namespace app {
namespace {

constexpr float FrameTime = 1.0f / 60.0f;
// Frames after each action: enough for a screen to open or a shot to land.
constexpr int SettleFrames = 15;
// After the probing Esc and at the end of the run.
constexpr int ProbeFrames = 60;
// Real seconds the start-up may take before the first action regardless.
constexpr double StartupSeconds = 60.0;

bool InBattle() {
    const GameController* game = GameController::instance;
    return game != nullptr && game->State() == GameController::GameState::Battle;
}

double RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

MonkeyPlayer::MonkeyPlayer(engine::Engine& engine, ScriptedFrontEnd& frontEnd, AnalyticsTap& analytics,
                           MonkeyHooks hooks, std::uint64_t seed, const std::filesystem::path& journal)
    : m_engine(engine),
      m_frontEnd(frontEnd),
      m_analytics(analytics),
      m_hooks(std::move(hooks)),
      m_actions(seed),
      m_report(seed, journal.parent_path() / "monkey-actions.log"),
      m_journal(journal) {}

void MonkeyPlayer::RunFrames(int frames) {
    for (int i = 0; i < frames || m_frontEnd.HasQueuedInput(); ++i) {
        if (m_engine.QuitRequested()) {
            throw Failure{"the game closed itself" + ShownTextsSummary(m_engine)};
        }
        m_engine.RunFrame(FrameTime);
        if (m_hooks.flushServices) {
            m_hooks.flushServices();
        }
    }
}

void MonkeyPlayer::Perform(const MonkeyAction& action) {
    switch (action.kind) {
        case MonkeyAction::Kind::Tap:
            m_frontEnd.QueueTap(action.point);
            break;
        case MonkeyAction::Kind::Back:
            m_frontEnd.QueueBack();
            break;
        case MonkeyAction::Kind::Type:
            m_frontEnd.QueueTyping(action.text, action.submit);
            break;
        case MonkeyAction::Kind::Erase:
            m_frontEnd.QueueBackspaces(action.erase);
            break;
        case MonkeyAction::Kind::Network:
            m_networkOn = action.networkOn;
            m_hooks.setNetwork(m_networkOn);
            break;
        case MonkeyAction::Kind::Wait:
            break;
    }
    RunFrames(SettleFrames);
}

void MonkeyPlayer::CheckStep(bool battleAtStart) {
    const std::vector<LoggedEvent> events = m_analytics.TakeEvents();
    for (const LoggedEvent& event : events) {
        if (event.name == online::analytics::EventLevelEnd) {
            m_report.BattleEnded();
        }
    }
    const nlohmann::json now = TakeProfileSnapshot(PlayerProfile::instance.Get());
    const std::string screens = OpenScreens(m_engine);
    const bool loading = screens.find("LoadingLayer/") != std::string::npos;
    int checks = 0;
    const std::optional<std::string> unaccounted =
        m_ledger.Check(m_shown, now, events, battleAtStart || InBattle(), loading, checks);
    m_report.InvariantsChecked(checks);
    if (unaccounted) {
        throw Failure{*unaccounted};
    }
    if (!now.is_null() && !loading && now != m_shown) {
        m_journal.Record(m_step, m_report.LastAction(), now, false);
    }
    m_shown = now;

    m_report.ScreenShown(std::string(GameStateName()) + ": " + screens);
    bool widgetShown = false;
    for (const ShownWidget& widget : FindAllWidgets(m_engine)) {
        widgetShown = widgetShown || (widget.reachable && !IsOffLimits(widget.operation));
    }
    const auto& time = m_engine.GetTime();
    // A battle under the login or connection screens waits for them: their widgets are the way on.
    const bool battleShown = InBattle() && screens.find("LoginLayer/") == std::string::npos &&
                             screens.find("ConnectionLayer/") == std::string::npos &&
                             screens.find("ErrorLayer/") == std::string::npos;
    WayOnWatch::Verdict verdict = m_wayOn.Observe(widgetShown, battleShown, screens, time.gameTime, RealSeconds());
    m_report.InvariantsChecked(1);
    if (verdict == WayOnWatch::Verdict::ProbeWithEsc) {
        m_report.BeginStep(m_step, time.gameTime - m_playStart, "Esc (nothing to tap for a while: is there a way on?)");
        m_frontEnd.QueueBack();
        RunFrames(ProbeFrames);
        verdict = m_wayOn.AfterProbe(OpenScreens(m_engine));
    }
    if (verdict != WayOnWatch::Verdict::Fine) {
        throw Failure{m_wayOn.Describe(verdict) + ShownTextsSummary(m_engine)};
    }
}

int MonkeyPlayer::Run(double seconds, std::ostream& out, std::ostream& err) {
    const double end = RealSeconds() + seconds;
    try {
        if (m_hooks.flushServices) {
            m_hooks.flushServices();  // what the scene's start asked for, answered before the first frame
        }
        RunFrames(1);  // the game on the screen before the first action
        // Start-up waits in real time (the services' answers, the loading
        // screen's pauses): the first action comes once it is over, so a seed
        // takes the same actions on a quiet and on a loaded machine.
        const double startupEnd = RealSeconds() + StartupSeconds;
        while (OpenScreens(m_engine).find("LoadingLayer/") != std::string::npos && RealSeconds() < startupEnd) {
            RunFrames(1);
        }
        m_playStart = m_engine.GetTime().gameTime;  // steps are timed from here, however long the start-up took
        m_shown = TakeProfileSnapshot(PlayerProfile::instance.Get());
        while (RealSeconds() < end) {
            ++m_step;
            const GameController* game = GameController::instance;
            const MonkeyAction action =
                m_actions.Choose(m_engine, {InBattle(), game != nullptr && game->AutoBattle(), m_networkOn});
            m_report.BeginStep(m_step, m_engine.GetTime().gameTime - m_playStart, action.description);
            const bool battleAtStart = InBattle();
            Perform(action);
            CheckStep(battleAtStart);
        }
        // The last screen before the quit, with the network back as a player
        // would leave it: what the relaunch must show again.
        ++m_step;
        m_report.BeginStep(m_step, m_engine.GetTime().gameTime - m_playStart, "network on, then quit");
        m_hooks.setNetwork(true);
        const bool battleAtStart = InBattle();
        RunFrames(ProbeFrames);
        CheckStep(battleAtStart);
        m_journal.Record(m_step, m_report.LastAction(), m_shown, true);
    } catch (const Failure& failure) {
        m_report.PrintFailure(err, failure.what);
        m_report.PrintSummary(out, "FAILED");
        return 1;
    } catch (const std::exception& escaped) {
        m_report.PrintFailure(err, std::string("an exception escaped the game: ") + escaped.what());
        m_report.PrintSummary(out, "FAILED");
        return 1;
    }
    m_report.PrintSummary(out, "passed");
    return 0;
}

}  // namespace app
