#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace bf {

class GameObject;
class RectTransform;

/// Small stateless helpers shared by the shooting and structure code.
class UtilityManager {
public:
    /// True when the object's layer is in the mask. The test is made on signed 32-bit values,
    /// so layer 31 (the sign bit) is never in any mask.
    static bool IsInLayerMask(const GameObject& obj, uint32_t layerMask);
    /// `source` rotated by `angle` degrees about `axis` (a zero axis leaves it unchanged).
    static glm::vec3 V3RotateAround(const glm::vec3& source, const glm::vec3& axis, float angle);
    /// True when the two boxes' interiors overlap in world space; boxes that only touch do not.
    static bool IsRectTransformOverlap(const RectTransform& rect1, const RectTransform& rect2);
};

} // namespace bf
