/*
 * Shows a faint sphere at the object while the debug view is on. LateUpdate creates the sphere as
 * a child when first needed, then refreshes its size and colour each frame, so changes to mRadius
 * and mColor show at once. When the view goes off or the component is disabled, OnDisable destroys
 * it.
 */
#include "shooting/DrawShpere.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace bf {
namespace {

constexpr float cGizmoAlpha = 0.35f;

} // namespace

bool DrawShpere::sShowGizmos = false;

bool DrawShpere::DebugViewOn() {
    Renderer* renderer = Renderer::Current();
    return sShowGizmos || (renderer != nullptr && renderer->overlayVisible);
}

void DrawShpere::LateUpdate() {
    if (!DebugViewOn()) {
        // Called directly as the shared clean-up; it does nothing more when no sphere exists.
        OnDisable();
        return;
    }
    if (!mGizmo) {
        GameObject* gizmo = GameObject::Create(name() + " gizmo", gameObject().scene());
        gizmo->transform().SetParent(&transform(), false);
        // A wire look is not available; a faint sphere that casts no shadow stands in for it.
        auto* mesh = gizmo->AddComponent<MeshRenderer>(MeshKind::Sphere, glm::vec4(glm::vec3(mColor), mColor.a * cGizmoAlpha));
        mesh->castShadows = false;
        mGizmo = gizmo;
    }
    glm::vec3 scale = transform().lossyScale();
    auto safe = [](float s) { return std::max(std::abs(s), 1e-4f); };
    // Dividing by the object's world scale keeps mRadius in world units: radius 0.5 under a scale
    // of 2 gives a local scale of 0.5. The floor of 1e-4 avoids dividing by zero on a flattened
    // axis.
    mGizmo->transform().SetLocalScale(glm::vec3(2.0f * mRadius) / glm::vec3(safe(scale.x), safe(scale.y), safe(scale.z)));
    if (auto* mesh = mGizmo->GetComponent<MeshRenderer>())
        mesh->color = glm::vec4(glm::vec3(mColor), mColor.a * cGizmoAlpha);
}

void DrawShpere::OnDisable() {
    if (mGizmo)
        Object::Destroy(mGizmo.get());
    // Cleared so that the next LateUpdate in the debug view builds a new sphere.
    mGizmo = nullptr;
}

void DrawShpere::RegisterType() {
    TypeRegistry::Register<DrawShpere>("DrawShpere")
        .Field("mColor", &DrawShpere::mColor)
        .Field("mRadius", &DrawShpere::mRadius);
}

} // namespace bf
