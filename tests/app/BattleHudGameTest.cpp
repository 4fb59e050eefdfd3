// The battle HUD in the whole game scene, during the first fight: the health
// bar's colour bands, its buff slots, the skill buttons' states and the
// floating damage texts, each as the shipped prefabs show them.

#include "tests/app/GameSceneFixture.h"

#include "battle/Buff.h"
#include "battle/FloatingText.h"
#include "battle/HealthBar.h"
#include "battle/SkillButton.h"
#include "platform/engine/ui/Selectable.h"

#include <cmath>

namespace {

using app_testing::GameSceneTest;
using State = GameController::GameState;

// Each test starts with OpenFirstFight, which fills the two pointers below, then changes the foe
// or uses a skill directly and reads the resulting HUD widgets.
class BattleHudGameTest : public GameSceneTest {
protected:
    // The first fight, opened, on the player's turn.
    void OpenFirstFight() {
        ASSERT_TRUE(app::LoadGameScene());
        // The skip is tried first and Accept only if the skip could not be pressed. Either way,
        // the next step still needs one more Accept.
        ASSERT_TRUE(RunUntil([&] { return Press("DialogPopup.SkipAnim") || Press("DialogPopup.Accept"); }, 30.0f));
        ASSERT_TRUE(RunUntil([&] { return Press("DialogPopup.Accept"); }, 5.0f));
        // The state is tested first, so the current room is not asked about its turn until the
        // battle has begun.
        ASSERT_TRUE(RunUntil([&] { return Game()->State() == State::Battle && Game()->CurrentRoom()->IsPlayersTurn(); },
                             20.0f));
        room = Game()->CurrentRoom();
        foe = room->EnemyHeroes().front();
    }
    // Advances the engine by a single 60th of a second, enough for the HUD to pick up a value set
    // directly on a hero.
    void Frame() { engine->RunFrame(1.0f / 60.0f); }

