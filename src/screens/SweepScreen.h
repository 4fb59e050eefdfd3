#pragma once
// The sweep summary over the level list: SWEEP x1 / x5 on a level won with
// three stars fights its battles headless (on the sweep worker, off the main
// thread) and lists each one with what it granted. The worker and its
// battle runner are made on the first sweep and kept for the client's life.

#include <memory>
#include <string>

#include "flow/LevelSweep.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "profile/records/GalaxyLocation.h"

class SweepScreen : public engine::Component {
public:
    engine::Handle<engine::Text> m_titleLabel;
    engine::Handle<engine::Text> m_resultsLabel;
    engine::Handle<engine::Button> m_closeButton;

    // Shows the screen and fights `count` battles of the level; ignored while
    // a sweep runs.
    void Sweep(GalaxyLocation location, int level, int count);
    // Hides the screen once the sweep is over, and redraws the level list.
    void Close();
    bool IsRunning() const { return m_running; }

    // "2. VICTORY  ★★★  +106 exp  +52 credits  Drop: Plasma Cell"
    static std::string ResultLine(int number, const SweptBattle& battle, const std::string& dropName);

    void Update() override;
    // Hidden mid-sweep (Esc closed the level list under it): the sweep is
    // waited for and granted now, so no battle goes ungranted.
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ShowResults(const std::vector<BattleResult>& results);
    void FinishNow();
    void SetRunning(bool running);

    std::unique_ptr<SweepWorker> m_worker;
    GalaxyLocation m_location = GalaxyLocation::Mars;
    int m_level = 0;
    bool m_running = false;
};
