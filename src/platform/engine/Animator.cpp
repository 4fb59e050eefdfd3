/*
 * Game code sets parameters by name, and this turns them into offsets and swings of the "Model"
 * child and the parts below it. SetTrigger starts a one-off motion by putting its progress at 0.
 * LateUpdate ages the triggers, moves the clocks and blends on, then poses the model and the parts
 * from that shared state. Start has to find the model and record its rest pose first, since each
 * pose is built from rest, not from the last frame.
 */
#include "platform/engine/Animator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PartMotion.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Parameters are set every few frames under a handful of names: the name is
// copied only the first time.
template <class Map, class Value>
void Assign(Map& map, std::string_view name, Value value) {
    if (auto it = map.find(name); it != map.end()) {
        it->second = value;
    } else {
        map.emplace(std::string(name), value);
    }
}

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float IdleHertz = 0.55f;  // a breath every two seconds or so
constexpr float StrideRadiansPerSecond = 12.0f;
constexpr float BlendPerSecond = 8.0f;  // between standing, running and cheering

float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The strike as a share of the part's swing over the attack's progress `u`:
// wound back a third of the way, snapped through, then eased back.
float StrikeCurve(float u) {
    // The three pieces meet at their ends, so the part never jumps: 0 at u = 0, -1/3 at 0.3, 1 at
    // 0.5 and 0 again at 1. Halfway through the wind-up, u = 0.15 gives -Ease(0.5) / 3, about
    // -0.17.
    constexpr float WindUp = 0.3f;
    constexpr float Strike = 0.5f;
    if (u < WindUp) {
        return -Ease(u / WindUp) / 3.0f;
    }
    if (u < Strike) {
        return -1.0f / 3.0f + Ease((u - WindUp) / (Strike - WindUp)) * (4.0f / 3.0f);
    }
    return 1.0f - Ease((u - Strike) / (1.0f - Strike));
}

// A flinch snaps in and settles back.
float FlinchCurve(float u) {
    // The square root brings the peak forward to a quarter of the time: u = 0.25 gives sin(Pi / 2)
    // = 1, and the other three quarters settle back to 0.
    return std::sin(Pi * std::sqrt(std::clamp(u, 0.0f, 1.0f)));
}

// Advances a one-off motion's progress; -1 once it has played.
void Advance(float& progress, float dt, float seconds) {
    if (progress >= 0.0f) {
        progress += dt / seconds;
        if (progress >= 1.0f) {
            progress = -1.0f;
        }
    }
}

float Towards(float value, float target, float dt) {
    // At 8 per second a full blend takes an eighth of a second. The min and max stop it exactly on
    // the target, which the comparisons with 0 in LateUpdate and PoseModel rely on.
    const float step = BlendPerSecond * dt;
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

// Nothing reads the motion while no front end draws the frame.
bool Drawn() {
    Engine* engine = Engine::Current();
    return engine != nullptr && engine->GetFrontEnd().WantsRenderList();
}
}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
    Assign(m_bools, name, value);
}
bool Animator::GetBool(std::string_view name) const {
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}
void Animator::SetFloat(std::string_view name, float value) {
    Assign(m_floats, name, value);
}
float Animator::GetFloat(std::string_view name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}
void Animator::SetInteger(std::string_view name, int value) {
    Assign(m_ints, name, value);
}
int Animator::GetInteger(std::string_view name) const {
    auto it = m_ints.find(name);
    return it == m_ints.end() ? 0 : it->second;
}
void Animator::SetTrigger(std::string_view name) {
    // A count of 1 would be erased by this same frame's LateUpdate, before code that ran earlier
    // in the frame could see the trigger. Setting it again puts the count back to 2.
    Assign(m_triggers, name, 2);  // consumed at the end of the next frame's LateUpdate
    m_history.emplace_back(name);
    if (name == "Attack") {
        // Restarts the lunge even when one is already playing. ResetTrigger removes only the
        // trigger, so a motion begun here plays on.
        m_attackTime = 0.0f;
    } else if (name == "Hit") {
        m_hitTime = 0.0f;
    } else if (name == "Die") {
        m_dieTime = 0.0f;
    }
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto it = m_triggers.find(name); it != m_triggers.end()) {
        m_triggers.erase(it);
    }
}
bool Animator::IsTriggerSet(std::string_view name) const {
    return m_triggers.find(name) != m_triggers.end();
}

void Animator::Start() {
    GameObject* model = GetGameObject().FindChild(ModelChild);
    // Without a model m_hasRest stays false, and LateUpdate does nothing but age the triggers.
    if (!model) {
        return;
    }
    const Transform& t = model->GetTransform();
    m_restPosition = t.LocalPosition();
    m_restRotation = t.LocalRotation();
    m_hasRest = true;
    for (PartMotion* part : model->GetComponentsInChildren<PartMotion>(true)) {
        part->KeepRestPose();
        m_parts.emplace_back(part);
    }
    // Combatants standing side by side do not breathe in step.
    const glm::vec3 at = GetTransform().Position();
    // The position picks a starting point within one breath of about 1.82 s: x = 2, z = 1 gives
    // 1.35, whose fraction 0.35 becomes 0.64 s.
    m_clock = std::fmod(std::fabs(at.x * 0.37f + at.z * 0.61f), 1.0f) / IdleHertz;
}

