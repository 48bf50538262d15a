#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "services/GameSounds.h"
#include "shooting/PlayerControl.h"
#include "shooting/ShootingTypes.h"
#include "shooting/TouchManager.h"
#include "structure/BallContrller.h"
#include "structure/HitBox.h"
#include "structure/HitBoxContrller.h"
#include "structure/ModelContrller.h"
#include "structure/StructureTypes.h"
#include "ui/BattelPanel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bf::test {
namespace {

using nlohmann::json;

constexpr int cLevelCount = 16;

std::string LevelName(int level) { return fmt::format("Level_{:02d}", level); }

std::filesystem::path LevelPath(int level) {
    return std::filesystem::path(BF_SOURCE_DIR) / "scenes" / (LevelName(level) + ".json");
}

const json* FindComponent(const json& object, const std::string& type) {
    if (!object.contains("components"))
        return nullptr;
    for (const json& c : object["components"])
        if (c.value("type", "") == type)
            return &c;
    return nullptr;
}

glm::vec3 Vec(const json& object, const char* key, glm::vec3 fallback) {
    if (!object.contains(key))
        return fallback;
    const json& v = object[key];
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

/// The blocks of a level file as written: paths, world boxes, and the structure's lists.
struct LevelData {
    struct Box {
        std::string path;
        glm::vec3 center;
        glm::vec3 half;
    };
    std::vector<Box> blocks;
    std::vector<std::string> structureList;
    std::vector<std::string> groupList;
    std::map<std::string, std::vector<std::string>> groupBlocks; // group path -> its mHitbox
    std::map<std::string, std::string> groupModel;               // group path -> its mModelContrller
    std::string structurePath;
    int structures = 0;
};

std::vector<std::string> RefPaths(const json& list) {
    std::vector<std::string> paths;
    for (const json& r : list)
        paths.push_back(r.at("ref").get<std::string>());
    return paths;
}

// Rotations are not used by the generated levels; a rotated block would need an oriented test.
void Collect(const json& object, const std::string& parentPath, glm::vec3 origin, LevelData& data) {
    const std::string path = parentPath.empty() ? object.value("name", "") : parentPath + "/" + object.value("name", "");
    const glm::vec3 position = origin + Vec(object, "position", glm::vec3(0.0f));
    if (const json* model = FindComponent(object, "ModelContrller")) {
        ++data.structures;
        data.structurePath = path;
        data.structureList = RefPaths(model->at("mHitbox"));
        data.groupList = RefPaths(model->at("mHitBoxContrller"));
    }
    if (const json* group = FindComponent(object, "HitBoxContrller")) {
        data.groupBlocks[path] = RefPaths(group->at("mHitbox"));
        data.groupModel[path] = group->contains("mModelContrller") ? group->at("mModelContrller").value("ref", "") : "";
    }
    if (FindComponent(object, "HitBox") != nullptr)
        data.blocks.push_back({path, position, Vec(object, "scale", glm::vec3(1.0f)) * 0.5f});
    if (object.contains("children"))
        for (const json& child : object["children"])
            Collect(child, path, position, data);
}

LevelData ReadLevel(int level) {
    std::ifstream in(LevelPath(level));
    json document = json::parse(in);
    LevelData data;
    for (const json& object : document.at("objects"))
        Collect(object, "", glm::vec3(0.0f), data);
    return data;
}

class LevelFileTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelFileTest, EveryBlockIsListedOnceAndEveryGroupNamesItsStructure) {
    LevelData data = ReadLevel(GetParam());
    ASSERT_EQ(data.structures, 1);
    ASSERT_FALSE(data.blocks.empty());
    std::set<std::string> listed(data.structureList.begin(), data.structureList.end());
    EXPECT_EQ(listed.size(), data.structureList.size()) << "a block is listed twice in the structure";
    std::map<std::string, int> groupsOf;
    for (const auto& [group, blocks] : data.groupBlocks) {
        EXPECT_EQ(data.groupModel[group], data.structurePath) << group;
        EXPECT_GE(blocks.size(), static_cast<size_t>(HitBoxContrller::cStandingCount)) << group << " would fall at once";
        for (const std::string& b : blocks)
            ++groupsOf[b];
    }
    for (const LevelData::Box& block : data.blocks) {
        EXPECT_TRUE(listed.count(block.path)) << block.path << " is not in the structure's list";
        EXPECT_EQ(groupsOf[block.path], 1) << block.path << " must be in exactly one group";
    }
    EXPECT_EQ(data.structureList.size(), data.blocks.size());
    std::set<std::string> groups(data.groupList.begin(), data.groupList.end());
    EXPECT_EQ(groups.size(), data.groupBlocks.size()) << "every group is in the release order once";
    for (const auto& [group, blocks] : data.groupBlocks)
        EXPECT_TRUE(groups.count(group)) << group;
}

TEST_P(LevelFileTest, NoTwoBlocksOverlap) {
    LevelData data = ReadLevel(GetParam());
    constexpr float cTolerance = 1e-3f;
    // Sorted by their left edge, a block can only overlap those that start before it ends.
    std::vector<LevelData::Box> boxes = data.blocks;
    std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.center.x - a.half.x < b.center.x - b.half.x; });
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const auto& a = boxes[i];
            const auto& b = boxes[j];
            if (b.center.x - b.half.x >= a.center.x + a.half.x - cTolerance)
                break;
            glm::vec3 gap = glm::abs(a.center - b.center) - (a.half + b.half);
            EXPECT_FALSE(gap.x < -cTolerance && gap.y < -cTolerance && gap.z < -cTolerance) << a.path << " overlaps " << b.path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFileTest, ::testing::Range(1, cLevelCount + 1),
                         [](const auto& testCase) { return LevelName(testCase.param); });

