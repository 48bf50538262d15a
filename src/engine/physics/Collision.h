#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace bf {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point of a contact.
struct ContactPoint {
    /// World point midway between the two surfaces.
    glm::vec3 point{0.0f};
    /// Unit normal pointing from the other collider towards the receiving one.
    glm::vec3 normal{0.0f};
    /// Signed gap between the surfaces (negative: overlapping), in units.
    float separation = 0.0f;
};

/// A contact as seen by one of its two sides, passed to `OnCollisionEnter`. Everything it
/// names describes the other side. The pointers are valid during the callback; keep a
/// `Ref` to hold on to them longer.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's rigid body, null when it is static.
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    /// Velocity of the other side minus this side's, just before the step in which contact began (m/s).
    glm::vec3 relativeVelocity{0.0f};
    /// Total impulse the solver applied to this side in that step (N·s).
    glm::vec3 impulse{0.0f};
};

} // namespace bf
