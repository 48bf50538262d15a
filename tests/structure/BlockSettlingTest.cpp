#include "StructureFixture.h"
#include "engine/core/Scene.h"
#include "structure/SettlingSystem.h"

#include <fmt/format.h>

namespace bf::test {
namespace {

// The structure's one pass must leave every block, group and list exactly as the blocks' own
// steps, one after the other, would: the same script is played once with the pass and once
// with every block settling itself, and the states are compared frame by frame.
class BlockSettlingTest : public StructureTest {
protected:
    struct Scene {
        std::vector<Ref<HitBox>> blocks; // every block, the foreign one included
        std::vector<HitBoxContrller*> groups;
    };

    // Three columns in three groups, a block resting on a block that belongs to no structure,
    // and a block resting on the first two columns.
    Scene Build() {
        Scene scene;
        Ground();
        HitBox* foreign = Block(nullptr, "Foreign", glm::vec3(9.0f, 0.0f, 0.0f));
        scene.blocks.push_back(foreign);
        const float xs[] = {0.0f, 1.0f, 6.0f};
        for (int g = 0; g < 3; ++g) {
            HitBoxContrller* group = Group(fmt::format("G{}", g));
            scene.groups.push_back(group);
            for (HitBox* block : Column(group, fmt::format("G{}_", g), xs[g], 0.0f, 10))
                scene.blocks.emplace_back(block);
        }
        scene.blocks.emplace_back(Block(scene.groups[2], "OnForeign", glm::vec3(9.0f, 1.0f, 0.0f)));
        scene.blocks.emplace_back(Block(scene.groups[1], "Bridge", glm::vec3(0.51f, 10.0f, 0.0f)));
        foreign->SetEnabled(true);
        EXPECT_EQ(Structure()->mHitbox.size(), 32u);
        return scene;
    }

    std::string Snapshot(const Scene& scene) {
        std::string out;
        for (const Ref<HitBox>& entry : scene.blocks) {
            const HitBox* block = entry.get();
            if (block == nullptr) {
                out += "gone ";
                continue;
            }
            const Rigidbody* body = block->mRigidbody.get();
            out += fmt::format("{}:{}{}{} ", block->gameObject().name(), body == nullptr ? '-' : body->isKinematic() ? 'K' : 'd',
                               block->unlocked ? 'U' : 'l', block->mIsKinematic ? 's' : 'n');
        }
        for (const HitBoxContrller* group : scene.groups)
            out += group->mIsUnlock ? "R" : "S";
        return out + fmt::format(" standing={}", Structure()->mHitbox.size());
    }

    HitBox* Named(const Scene& scene, const std::string& name) {
        for (const Ref<HitBox>& block : scene.blocks)
            if (block && block->gameObject().name() == name)
                return block.get();
        throw std::runtime_error(name);
    }

    // The script: a supporter destroyed, a body taken away, a flag changed from outside, a block
    // switched off, a release in the middle of the pass, then a release of the first group.
    std::vector<std::string> Play(bool onePass) {
        Scene scene = Build();
        if (!onePass)
            for (HitBoxContrller* group : scene.groups)
                group->mModelContrller = nullptr;
        Frames(1);
        if (!onePass)
            for (HitBoxContrller* group : scene.groups)
                group->mModelContrller = Structure();
        EXPECT_EQ(Structure()->Settling().size(), onePass ? scene.blocks.size() - 1 : 0u);
        std::vector<std::string> states;
        for (int frame = 0; frame < 9; ++frame) {
            switch (frame) {
            case 1: Object::Destroy(Named(scene, "G0_2")); break;
            case 2: Object::Destroy(Named(scene, "G0_5")->mRigidbody.get()); break;
            case 3: Named(scene, "G2_4")->mRigidbody->SetKinematic(false); break;
            case 4: Named(scene, "G2_6")->gameObject().SetActive(false); break;
            case 5:
                for (const char* name : {"G1_1", "G1_2", "G1_3", "G1_4"})
                    Named(scene, name)->Unlock();
                break;
            case 6: Named(scene, "G0_7")->mRigidbody->SetKinematic(false); break;
            default: break;
            }
            Frames(1);
            states.push_back(Snapshot(scene));
        }
        return states;
    }
};

TEST_F(BlockSettlingTest, OnePassLeavesWhatEachBlockOnItsOwnWould) {
    const std::vector<std::string> perBlock = Play(false);
    for (GameObject* root : {GameObject::Find("Ground"), GameObject::Find("Structure"), GameObject::Find("Foreign")})
        Object::Destroy(root);
    Frames(1);
    mModel = nullptr;
    const std::vector<std::string> onePass = Play(true);
    ASSERT_EQ(onePass.size(), perBlock.size());
    for (size_t i = 0; i < onePass.size(); ++i)
        EXPECT_EQ(onePass[i], perBlock[i]) << "frame " << i;
    EXPECT_NE(perBlock.front(), perBlock.back()) << "the script must change something";
}

// Writes down, in its LateUpdate, whether a block is fixed at that moment.
class FlagWatch : public Behaviour {
public:
    Ref<HitBox> block;
    std::string seen;
    void LateUpdate() override { seen += block && block->mRigidbody->isKinematic() ? 'K' : 'd'; }
};

// The frame loop calls no block of a structure: the scene's settling system runs the pass
// once a frame after every LateUpdate (even one made after the blocks), and learns of a flag
// changed from outside from the block's body. Without the structure, each block settles itself.
TEST_F(StructureTest, TheScenesSystemSettlesTheBlocksAfterEveryLateUpdate) {
    Ground();
    HitBoxContrller* loneGroup = Group("L"); // first in release order: not released when the column's group is
    std::vector<HitBox*> column = Column(Group("G"), "B", 0.0f, 0.0f, 3);
    HitBox* lone = Block(loneGroup, "Lone", glm::vec3(5.0f, 0.0f, 0.0f)); // on the ground alone: held fixed
    column.push_back(lone);
    Frames(2);
    auto wanted = [&column](size_t from) {
        std::string out;
        for (size_t i = from; i < column.size(); ++i)
            out += column[i]->lateUpdateWanted() ? '1' : '0';
        return out;
    };
    EXPECT_EQ(wanted(0), "0000");
    ASSERT_NE(Structure()->gameObject().scene()->GetSystem<SettlingSystem>(), nullptr);
    auto* watch = GameObject::Create("Watch")->AddComponent<FlagWatch>();
    watch->block = lone;
    Frames(1);
    lone->mRigidbody->SetKinematic(false); // between frames, by someone else
    Frames(1);
    EXPECT_EQ(watch->seen, "Kd") << "a LateUpdate made after the blocks still comes before the pass";
    EXPECT_TRUE(Fixed(lone)) << "the pass holds it again";
    EXPECT_FALSE(lone->unlocked);
    column[0]->SetEnabled(false);
    Object::Destroy(&column[1]->gameObject());
    Frames(1);
    EXPECT_EQ(wanted(2), "00");
    Object::Destroy(Structure());
    Frames(1);
    EXPECT_EQ(wanted(2), "11");
    lone->mRigidbody->SetKinematic(false); // now its own LateUpdate does
    Frames(1);
    EXPECT_TRUE(Fixed(lone));
    EXPECT_FALSE(lone->unlocked);
}

} // namespace
} // namespace bf::test
