#pragma once
// One level of the level selection: its number, experience and credit
// ranges, the player's best result, the room's enemies with their scaled
// levels and the items it can drop. Its start button opens the squad
// screen; applying a squad there loads the level.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "profile/records/GalaxyLocation.h"
#include "screens/HeroInfoSlot.h"

class RoomController;

class LevelInfoCell : public engine::Component {
public:
    engine::Handle<engine::Text> m_levelLabel;
    engine::Handle<engine::Text> m_expRewardLabel;
    engine::Handle<engine::Text> m_bestResultLabel;
    engine::Handle<engine::Text> m_moneyRewardLabel;
    engine::Handle<engine::RectTransform> m_dropListTransform;
    engine::Handle<engine::GameObject> m_itemSlotPrefab;
    // Fixed slots of the template: no room may hold more enemies.
    std::vector<engine::Handle<HeroInfoSlot>> m_enemySlots;
    // Stars of the best win, the power line and the sweep buttons (shown
    // for a level won with three stars).
    engine::Handle<engine::Text> m_starsLabel;
    engine::Handle<engine::Text> m_powerLabel;
    engine::Handle<engine::GameObject> m_sweepButtons;

    void SetLevelInfo(GalaxyLocation location, int levelNum, int expRewardMin, int expRewardMax, int moneyRewardMin,
                      int moneyRewardMax, int bestResult);
    // Opens the squad screen with RunLevel as what applying starts.
    void StartLevel();
    void RunLevel();
    // Fights the level `count` times headless with the squad as it stands.
    void Sweep(int count);

    // The room's recommended power (a first-time player's squad on
    // arrival); for a room without one, the enemy team's power at its
    // scaled levels by the heroes' own formula (level x 100 times the
    // rarity coefficient, rounded up).
    static int RecommendedPower(const RoomController& room);
    // "Recommended power: 600   Squad: 450", the squad's figure red below it.
    static std::string PowerText(int recommended, int squad);

    // "Best result: 7 turns", or "Best result: none" for a level never won.
    static std::string BestResultText(int bestResult);
    const std::vector<engine::Handle<engine::GameObject>>& DropCells() const { return m_slots; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ShowEnemies();
    void ShowDrops();
    void ShowStarsAndPower();

    GalaxyLocation m_location = GalaxyLocation::Mars;
    int m_levelNumber = 0;
    std::vector<engine::Handle<engine::GameObject>> m_slots;
};