/// Plays a level headless through the real input path.
class LevelPlayTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        mFolder = std::filesystem::temp_directory_path() / ("bf-levels-" + LevelName(GetParam()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        DataFolder::Override(mFolder);
        ContentFolder::Override(BF_SOURCE_DIR);
        Log::SetEcho(false);
        Log::ClearHistory();
        Input::Reset();
        ScriptedInput::Clear();
        Physics::gravity = glm::vec3(0.0f, -9.81f, 0.0f);
        mEngine = std::make_unique<Engine>(Engine::Options{true, 11});
        InputSystem::Options input;
        input.sdl = false;
        InputSystem::Install(*mEngine, input);
        RegisterEngineTypes();
        RegisterShootingTypes();
        RegisterStructureTypes();
        GameSounds::Register();
        SceneFile::InstallSceneSource();
    }
    void TearDown() override {
        mEngine.reset();
        ScriptedInput::Clear();
        Input::Reset();
        std::filesystem::remove_all(mFolder);
    }

    static bool BallsInFlight() {
        Scene* scene = SceneManager::GetActiveScene();
        for (const auto& object : scene->objects())
            if (object->activeInHierarchy() && !object->IsDestroyPending() && object->GetComponent<BallContrller>() != nullptr)
                return true;
        return false;
    }

    /// True when the camera ray through the block's screen point meets a standing block first.
    static bool InSight(Camera& camera, HitBox& block, glm::vec2& screen) {
        glm::vec3 p = camera.WorldToScreenPoint(block.transform().position());
        screen = glm::vec2(p.x, p.y);
        RaycastHit hit;
        if (!Physics::Raycast(camera.ScreenPointToRay(p), hit, 500.0f))
            return false;
        HitBox* seen = hit.collider != nullptr ? hit.collider->gameObject().GetComponent<HitBox>() : nullptr;
        return seen != nullptr && !seen->unlocked;
    }

    /// A standing block in sight, lowest first, from the first group still standing: bringing
    /// a group down brings down every later one.
    static HitBox* PickTarget(ModelContrller& model, Camera& camera, glm::vec2& screen) {
        for (const Ref<HitBoxContrller>& group : model.mHitBoxContrller) {
            if (!group || group->mIsUnlock)
                continue;
            std::vector<HitBox*> standing;
            for (const Ref<HitBox>& block : group->mHitbox)
                if (block && !block->unlocked)
                    standing.push_back(block.get());
            std::sort(standing.begin(), standing.end(), [](HitBox* a, HitBox* b) {
                glm::vec3 pa = a->transform().position(), pb = b->transform().position();
                return pa.y != pb.y ? pa.y < pb.y : pa.z < pb.z;
            });
            for (HitBox* block : standing)
                if (InSight(camera, *block, screen))
                    return block;
        }
        for (const Ref<HitBox>& block : model.mHitbox)
            if (block && InSight(camera, *block, screen))
                return block.get();
        return nullptr;
    }

    std::filesystem::path mFolder;
    std::unique_ptr<Engine> mEngine;
};

// A coarse check: the helper aims at one block per shot and waits for the shot to land; it
// does not search for the best shot, so a level that passes here is winnable with room to spare.
TEST_P(LevelPlayTest, LoadsAndIsWonWithTheDefaultAmmunition) {
    SceneManager::LoadSceneNow(LevelName(GetParam()));
    mEngine->Frame();
    mEngine->Frame();
    ASSERT_NE(ModelContrller::mInstance, nullptr);
    ASSERT_NE(PlayerControl::mInstance, nullptr);
    ModelContrller& model = *ModelContrller::mInstance;
    TouchManager& shots = *PlayerControl::mInstance->mTouchManager;
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    ASSERT_GT(model.mBrickCount, 0);
    EXPECT_EQ(model.mHitbox.size(), static_cast<size_t>(model.mBrickCount)) << "nothing comes down by itself";

    auto full = [&] { return BattelPanel::Progress(model.mBrickCount, static_cast<int>(model.mHitbox.size())) >= 1.0f; };
    int fired = 0;
    while (!full()) {
        bool four = shots.mSingleCount <= 0;
        if (four && shots.mFourCount <= 0)
            break;
        shots.SetType(four ? 2 : 1); // what the ammunition buttons do
        glm::vec2 point(0.0f);
        HitBox* target = PickTarget(model, *camera, point);
        ASSERT_NE(target, nullptr) << "no standing block in sight";
        ScriptedInput::Queue(ScriptedEvent::Down(point));
        mEngine->Frame();
        ScriptedInput::Queue(ScriptedEvent::Up(point));
        mEngine->Frame();
        ++fired;
        const int least = four ? 90 : 10;
        for (int frame = 0; frame < 400 && !full() && (frame < least || BallsInFlight()); ++frame)
            mEngine->Frame();
        for (int frame = 0; frame < 3; ++frame)
            mEngine->Frame();
    }
    EXPECT_TRUE(full()) << LevelName(GetParam()) << ": " << model.mHitbox.size() << " of " << model.mBrickCount
                        << " blocks still standing after " << fired << " shots";
    RecordProperty("shots", fired);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlayTest, ::testing::Range(1, cLevelCount + 1),
                         [](const auto& testCase) { return LevelName(testCase.param); });

} // namespace
} // namespace bf::test
