#pragma once

#include "engine/core/ActiveList.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace bf {

/// The built-in meshes, all centred on their object's origin:
/// Box 1x1x1; Sphere of diameter 1; Cylinder of diameter 1 and height 2 along Y;
/// Plane 1x1 in XZ facing +Y (scale it for a ground).
enum class MeshKind { Box, Sphere, Cylinder, Plane, Count };

/// Draws one built-in mesh with the object's transform and a colour. All renderers of one
/// mesh kind are drawn together in one instanced call.
class MeshRenderer : public Component {
public:
    /// Its place in `ActiveList<MeshRenderer>`.
    ActiveSlot mActiveSlot;
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    MeshRenderer() = default;
    MeshRenderer(MeshKind kind, const glm::vec4& tint) : mesh(kind), color(tint) {}
    ~MeshRenderer() override;

    MeshKind mesh = MeshKind::Box;
    /// Base colour; alpha below 1 draws blended after the opaque meshes.
    glm::vec4 color{1.0f};
    /// A pattern printed on a box's faces, so that colours are told apart by more than hue:
    /// 0 none, 1 stripes, 2 dots, 3 checks, 4 bars (none on other meshes).
    int pattern = 0;
    /// Casts a shadow from the light.
    bool castShadows = true;

    /// The active and enabled mesh renderers, in enabling order.
    static const std::vector<MeshRenderer*>& All();

    void OnEnable() override;
    void OnDisable() override;
};

/// Mesh kind from a name ("Box", "Cube", "Sphere", "Cylinder", "Plane"); throws std::invalid_argument.
MeshKind MeshKindFromName(const std::string& name);

} // namespace bf
