#include "structure/Scenery.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/CustomMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TypeRegistry.h"
#include "structure/LevelDescription.h"
#include "structure/SceneryLook.h"
#include "structure/SceneryMesh.h"

#include <fmt/format.h>

namespace bf {

Scenery* Scenery::mInstance = nullptr;

namespace {
// FNV-1a: the same seed from the same title on every standard library.
uint32_t Seed(const std::string& text) {
    uint32_t h = 2166136261u;
    for (char c : text)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

const SceneryLook& LookOf(const LevelDescription& level) {
    if (level.setting.empty())
        return SceneryLook::Default();
    if (const SceneryLook* look = SceneryLook::Find(level.setting))
        return *look;
    Log::Errorf("Level \"{}\": no setting \"{}\" (expected one of {}); showing \"{}\"", level.title, level.setting,
                fmt::join(SceneryLook::Names(), ", "), SceneryLook::Default().name);
    return SceneryLook::Default();
}
} // namespace

Scenery::Scenery() = default;

Scenery::~Scenery() {
    if (mInstance == this)
        mInstance = nullptr;
}

Scenery& Scenery::Dress(GameObject& structure, const LevelDescription& level) {
    Scene* scene = structure.scene();
    GameObject* owner = GameObject::Create("Scenery", scene);
    glm::vec3 at = structure.transform().position();
    owner->transform().SetPosition(glm::vec3(at.x, 0.0f, at.z));
    auto* scenery = owner->AddComponent<Scenery>();
    scenery->Show(LookOf(level), Seed(level.title));
    // The scenery draws the ground; the scene's ground box stays for the blocks to land on.
    if (scene != nullptr)
        for (GameObject* root : scene->GetRootGameObjects())
            if (root->name() == "Ground")
                if (auto* box = root->GetComponent<MeshRenderer>())
                    box->SetEnabled(false);
    return *scenery;
}

void Scenery::Show(const SceneryLook& look, uint32_t seed) {
    mLook = &look;
    gameObject().AddComponent<CustomMesh>()->SetMesh(SceneryMesh::Build(look, seed));
    mInstance = this;
    ApplyToRenderer();
}

void Scenery::ApplyToRenderer() const {
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr || mLook == nullptr)
        return;
    RenderSettings& s = renderer->settings;
    const SceneryLook& l = *mLook;
    s.skyTop = l.skyTop;
    s.skyHorizon = l.skyHorizon;
    s.skyBottom = l.skyBottom;
    s.lightDirection = glm::normalize(l.lightDirection);
    s.lightColor = l.lightColour;
    s.lightIntensity = l.lightIntensity;
    s.ambientSky = l.ambientSky;
    s.ambientGround = l.ambientGround;
    s.fogStart = l.fogStart;
    s.fogEnd = l.fogEnd;
}

void Scenery::OnDestroy() {
    if (mInstance != this)
        return;
    mInstance = nullptr;
    if (Renderer* renderer = Renderer::Current()) {
        const RenderSettings defaults;
        RenderSettings& s = renderer->settings;
        // Only the look goes back; shadow switches and distances stay as they were set.
        s.skyTop = defaults.skyTop;
        s.skyHorizon = defaults.skyHorizon;
        s.skyBottom = defaults.skyBottom;
        s.lightDirection = defaults.lightDirection;
        s.lightColor = defaults.lightColor;
        s.lightIntensity = defaults.lightIntensity;
        s.ambientSky = defaults.ambientSky;
        s.ambientGround = defaults.ambientGround;
        s.fogStart = defaults.fogStart;
        s.fogEnd = defaults.fogEnd;
    }
}

void Scenery::RegisterType() { TypeRegistry::Register<Scenery>("Scenery"); }

} // namespace bf
