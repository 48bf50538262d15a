#pragma once

#include "engine/render/Meshes.h"

#include <cstdint>

namespace bf {

struct SceneryLook;

/// The ground and horizon of a setting as one low-poly mesh (one draw call): a ground that
/// lies flat under the play area and rolls further out, and the look's far shapes standing on
/// it, centred on the origin. The same look and seed always give the same mesh.
class SceneryMesh {
public:
    /// Radius in m round the origin where the ground is flat (the play area and its ground box).
    static constexpr float cFlatRadius = 95.0f;
    /// Half the width of the ground in m.
    static constexpr float cGroundExtent = 650.0f;

    /// Builds the mesh of `look`; `seed` varies where the shapes stand.
    static MeshData Build(const SceneryLook& look, uint32_t seed);
    /// Height in m of the ground of `look` at `x`, `z` (0 inside the flat radius).
    static float GroundHeight(const SceneryLook& look, uint32_t seed, float x, float z);
};

} // namespace bf
