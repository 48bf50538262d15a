#include "shooting/LandingMark.h"

#include "engine/core/GameObject.h"
#include "engine/core/StableMath.h"
#include "engine/render/Material.h"
#include "engine/scene/TypeRegistry.h"
#include "shooting/PlayerControl.h"
#include "shooting/ProjectileThrow.h"
#include "shooting/TouchManager.h"

#include <glm/gtc/constants.hpp>

#include <vector>

namespace bf {
namespace {

constexpr int cRingPoints = 33; // the last closes the ring
// Lifted off the surface so the ground does not cut the band.
constexpr float cLift = 0.04f;

} // namespace

void LandingMark::Start() {
    GameObject* ringObject = GameObject::Create(name() + " ring", gameObject().scene());
    ringObject->transform().SetParent(&transform(), false);
    mRing = ringObject->AddComponent<LineRenderer>();
    auto material = Material::Create("LandingRing", SpriteId::White, BlendMode::Alpha);
    // The ring behind a wall still shows where the shot comes down, faintly.
    material->hiddenAlpha = 0.5f;
    mRing->SetMaterial(material);
    mRing->useWorldSpace = true;
    mRing->startWidth = mWidth;
    mRing->endWidth = mWidth;
}

// The launcher of the cannon in use (the shot controller's launch point).
ProjectileThrow* LandingMark::Launcher() const {
    PlayerControl* rig = PlayerControl::mInstance;
    if (rig == nullptr || !rig->mTouchManager || !rig->mTouchManager->shootMgr)
        return nullptr;
    return rig->mTouchManager->shootMgr->GetComponent<ProjectileThrow>();
}

void LandingMark::LateUpdate() {
    if (!mRing)
        return;
    ProjectileThrow* launcher = Launcher();
    std::optional<ShotLanding> landing = launcher != nullptr ? launcher->Landing() : std::nullopt;
    if (!landing) {
        mRing->SetPositionCount(0);
        return;
    }
    glm::vec3 normal = glm::length(landing->normal) > 1e-4f ? glm::normalize(landing->normal) : glm::vec3(0, 1, 0);
    glm::vec3 helper = std::abs(normal.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(normal, helper));
    glm::vec3 v = glm::cross(normal, u);
    glm::vec3 centre = landing->point + normal * cLift;
    std::vector<glm::vec3> points(cRingPoints);
    for (int i = 0; i < cRingPoints; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(cRingPoints - 1);
        points[static_cast<size_t>(i)] = centre + mRadius * (StableMath::Cos(a) * u + StableMath::Sin(a) * v);
    }
    mRing->SetPositions(points);
    mRing->startWidth = mWidth;
    mRing->endWidth = mWidth;
    glm::vec4 color = landing->onBlock ? mBlockColor : mGroundColor;
    mRing->SetColors(color, color);
}

void LandingMark::RegisterType() {
    TypeRegistry::Register<LandingMark>("LandingMark")
        .Field("mBlockColor", &LandingMark::mBlockColor)
        .Field("mGroundColor", &LandingMark::mGroundColor)
        .Field("mRadius", &LandingMark::mRadius)
        .Field("mWidth", &LandingMark::mWidth);
}

} // namespace bf
