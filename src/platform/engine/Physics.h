#pragma once
// Colliders and ray casts. Layers are 0..31; masks have bit n for layer n.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

#include <glm/glm.hpp>

#include <limits>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Collider;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Handle<Collider> collider;
    Handle<GameObject> gameObject;
};

constexpr int AllLayers = ~0;
constexpr int LayerMask(int layer) {
    return 1 << layer;
}

class Collider : public Component {
public:
    // Distance along the ray to the first hit, if any (in world units).
    virtual bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

protected:
    void EngineEnable() override;
    void EngineDisable() override;
};

class SphereCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    void VisitFields(FieldVisitor& v) override {
        v.Field("center", center);
        v.Field("radius", radius);
    }
};

class BoxCollider final : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    void VisitFields(FieldVisitor& v) override {
        v.Field("center", center);
        v.Field("size", size);
    }
};

class Physics {
public:
    // Nearest hit of an active collider on a layer in `layerMask` within `maxDistance`.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = AllLayers);
};

}  // namespace engine
