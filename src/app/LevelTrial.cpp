#include "app/LevelTrial.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "flow/LevelReferee.h"
#include "shooting/PlayerControl.h"
#include "shooting/TouchManager.h"
#include "structure/BallContrller.h"
#include "structure/BlockSight.h"
#include "structure/HitBox.h"
#include "structure/HitBoxContrller.h"
#include "structure/ModelContrller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace bf::app {
namespace {

constexpr int cFramesPerSecond = 60;
constexpr int cMaxFlightFrames = 6 * cFramesPerSecond;

struct Standing {
    HitBox* block;
    glm::vec2 screen;
};

bool Fixed(const HitBox* block) {
    const Rigidbody* body = block != nullptr ? block->mRigidbody.get() : nullptr;
    return block != nullptr && !block->unlocked && body != nullptr && body->isKinematic();
}

std::vector<HitBox*> AllBlocks(ModelContrller& model) {
    std::vector<HitBox*> blocks;
    for (const Ref<HitBoxContrller>& group : model.mHitBoxContrller)
        if (group)
            for (const Ref<HitBox>& block : group->mHitbox)
                if (block)
                    blocks.push_back(block.get());
    return blocks;
}

// Locked blocks off the ground whose supporters have all come loose: left hanging in the air.
int Floating(ModelContrller& model) {
    int count = 0;
    for (HitBox* block : AllBlocks(model)) {
        if (block->unlocked || block->Supported.empty())
            continue;
        bool held = std::any_of(block->Supported.begin(), block->Supported.end(), [](const Ref<HitBox>& s) { return Fixed(s.get()); });
        if (!held)
            ++count;
    }
    return count;
}

float FastestLoose(ModelContrller& model) {
    float fastest = 0.0f;
    for (HitBox* block : AllBlocks(model))
        if (block->unlocked && block->mRigidbody)
            fastest = std::max(fastest, glm::length(block->mRigidbody->velocity()));
    return fastest;
}

GameObject* NewBall(std::set<const GameObject*>& seen) {
    GameObject* found = nullptr;
    for (const auto& object : SceneManager::GetActiveScene()->objects()) {
        if (!object->activeInHierarchy() || object->GetComponent<BallContrller>() == nullptr)
            continue;
        if (seen.insert(object.get()).second)
            found = object.get();
    }
    return found;
}

// One single ball through the input path at a screen point, followed through its flight and
// the settling after it; `settling(frame, blasted)` runs after each settling frame. Returns
// whether the ball blew up.
template <typename Settling>
bool Fire(Engine& engine, glm::vec2 point, std::set<const GameObject*>& seen, Settling&& settling) {
    ScriptedInput::Queue(ScriptedEvent::Down(point));
    engine.Frame();
    ScriptedInput::Queue(ScriptedEvent::Up(point));
    engine.Frame();
    GameObject* launched = NewBall(seen);
    Ref<GameObject> ball = launched;
    for (int frame = 0; frame < cMaxFlightFrames && ball && ball->activeInHierarchy(); ++frame)
        engine.Frame();
    const bool blasted = launched != nullptr && (!ball || !ball->activeInHierarchy());
    for (int frame = 0; frame < static_cast<int>(LevelTrial::cSettleSeconds * cFramesPerSecond); ++frame) {
        engine.Frame();
        settling(frame, blasted);
    }
    return blasted;
}

// The block of each group that a player aims at first: of those in sight, the nearest to the
// cannon, then the lowest. Groups with no block in sight have no candidate.
std::vector<std::pair<glm::vec2, std::string>> ExposedBlocks(ModelContrller& model, Camera& camera) {
    const glm::vec3 cannon = PlayerControl::mInstance != nullptr ? PlayerControl::mInstance->transform().position() : glm::vec3(0.0f);
    std::vector<std::pair<glm::vec2, std::string>> aims;
    for (const Ref<HitBoxContrller>& group : model.mHitBoxContrller) {
        if (!group)
            continue;
        std::optional<std::pair<float, float>> nearest;
        glm::vec2 aim(0.0f);
        for (const Ref<HitBox>& entry : group->mHitbox) {
            glm::vec2 screen;
            if (!BlockSight::InSight(entry.get(), camera, screen))
                continue;
            glm::vec3 world = entry->transform().position();
            std::pair<float, float> key(glm::distance(world, cannon), world.y);
            if (!nearest || key < *nearest) {
                nearest = key;
                aim = screen;
            }
        }
        if (nearest)
            aims.emplace_back(aim, group->gameObject().name());
    }
    return aims;
}

// Loads `level` alone and runs its first two frames (the structure starts, the camera frames
// it); null when the scene lacks the structure, the battle rig or a camera.
ModelContrller* LoadAlone(Engine& engine, const std::string& level) {
    SceneManager::LoadSceneNow(level);
    engine.Frame();
    engine.Frame();
    if (ModelContrller::mInstance == nullptr || PlayerControl::mInstance == nullptr || Camera::main() == nullptr)
        return nullptr;
    return ModelContrller::mInstance;
}

} // namespace

