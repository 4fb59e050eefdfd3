// The combatant's runs and strikes, and the automatic choice of skill and
// target that drives enemies, arena opponents and auto battle.

#include <cmath>
#include <utility>

#include <boost/container/small_vector.hpp>

#include "battle/BattlePresentation.h"
#include "battle/Battlefield.h"
#include "battle/GameLinks.h"
#include "battle/HeroController.h"
#include "battle/MathHelper.h"
#include "platform/engine/Time.h"

namespace {

glm::vec3 Lerp(glm::vec3 from, glm::vec3 to, float fraction) {
    const float t = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    return from + (to - from) * t;
}

}  // namespace

void HeroController::LookAt(glm::vec3 position) {
    if (!BattlePresentation::Shown()) {
        return;  // facing only shows: unseen combatants keep their rotation
    }
    engine::Transform& transform = GetTransform();
    const glm::vec3 own = transform.Position();
    const glm::vec3 flat(position.x, own.y, position.z);
    if (glm::length(flat - own) > 1e-6f) {
        transform.LookAt(flat);
    }
}

engine::Coroutine HeroController::MoveTo(glm::vec3 start, glm::vec3 end, float duration) {
    // The end of the move is a deadline, so it does not depend on how the
    // frames fall.
    const double begin = engine::Time::TimeAsDouble();
    const double arrival = begin + static_cast<double>(duration);
    while (true) {
        co_await engine::NextFrameTowards(arrival);
        if (engine::Time::Reached(arrival)) {
            break;
        }
        LookAt(end);
        GetTransform().SetPosition(
            Lerp(start, end, static_cast<float>(engine::Time::TimeAsDouble() - begin) / duration));
    }
    GetTransform().SetPosition(end);
}

void HeroController::RunToPoint(glm::vec3 point, bool nextTurnOnEnd, bool transition) {
    StartCoroutine(RunSequence(point, nextTurnOnEnd, transition));
}

engine::Coroutine HeroController::RunSequence(glm::vec3 point, bool nextTurnOnEnd, bool transition) {
    ChangeState(HeroState::Run, 1.0f);
    const glm::vec3 start = GetTransform().Position();
    const glm::vec3 end(point.x, start.y, point.z);
    // The run lasts one second of game time whatever the distance.
    co_await MoveTo(start, end, RunTime);
    ChangeState(HeroState::Idle);
    if (nextTurnOnEnd) {
        OnTurnEnd();
    }
    if (transition) {
        if (m_battle != nullptr) {
            m_battle->HeroArrived();
        }
        ActivatePassiveSkills(Skill::SkillTrigger::BattleStart);
    }
}

void HeroController::RunAndAttackTarget(HeroController& target, Strike strike) {
    StartCoroutine(MeleeSequence(engine::Handle<HeroController>(&target), std::move(strike)));
}

engine::Coroutine HeroController::MeleeSequence(engine::Handle<HeroController> target, Strike strike) {
    // The strike plays at the run's speed: 1.5 animation lengths in the run time.
    ChangeState(HeroState::Run, 1.5f / MeleeRunTime);
    const glm::vec3 start = GetTransform().Position();
    glm::vec3 end = start;
    if (const HeroController* aim = target.Get()) {
        // One unit short of the target, on the line from the start, kept even
        // if the target moves or dies meanwhile.
        const glm::vec3 to = aim->GetTransform().Position() - start;
        const float length = glm::length(to);
        end = aim->GetTransform().Position() - (length > 1e-6f ? to / length : glm::vec3(0.0f));
        end.y = start.y;
    }
    co_await MoveTo(start, end, MeleeRunTime);
    ChangeState(HeroState::Attack);
    const bool critical = MathHelper::RandomValue() < m_current.critChance;
    if (HeroController* victim = target.Get()) {
        BattlePresentation::SpawnEffect(strike.effect.Get(), victim->GetTransform().Position(),
                                        GetGameObject().Parent());
        const float factor = critical ? 1.0f + strike.critDamageModifier : 1.0f;
        const int finalDamage = MathHelper::CeilToInt(static_cast<float>(strike.damage) * factor);
        victim->GetDamage(Hit{.damage = finalDamage,
                              .attacker = this,
                              .critical = critical,
                              .ignoreArmor = strike.ignoreArmor,
                              .dodged = strike.dodged});
    }
    if (engine::AudioSource* source = strike.audioSource.Get(); source != nullptr && strike.endSound) {
        source->PlayOneShot(strike.endSound);
    }
    co_await engine::WaitForSeconds(StrikePause);
    co_await RunSequence(start, true, false);
}

