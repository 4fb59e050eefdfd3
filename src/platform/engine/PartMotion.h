#pragma once
// One moving part of a model (a limb, the head, a weapon, a tail): how far
// it turns about its own axis in each of the animator's states. The part's
// object is its pivot (a shoulder, a hip, the neck); the shapes hang below
// it. The animator of the model above poses every part each frame from its
// pose at the start, so parts keep no state of their own beyond that pose.
//
//   axis      the local axis the part turns about (x: swings forward and back)
//   phase     share of a cycle the part lags behind (0.5: the opposite limb)
//   idle      degrees of the slow sway while standing (breathing, weight shift)
//   run       degrees of the swing in the run cycle
//   attack    degrees of the strike: wound back a third of it, then through
//   hit       degrees of the flinch when struck, held limp when it falls
//   victory   degrees held in the cheer once the battle is won
//   lift      rise in world units with each breath and stride

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class PartMotion final : public Component {
public:
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    float phase = 0.0f;
    float idle = 0.0f;
    float run = 0.0f;
    float attack = 0.0f;
    float hit = 0.0f;
    float victory = 0.0f;
    float lift = 0.0f;

    void VisitFields(FieldVisitor& v) override {
        v.Field("axis", axis);
        v.Field("phase", phase);
        v.Field("idle", idle);
        v.Field("run", run);
        v.Field("attack", attack);
        v.Field("hit", hit);
        v.Field("victory", victory);
        v.Field("lift", lift);
    }

    // The pose the motion starts from, taken when the animator starts.
    void KeepRestPose();
    bool HasRestPose() const { return m_hasRest; }
    // Turns the part `degrees` about its axis and raises it by `rise` from its rest pose.
    void Pose(float degrees, float rise);

private:
    bool m_hasRest = false;
    glm::vec3 m_restPosition{0.0f};
    glm::quat m_restRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
