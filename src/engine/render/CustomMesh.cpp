#include "engine/render/CustomMesh.h"

#include "engine/core/ActiveList.h"

#include <stdexcept>
#include <string>

namespace bf {

namespace {
uint64_t sNextSerial = 1;
} // namespace

CustomMesh::~CustomMesh() { ActiveList<CustomMesh>::Remove(this); }
void CustomMesh::OnEnable() { ActiveList<CustomMesh>::Add(this); }
void CustomMesh::OnDisable() { ActiveList<CustomMesh>::Remove(this); }
const std::vector<CustomMesh*>& CustomMesh::All() { return ActiveList<CustomMesh>::Items(); }

void CustomMesh::SetMesh(MeshData mesh) {
    if (mesh.vertices.size() > cMaxVertices)
        throw std::invalid_argument("custom mesh of " + std::to_string(mesh.vertices.size()) + " vertices; at most " +
                                    std::to_string(cMaxVertices));
    for (uint16_t index : mesh.indices)
        if (index >= mesh.vertices.size())
            throw std::invalid_argument("custom mesh index " + std::to_string(index) + " past its " +
                                        std::to_string(mesh.vertices.size()) + " vertices");
    mMesh = std::make_shared<const MeshData>(std::move(mesh));
    mSerial = sNextSerial++;
}

} // namespace bf
