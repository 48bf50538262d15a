#include "structure/BlockSight.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "shooting/PlayerControl.h"
#include "structure/HitBox.h"
#include "structure/ModelContrller.h"

#include <cmath>
#include <tuple>

namespace bf {

bool BlockSight::InSight(HitBox* block, Camera& camera, glm::vec2& screen) {
    if (block == nullptr || block->unlocked)
        return false;
    glm::vec3 p = camera.WorldToScreenPoint(block->transform().position());
    if (p.z <= 0.0f)
        return false;
    RaycastHit hit;
    if (!Physics::Raycast(camera.ScreenPointToRay(p), hit, 500.0f) || hit.collider == nullptr ||
        hit.collider->gameObject().GetComponent<HitBox>() != block)
        return false;
    screen = glm::vec2(p.x, p.y);
    return true;
}


bool BlockSight::LowestInSight(ModelContrller& model, Camera& camera, glm::vec2& screen) {
    const glm::vec3 cannon = PlayerControl::mInstance != nullptr ? PlayerControl::mInstance->transform().position() : glm::vec3(0.0f);
    HitBox* best = nullptr;
    for (const Ref<HitBox>& entry : model.mHitbox) {
        HitBox* block = entry.get();
        if (block == nullptr || block->unlocked)
            continue;
        glm::vec3 world = block->transform().position();
        glm::vec2 p;
        if (!BlockSight::InSight(block, camera, p))
            continue;
        if (best != nullptr) {
            glm::vec3 b = best->transform().position();
            auto key = [&cannon](const glm::vec3& v) {
                return std::make_tuple(std::round(v.y * 100.0f), std::round(glm::distance(glm::vec2(v.x, v.z), glm::vec2(cannon.x, cannon.z)) * 100.0f),
                                       std::abs(v.x - cannon.x));
            };
            // On a tie the block listed later wins: the bot gains nothing from the release order.
            if (key(b) < key(world))
                continue;
        }
        best = block;
        screen = p;
    }
    return best != nullptr;
}

} // namespace bf
