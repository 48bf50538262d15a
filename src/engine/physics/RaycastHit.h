#pragma once

#include <glm/glm.hpp>

namespace bf {

class Collider;
class Rigidbody;
class Transform;

/// What a ray cast reports about one hit. The pointers stay valid until the objects are destroyed.
struct RaycastHit {
    /// World point where the ray meets the surface.
    glm::vec3 point{0.0f};
    /// Unit surface normal at the hit point, pointing out of the collider.
    glm::vec3 normal{0.0f};
    /// Distance from the ray origin to the point, in units along the (unit) direction.
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The collider's rigid body, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The collider's transform.
    Transform* transform = nullptr;
};

} // namespace bf