    // Both stay null until OpenFirstFight has run to its end.
    RoomController* room = nullptr;
    HeroController* foe = nullptr;
};

TEST_F(BattleHudGameTest, TheHealthBarChangesColourStrictlyBelowEachThreshold) {
    OpenFirstFight();
    HealthBar* bar = foe->GetHealthBar();
    ASSERT_NE(bar, nullptr);
    const int max = foe->MaxHealth();
    // Rounding up gives the lowest whole health that is not below the threshold. With a maximum of
    // 50 and a threshold of 0.25, 12.5 becomes 13: 13/50 is 0.26 and keeps the upper colour, while
    // 12/50 is 0.24 and takes the lower one.
    const int half = static_cast<int>(std::ceil(static_cast<float>(max) * bar->m_mediumValueThreshold));
    const int quarter = static_cast<int>(std::ceil(static_cast<float>(max) * bar->m_lowValueThreshold));
    // Keeps the quarter - 1 case at 1 health or more, so no case sets the foe to zero.
    ASSERT_GT(quarter, 1);
    const struct {
        int health;
        engine::Color colour;
    } cases[] = {
        {max, bar->m_highValueColor},       {half, bar->m_highValueColor},       {half - 1, bar->m_mediumValueColor},
        {quarter, bar->m_mediumValueColor}, {quarter - 1, bar->m_lowValueColor}, {1, bar->m_lowValueColor},
    };
    for (const auto& c : cases) {
        foe->SetHealth(c.health);
        Frame();
        EXPECT_EQ(bar->m_fill->color, c.colour) << c.health << " of " << max;
        EXPECT_FLOAT_EQ(bar->m_fill->fillAmount, static_cast<float>(c.health) / static_cast<float>(max));
    }
}

TEST_F(BattleHudGameTest, BuffSlotsShowTheBuffsInOrderWithTheirColourAndTurnsLeft) {
    OpenFirstFight();
    HealthBar* bar = foe->GetHealthBar();
    // Two slots get filled and a third must exist to be checked as hidden.
    ASSERT_GE(bar->m_buffsIcons.size(), 3u);
    // Both buffs share one type, so only the sign and the lifetime tell their slots apart.
    const auto make = [](const char* name, bool negative, int lifetime) {
        Buff* buff = engine::GameObject::Create(name)->AddComponent<Buff>();
        buff->m_type = Buff::BuffType::Attack;
        buff->m_isNegative = negative;
        buff->m_lifetime = lifetime;
        return buff;
    };
    // The push order decides the expected slots: Weaken with 2 turns in slot 0, Rally with 3 in
    // slot 1. The lifetimes differ so that swapped slots would fail.
    foe->PushBuff(*make("Weaken", true, 2), room->GetPlayerHeroes().front(), 1);
    foe->PushBuff(*make("Rally", false, 3), foe, 1);
    Frame();
    const auto slot = [&](std::size_t i) { return bar->m_buffsIcons[i].Get(); };
    ASSERT_TRUE(slot(0)->GetGameObject().ActiveSelf());
    ASSERT_TRUE(slot(1)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(slot(2)->GetGameObject().ActiveSelf());
    EXPECT_EQ(slot(0)->GetComponent<engine::Image>()->color, Game()->DebuffColor());
    EXPECT_EQ(slot(1)->GetComponent<engine::Image>()->color, Game()->BuffColor());
    EXPECT_EQ(slot(0)->m_lifetimeLabel->text, "2");
    EXPECT_EQ(slot(1)->m_lifetimeLabel->text, "3");
}

// Each skill of the acting hero has its button: usable unless passive or
// cooling down; using a skill with a cooldown dims its button at once with
// the turns left on it. The hit then floats its damage over the foe.
TEST_F(BattleHudGameTest, SkillButtonsFollowTheirSkillsAndAHitFloatsItsDamage) {
    OpenFirstFight();
    const HeroController* hero = room->GetCurrentHero();
    const std::vector<Skill*> skills = hero->GetSkills();
    const std::vector<engine::GameObject*> buttons = Game()->GetSkillsButtons();
    // Skill k is matched with button k below, so there must be a button for every skill.
    ASSERT_LE(skills.size(), buttons.size());
    int cooling = -1;
    for (std::size_t k = 0; k < skills.size(); ++k) {
        const SkillButton* state = buttons[k]->GetComponent<SkillButton>();
        ASSERT_TRUE(buttons[k]->ActiveInHierarchy()) << k;
        EXPECT_EQ(state->m_btn->interactable, !skills[k]->IsPassive() && skills[k]->GetCurrentCD() <= 0) << k;
        EXPECT_EQ(state->m_passiveIndicator->ActiveSelf(), skills[k]->IsPassive()) << k;
        // Remembers the first non-passive skill that has a cooldown; -1 means none was found.
        if (cooling < 0 && !skills[k]->IsPassive() && skills[k]->m_cooldown > 0) {
            cooling = static_cast<int>(k);
        }
    }
    // Must hold before the index is cast to an unsigned type, where -1 would become a huge
    // subscript.
    ASSERT_GE(cooling, 0) << "a first-fight hero has a skill with a cooldown";
    const int health = foe->Health();
    // No frame is run between this call and the button checks, so the button has to change within
    // the call itself.
    Game()->UseSkill(cooling);
    const SkillButton* used = buttons[static_cast<std::size_t>(cooling)]->GetComponent<SkillButton>();
    EXPECT_FALSE(used->m_btn->interactable);
    EXPECT_TRUE(used->m_cdImage->ActiveSelf());
    EXPECT_EQ(used->m_cdLabel->text, std::to_string(skills[static_cast<std::size_t>(cooling)]->GetCurrentCD()));

    // The damage text of the blow, on whichever foe took it.
    std::string floated;
    // The whole scene is searched because the blow may land on another enemy than foe. The leading
    // minus picks out damage among the floating texts.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const auto& root : engine->GetScene().Roots()) {
                for (const FloatingText* text : root->GetComponentsInChildren<FloatingText>()) {
                    const auto* mesh = text->GetComponent<engine::TextMesh>();
                    if (mesh != nullptr && mesh->text.starts_with("-")) {
                        floated = mesh->text;
                    }
                }
            }
            return !floated.empty();
        },
        10.0f));
    // The amount can only be compared if foe was the one hit. A drop from 40 to 28 accepts "-12"
    // or "-12!".
    if (foe->Health() < health) {
        const std::string lost = std::to_string(health - foe->Health());
        EXPECT_TRUE(floated == "-" + lost || floated == "-" + lost + "!") << floated;
    }
}

}  // namespace