void Animator::LateUpdate() {
    // Runs ahead of the early return, so triggers expire even when nothing is drawn. Erasing
    // shifts a flat map's later entries, hence the loop goes on from the iterator that erase
    // returns.
    for (auto it = m_triggers.begin(); it != m_triggers.end();) {
        it = --it->second <= 0 ? m_triggers.erase(it) : std::next(it);
    }
    if (!procedural || !m_hasRest || !Drawn()) {
        return;
    }
    const float dt = Time::DeltaTime() * speed;
    m_clock += dt;
    m_running = Towards(m_running, GetBool("Move") ? 1.0f : 0.0f, dt);
    m_cheering = Towards(m_cheering, GetBool("Victory") ? 1.0f : 0.0f, dt);
    // The stride keeps turning until the blend has faded out, then returns to 0 so that the next
    // run starts from a sine of 0.
    if (m_running > 0.0f) {
        m_phase += dt * StrideRadiansPerSecond;
    } else {
        m_phase = 0.0f;
    }
    Advance(m_attackTime, dt, AttackSeconds);
    Advance(m_hitTime, dt, HitSeconds);
    if (m_dieTime >= 0.0f) {
        // Held at 1 instead of going back to -1 like the other motions, so the fallen model stays
        // down.
        m_dieTime = std::min(1.0f, m_dieTime + dt / DieSeconds);
    }
    PoseModel();
    PoseParts();
}

void Animator::PoseModel() {
    GameObject* modelObject = GetGameObject().FindChild(ModelChild);
    if (modelObject == nullptr) {
        return;
    }
    Transform& model = modelObject->GetTransform();
    glm::vec3 offset(0.0f);
    glm::quat rotation = m_restRotation;
    // The absolute value gives two bounces for each run cycle and never sinks the model below its
    // rest height.
    offset.y += 0.08f * m_running * std::abs(std::sin(m_phase));
    offset.y += 0.15f * m_cheering * std::abs(std::sin(m_clock * 5.0f));
    if (m_attackTime >= 0.0f) {
        // The lunge reaches 0.4 forward at the full strike, while the wind-up of -1/3 draws back
        // only about 0.03.
        offset.z +=
            0.4f * std::max(0.0f, StrikeCurve(m_attackTime)) - 0.1f * std::max(0.0f, -StrikeCurve(m_attackTime));
    }
    if (m_hitTime >= 0.0f) {
        const float flinch = FlinchCurve(m_hitTime);
        offset.z -= 0.12f * flinch;
        rotation = rotation * glm::angleAxis(glm::radians(-10.0f * flinch), glm::vec3(1.0f, 0.0f, 0.0f));
    }
    if (m_dieTime >= 0.0f) {
        const float fall = Ease(m_dieTime);
        // Starts again from the rest rotation, which drops any flinch tilt, so the fall ends at 85
        // degrees whatever else was playing.
        rotation = m_restRotation * glm::angleAxis(glm::radians(-85.0f * fall), glm::vec3(1.0f, 0.0f, 0.0f));
    } else if (m_running <= 0.0f && m_cheering <= 0.0f) {
        // Standing: the weight shifts slowly from foot to foot.
        const float shift = std::sin(2.0f * Pi * IdleHertz * 0.5f * m_clock);
        // Half the breathing rate: one sway from side to side and back takes about 3.6 s.
        rotation = rotation * glm::angleAxis(glm::radians(1.5f * shift), glm::vec3(0.0f, 0.0f, 1.0f));
    }
    model.SetLocalPosition(m_restPosition + offset);
    model.SetLocalRotation(rotation);
}

void Animator::PoseParts() const {
    // Breathing fades as running or cheering blends in, and stops at once on death: m_running =
    // 0.5 alone leaves half of it.
    const float standing = (1.0f - m_running) * (1.0f - m_cheering) * (m_dieTime >= 0.0f ? 0.0f : 1.0f);
    const float strike = m_attackTime >= 0.0f ? StrikeCurve(m_attackTime) : 0.0f;
    const float flinch = m_hitTime >= 0.0f ? FlinchCurve(m_hitTime) : 0.0f;
    const float limp = m_dieTime >= 0.0f ? Ease(m_dieTime) : 0.0f;
    for (const Handle<PartMotion>& handle : m_parts) {
        PartMotion* part = handle.Get();
        if (part == nullptr || !part->HasRestPose()) {
            continue;
        }
        // A part's phase counts in whole turns, so parts with phases 0 and 0.5 swing in
        // opposition.
        const float breath = std::sin(2.0f * Pi * (IdleHertz * m_clock + part->phase));
        const float stride = std::sin(m_phase + 2.0f * Pi * part->phase);
        const float cheer = 0.85f + 0.15f * std::sin(m_clock * 10.0f + 2.0f * Pi * part->phase);
        // The larger of flinch and limp is taken, not their sum, so a hit during the fall cannot
        // swing a part past its full hit angle.
        const float degrees = part->idle * breath * standing + part->run * stride * m_running + part->attack * strike +
                              part->hit * std::max(flinch, limp) + part->victory * cheer * m_cheering;
        const float rise = part->lift * (0.5f + 0.5f * breath) * standing + part->lift * std::abs(stride) * m_running;
        part->Pose(degrees, rise);
    }
}

}  // namespace engine
