#pragma once

#include "TestSandbox.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "structure/HitBox.h"
#include "structure/HitBoxContrller.h"
#include "structure/ModelContrller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bf::test {

/// A headless engine in the sandbox with helpers that build structures the way the level scenes do:
/// a structure object, groups under it, kinematic blocks under the groups.
class StructureTest : public SandboxTest {
protected:
    static constexpr int cBlockLayer = 8;

    StructureTest() { PhysicsWorld::Get(); }

    GameObject* Ground() {
        GameObject* go = GameObject::Create("Ground");
        go->transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
        go->AddComponent<BoxCollider>()->SetSize(glm::vec3(100.0f, 1.0f, 100.0f));
        return go;
    }

    ModelContrller* Structure() {
        if (mModel == nullptr)
            mModel = GameObject::Create("Structure")->AddComponent<ModelContrller>();
        return mModel;
    }

    HitBoxContrller* Group(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&Structure()->transform());
        auto* group = go->AddComponent<HitBoxContrller>();
        group->mModelContrller = Structure();
        Structure()->mHitBoxContrller.emplace_back(group);
        return group;
    }

    /// A fixed block whose bottom face centre is at `bottom`; listed in the group and the structure.
    HitBox* Block(HitBoxContrller* group, const std::string& name, const glm::vec3& bottom,
                  const glm::vec3& size = glm::vec3(1.0f)) {
        GameObject* go = GameObject::Create(name);
        go->layer = cBlockLayer;
        if (group != nullptr)
            go->transform().SetParent(&group->transform());
        go->transform().SetPosition(bottom + glm::vec3(0.0f, size.y * 0.5f, 0.0f));
        go->AddComponent<BoxCollider>()->SetSize(size);
        go->AddComponent<Rigidbody>()->SetKinematic(true);
        auto* block = go->AddComponent<HitBox>();
        block->SetEnabled(false);
        if (group != nullptr) {
            group->mHitbox.emplace_back(block);
            Structure()->mHitbox.emplace_back(block);
        }
        return block;
    }

    /// A column of `height` blocks standing on the ground at (x, z).
    std::vector<HitBox*> Column(HitBoxContrller* group, const std::string& prefix, float x, float z, int height) {
        std::vector<HitBox*> blocks;
        for (int i = 0; i < height; ++i)
            blocks.push_back(Block(group, prefix + std::to_string(i), glm::vec3(x, static_cast<float>(i), z)));
        return blocks;
    }

    static bool Fixed(const HitBox* block) { return block->mRigidbody->isKinematic(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame();
    }

    Engine engine;
    ModelContrller* mModel = nullptr;
};

} // namespace bf::test
