/*
 * Gives a level its surroundings. Dress creates an object at ground height under the structure,
 * picks the look for the level's setting and seeds the mesh from its title. Show builds that mesh,
 * makes this scenery the current one and sends its sky, light and fog to the renderer. Because
 * only the current scenery may reset the renderer, a new level can be dressed before the old one
 * is destroyed.
 */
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
    // The cast matters where char is signed: byte 0xC3 would otherwise widen to 0xFFFFFFC3 and
    // change the seed. The product wraps at 32 bits, as the hash needs.
    for (char c : text)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// Always yields a look: an empty setting takes the default silently, an unknown one logs the names
// on offer first.
const SceneryLook& LookOf(const LevelDescription& level) {
    if (level.setting.empty())
        return SceneryLook::Default();
    if (const SceneryLook* look = SceneryLook::Find(level.setting))
        return *look;
    Log::Errorf("Level \"{}\": no setting \"{}\" (expected one of {}); showing \"{}\"", level.title, level.setting,
                fmt::join(SceneryLook::Names(), ", "), SceneryLook::Default().name);
    return SceneryLook::Default();
}

// Only the look goes to the renderer; shadow switches and distances stay as they were set.
void ApplyLook(const RenderSettings& look) {
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr)
        return;
    RenderSettings& s = renderer->settings;
    s.skyTop = look.skyTop;
    s.skyHorizon = look.skyHorizon;
    s.skyBottom = look.skyBottom;
    s.lightDirection = look.lightDirection;
    s.lightColor = look.lightColor;
    s.lightIntensity = look.lightIntensity;
    s.ambientSky = look.ambientSky;
    s.ambientGround = look.ambientGround;
    s.fogStart = look.fogStart;
    s.fogEnd = look.fogEnd;
}
} // namespace

Scenery::Scenery() = default;

// Only drops the pointer; putting the renderer back is left to OnDestroy.
Scenery::~Scenery() {
    if (mInstance == this)
        mInstance = nullptr;
}

Scenery& Scenery::Dress(GameObject& structure, const LevelDescription& level) {
    Scene* scene = structure.scene();
    GameObject* owner = GameObject::Create("Scenery", scene);
    glm::vec3 at = structure.transform().position();
    // Height is fixed at 0 whatever the structure stands on: a structure at (4, 2.5, 30) gets its
    // scenery at (4, 0, 30).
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
    // Keeps the address, not a copy, so the look must outlive the scenery; entries of the static
    // look table do.
    mLook = &look;
    gameObject().AddComponent<CustomMesh>()->SetMesh(SceneryMesh::Build(look, seed));
    // From here an older scenery's OnDestroy finds it is no longer current and leaves the renderer
    // alone.
    mInstance = this;
    ApplyToRenderer();
}

void Scenery::ApplyToRenderer() const {
    if (mLook == nullptr)
        return;
    const SceneryLook& l = *mLook;
    RenderSettings look;
    look.skyTop = l.skyTop;
    look.skyHorizon = l.skyHorizon;
    look.skyBottom = l.skyBottom;
    // Looks give directions of only roughly unit length (snow's is about 0.995), so they are
    // scaled here. A zero vector would have no direction to scale.
    look.lightDirection = glm::normalize(l.lightDirection);
    look.lightColor = l.lightColour;
    look.lightIntensity = l.lightIntensity;
    look.ambientSky = l.ambientSky;
    look.ambientGround = l.ambientGround;
    look.fogStart = l.fogStart;
    look.fogEnd = l.fogEnd;
    ApplyLook(look);
}

void Scenery::OnDestroy() {
    if (mInstance != this)
        return;
    mInstance = nullptr;
    // Default settings pass through the same copy, so only the look fields are reset.
    ApplyLook(RenderSettings{});
}

void Scenery::RegisterType() { TypeRegistry::Register<Scenery>("Scenery"); }

} // namespace bf
