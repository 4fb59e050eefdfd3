/*
 * Casts rays against the colliders listed in the scene's registry, which they join when enabled
 * and leave when disabled. A cast walks that list, skips the layers outside the mask and asks each
 * remaining shape for its own intersection. The shapes share one method: move the ray into local
 * space, solve there, then map the hit back to the world. The nearest distance so far becomes the
 * limit for the next shape.
 */
#include "platform/engine/Physics.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <cmath>

namespace engine {

void Collider::EngineEnable() {
    // Must stay paired with the removal in EngineDisable(), since Raycast() follows the pointers
    // in this list.
    SceneRegistry::Add(GetGameObject().GetScene().Registry().colliders, this);
}
void Collider::EngineDisable() {
    SceneRegistry::Remove(GetGameObject().GetScene().Registry().colliders, this);
}

namespace {
// Moves the ray into the collider's local space, intersects there, and maps
// the hit back; distances stay in world units.
struct LocalRay {
    glm::vec3 origin;
    glm::vec3 direction;  // not unit: local parameter t equals the world distance
};

LocalRay ToLocal(const glm::mat4& worldToLocal, const Ray& ray) {
    // A w of 1 lets the translation move the origin, and a w of 0 keeps it off the direction. The
    // direction is not normalized again: under a scale of 2 a unit direction becomes 0.5 long,
    // which keeps t in world units.
    return {glm::vec3(worldToLocal * glm::vec4(ray.origin, 1.0f)),
            glm::vec3(worldToLocal * glm::vec4(ray.direction, 0.0f))};
}

void FillHit(const Collider& c, const Ray& ray, float t, glm::vec3 localNormal, const glm::mat4& localToWorld,
             RaycastHit& hit) {
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    // Under uneven scaling the plain matrix would tilt normals off the surface; the inverse
    // transpose keeps them perpendicular.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(localToWorld));
    hit.normal = glm::normalize(normalMatrix * localNormal);
    hit.collider = const_cast<Collider*>(&c);
    hit.gameObject = &c.GetGameObject();
}
}  // namespace

bool SphereCollider::Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    const LocalRay r = ToLocal(glm::inverse(toWorld), ray);
    const glm::vec3 oc = r.origin - center;
    const float a = glm::dot(r.direction, r.direction);
    const float b = 2.0f * glm::dot(oc, r.direction);
    const float c = glm::dot(oc, oc) - radius * radius;
    const float disc = b * b - 4.0f * a * c;
    // A negative discriminant is a miss. The test on `a` keeps a zero direction out of the
    // division below.
    if (disc < 0.0f || a <= 0.0f) {
        return false;
    }
    const float sq = std::sqrt(disc);
    float t = (-b - sq) / (2.0f * a);
    if (t < 0.0f) {
        t = (-b + sq) / (2.0f * a);  // origin inside the sphere
    }
    if (t < 0.0f || t > maxDistance) {
        return false;
    }
    FillHit(*this, ray, t, (r.origin + r.direction * t) - center, toWorld, hit);
    return true;
}

// Cuts the ray with the pair of planes of each axis and keeps the overlap of the three intervals.
// For a unit box at the origin and a ray from (0, 0, -3) along +z, x and y set no limit, z gives
// 2.5 to 3.5, and the hit is at 2.5 with normal (0, 0, -1).
bool BoxCollider::Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    const LocalRay r = ToLocal(glm::inverse(toWorld), ray);
    const glm::vec3 lo = center - size * 0.5f;
    const glm::vec3 hi = center + size * 0.5f;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = 0;
    float nearSign = -1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these planes never crosses them, and dividing would give infinity or
        // NaN. It misses if it starts outside them; otherwise this axis sets no limit.
        if (std::abs(r.direction[axis]) < 1e-12f) {
            if (r.origin[axis] < lo[axis] || r.origin[axis] > hi[axis]) {
                return false;
            }
            continue;
        }
        float t1 = (lo[axis] - r.origin[axis]) / r.direction[axis];
        float t2 = (hi[axis] - r.origin[axis]) / r.direction[axis];
        float sign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            // Swapped distances mean the ray enters through the high face, whose normal points
            // along the positive axis.
            sign = 1.0f;
        }
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = axis;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) {
            return false;
        }
    }
    // A negative entry distance puts the origin inside or beyond the box, so the exit is tried; if
    // that is negative too, the box lies behind.
    const float t = tNear >= 0.0f ? tNear : tFar;
    if (t < 0.0f || t > maxDistance) {
        return false;
    }
    glm::vec3 normal(0.0f);
    normal[nearAxis] = nearSign;
    FillHit(*this, ray, t, normal, toWorld, hit);
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    RaycastHit best;
    best.distance = maxDistance;
    for (Collider* c : Engine::Current()->GetScene().Registry().colliders) {
        if ((layerMask & LayerMask(c->GetGameObject().Layer())) == 0) {
            continue;
        }
        RaycastHit candidate;
        // The first hit may lie exactly at maxDistance; after that only a strictly nearer one
        // wins, so ties go to the earlier collider in the list.
        if (c->Intersect(ray, best.distance, candidate) && (!found || candidate.distance < best.distance)) {
            best = candidate;
            found = true;
        }
    }
    // On a miss the caller's `hit` keeps its old contents.
    if (found) {
        hit = best;
    }
    return found;
}

}  // namespace engine
