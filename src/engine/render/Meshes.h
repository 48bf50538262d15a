#pragma once

#include "engine/render/MeshRenderer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace bf {

/// Geometry of a mesh: positions with normals and colours, triangles whose vertex order gives
/// cross(b - a, c - a) along the outward normal. The vertex colour multiplies the renderer's
/// colour (white for the built-in meshes).
struct MeshData {
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec4 color;
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

/// Builds the geometry of a mesh kind (sizes as `MeshKind` describes them).
MeshData BuildMesh(MeshKind kind);

} // namespace bf
