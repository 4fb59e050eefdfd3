#pragma once
// Animation parameters (bools, triggers, floats, ints) and playback speed.
// There is no skeletal animation: game code sets parameters, tests and
// simple procedural motions read them. With `procedural` on, the animator
// moves the object's child named "Model" a little: a bob while the bool
// "Move" is set, a short lunge on the trigger "Attack" and a fall on "Die".

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <boost/container/flat_map.hpp>
#include <boost/container/small_vector.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator final : public Component {
public:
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
    float m_phase = 0.0f;
    float m_attackTime = 0.0f;
    float m_dieTime = -1.0f;
    bool m_hasRest = false;
    glm::vec3 m_restPosition{0.0f};
    glm::quat m_restRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
