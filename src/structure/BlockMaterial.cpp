#include "structure/BlockMaterial.h"

#include <array>

namespace bf {
namespace {

// The blast of a single ball gives a block next to it an impulse of some 50 N s: these masses
// make that a throw of 8 to 20 m/s, where real wood or stone would barely rock.
const std::array<BlockMaterial, 4> cMaterials{{
    {"wood", 2.5f, 0.05f, 0.1f},
    {"brick", 3.5f, 0.0f, 0.05f},
    {"stone", 4.5f, 0.0f, 0.05f},
    {"granite", 6.0f, 0.0f, 0.05f},
}};

} // namespace

const BlockMaterial* BlockMaterial::Find(const std::string& name) {
    for (const BlockMaterial& material : cMaterials)
        if (material.name == name)
            return &material;
    return nullptr;
}

std::vector<std::string> BlockMaterial::Names() {
    std::vector<std::string> names;
    for (const BlockMaterial& material : cMaterials)
        names.push_back(material.name);
    return names;
}

} // namespace bf
