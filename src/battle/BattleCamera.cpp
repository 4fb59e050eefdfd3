#include "battle/BattleCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"

namespace battle_camera {

namespace {

// A point in the camera's frame: right, up, and depth along its view.
struct ViewPoint {
    float x;
    float y;
    float z;
};

// The range of camera offsets along one screen axis that keeps every point
// inside [lo, hi] (normalised, scaled by `k` = tan of the half view angle)
// with the camera moved `forward` along its view; empty when lo > hi.
struct Range {
    float lo = std::numeric_limits<float>::lowest();
    float hi = std::numeric_limits<float>::max();
};

Range Offsets(const std::vector<ViewPoint>& points, float forward, float k, float lo, float hi, bool vertical) {
    Range r;
    for (const ViewPoint& p : points) {
        const float along = vertical ? p.y : p.x;
        const float depth = p.z - forward;
        // lo * k * depth <= along - offset <= hi * k * depth
        r.lo = std::max(r.lo, along - hi * k * depth);
        r.hi = std::min(r.hi, along - lo * k * depth);
    }
    return r;
}

}  // namespace

glm::vec3 FitPosition(const engine::Camera& camera, const std::vector<Spot>& spots, float aspect, Window window) {
    const engine::Transform& t = camera.GetTransform();
    const glm::vec3 origin = t.Position();
    if (spots.empty() || aspect <= 0.0f) {
        return origin;
    }
    const glm::vec3 right = t.Right();
    const glm::vec3 up = t.Up();
    const glm::vec3 forward = t.Forward();
    std::vector<ViewPoint> points;
    for (const Spot& s : spots) {
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p =
                s.feet + glm::vec3((corner & 1) != 0 ? s.radius : -s.radius, (corner & 2) != 0 ? s.top : 0.0f,
                                   (corner & 4) != 0 ? s.radius : -s.radius);
            const glm::vec3 d = p - origin;
            points.push_back({glm::dot(d, right), glm::dot(d, up), glm::dot(d, forward)});
        }
    }
    const float ky = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float kx = ky * aspect;
    const auto fits = [&](float ahead) {
        const Range h = Offsets(points, ahead, kx, window.min.x, window.max.x, false);
        const Range v = Offsets(points, ahead, ky, window.min.y, window.max.y, true);
        return h.lo <= h.hi && v.lo <= v.hi;
    };
    // Moving back always fits in the end; moving ahead shrinks the view until
    // the spots no longer fit. Halve the step between the two.
    const float nearest =
        std::min_element(points.begin(), points.end(), [](const ViewPoint& a, const ViewPoint& b) { return a.z < b.z; })
            ->z -
        2.0f * camera.nearClipPlane;
    float back = std::min(nearest, 0.0f);
    for (int i = 0; i < 16 && !fits(back); ++i) {
        back -= 10.0f;
    }
    float ahead = nearest;
    if (fits(ahead)) {
        back = ahead;
    }
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (back + ahead);
        (fits(mid) ? back : ahead) = mid;
    }
    const Range h = Offsets(points, back, kx, window.min.x, window.max.x, false);
    const Range v = Offsets(points, back, ky, window.min.y, window.max.y, true);
    return origin + right * (0.5f * (h.lo + h.hi)) + up * (0.5f * (v.lo + v.hi)) + forward * back;
}

}  // namespace battle_camera