void HeroController::AttackTarget(HeroController& target) {
    LookAt(target.GetTransform().Position());
    ChangeState(HeroState::Attack);
}

void HeroController::StopAttack() {
    ChangeState(HeroState::Idle);
    OnTurnEnd();
}

void HeroController::EndTurnAfter(float seconds) {
    StartCoroutine(TurnEndSequence(seconds));
}

engine::Coroutine HeroController::TurnEndSequence(float seconds) {
    // The combatant's own sequence: a death stops it, so a fallen owner's
    // turn is not ended twice.
    co_await engine::WaitForSeconds(seconds);
    OnTurnEnd();
}

HeroController* HeroController::AI_GetMostImportantEnemy() const {
    HeroController* candidate = nullptr;
    int best = 9000;
    for (const auto& handle : m_enemyTeamMembers) {
        HeroController* enemy = handle.Get();
        if (enemy == nullptr) {
            continue;
        }
        if (candidate == nullptr) {
            candidate = enemy;  // the first living enemy, unless one scores lower
        }
        const int score = MathHelper::CeilToInt((enemy->Armor() + 1.0f) * static_cast<float>(enemy->Health())) +
                          enemy->Attack() * enemy->Initiative();
        if (score < best) {
            candidate = enemy;
            best = score;
        }
    }
    return candidate;
}

void HeroController::AI_UseSkill() {
    // Asked at every turn of the automatic side: the short lists stay off the heap.
    using SkillList = boost::container::small_vector<Skill*, 6>;
    SkillList attacking;
    SkillList area;
    SkillList support;
    for (const auto& handle : m_currSkills) {
        Skill* skill = handle.Get();
        if (skill == nullptr || skill->OnCooldown() || skill->IsPassive()) {
            continue;
        }
        if (skill->IsOffensive()) {
            attacking.push_back(skill);
            if (skill->IsAoE()) {
                area.push_back(skill);
            }
        } else {
            support.push_back(skill);
        }
    }
    HeroController* target = AI_GetMostImportantEnemy();
    const SkillList* list = nullptr;
    if (target != nullptr) {
        // NOLINTBEGIN(bugprone-branch-clone): the choice's cases in the order the rules give them
        if (engine::CountLive(m_enemyTeamMembers) >= 2 && !area.empty()) {
            list = &area;
        } else if (target->HealthPercent() < 0.5f && !attacking.empty()) {
            list = &attacking;
        } else if (HealthPercent() < 0.5f && !support.empty()) {
            list = &support;
        } else if (!attacking.empty()) {
            list = &attacking;
        } else if (!support.empty()) {
            list = &support;
        }
        // NOLINTEND(bugprone-branch-clone)
    }
    if (list != nullptr) {
        Skill* skill = MathHelper::GetRandomElement(*list);
        skill->PerformAction(*this, *target);
        if (BattlePresentation::Shown()) {  // the title is built only to be shown
            PushAnnounce(AnnounceType::Buff, skill->GetTitle(), 0, false);
        }
    } else {
        // Nothing usable: the turn still has to end, or the battle would wait
        // for it for ever. It ends like a turn of a skill that strikes nothing.
        EndTurnAfter(1.0f);
    }
    m_current.initiative -= 100;
}
