/*
 * Puts a mesh renderer on a shared active list when it is enabled and takes it off when it is
 * disabled or destroyed, so that All gives the current ones without a search. It also turns mesh
 * names into kinds, for code and for scene fields.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ActiveList.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"

#include <stdexcept>

namespace bf {

// Removes here as well as in OnDisable, so that the list cannot keep a pointer to a destroyed
// renderer.
MeshRenderer::~MeshRenderer() { ActiveList<MeshRenderer>::Remove(this); }
void MeshRenderer::OnEnable() { ActiveList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { ActiveList<MeshRenderer>::Remove(this); }
const std::vector<MeshRenderer*>& MeshRenderer::All() { return ActiveList<MeshRenderer>::Items(); }

// Names match exactly, case included: "Cube" gives Box and "Ground" gives Plane, but "box" throws.
MeshKind MeshKindFromName(const std::string& name) {
    if (name == "Box" || name == "Cube")
        return MeshKind::Box;
    if (name == "Sphere")
        return MeshKind::Sphere;
    if (name == "Cylinder")
        return MeshKind::Cylinder;
    if (name == "Plane" || name == "Ground")
        return MeshKind::Plane;
    throw std::invalid_argument("unknown mesh kind \"" + name + "\"");
}

void MeshRenderer::RegisterType() {
    EnumNames<MeshKind>::Set({{"Box", MeshKind::Box},
                              {"Cube", MeshKind::Box},
                              {"Sphere", MeshKind::Sphere},
                              {"Cylinder", MeshKind::Cylinder},
                              {"Plane", MeshKind::Plane}});
    TypeRegistry::Register<MeshRenderer>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("pattern", &MeshRenderer::pattern);
}

} // namespace bf
