#include "structure/BlockPalette.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "structure/HitBoxContrller.h"
#include "structure/ModelContrller.h"
#include "structure/StructureBuilder.h"

namespace bf {

bool BlockPalette::sColourSafe = false;

namespace {

// A slight shade per block keeps the faces of a wall readable.
glm::vec4 Shade(const glm::vec4& colour, size_t n) {
    float factor = 0.92f + 0.16f * static_cast<float>((n * 7) % 5) / 4.0f;
    return glm::vec4(glm::min(glm::vec3(colour) * factor, glm::vec3(1.0f)), colour.a);
}

} // namespace

const std::vector<BlockPalette::Look>& BlockPalette::SafeLooks() {
    // Hues from the Okabe-Ito set, chosen a good step apart in brightness as well.
    static const std::vector<Look> looks{
        {{0.94f, 0.89f, 0.26f, 1.0f}, 0}, // yellow, plain
        {{0.00f, 0.45f, 0.70f, 1.0f}, 1}, // blue, stripes
        {{0.90f, 0.62f, 0.00f, 1.0f}, 2}, // orange, dots
        {{0.35f, 0.20f, 0.30f, 1.0f}, 3}, // dark plum, checks
    };
    return looks;
}

BlockPalette::Look BlockPalette::Of(const std::vector<glm::vec4>& levelPalette, size_t group, size_t block) {
    size_t entry = levelPalette.empty() ? 0 : group % levelPalette.size();
    Look look;
    if (sColourSafe) {
        look = SafeLooks()[entry % SafeLooks().size()];
    } else if (!levelPalette.empty()) {
        look.colour = levelPalette[entry];
    }
    look.colour = Shade(look.colour, block);
    return look;
}

void BlockPalette::SetColourSafe(bool on) {
    sColourSafe = on;
    if (ModelContrller::mInstance != nullptr && !ModelContrller::mInstance->IsDestroyPending())
        Repaint(*ModelContrller::mInstance);
}

void BlockPalette::Repaint(ModelContrller& structure) {
    const StructureBuilder* builder = structure.GetComponent<StructureBuilder>();
    if (builder == nullptr)
        return; // a structure not built from a level description keeps its own colours
    for (size_t g = 0; g < structure.mHitBoxContrller.size(); ++g) {
        if (!structure.mHitBoxContrller[g])
            continue;
        const auto& blocks = structure.mHitBoxContrller[g]->transform().children();
        for (size_t n = 0; n < blocks.size(); ++n)
            if (auto* renderer = blocks[n]->gameObject().GetComponent<MeshRenderer>()) {
                Look look = Of(builder->mLevel.palette, g, n);
                renderer->color = look.colour;
                renderer->pattern = look.pattern;
            }
    }
}

} // namespace bf
