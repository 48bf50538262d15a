#include "structure/BlastEffects.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/TypeRegistry.h"
#include "shooting/ShotRecorder.h"
#include "structure/LookFile.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

// How one of the effects' particle systems looks and moves, as `config/blasts.json` gives it.
struct ParticleLook {
    std::string material;
    SpriteId sprite = SpriteId::Dot;
    BlendMode blend = BlendMode::Alpha;
    std::pair<float, float> startSpeed, startLifetime, startSize;
    float endSizeFactor = 1.0f;
    float gravityModifier = 0.0f;
    std::optional<float> damping, startRadius, coneAngle;
    std::vector<GradientColorKey> colours;
    std::vector<GradientAlphaKey> alphas;
};

// The blasts' four systems.
struct BlastLooks {
    ParticleLook flash, debris, dust, puffs;
};

// The atlas sprites that read as particles.
const std::vector<std::pair<std::string, SpriteId>> cSprites{{"Dot", SpriteId::Dot}, {"White", SpriteId::White}, {"Circle", SpriteId::Circle},
                                                             {"Star", SpriteId::Star}};
const std::vector<std::pair<std::string, BlendMode>> cBlends{{"alpha", BlendMode::Alpha}, {"additive", BlendMode::Additive}};

ParticleLook ReadParticles(const LookValue& value) {
    value.Allow({"material", "sprite", "blend", "startSpeed", "startLifetime", "startSize", "endSizeFactor", "gravityModifier", "damping",
                 "startRadius", "coneAngle", "colours", "alphas"});
    ParticleLook look;
    look.material = value["material"].Text();
    look.sprite = value["sprite"].Name(cSprites, "sprite");
    look.blend = value["blend"].Name(cBlends, "blend mode");
    look.startSpeed = value["startSpeed"].Range(0.0f, 100.0f);
    look.startLifetime = value["startLifetime"].Range(0.01f, 60.0f);
    look.startSize = value["startSize"].Range(0.0f, 100.0f);
    look.endSizeFactor = value["endSizeFactor"].Number(0.0f, 100.0f);
    look.gravityModifier = value["gravityModifier"].Number(-10.0f, 10.0f);
    if (value.Has("damping"))
        look.damping = value["damping"].Number(0.0f, 100.0f);
    if (value.Has("startRadius"))
        look.startRadius = value["startRadius"].Number(0.0f, 100.0f);
    if (value.Has("coneAngle"))
        look.coneAngle = value["coneAngle"].Number(0.0f, 180.0f);
    for (const LookValue& key : value["colours"].Elements(1)) {
        key.Allow({"at", "rgb"});
        glm::vec3 rgb = key["rgb"].Vec3(1.0f);
        if (glm::any(glm::lessThan(rgb, glm::vec3(0.0f))))
            key["rgb"].Fail("expected three numbers from 0 to 1");
        look.colours.push_back({rgb, key["at"].Number(0.0f, 1.0f)});
    }
    for (const LookValue& key : value["alphas"].Elements(1)) {
        key.Allow({"at", "alpha"});
        look.alphas.push_back({key["alpha"].Number(0.0f, 1.0f), key["at"].Number(0.0f, 1.0f)});
    }
    return look;
}

BlastLooks ReadBlastLooks(const LookValue& root) {
    root.Allow({"flash", "debris", "dust", "puffs"});
    return {ReadParticles(root["flash"]), ReadParticles(root["debris"]), ReadParticles(root["dust"]), ReadParticles(root["puffs"])};
}

const BlastLooks& Looks() { return LookFile::Cached("blasts.json", &ReadBlastLooks); }

// The system takes no bursts of its own: the effects emit into it where things happen.
void Apply(const ParticleLook& look, ParticleSystem& p) {
    p.burstCount = 0;
    std::tie(p.startSpeedMin, p.startSpeedMax) = look.startSpeed;
    std::tie(p.startLifetimeMin, p.startLifetimeMax) = look.startLifetime;
    std::tie(p.startSizeMin, p.startSizeMax) = look.startSize;
    p.endSizeFactor = look.endSizeFactor;
    p.gravityModifier = look.gravityModifier;
    p.damping = look.damping.value_or(p.damping);
    p.startRadius = look.startRadius.value_or(p.startRadius);
    p.coneAngle = look.coneAngle.value_or(p.coneAngle);
    p.colorOverLifetime.SetKeys(look.colours, look.alphas);
    p.material = Material::Create(look.material, look.sprite, look.blend);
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
    const BlastLooks& looks = Looks();
    systems.flash = &System(owner, "Flash");
    Apply(looks.flash, *systems.flash);
    systems.debris = &System(owner, "Debris");
    Apply(looks.debris, *systems.debris);
    systems.dust = &System(owner, "Dust");
    Apply(looks.dust, *systems.dust);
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
    Apply(Looks().puffs, *mPuffs);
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
