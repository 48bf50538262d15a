/*
 * Turns the turret towards the touched spot. Update reads the touch state, CheckHitPosition casts
 * a ray from the main camera to find a world point, and RotateCanon faces it. In touch states
 * other than Start, Moved and Ended the turret keeps its heading.
 */
#include "shooting/Canon.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/core/Require.h"
#include "engine/scene/TypeRegistry.h"
#include "shooting/TouchControl.h"

namespace bf {
namespace {

constexpr float cRayReach = 60.0f;

} // namespace

void Canon::Update() {
    info = TouchControl::GetTouchState();
    if (info == TouchState::Start || info == TouchState::Moved || info == TouchState::Ended)
        CheckHitPosition(TouchControl::GetTouchPosition());
}

void Canon::CheckHitPosition(const glm::vec3& pos) {
    Camera& camera = Require(Camera::main(), "main camera");
    RaycastHit hit;
    // When nothing is hit within cRayReach, the turret faces the world origin instead.
    if (Physics::Raycast(camera.ScreenPointToRay(pos), hit, cRayReach, Physics::AllLayers))
        RotateCanon(camera.ScreenToWorldPoint(glm::vec3(pos.x, pos.y, hit.distance)));
    else
        RotateCanon(glm::vec3(0.0f));
}

void Canon::RotateCanon(const glm::vec3& hitPos) {
    // Using the turret's own height keeps it from tilting: at (0, 2, 0) with a hit at (3, 0, 4) it
    // looks at (3, 2, 4).
    transform().LookAt(glm::vec3(hitPos.x, transform().position().y, hitPos.z));
}

void Canon::RegisterType() {
    TypeRegistry::Register<Canon>("Canon");
}

} // namespace bf
