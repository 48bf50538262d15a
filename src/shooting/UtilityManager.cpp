#include "shooting/UtilityManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/StableMath.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace bf {
namespace {

struct FlatRect {
    float x, y, width, height;
};

FlatRect FlatRectOf(const RectTransform& rect) {
    auto corners = rect.GetWorldCorners(); // bottom left, top left, top right, bottom right
    return {corners[0].x, corners[0].y, std::abs(corners[2].x - corners[0].x), std::abs(corners[2].y - corners[0].y)};
}

} // namespace

bool UtilityManager::IsInLayerMask(const GameObject& obj, uint32_t layerMask) {
    int layer = obj.layer & 31;
    auto bit = static_cast<int32_t>(1u << layer);
    return (bit & static_cast<int32_t>(layerMask)) > 0;
}

glm::vec3 UtilityManager::V3RotateAround(const glm::vec3& source, const glm::vec3& axis, float angle) {
    float length = glm::length(axis);
    if (length <= 0.0f || !std::isfinite(length))
        return source;
    return StableMath::AngleAxis(glm::radians(angle), axis / length) * source;
}

bool UtilityManager::IsRectTransformOverlap(const RectTransform& rect1, const RectTransform& rect2) {
    FlatRect a = FlatRectOf(rect1);
    FlatRect b = FlatRectOf(rect2);
    return b.x + b.width > a.x && b.x < a.x + a.width && b.y + b.height > a.y && b.y < a.y + a.height;
}

} // namespace bf
