#pragma once

#include "engine/physics/Collider.h"

namespace bf {

/// A box collider.
class BoxCollider : public Collider {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Full size of the box in local units.
    glm::vec3 size() const { return mSize; }
    void SetSize(const glm::vec3& size);

protected:
    glm::vec3 ClosestPointLocal(const glm::vec3& point, const glm::vec3& scale) const override;
    bool RaycastLocal(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& scale,
                      float& distance, glm::vec3& normal) const override;
    glm::vec3 WorldExtents(const glm::mat3& rotation, const glm::vec3& scale) const override;
    ShapeDesc Describe(const glm::vec3& scale) const override;

private:
    glm::vec3 mSize{1.0f};
};

} // namespace bf
