#pragma once
// Replays of past arena fights: reading a fight's log from the arena,
// playing it in the window (the squad's choices taken from the log), and its
// result screen. Owns the running replay and the replay HUD's editor fields.
// A replay only shows: it grants, saves and records nothing.

#include <memory>
#include <string>

#include "battle/BattleObserver.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Fwd.h"
#include "platform/engine/Handle.h"
#include "services/Status.h"

class GameController;
namespace online {
struct ArenaFightRecord;
}

class ReplayFlow {
public:
    // A replay loads its room through the battle flow and goes back through
    // the ship and the arena screen, all reached through the game controller.
    explicit ReplayFlow(GameController& game) : m_game(game) {}
    ReplayFlow(const ReplayFlow&) = delete;
    ReplayFlow& operator=(const ReplayFlow&) = delete;

    void VisitFields(engine::FieldVisitor& v);

    void ReplayArenaFight(const online::ArenaFightRecord& fight);
    services::Status StartReplay(const std::string& logJson);
    bool IsReplaying() const { return m_replay != nullptr; }
    void LeaveReplay();
    // After every frame of a replay: the log's inputs that are due.
    void StepReplay();
    void FinishReplay(BattleOutcome outcome);
    // Takes the replay's HUD, profile link and seed away; false when none ran.
    bool EndReplay();
    // Gives the profile link and the generator back, showing nothing (the game closes).
    void Discard() { m_replay.reset(); }

    static std::string ReplayResultText(bool won);
    static constexpr float ReplaySpeed = 2.0f;
    static constexpr float ReplayLogWaitSeconds = 15.0f;  // real seconds

    // Editor fields.
    engine::Handle<engine::GameObject> m_replayHud;
    engine::Handle<engine::GameObject> m_replayResultScreen;

private:
    struct ArenaReplay;
    engine::Coroutine ReplayLoadingCoroutine();

    GameController& m_game;
    std::shared_ptr<ArenaReplay> m_replay;  // while a replay runs
    engine::CoroutineHandle m_replayLoading;
};
