// The animator poses a model's parts for each state it plays, and nothing
// at all while no front end draws.

#include "EngineFixture.h"

#include "platform/engine/PartMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::testing {
namespace {

// Degrees a part is turned about x from an upright rest.
float PitchOf(const GameObject& part) {
    const glm::quat q = part.GetTransform().LocalRotation();
    return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

class AnimatorMotionTest : public EngineTest {
protected:
    struct Rig {
        Animator* animator = nullptr;
        GameObject* model = nullptr;
        GameObject* leftArm = nullptr;
        GameObject* rightArm = nullptr;
    };

    // A combatant whose arms swing 40 degrees in a run, opposite each other,
    // strike through 60, flinch back 30 and sway 5 while standing.
    Rig MakeRig() {
        Rig rig;
        GameObject* hero = GameObject::Create("Hero");
        rig.animator = hero->AddComponent<Animator>();
        rig.model = GameObject::Create("Model", hero);
        for (const float phase : {0.0f, 0.5f}) {
            GameObject* arm = GameObject::Create(phase == 0.0f ? "ArmLeft" : "ArmRight", rig.model);
            auto* motion = arm->AddComponent<PartMotion>();
            motion->phase = phase;
            motion->idle = 5.0f;
            motion->run = 40.0f;
            motion->attack = 60.0f;
            motion->hit = -30.0f;
            (phase == 0.0f ? rig.leftArm : rig.rightArm) = arm;
        }
        return rig;
    }

    // The largest and smallest pitch of `part` over `seconds` of frames.
    std::pair<float, float> RangeOver(const GameObject& part, float seconds) {
        float low = 1e9f;
        float high = -1e9f;
        for (float t = 0.0f; t < seconds; t += Step) {
            engine->RunFrame(Step);
            low = std::min(low, PitchOf(part));
            high = std::max(high, PitchOf(part));
        }
        return {low, high};
    }

    static constexpr float Step = 1.0f / 60.0f;
};

TEST_F(AnimatorMotionTest, PartsFollowEachState) {
    Rig rig = MakeRig();
    Frames(1, Step);

    const auto [idleLow, idleHigh] = RangeOver(*rig.leftArm, 2.0f);
    EXPECT_GT(idleHigh - idleLow, 5.0f) << "standing, the arm sways";
    EXPECT_LE(std::max(std::fabs(idleLow), std::fabs(idleHigh)), 5.01f);

    rig.animator->SetBool("Move", true);
    Frames(30, Step);
    bool opposite = true;
    for (int i = 0; i < 30; ++i) {
        engine->RunFrame(Step);
        opposite = opposite && std::fabs(PitchOf(*rig.leftArm) + PitchOf(*rig.rightArm)) < 0.5f;
    }
    EXPECT_TRUE(opposite) << "the arms swing against each other";
    const auto [runLow, runHigh] = RangeOver(*rig.leftArm, 1.0f);
    EXPECT_NEAR(runHigh, 40.0f, 2.0f);
    EXPECT_NEAR(runLow, -40.0f, 2.0f);
    rig.animator->SetBool("Move", false);
    Frames(30, Step);

    // Attack: wound back first, then through the full swing, then at rest again.
    rig.animator->SetTrigger("Attack");
    const auto [windUp, unused] = RangeOver(*rig.leftArm, 0.12f);
    EXPECT_LT(windUp, -10.0f);
    const auto [low, strike] = RangeOver(*rig.leftArm, Animator::AttackSeconds);
    EXPECT_NEAR(strike, 60.0f, 6.0f);
    EXPECT_LE(std::fabs(PitchOf(*rig.leftArm)), 5.01f) << "back to the idle sway";

    rig.animator->SetTrigger("Hit");
    const auto [flinch, unusedHigh] = RangeOver(*rig.leftArm, Animator::HitSeconds);
    EXPECT_LT(flinch, -25.0f);

    // Death: the model falls over and the arms hang limp where they stay.
    rig.animator->SetTrigger("Die");
    Frames(60, Step);
    EXPECT_NEAR(PitchOf(*rig.leftArm), -30.0f, 0.5f);
    EXPECT_NEAR(PitchOf(*rig.model), -85.0f, 0.5f);
    Frames(60, Step);
    EXPECT_NEAR(PitchOf(*rig.leftArm), -30.0f, 0.5f);
}

// The headless runner's front end reads no render list: the parts never
// leave their rest pose, whatever the game asks of the animator.
TEST_F(AnimatorMotionTest, NothingMovesUnseen) {
    frontEnd->SetWantsRenderList(false);
    Rig rig = MakeRig();
    rig.leftArm->GetTransform().SetLocalRotation(glm::angleAxis(0.3f, glm::vec3{0.0f, 1.0f, 0.0f}));
    const glm::quat rest = rig.leftArm->GetTransform().LocalRotation();
    rig.animator->SetBool("Move", true);
    rig.animator->SetTrigger("Attack");
    rig.animator->SetTrigger("Hit");
    Frames(60, Step);
    rig.animator->SetTrigger("Die");
    Frames(60, Step);
    EXPECT_EQ(rig.leftArm->GetTransform().LocalRotation(), rest);
    EXPECT_EQ(rig.model->GetTransform().LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(rig.animator->IsTriggerSet("Attack")) << "triggers are still consumed";
}

}  // namespace
}  // namespace engine::testing
