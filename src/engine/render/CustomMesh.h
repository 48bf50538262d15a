#pragma once

#include "engine/core/ActiveList.h"
#include "engine/core/Component.h"
#include "engine/render/Meshes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bf {

/// Draws a mesh built in code (scenery, props) with the object's transform, lit and fogged
/// like the built-in meshes and shadowed by them, in one draw call of its own. It casts no
/// shadow: meant for large far geometry that is built once, many shapes batched into one mesh.
class CustomMesh : public Component {
public:
    /// Its place in `ActiveList<CustomMesh>`.
    ActiveSlot mActiveSlot;
    /// The most vertices one mesh may hold (16-bit indices).
    static constexpr size_t cMaxVertices = 65535;

    CustomMesh() = default;
    ~CustomMesh() override;

    /// Sets the geometry; throws std::invalid_argument when it has more than `cMaxVertices`
    /// vertices or an index out of range.
    void SetMesh(MeshData mesh);
    /// The geometry, shared with the renderer's copy on the GPU.
    const std::shared_ptr<const MeshData>& mesh() const { return mMesh; }
    /// Tells one geometry from the next: the renderer uploads a mesh again when it changes.
    uint64_t serial() const { return mSerial; }

    /// The active and enabled custom meshes, in enabling order.
    static const std::vector<CustomMesh*>& All();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const MeshData> mMesh;
    uint64_t mSerial = 0;
};

} // namespace bf
