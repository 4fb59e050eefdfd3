/*
 * Lets battle code run in a test without the real game around it. SetUp points GameLinks at
 * recording fakes, the Make builders create templates that the fixture owns, and Spawn or MakeRoom
 * turns those into live copies in the scene. What the copies then do lands in the lists and
 * counters of `flow`, `events` and `sound`, which a test clears and compares. Templates have to be
 * filled in before they are copied, and TearDown undoes the setup from the links down to the
 * engine.
 */
#pragma once
// A headless engine with fake game links, and builders for hero, skill and
// buff templates made in code (prototype objects, as loaded templates are).

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleObserver.h"
#include "battle/BattleTypes.h"
#include "battle/BattleView.h"
#include "battle/Battlefield.h"
#include "battle/Buff.h"
#include "battle/Bullet.h"
#include "battle/GameLinks.h"
#include "battle/HealthBar.h"
#include "battle/HeroController.h"
#include "battle/HeroData.h"
#include "battle/ItemData.h"
#include "battle/MathHelper.h"
#include "battle/RoomController.h"
#include "battle/Skill.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "profile/MemoryProfile.h"
#include "tests/battle/FakeCatalog.h"
#include "tests/platform/engine/EngineFixture.h"

namespace battle_testing {

// The game's in-memory profile with the seeded balance; the squad is hero 0,
// 2 and 1.
class FakeProfile : public MemoryProfile {
public:
    FakeProfile() : MemoryProfile(SeededBalance()) { squad = {0, 2, 1}; }

    // Static because it runs as an argument of the base constructor, before the profile object
    // itself exists.
    static BalanceInfo SeededBalance() {
        services::Result<BalanceInfo> balance = ReadSeededBalance(std::filesystem::path(STARSQUAD_SOURCE_DIR) / "seed");
        // EXPECT_TRUE notes the failure but does not stop, so the line below still needs a
        // fallback: Value() is taken only from a successful result, and a failed read gives an
        // empty balance.
        EXPECT_TRUE(balance) << balance.Message();
        return balance ? balance.Value() : BalanceInfo{};
    }
};

// The battle around the combatants: their battlefield (combatants spawned
// on their own report here), and the observer and view of the test rooms.
class FakeFlow : public Battlefield, public BattleObserver, public BattleView {
public:
    // What a combatant reports.
    void HeroDied(HeroController& hero, float delay) override {
        // Deaths reported by a lone combatant and removals reported by a room share these two
        // lists, so a test reads them the same way in both setups. Entry i of `removeDelays`
        // belongs to entry i of `removed`.
        removed.push_back(&hero);
        removeDelays.push_back(delay);
    }
    void TurnEnded(bool forced) override { nextTurns.push_back(forced); }
    void ActionStarted() override { ++actionsStarted; }
    void RepeatHeroTurn(const HeroController&) override { ++repeats; }
    void HeroArrived() override { ++transitions; }
    // The fake is its own view, so texts shown by a spawned combatant end up in `texts`. The cast
    // is needed because this method is const while the view it hands out is not.
    BattleView* View() const override { return const_cast<FakeFlow*>(this); }

    // What a room reports.
    void SquadArrived() override { ++transitions; }
    void HeroRemoved(const HeroController& hero, float delay) override {
        removed.push_back(&hero);
        removeDelays.push_back(delay);
    }
    // The conditional yields the counter itself, so one increment serves both; an outcome other
    // than Won counts as a loss.
    void BattleEnded(BattleOutcome outcome) override { ++(outcome == BattleOutcome::Won ? wins : losses); }

    // What the battle shows.
    void ShowDamageText(int value, bool isCritical, glm::vec3) override {
        // A hit of 12 is stored as "-12", a critical one as "-12!", and healing of 5 below as
        // "+5", so one list keeps damage, healing and buff texts in the order they were shown.
        texts.push_back("-" + std::to_string(value) + (isCritical ? "!" : ""));
    }
    void ShowHealingText(int value, glm::vec3) override { texts.push_back("+" + std::to_string(value)); }
    void ShowBuffText(const std::string& text, glm::vec3) override { texts.push_back(text); }
    void ShowSkillButtons(const HeroController&) override {}
    void HideSkillButtons() override {}
    void RefreshSkillButton(int, const Skill&) override {}
    void ShowActiveHeroIndicator() override {}
    void ClearTargetSelection() override {}
    void ResetSkybox() override {}

