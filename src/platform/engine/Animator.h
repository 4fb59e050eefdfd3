#pragma once
// Animation parameters (bools, triggers, floats, ints) and playback speed.
// There is no skeletal animation: game code sets parameters, tests and
// procedural motions read them. With `procedural` on, the animator moves the
// object's child named "Model" (a bob while the bool "Move" is set, a lunge
// on the trigger "Attack", a flinch on "Hit", a fall on "Die", a hop while
// "Victory" is set) and poses every `PartMotion` below it for the same
// states, with a slow breathing sway while none of them plays. Nothing
// moves while no front end draws the frame.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <boost/container/flat_map.hpp>
#include <boost/container/small_vector.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PartMotion;

class Animator final : public Component {
public:
    // How long the one-off motions last, in seconds at speed 1.
    static constexpr float AttackSeconds = 0.5f;
    static constexpr float HitSeconds = 0.35f;
    static constexpr float DieSeconds = 0.5f;

    static constexpr std::string_view ModelChild = "Model";
    float speed = 1.0f;
    bool procedural = true;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Whether a trigger is set and not yet consumed (triggers last one frame).
    bool IsTriggerSet(std::string_view name) const;
    // Every trigger set so far, in order, for tests and tools.
    const std::vector<std::string>& TriggerHistory() const { return m_history; }

    void VisitFields(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("procedural", procedural);
    }
    void Start() override;
    void LateUpdate() override;

private:
    void PoseModel();
    void PoseParts() const;

    // A handful of names each, set every few frames by every combatant: kept
    // sorted in place, with room for the usual few inside the animator.
    template <class T>
    using Parameters = boost::container::flat_map<std::string, T, std::less<>,
                                                  boost::container::small_vector<std::pair<std::string, T>, 4>>;
    Parameters<bool> m_bools;
    Parameters<float> m_floats;
    Parameters<int> m_ints;
    Parameters<int> m_triggers;  // frames left
    std::vector<std::string> m_history;
    std::vector<Handle<PartMotion>> m_parts;
    float m_clock = 0.0f;        // seconds shown, for the idle sway
    float m_phase = 0.0f;        // of the run cycle, in radians
    float m_running = 0.0f;      // 0 standing to 1 running, blended
    float m_cheering = 0.0f;     // 0 to 1 once "Victory" is set
    float m_attackTime = -1.0f;  // share of the attack played, -1 when none
    float m_hitTime = -1.0f;
    float m_dieTime = -1.0f;
    bool m_hasRest = false;
    glm::vec3 m_restPosition{0.0f};
    glm::quat m_restRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
