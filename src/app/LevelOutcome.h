#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bf {
class PlayerControl;
class ModelContrller;
class HitBox;
} // namespace bf

namespace bf::app {

/// Logs one line at the end of every level attempt that was won or lost:
/// `outcome: level=L result=won|lost shots=S blocks_down=D checksum=C`. An attempt ends when its
/// level scene goes (next level, retry, level select) or, once decided, when the run ends; one
/// that is left undecided (a restart mid-level) logs nothing. A victory wins even after the
/// last shot had called the level lost; a rescued defeat plays on as the same attempt.
/// C is `PoseChecksum` of every block the level started with, at its last frame.
class LevelOutcome : public Behaviour {
public:
    /// Puts the logger into the running game (kept across scene loads).
    static LevelOutcome& Create();

    void Update() override;
    void LateUpdate() override;
    /// Writes the line of an attempt that is decided but still on screen (the run ends).
    void Flush();
    /// Every `frames` frames of a level attempt, logs `pose: level=L frame=F checksum=C exact=E`
    /// (the blocks' `PoseChecksum` and `ExactPoseChecksum` now), to find where two builds' runs
    /// part; 0 turns it off.
    void TraceEvery(int frames) { mTraceEvery = frames; }
    /// Told when a level attempt starts (its first frame) and, with its outcome line, when one
    /// that was decided ends; the shot links keep each level's input between the two.
    std::function<void()> mOnBegin;
    std::function<void(const std::string& line)> mOnEnd;
    /// True while a level attempt is under way.
    bool inLevel() const { return mInLevel; }
    /// The lines written so far.
    const std::vector<std::string>& lines() const { return mLines; }

    /// FNV-1a 64 over the blocks in order: position in whole millimetres (x, y, z), then the
    /// rotation as a unit quaternion with w >= 0, each of x, y, z, w in whole thousandths; each
    /// number a little-endian 64-bit integer. A destroyed block hashes as one INT64_MIN.
    static uint64_t PoseChecksum(const std::vector<const Transform*>& blocks);
    /// FNV-1a 64 over the blocks' positions and rotations as stored, every float's bits: the
    /// first frame two runs differ at all, long before a millimetre shows it.
    static uint64_t ExactPoseChecksum(const std::vector<const Transform*>& blocks);
    /// The log line for the given figures (checksum as 16 hex digits).
    static std::string Line(int level, bool won, int shots, int blocksDown, uint64_t checksum);

private:
    void Observe();
    std::vector<const Transform*> Poses() const;
    void Begin(PlayerControl& rig);
    void End();

    Ref<PlayerControl> mRig;
    Ref<ModelContrller> mModel;
    std::vector<Ref<HitBox>> mBlocks;
    bool mInLevel = false;
    int mLevel = 0;
    int mShots = 0;
    int mStanding = 0;
    bool mWon = false;
    bool mLost = false;
    uint64_t mChecksum = 0;
    int mTraceEvery = 0;
    int mFrame = 0; // frames of this attempt so far
    std::vector<std::string> mLines;
};

} // namespace bf::app
