/*
 * Geometry of a capsule in its own frame, centred on the origin: a segment along one axis with a
 * radius around it. Scaled turns the stored settings and the world scale into radius, half segment
 * and axis, and the closest point, the ray test, the extents and the description all start from
 * those three numbers, so they agree on one shape. The setters store a new value and call
 * MarkChanged, which lists the collider for the world's next sync.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace bf {
namespace {
// Nearest entry of a ray into a sphere that it starts outside of.
bool RaySphere(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& centre, float r, float& t) {
    glm::vec3 oc = origin - centre;
    // With a unit direction the quadratic's leading factor is 1 and drops out. A negative disc
    // means the line misses the sphere; a negative t means the sphere lies behind the origin.
    float b = glm::dot(oc, direction);
    float c = glm::dot(oc, oc) - r * r;
    float disc = b * b - c;
    if (disc < 0.0f)
        return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}
} // namespace

void CapsuleCollider::Scaled(const glm::vec3& scale, float& scaledRadius, float& halfSegment, int& axis) const {
    axis = std::clamp(mDirection, 0, 2);
    int a = (axis + 1) % 3;
    int b = (axis + 2) % 3;
    // The radius follows the larger of the two scales across the axis. With radius 0.5, height 2,
    // axis 1 and scale (1, 2, 3) it is 0.5 * 3 = 1.5, and the half segment is 2 * 2 * 0.5 - 1.5 =
    // 0.5. The lower limit keeps the radius above zero, because RaycastLocal divides by it.
    scaledRadius = std::max(std::abs(mRadius) * std::max(scale[a], scale[b]), 1e-3f);
    // A height below two radii gives a half segment of zero, which leaves a sphere.
    halfSegment = std::max(std::abs(mHeight) * scale[axis] * 0.5f - scaledRadius, 0.0f);
}

glm::vec3 CapsuleCollider::ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const {
    float r, h;
    int axis;
    Scaled(scale, r, h, axis);
    glm::vec3 onSegment(0.0f);
    onSegment[axis] = std::clamp(point[axis], -h, h);
    glm::vec3 offset = point - onSegment;
    float length = glm::length(offset);
    // Points inside return unchanged, which also keeps a point on the segment (length 0) out of
    // the division.
    return length <= r ? point : onSegment + offset * (r / length);
}

bool CapsuleCollider::RaycastLocal(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, const glm::vec3& scale,
                                   float& distance, glm::vec3& normal) const {
    float r, h;
    int axis;
    Scaled(scale, r, h, axis);
    glm::vec3 nearest(0.0f);
    nearest[axis] = std::clamp(origin[axis], -h, h);
    // A ray starting inside reports no hit, and RaySphere relies on the origin being outside both
    // end spheres.
    if (glm::length(origin - nearest) <= r)
        return false;

    float best = maxDistance;
    bool found = false;
    glm::vec3 bestNormal(0.0f);
    // The side of the cylinder.
    glm::vec3 o = origin, d = dir;
    o[axis] = 0.0f;
    d[axis] = 0.0f;
    float a = glm::dot(d, d);
    // A ray parallel to the axis cannot enter through the side, and dividing by a would fail; the
    // caps decide alone.
    if (a > 1e-12f) {
        float b = glm::dot(o, d);
        float c = glm::dot(o, o) - r * r;
        float disc = b * b - a * c;
        if (disc >= 0.0f) {
            float t = (-b - std::sqrt(disc)) / a;
            float along = origin[axis] + dir[axis] * t;
            // Entries beyond the segment's ends are left to the caps.
            if (t >= 0.0f && t <= best && along >= -h && along <= h) {
                best = t;
                found = true;
                bestNormal = (o + d * t) / r;
            }
        }
    }
    // The two end caps.
    for (float sign : {-1.0f, 1.0f}) {
        glm::vec3 centre(0.0f);
        centre[axis] = sign * h;
        float t = 0.0f;
        // Whole spheres are tested, yet the half buried in the cylinder cannot win: a ray from
        // outside enters the capsule's surface first.
        if (RaySphere(origin, dir, centre, r, t) && t <= best) {
            best = t;
            found = true;
            bestNormal = (origin + dir * t - centre) / r;
        }
    }
    if (!found)
        return false;
    distance = best;
    normal = glm::normalize(bestNormal);
    return true;
}

glm::vec3 CapsuleCollider::WorldExtents(const glm::mat3& rotation, const glm::vec3& scale) const {
    float r, h;
    int axis;
    Scaled(scale, r, h, axis);
    // The tilted segment reaches |axis| * h along each world axis and the round ends add r
    // everywhere: at 45 degrees with h = 1 and r = 0.5, about 0.71 + 0.5 = 1.21.
    return glm::abs(rotation[axis]) * h + glm::vec3(r);
}

ShapeDesc CapsuleCollider::Describe(const glm::vec3& scale) const {
    ShapeDesc shape;
    shape.kind = ShapeKind::Capsule;
    Scaled(scale, shape.radius, shape.halfHeight, shape.axis);
    shape.center = center();
    return shape;
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius == mRadius)
        return;
    mRadius = radius;
    MarkChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height == mHeight)
        return;
    mHeight = height;
    MarkChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction == mDirection)
        return;
    mDirection = direction;
    MarkChanged();
}

void CapsuleCollider::RegisterType() {
    TypeRegistry::Register<CapsuleCollider>()
        .Inherit("Collider")
        .Property("radius", &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::SetDirection);
}

} // namespace bf
