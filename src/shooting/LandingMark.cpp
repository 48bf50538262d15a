#include "shooting/LandingMark.h"

#include "engine/core/GameObject.h"
#include "engine/core/StableMath.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/TypeRegistry.h"
#include "shooting/PlayerControl.h"
#include "shooting/ProjectileThrow.h"
#include "shooting/TouchManager.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace bf {
namespace {

constexpr size_t cRingPoints = 33; // the last closes the ring
// Lifted off the surface so the ground does not cut the band.
constexpr float cLift = 0.04f;
// The least angle the ring spans seen from the eye (radians): far off it keeps a readable size.
constexpr float cLeastAngle = 0.024f;
// How far the ring's plane turns from the surface towards the eye (0: flat on it).
constexpr float cTurnToEye = 0.6f;
const glm::vec4 cOutline{0.05f, 0.05f, 0.08f, 0.7f};

// The ring's shape, worked out once: the ring is redrawn every frame of an aim.
const std::array<glm::vec2, cRingPoints>& UnitCircle() {
    static const std::array<glm::vec2, cRingPoints> circle = [] {
        std::array<glm::vec2, cRingPoints> c{};
        for (size_t i = 0; i < cRingPoints; ++i) {
            float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(cRingPoints - 1);
            c[i] = glm::vec2(StableMath::Cos(a), StableMath::Sin(a));
        }
        return c;
    }();
    return circle;
}

} // namespace

LineRenderer* LandingMark::MakeRing(const char* part) {
    GameObject* ringObject = GameObject::Create(name() + " " + part, gameObject().scene());
    ringObject->transform().SetParent(&transform(), false);
    auto* ring = ringObject->AddComponent<LineRenderer>();
    auto material = Material::Create("LandingRing", SpriteId::White, BlendMode::Alpha);
    // The ring behind a wall still shows where the shot comes down, faintly.
    material->hiddenAlpha = 0.5f;
    ring->SetMaterial(material);
    ring->useWorldSpace = true;
    return ring;
}

void LandingMark::Start() {
    // The dark band first, so the coloured one draws over it: the ring reads on any block colour.
    mOutline = MakeRing("outline");
    mRing = MakeRing("ring");
}

// The launcher of the cannon in use (the shot controller's launch point), looked up again
// only when the launch point changes.
ProjectileThrow* LandingMark::Launcher() {
    PlayerControl* rig = PlayerControl::mInstance;
    GameObject* point = rig != nullptr && rig->mTouchManager ? rig->mTouchManager->shootMgr.get() : nullptr;
    if (point != mLaunchPoint.get()) {
        mLaunchPoint = point;
        mLauncher = point != nullptr ? point->GetComponent<ProjectileThrow>() : nullptr;
    }
    return mLauncher.get();
}

void LandingMark::LateUpdate() {
    if (!mRing || !mOutline)
        return;
    ProjectileThrow* launcher = Launcher();
    std::optional<ShotLanding> landing = launcher != nullptr ? launcher->Landing() : std::nullopt;
    if (!landing) {
        mRing->SetPositionCount(0);
        mOutline->SetPositionCount(0);
        return;
    }
    glm::vec3 surface = glm::length(landing->normal) > 1e-4f ? glm::normalize(landing->normal) : glm::vec3(0, 1, 0);
    // Turned part way towards the eye: a ring flat on a side face or on the ground far off
    // would be seen edge-on as a stroke.
    glm::vec3 normal = surface;
    float radius = mRadius;
    if (Camera* camera = Camera::main()) {
        glm::vec3 toEye = camera->transform().position() - landing->point;
        radius = std::max(radius, cLeastAngle * glm::length(toEye));
        if (glm::length(toEye) > 1e-4f) {
            glm::vec3 turned = surface + cTurnToEye * glm::normalize(toEye);
            if (glm::length(turned) > 1e-4f)
                normal = glm::normalize(turned);
        }
    }
    glm::vec3 helper = std::abs(normal.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(normal, helper));
    glm::vec3 v = glm::cross(normal, u);
    glm::vec3 centre = landing->point + surface * cLift;
    const std::array<glm::vec2, cRingPoints>& circle = UnitCircle();
    mPoints.resize(cRingPoints);
    for (size_t i = 0; i < cRingPoints; ++i)
        mPoints[i] = centre + radius * (circle[i].x * u + circle[i].y * v);
    glm::vec4 color = landing->onBlock ? mBlockColor : mGroundColor;
    float width = mRadius > 0.0f ? mWidth * radius / mRadius : mWidth; // the band grows with the ring
    mRing->SetPositions(mPoints);
    mRing->startWidth = mRing->endWidth = width;
    mRing->SetColors(color, color);
    mOutline->SetPositions(mPoints);
    mOutline->startWidth = mOutline->endWidth = width * 1.8f;
    mOutline->SetColors(cOutline, cOutline);
}

void LandingMark::RegisterType() {
    TypeRegistry::Register<LandingMark>("LandingMark")
        .Field("mBlockColor", &LandingMark::mBlockColor)
        .Field("mGroundColor", &LandingMark::mGroundColor)
        .Field("mRadius", &LandingMark::mRadius)
        .Field("mWidth", &LandingMark::mWidth);
}

} // namespace bf