std::string LevelTrial::Line() const {
    return fmt::format("{} blocks={} groups={} par={} shots={} floating={} speed={:.1f}", level, blocks, groups, par,
                       won() ? std::to_string(shots) : std::string("lost"), floating, speed);
}

LevelTrial LevelTrial::Play(const std::string& level) {
    LevelTrial trial;
    trial.level = level;
    Engine& engine = Engine::Current();
    ModelContrller* model = LoadAlone(engine, level);
    if (model == nullptr)
        return trial;
    Camera* camera = Camera::main();
    TouchManager& shots = *PlayerControl::mInstance->mTouchManager;
    trial.blocks = model->mBrickCount;
    trial.groups = static_cast<int>(model->mHitBoxContrller.size());
    const LevelReferee& referee = LevelReferee::Current();
    trial.par = referee.Par();
    auto full = [&referee] { return referee.Complete(); };

    std::set<const GameObject*> seen;
    NewBall(seen);
    bool first = true;
    int fired = 0;
    while (!full() && shots.mSingleCount > 0) {
        glm::vec2 point(0.0f);
        if (!BlockSight::LowestInSight(*model, *camera, point))
            break;
        ++fired;
        const bool blasted = Fire(engine, point, seen, [&](int frame, bool hit) {
            if (first && hit && frame < static_cast<int>(cThrowSeconds * cFramesPerSecond))
                trial.speed = std::max(trial.speed, FastestLoose(*model));
        });
        first = first && !blasted;
        trial.floating = std::max(trial.floating, Floating(*model));
    }
    if (full())
        trial.shots = fired;
    return trial;
}

bool WatchFirstShot(const std::string& level, const std::function<void(float)>& watch) {
    Engine& engine = Engine::Current();
    ModelContrller* model = LoadAlone(engine, level);
    glm::vec2 point(0.0f);
    if (model == nullptr || !BlockSight::LowestInSight(*model, *Camera::main(), point))
        return false;
    watch(0.0f);
    std::set<const GameObject*> seen;
    NewBall(seen);
    return Fire(engine, point, seen, [&watch](int frame, bool blasted) {
        if (blasted)
            watch(static_cast<float>(frame + 1) / cFramesPerSecond);
    });
}

std::string BestShot::Line() const {
    return fmt::format("{} best_shot={:.2f} tried={} group={}", level, best, tried, group.empty() ? std::string("-") : group);
}

BestShot BestShot::Find(const std::string& level) {
    BestShot result;
    result.level = level;
    Engine& engine = Engine::Current();
    std::vector<std::pair<glm::vec2, std::string>> aims;
    for (size_t next = 0; next == 0 || next < aims.size(); ++next) {
        ModelContrller* model = LoadAlone(engine, level);
        if (model == nullptr)
            return result;
        Camera* camera = Camera::main();
        if (next == 0)
            aims = ExposedBlocks(*model, *camera);
        if (aims.empty())
            return result;
        std::set<const GameObject*> seen;
        NewBall(seen);
        Fire(engine, aims[next].first, seen, [](int, bool) {});
        float reached = std::min(1.0f, LevelReferee::Current().Progress());
        ++result.tried;
        if (reached > result.best) {
            result.best = reached;
            result.group = aims[next].second;
        }
        if (result.best >= 1.0f)
            break;
    }
    return result;
}

} // namespace bf::app