    // Borrowed pointers: they can be compared at any time but followed only while the hero still
    // exists.
    std::vector<const HeroController*> removed;
    std::vector<float> removeDelays;
    std::vector<bool> nextTurns;
    std::vector<std::string> texts;
    int actionsStarted = 0;
    int repeats = 0;
    // Counts both a single hero's arrival and a whole squad's.
    int transitions = 0;
    int wins = 0;
    int losses = 0;
};

class FakeSound : public SoundLinks {
public:
    void PlaySound(SoundType type) override { played.push_back(type); }
    std::vector<SoundType> played;
};

// The battle's events with their game times, for timing and routing checks.
class FakeEvents : public BattleEventLinks {
public:
    struct Hit {
        // Engine time at the moment of the hit, so the gap between two hits can be measured.
        double time;
        const HeroController* hero;
        int amount;
        bool critical;
    };
    void TurnStarted(const HeroController& hero, bool stunned) override {
        // `turns` and `stunnedTurns` grow together, one entry each per turn start.
        turns.push_back(&hero);
        stunnedTurns.push_back(stunned);
    }
    void SkillPerformed(const HeroController&, const Skill& skill, const HeroController& target) override {
        // The title is stored as text and stays readable after the skill is gone. `targets` gets
        // its entry in the same call, so equal indexes describe the same use.
        skills.push_back(skill.m_title);
        targets.push_back(&target);
    }
    void DamageTaken(const HeroController& hero, const HeroController*, int amount, bool critical) override {
        hits.push_back({engine::Time::TimeAsDouble(), &hero, amount, critical});
    }
    void HitAvoided(const HeroController&, const HeroController*, const std::string&) override {}
    void Healed(const HeroController&, const HeroController*, int, int) override {}
    void BuffApplied(const HeroController& hero, const Buff& buff, const HeroController*) override {
        buffs.emplace_back(&hero, buff.GetTitle());
    }
    void BuffExpired(const HeroController&, const Buff&) override {}
    void Died(const HeroController& hero) override { deaths.push_back(&hero); }

