#pragma once

#include "engine/core/Behaviour.h"
#include "structure/LevelDescription.h"

namespace bf {

class ModelContrller;
struct StructureLayout;

/// Expands a level description into the structure it describes, on its own object, when the
/// scene loads: the structure controller, one child per group and the blocks under them, all
/// fixed, as a level scene written out by hand would hold them.
class StructureBuilder : public Behaviour {
public:
    /// Layer of the blocks: the projectiles' explosion layer.
    static constexpr int cBlockLayer = 8;

    /// The description, read and checked when the scene file loads.
    LevelDescription mLevel;

    /// Registers the builder and its scene field.
    static void RegisterType();

    void Awake() override;

    /// Builds the structure of `level` on `root`: what Awake does, for code that builds
    /// structures without a scene file. Returns the structure controller.
    static ModelContrller& Build(GameObject& root, const LevelDescription& level);

private:
    bool mBuilt = false;
};

} // namespace bf
