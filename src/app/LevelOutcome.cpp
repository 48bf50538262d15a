#include "app/LevelOutcome.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "flow/LevelReferee.h"
#include "shooting/PlayerControl.h"
#include "shooting/TouchManager.h"
#include "structure/HitBox.h"
#include "structure/ModelContrller.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace bf::app {
namespace {

constexpr uint64_t cFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t cFnvPrime = 0x100000001b3ull;

void Mix(uint64_t& hash, int64_t value) {
    auto bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        hash ^= (bits >> (8 * i)) & 0xffu;
        hash *= cFnvPrime;
    }
}

int64_t Rounded(double value, double scale) { return static_cast<int64_t>(std::llround(value * scale)); }

// "Level_07" -> 7; other scenes have no number.
int LevelNumber(const GameObject& object) {
    const Scene* scene = object.scene();
    if (scene == nullptr)
        return 0;
    const std::string& name = scene->name();
    size_t digits = name.find_last_not_of("0123456789");
    return digits + 1 < name.size() ? std::atoi(name.c_str() + digits + 1) : 0;
}

} // namespace

LevelOutcome& LevelOutcome::Create() {
    GameObject* host = GameObject::Create("LevelOutcome");
    SceneManager::DontDestroyOnLoad(host);
    return *host->AddComponent<LevelOutcome>();
}

uint64_t LevelOutcome::PoseChecksum(const std::vector<const Transform*>& blocks) {
    uint64_t hash = cFnvOffset;
    for (const Transform* block : blocks) {
        if (block == nullptr) {
            Mix(hash, INT64_MIN);
            continue;
        }
        glm::vec3 p = block->position();
        glm::quat q = glm::normalize(block->rotation());
        if (q.w < 0.0f)
            q = -q; // q and -q are the same rotation
        for (float c : {p.x, p.y, p.z})
            Mix(hash, Rounded(c, 1000.0));
        for (float c : {q.x, q.y, q.z, q.w})
            Mix(hash, Rounded(c, 1000.0));
    }
    return hash;
}

uint64_t LevelOutcome::ExactPoseChecksum(const std::vector<const Transform*>& blocks) {
    uint64_t hash = cFnvOffset;
    for (const Transform* block : blocks) {
        if (block == nullptr) {
            Mix(hash, INT64_MIN);
            continue;
        }
        glm::vec3 p = block->position();
        glm::quat q = block->rotation();
        for (float c : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
            uint32_t bits = 0; // (the browser's libc++ has no std::bit_cast)
            std::memcpy(&bits, &c, sizeof bits);
            Mix(hash, static_cast<int64_t>(bits));
        }
    }
    return hash;
}

std::string LevelOutcome::Line(int level, bool won, int shots, int blocksDown, uint64_t checksum) {
    return fmt::format("outcome: level={} result={} shots={} blocks_down={} checksum={:016x}", level, won ? "won" : "lost",
                       shots, blocksDown, checksum);
}

void LevelOutcome::Begin(PlayerControl& rig) {
    mRig = &rig;
    mModel = ModelContrller::mInstance;
    mBlocks = mModel->mHitbox;
    mInLevel = true;
    mLevel = LevelNumber(rig.gameObject());
    mWon = mLost = false;
    mShots = 0;
    mChecksum = 0;
    mFrame = 0;
    mStanding = static_cast<int>(mBlocks.size());
    if (mOnBegin)
        mOnBegin();
}

// What the level shows now, while its scene is still whole.
void LevelOutcome::Observe() {
    const LevelReferee& referee = LevelReferee::Current();
    if (mRig->mTouchManager) {
        mShots = referee.Shots();
        mLost = referee.Lost(); // a rescue clears it: the attempt goes on
    }
    mWon = mWon || referee.Won();
    if (mModel)
        mStanding = static_cast<int>(mModel->mHitbox.size());
}

void LevelOutcome::End() {
    mInLevel = false;
    if (!mWon && !mLost)
        return;
    std::string line = Line(mLevel, mWon, mShots, static_cast<int>(mBlocks.size()) - mStanding, mChecksum);
    Log::Info(line);
    mLines.push_back(line);
    if (mOnEnd)
        mOnEnd(line);
}

void LevelOutcome::Update() {
    if (mInLevel && (!mRig || PlayerControl::mInstance != mRig.get()))
        End();
    PlayerControl* rig = PlayerControl::mInstance;
    // The last level's victory stands until the new level has loaded: the attempt starts after.
    if (!mInLevel && rig != nullptr && ModelContrller::mInstance != nullptr && rig->gameObject().activeInHierarchy() &&
        !LevelReferee::Current().Won())
        Begin(*rig);
}

void LevelOutcome::LateUpdate() {
    if (!mInLevel)
        return;
    if (!mRig || PlayerControl::mInstance != mRig.get()) {
        End(); // the scene went during this frame: the poses of the frame before are its last
        return;
    }
    Observe();
    bool traced = mTraceEvery > 0 && mFrame % mTraceEvery == 0;
    ++mFrame;
    // Hashed only once decided: a level still in play may end undecided and log nothing.
    if (!mWon && !mLost && !traced)
        return;
    std::vector<const Transform*> poses = Poses();
    uint64_t checksum = PoseChecksum(poses);
    if (traced)
        Log::Info(fmt::format("pose: level={} frame={} checksum={:016x} exact={:016x}", mLevel, mFrame - 1, checksum,
                              ExactPoseChecksum(poses)));
    if (mWon || mLost)
        mChecksum = checksum;
}

std::vector<const Transform*> LevelOutcome::Poses() const {
    std::vector<const Transform*> poses;
    poses.reserve(mBlocks.size());
    for (const Ref<HitBox>& block : mBlocks)
        poses.push_back(block ? &block->transform() : nullptr);
    return poses;
}

void LevelOutcome::Flush() {
    if (mInLevel)
        End();
}

} // namespace bf::app
