#include <gmock/gmock.h>

#include "BattleFixture.h"
#include "battle/CombatantTooltip.h"

namespace battle_testing {
namespace {

using ::testing::HasSubstr;

// Beside the pointer where there is room; flipped where the window would
// cut the panel; a window smaller than the panel keeps its corner in sight.
TEST(CombatantTooltipPlace, ThePanelStaysInsideTheWindow) {
    struct Case {
        glm::vec2 pointer;
        glm::vec2 screen;
        glm::vec2 expected;
    };
    const glm::vec2 size(300.0f, 100.0f);
    for (const Case& c : {
             Case{{100, 100}, {1280, 720}, {120, 120}},   // below right
             Case{{1200, 100}, {1280, 720}, {880, 120}},  // near the right edge: to the left
             Case{{100, 700}, {1280, 720}, {120, 580}},   // near the bottom: above
             Case{{1270, 710}, {1280, 720}, {950, 590}},  // the corner: both
             Case{{150, 50}, {200, 80}, {0, 0}},          // a window smaller than the panel
         }) {
        EXPECT_EQ(CombatantTooltip::PlacePanel(c.pointer, size, c.screen, 20.0f), c.expected)
            << c.pointer.x << "," << c.pointer.y;
    }
}

// Name, level, side and health, then each buff with its turns left in the
// buff colour and each debuff in the debuff colour.
TEST_F(BattleTest, TheTooltipTellsAboutTheCombatantAndItsBuffs) {
    HeroController* foe = Spawn(MakeHeroTemplate(1));
    MakeTeams({foe}, {});
    foe->m_title = "Dust Crawler";
    foe->SetHealth(28);
    foe->PushBuff(*MakeBuff("Shield Up", Buff::BuffType::ArmorPercent, 0.1f, false, 2), nullptr, 1);
    foe->PushBuff(*MakeBuff("Sensor Jam", Buff::BuffType::Accuracy, 0.1f, true, 1), nullptr, 1);
    const std::string text = CombatantTooltip::Describe(*foe);
    EXPECT_THAT(text, HasSubstr("<b>Dust Crawler</b>  Level " + std::to_string(foe->Level()) + "  (enemy)\n"));
    EXPECT_THAT(text, HasSubstr("\nHealth 28 / " + std::to_string(foe->MaxHealth())));
    EXPECT_THAT(text, HasSubstr("\n<color=#00ff00>Shield Up: 2 turns</color>"));
    EXPECT_THAT(text, HasSubstr("\n<color=#ff0000>Sensor Jam: 1 turn</color>"));

    foe->SetIsAI(false);
    EXPECT_THAT(CombatantTooltip::Describe(*foe), Not(HasSubstr("(enemy)")));
}

}  // namespace
}  // namespace battle_testing
