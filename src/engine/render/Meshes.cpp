/*
 * Builds the vertices and triangles of the built-in meshes in memory; BuildMesh picks the builder
 * for a kind. Each builder lays down vertices with their normals, then compares every triangle's
 * face normal with an outward direction and swaps two indices where it points inwards. Corners are
 * repeated wherever neighbouring faces need different normals. Indices have 16 bits, so a mesh
 * must stay within 65536 vertices; the largest here, the sphere, has 17 * 25 = 425.
 */
#include "engine/render/Meshes.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace bf {

namespace {
const glm::vec4 cWhite{1.0f};

// The corners must go round the quad in order, either way, because both triangles share the
// diagonal from a to c.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    // Read before the corners are added, so that the indices point at this quad: the second face
    // of a box starts at 4.
    auto base = static_cast<uint16_t>(m.vertices.size());
    for (const glm::vec3& p : {a, b, c, d})
        m.vertices.push_back({p, n, cWhite});
    // Order the triangles so that their face normal points along n.
    glm::vec3 face = glm::cross(b - a, c - a);
    if (glm::dot(face, n) >= 0.0f)
        m.indices.insert(m.indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3)});
    else
        m.indices.insert(m.indices.end(), {base, uint16_t(base + 2), uint16_t(base + 1), base, uint16_t(base + 3), uint16_t(base + 2)});
}

MeshData Box() {
    MeshData m;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = s;
            glm::vec3 u(0.0f), v(0.0f);
            // u and v are half edges along the other two axes. For axis 0 and s = 1 the face
            // centre is (0.5, 0, 0) and the first corner (0.5, -0.5, -0.5). They stay the same for
            // s = -1, where AddQuad turns the triangles round.
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            glm::vec3 c = n * 0.5f;
            AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

MeshData Sphere() {
    MeshData m;
    const int rings = 16, segments = 24;
    // Both loops include their end: column 24 falls on column 0 again, and each pole is repeated
    // for every column.
    for (int r = 0; r <= rings; ++r) {
        float theta = glm::pi<float>() * static_cast<float>(r) / rings;
        for (int s = 0; s <= segments; ++s) {
            float phi = glm::two_pi<float>() * static_cast<float>(s) / segments;
            glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            m.vertices.push_back({n * 0.5f, n, cWhite});
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // A row holds 25 vertices, so i1 lies straight below i0: r = 1, s = 2 gives 27 and 52.
            auto i0 = static_cast<uint16_t>(r * (segments + 1) + s);
            auto i1 = static_cast<uint16_t>(i0 + segments + 1);
            // With y down the rings and phi round, (i0, i0+1, i1) faces outward.
            m.indices.insert(m.indices.end(), {i0, uint16_t(i0 + 1), i1, uint16_t(i0 + 1), uint16_t(i1 + 1), i1});
        }
    }
    // Make sure the winding is outward whatever the parametrisation.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                  c = m.vertices[m.indices[i + 2]].position;
        glm::vec3 face = glm::cross(b - a, c - a);
        // The sphere is centred on the origin, so a + b + c points outwards from it. A triangle
        // collapsed to a point gives 0 and is left alone.
        if (glm::dot(face, a + b + c) < 0.0f)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
    return m;
}

MeshData Cylinder() {
    MeshData m;
    const int segments = 24;
    // The side is stored in pairs, bottom at even and top at odd indices; the 25th pair closes the
    // ring.
    for (int s = 0; s <= segments; ++s) {
        float phi = glm::two_pi<float>() * static_cast<float>(s) / segments;
        glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
        m.vertices.push_back({n * 0.5f + glm::vec3(0, -1, 0), n, cWhite});
        m.vertices.push_back({n * 0.5f + glm::vec3(0, 1, 0), n, cWhite});
    }
    for (int s = 0; s < segments; ++s) {
        auto b = static_cast<uint16_t>(s * 2);
        uint16_t tri[6] = {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3), uint16_t(b + 2)};
        for (int t = 0; t < 6; t += 3) {
            glm::vec3 p0 = m.vertices[tri[t]].position, p1 = m.vertices[tri[t + 1]].position, p2 = m.vertices[tri[t + 2]].position;
            // One corner's normal is enough for the test: it is only half a segment, 7.5 degrees,
            // off the face's own direction.
            glm::vec3 out = m.vertices[tri[t]].normal;
            if (glm::dot(glm::cross(p1 - p0, p2 - p0), out) < 0.0f)
                std::swap(tri[t + 1], tri[t + 2]);
            m.indices.insert(m.indices.end(), {tri[t], tri[t + 1], tri[t + 2]});
        }
    }
    for (float y : {-1.0f, 1.0f}) {
        glm::vec3 n(0.0f, y, 0.0f);
        // The caps need their own vertices, as their normals point along Y and not sideways. A
        // centre comes first, then its 25 rim points: the centres are at 50 and 76.
        auto center = static_cast<uint16_t>(m.vertices.size());
        m.vertices.push_back({glm::vec3(0.0f, y, 0.0f), n, cWhite});
        for (int s = 0; s <= segments; ++s) {
            float phi = glm::two_pi<float>() * static_cast<float>(s) / segments;
            m.vertices.push_back({glm::vec3(std::cos(phi) * 0.5f, y, std::sin(phi) * 0.5f), n, cWhite});
        }
        for (int s = 0; s < segments; ++s) {
            // The last segment, s = 23, ends at center + 25, the final rim point, so no wrap to
            // the first is needed.
            uint16_t a = center, b = uint16_t(center + 1 + s), c = uint16_t(center + 2 + s);
            glm::vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
            if (glm::dot(glm::cross(pb - pa, pc - pa), n) < 0.0f)
                std::swap(b, c);
            m.indices.insert(m.indices.end(), {a, b, c});
        }
    }
    return m;
}

MeshData Plane() {
    MeshData m;
    glm::vec3 n(0.0f, 1.0f, 0.0f);
    // Here cross(b - a, c - a) is (0, -1, 0), against n, so AddQuad emits 0, 2, 1 and 0, 3, 2.
    AddQuad(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, n);
    return m;
}
} // namespace

MeshData BuildMesh(MeshKind kind) {
    switch (kind) {
    case MeshKind::Box: return Box();
    case MeshKind::Sphere: return Sphere();
    case MeshKind::Cylinder: return Cylinder();
    case MeshKind::Plane: return Plane();
    // Count and values outside the enum give a box rather than an empty mesh.
    default: return Box();
    }
}

} // namespace bf
