#include "structure/BlastEffects.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/TypeRegistry.h"
#include "shooting/ShotRecorder.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>

namespace bf {

BlastEffects* BlastEffects::mInstance = nullptr;

namespace {

// A release of a whole structure frees hundreds of blocks in one frame; past this many live
// puffs the dust reads as one cloud anyway.
constexpr int cMaxPuffParticles = 600;
constexpr int cPuffsPerBlock = 3;

ParticleSystem& System(GameObject& owner, const char* name) {
    GameObject* child = GameObject::Create(name, owner.scene());
    child->transform().SetParent(&owner.transform(), false);
    return *child->AddComponent<ParticleSystem>();
}

void MakeFlash(ParticleSystem& p) {
    p.burstCount = 0;
    p.startSpeedMin = p.startSpeedMax = 0.0f;
    p.startLifetimeMin = 0.12f;
    p.startLifetimeMax = 0.16f;
    p.startSizeMin = 3.2f;
    p.startSizeMax = 3.8f;
    p.endSizeFactor = 1.7f;
    p.gravityModifier = 0.0f;
    p.colorOverLifetime = Gradient(glm::vec4(1.0f, 0.97f, 0.85f, 1.0f), glm::vec4(1.0f, 0.55f, 0.15f, 0.0f));
    p.material = Material::Create("BlastFlash", SpriteId::Dot, BlendMode::Additive);
}

void MakeDebris(ParticleSystem& p) {
    p.burstCount = 0;
    p.startSpeedMin = 3.5f;
    p.startSpeedMax = 9.0f;
    p.startLifetimeMin = 0.8f;
    p.startLifetimeMax = 1.3f;
    p.startSizeMin = 0.12f;
    p.startSizeMax = 0.32f;
    p.endSizeFactor = 0.8f;
    p.gravityModifier = 1.0f;
    p.coneAngle = 75.0f;
    p.colorOverLifetime.SetKeys({{glm::vec3(1.0f), 0.0f}, {glm::vec3(0.75f), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.75f}, {0.0f, 1.0f}});
    p.material = Material::Create("BlastDebris", SpriteId::White, BlendMode::Alpha);
}

void MakeDust(ParticleSystem& p) {
    p.burstCount = 0;
    p.startSpeedMin = 1.0f;
    p.startSpeedMax = 4.0f;
    p.damping = 1.6f;
    p.startRadius = 0.6f;
    p.startLifetimeMin = 1.1f;
    p.startLifetimeMax = 1.8f;
    p.startSizeMin = 0.9f;
    p.startSizeMax = 1.7f;
    p.endSizeFactor = 2.6f;
    p.gravityModifier = -0.04f;
    p.colorOverLifetime.SetKeys({{glm::vec3(1.0f, 0.97f, 0.92f), 0.0f}, {glm::vec3(0.9f, 0.88f, 0.85f), 1.0f}},
                                {{0.7f, 0.0f}, {0.45f, 0.5f}, {0.0f, 1.0f}});
    p.material = Material::Create("BlastDust", SpriteId::Dot, BlendMode::Alpha);
}

void MakePuffs(ParticleSystem& p) {
    p.burstCount = 0;
    p.startSpeedMin = 0.3f;
    p.startSpeedMax = 1.2f;
    p.damping = 1.2f;
    p.startRadius = 0.75f;
    p.startLifetimeMin = 0.6f;
    p.startLifetimeMax = 1.0f;
    p.startSizeMin = 0.45f;
    p.startSizeMax = 0.8f;
    p.endSizeFactor = 2.0f;
    p.gravityModifier = -0.03f;
    p.colorOverLifetime.SetKeys({{glm::vec3(1.0f), 0.0f}, {glm::vec3(0.92f), 1.0f}}, {{0.7f, 0.0f}, {0.0f, 1.0f}});
    p.material = Material::Create("CrumblePuff", SpriteId::Dot, BlendMode::Alpha);
}

// Dust of a block's colour, paled towards grey so it reads as dust, not paint.
glm::vec4 DustTint(const glm::vec4& colour) { return glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(0.85f), 0.55f), 1.0f); }

} // namespace

BlastEffects::BlastEffects() { mInstance = this; }

BlastEffects::~BlastEffects() {
    if (mInstance == this)
        mInstance = nullptr;
}

BlastEffects& BlastEffects::In(Scene* scene) {
    if (mInstance != nullptr && mInstance->gameObject().scene() == scene && !mInstance->IsDestroyPending())
        return *mInstance;
    return *GameObject::Create("BlastEffects", scene)->AddComponent<BlastEffects>();
}

BlastEffects::Systems BlastEffects::MakeSystems(GameObject& owner) {
    Systems systems;
    systems.flash = &System(owner, "Flash");
    MakeFlash(*systems.flash);
    systems.debris = &System(owner, "Debris");
    MakeDebris(*systems.debris);
    systems.dust = &System(owner, "Dust");
    MakeDust(*systems.dust);
    return systems;
}

void BlastEffects::Awake() {
    mInstance = this;
    GameObject& owner = gameObject();
    Systems systems = MakeSystems(owner);
    mFlash = systems.flash;
    mDebris = systems.debris;
    mDust = systems.dust;
    mPuffs = &System(owner, "Puffs");
    MakePuffs(*mPuffs);
}

void BlastEffects::Emit(const Systems& systems, const glm::vec3& point, const glm::vec3& normal, const glm::vec4& colour, float radius) {
    glm::vec3 up = glm::length(normal) > 1e-4f ? glm::normalize(normal) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Out of the struck face, so the depth test does not swallow half of it.
    glm::vec3 front = point + up * 0.3f;
    float scale = std::clamp(radius / 2.5f, 0.5f, 1.4f);
    // Players who ask for reduced motion get neither the flash nor the shake.
    if (systems.flash && !CameraShake::sReducedMotion)
        systems.flash->EmitAt(front, 2);
    if (systems.debris) {
        systems.debris->transform().SetRotation(glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), up));
        systems.debris->EmitAt(front, static_cast<int>(26 * scale), colour);
    }
    if (systems.dust)
        systems.dust->EmitAt(front, static_cast<int>(16 * scale), DustTint(colour));
}

void BlastEffects::Blast(const glm::vec3& point, const glm::vec3& normal, const glm::vec4& colour, float radius) {
    Emit({mFlash, mDebris, mDust}, point, normal, colour, radius);
    if (Camera* camera = Camera::main())
        CameraShake::On(camera->gameObject()).Kick(std::clamp(radius / 3.5f, 0.25f, 0.8f));
    // The replay of the shot shows the same blast at the same moment.
    ShotRecorder::OnBlast(point, normal, colour, radius);
}

void BlastEffects::Crumble(const glm::vec3& position, const glm::vec4& colour) {
    if (!mPuffs || mPuffs->particleCount() >= cMaxPuffParticles)
        return;
    mPuffs->EmitAt(position, cPuffsPerBlock, DustTint(colour));
}

void BlastEffects::RegisterType() { TypeRegistry::Register<BlastEffects>("BlastEffects"); }

} // namespace bf
