/*
 * Turns a level description into game objects under one root: platforms, one child per group, and
 * the blocks below the groups, all wired into a single structure controller. Awake runs this once
 * for a scene object and then sets up the blast effects and the scenery; Build can also be called
 * directly on any root. The layout is worked out first, and the objects are then created between
 * BeginBuild and EndBuild, so the links between controller, groups and blocks are complete before
 * the parts wake.
 */
#include "structure/StructureBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "structure/BlockPalette.h"
#include "engine/scene/TypeRegistry.h"
#include "structure/BlastEffects.h"
#include "structure/BlockMaterial.h"
#include "structure/HitBox.h"
#include "structure/HitBoxContrller.h"
#include "structure/ModelContrller.h"
#include "structure/Scenery.h"
#include "structure/StructureLayout.h"

#include <fmt/format.h>

#include <optional>

namespace bf {
namespace {

const glm::vec4 cPlatformColour{0.553f, 0.561f, 0.58f, 1.0f};

// The child is created in its parent's scene and attached at once, so callers can set local
// positions straight away.
GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject* child = GameObject::Create(name, parent.scene());
    child->transform().SetParent(&parent.transform(), false);
    return *child;
}

// Platforms get a renderer and a collider but no Rigidbody, unlike the blocks.
void AddPlatforms(GameObject& root, const StructureLayout& layout) {
    for (size_t i = 0; i < layout.platforms.size(); ++i) {
        GameObject& platform = Child(root, fmt::format("Platform_{}", i + 1));
        platform.transform().SetLocalPosition(layout.platforms[i].center);
        platform.transform().SetLocalScale(layout.platforms[i].size);
        platform.AddComponent<MeshRenderer>(MeshKind::Box, cPlatformColour);
        platform.AddComponent<BoxCollider>();
    }
}

HitBox& AddBlock(GameObject& group, const StructureLayout::Block& block, size_t number, const BlockPalette::Look& look, float mass,
                 const BlockMaterial& material) {
    // `number` is the index in the whole layout, so names run on across groups: index 0 becomes
    // B001.
    GameObject& object = Child(group, fmt::format("B{:03d}", number + 1));
    object.layer = StructureBuilder::cBlockLayer;
    // The group object is given no offset of its own, so layout coordinates can be used unchanged
    // here.
    object.transform().SetLocalPosition(block.center);
    object.transform().SetLocalScale(block.size);
    object.AddComponent<MeshRenderer>(MeshKind::Box, look.colour)->pattern = look.pattern;
    object.AddComponent<BoxCollider>();
    auto* body = object.AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetDrag(material.drag);
    body->SetAngularDrag(material.angularDrag);
    // A kinematic body ignores gravity and forces, which holds the block in place although its
    // mass and drag are already set.
    body->SetKinematic(true);
    // Switched on by the structure controller when the level starts.
    auto* hitBox = object.AddComponent<HitBox>();
    hitBox->SetEnabled(false);
    return *hitBox;
}

} // namespace

// The text "level" is the key under which scene data supplies the description, so renaming it
// breaks existing scenes.
void StructureBuilder::RegisterType() { TypeRegistry::Register<StructureBuilder>().Field("level", &StructureBuilder::mLevel); }

void StructureBuilder::Awake() {
    if (mBuilt)
        return;
    // Set before building, so that another call returns early even while the build is still
    // running.
    mBuilt = true;
    Build(gameObject(), mLevel);
    BlastEffects::In(gameObject().scene());
    Scenery::Dress(gameObject(), mLevel);
}

ModelContrller& StructureBuilder::Build(GameObject& root, const LevelDescription& level) {
    // Owns a layout made here for the rest of the function. The reference below points either to
    // it or to the layout the description kept, and neither is copied.
    std::optional<StructureLayout> laidNow;
    const StructureLayout* kept = level.KeptLayout();
    const StructureLayout& layout = kept != nullptr ? *kept : laidNow.emplace(StructureLayout::Lay(level));
    const BlockMaterial* found = BlockMaterial::Find(level.material);
    // A material name that is not found falls back to the default values.
    const BlockMaterial material = found != nullptr ? *found : BlockMaterial{};
    const float mass = level.BlockMass();
    // Every field is set before any of the new parts wakes, as when a scene file is built.
    Engine& engine = Engine::Current();
    // Laying out can throw DescriptionError, and it has finished by now, so a bad description
    // leaves no half-built structure behind.
    engine.BeginBuild();
    // The controller comes first so that its start, which switches the blocks on, runs before
    // theirs in the same frame.
    auto* model = root.AddComponent<ModelContrller>();
    model->mBoxMat = level.material;
    model->mBoxRigibodyMass = mass;
    model->mBoxRigibodyDrag = material.drag;
    model->mBoxRigibodyAngularDrag = material.angularDrag;
    AddPlatforms(root, layout);
    // Indexed like the layout's blocks and filled while walking the groups, so the controller's
    // list follows layout order.
    std::vector<HitBox*> blocks(layout.blocks.size(), nullptr);
    for (size_t g = 0; g < layout.groups.size(); ++g) {
        const StructureLayout::Group& description = layout.groups[g];
        GameObject& groupObject = Child(root, description.name);
        auto* group = groupObject.AddComponent<HitBoxContrller>();
        group->mModelContrller = model;
        for (size_t n = 0; n < description.blocks.size(); ++n) {
            size_t index = static_cast<size_t>(description.blocks[n]);
            HitBox& block = AddBlock(groupObject, layout.blocks[index], index, BlockPalette::Of(level.palette, g, n), mass, material);
            // Each block is listed twice: in its group here and in the controller's full list
            // below.
            group->mHitbox.emplace_back(&block);
            blocks[index] = &block;
        }
        // Appended in layout order, which is the order in which the groups are released.
        model->mHitBoxContrller.emplace_back(group);
    }
    for (HitBox* block : blocks)
        model->mHitbox.emplace_back(block);
    engine.EndBuild();
    return *model;
}

} // namespace bf