    std::vector<const HeroController*> turns;
    std::vector<bool> stunnedTurns;
    std::vector<Hit> hits;
    std::vector<std::pair<const HeroController*, std::string>> buffs;
    std::vector<const HeroController*> deaths;
    std::vector<std::string> skills;
    std::vector<const HeroController*> targets;
};

class BattleTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterBattleTypes();
        // A fixed seed makes the rolls drawn through MathHelper repeat from run to run.
        MathHelper::SetSeed(1234);
        GameLinks::SetCatalog(&catalog);
        GameLinks::SetProfile(&profile);
        GameLinks::SetSound(&sound);
        GameLinks::SetEvents(&events);
    }
    void TearDown() override {
        // The links go first, so nothing torn down below can reach the fakes through them. The
        // live copies in the scene go before the templates they were made from, and both go before
        // the base class takes the engine down.
        GameLinks::SetCatalog(nullptr);
        GameLinks::SetProfile(nullptr);
        GameLinks::SetSound(nullptr);
        GameLinks::SetEvents(nullptr);
        GetScene().Clear();
        m_prototypes.clear();
        EngineTest::TearDown();
    }

    template <class T>
    T* MakeTemplate(const std::string& name) {
        // The fixture keeps ownership and the caller gets a borrowed pointer that lasts until
        // TearDown. Growing the list moves only the owning pointers, so components returned
        // earlier stay where they are.
        m_prototypes.push_back(std::make_unique<engine::GameObject>(GetScene(), name, true));
        return m_prototypes.back()->AddComponent<T>();
    }

    // A hero template with the start values as its base statistics and no growth.
    HeroController* MakeHeroTemplate(int id, HeroController::HeroType type = HeroController::HeroType::Humanoid) {
        HeroController* hero = MakeTemplate<HeroController>("Hero" + std::to_string(id));
        hero->m_ID = id;
        hero->m_type = type;
        // With no growth per level, a hero's level does not shift the numbers a test expects.
        hero->m_perLevel.health = 0;
        hero->m_perLevel.attack = 0;
        hero->m_perLevel.accuracy = 0.0f;
        hero->m_perLevel.critChance = 0.0f;
        // Without dodge, a hit is not lost to a dodge roll.
        hero->m_base.dodge = 0.0f;
        // A second template with the same id replaces the first in the catalogue, though both stay
        // alive in `m_prototypes`.
        catalog.heroes[id] = hero;
        return hero;
    }

    // A passive support skill; heals its owner by `heal` when it fires.
    Skill* MakePassive(Skill::SkillTrigger trigger, int heal = 0, float value = 0.0f, int count = 5) {
        Skill* skill = MakeTemplate<Skill>("Passive");
        skill->m_passive = true;
        skill->m_isAttacking = false;
        skill->m_trigger = trigger;
        skill->m_triggerCount = count;
        skill->m_triggerValue = value;
        skill->m_cooldown = 0;
        // Equal bounds leave no room for a roll, so the healing is exactly `heal`.
        skill->m_minValue = heal;
        skill->m_maxValue = heal;
        return skill;
    }

    // The amount is given without a sign, and `negative` sets the direction. Its unit depends on
    // the type: 3 with Attack means three points, 0.25 with AttackPercent means a quarter.
    Buff* MakeBuff(const std::string& title, Buff::BuffType type, float amount, bool negative, int lifetime = 2) {
        Buff* buff = MakeTemplate<Buff>(title);
        buff->m_title = title;
        buff->m_type = type;
        buff->m_amount = amount;
        buff->m_isNegative = negative;
        buff->m_lifetime = lifetime;
        buff->m_applyToAll = false;
        return buff;
    }

    // An active attack: melee, or ranged with `volleys` projectiles of `speed`.
    Skill* MakeAttack(int minValue, int maxValue, bool melee = true, int volleys = 0, float speed = 4.0f) {
        Skill* skill = MakeTemplate<Skill>("Attack");
        skill->m_melee = melee;
        skill->m_minValue = minValue;
        skill->m_maxValue = maxValue;
        skill->m_projectilesCount = volleys;
        skill->m_cooldown = 0;
        if (!melee) {
            Bullet* bullet = MakeTemplate<Bullet>("Bullet");
            bullet->m_speed = speed;
            // The projectile is itself a template owned by the fixture, so it outlives the shots
            // made from it. A melee skill gets none.
            skill->m_projectile = &bullet->GetGameObject();
        }
        return skill;
    }

    // A live room with three enter and stand points and the given enemies
    // placed in it (each a copy of its template), observed and shown by `flow`.
    RoomController* MakeRoom(const std::vector<HeroController*>& enemyTemplates) {
        engine::GameObject* object = engine::GameObject::Create("Room");
        RoomController* room = object->AddComponent<RoomController>();
        room->SetObserver(&flow);
        room->SetView(&flow);
        for (int i = 0; i < 3; ++i) {
            // Points 0, 1 and 2 lie at z 0, 2.4 and 4.8. The squad enters at x -11 and stands at x
            // -3, facing enemies placed from x 3 at z 0, 2, 4 and so on.
            const float z = 2.4f * static_cast<float>(i);
            engine::GameObject* enter = engine::GameObject::Create("Enter" + std::to_string(i), object);
            enter->GetTransform().SetPosition({-11.0f, 0.0f, z});
            engine::GameObject* stand = engine::GameObject::Create("Stand" + std::to_string(i), object);
            stand->GetTransform().SetPosition({-3.0f, 0.0f, z});
            room->m_enterPoints.emplace_back(enter);
            room->m_standPoints.emplace_back(stand);
        }
        for (std::size_t i = 0; i < enemyTemplates.size(); ++i) {
            const glm::vec3 at(3.0f, 0.0f, 2.0f * static_cast<float>(i));
            // glm takes w first, so this quaternion means no rotation. Unlike Spawn, this loop
            // sets neither the AI flag nor a battlefield on the copies.
            engine::Handle<HeroController> enemy = engine::Instantiate(
                static_cast<const HeroController*>(enemyTemplates[i]), at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), object);
            room->m_enemyHeroes.push_back(enemy);
        }
        return room;
    }

    // A live combatant made from a template (creation steps run at once),
    // reporting to `flow`.
    HeroController* Spawn(HeroController* prototype, bool ai = true) {
        engine::Handle<HeroController> hero = engine::Instantiate(static_cast<const HeroController*>(prototype));
        // The creation steps have already run by now, so they cannot see the AI flag or the
        // battlefield set here.
        hero->SetIsAI(ai);
        hero->SetBattle(&flow);
        return hero.Get();
    }

    // A hero's own team list includes the hero itself. Either side may be empty, as for a
    // combatant tested alone.
    static void MakeTeams(const std::vector<HeroController*>& left, const std::vector<HeroController*>& right) {
        for (HeroController* hero : left) {
            hero->SetTeamMembers(left);
            hero->SetEnemyTeamMembers(right);
        }
        for (HeroController* hero : right) {
            hero->SetTeamMembers(right);
            hero->SetEnemyTeamMembers(left);
        }
    }

    // Passive firings used so far by live skill `index`.
    static int Fired(const HeroController& hero, std::size_t index, int count = 5) {
        // TriggerCount runs down from the number given to MakePassive, so `count` has to be that
        // same number: with 5 given and 3 left, the skill has fired twice.
        return count - hero.GetSkills().at(index)->TriggerCount();
    }

    FakeCatalog catalog;
    FakeProfile profile;
    FakeFlow flow;
    FakeSound sound;
    FakeEvents events;

private:
    // Owns the templates only; live copies belong to the scene.
    std::vector<std::unique_ptr<engine::GameObject>> m_prototypes;
};

}  // namespace battle_testing
