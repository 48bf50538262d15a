#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <deque>
#include <random>
#include <string>

namespace bf {
class TouchManager;
class PlayerControl;
} // namespace bf

namespace bf::app {

/// A player bot: plays levels through the real input path only. It picks a standing block,
/// projects it to the screen, presses, drags and releases there; picks an ammunition kind
/// that has shots by tapping its button; waits for the blocks to settle; and taps the
/// buttons of the victory, chest, failure, rating and ad screens as a player would.
/// It lives beside the game (kept across scene loads) and prints one line per level.
class Autoplay : public Behaviour {
public:
    /// Levels to play before quitting.
    int mLevels = 3;
    /// Frames a level may take before the run counts as failed (about two minutes of play).
    int mFrameBudget = 60 * 150;
    /// Game-clock seconds the bot waits for a level to load before the run counts as failed.
    float mLoadSeconds = 60.0f;

    /// When set, the victory screen of every level won is written here (the last one stays).
    std::string mVictoryScreenshot;

    /// Puts a bot into the running game; its own choices come from `seed`, so that the game's
    /// shared generator runs the same with and without it.
    static Autoplay& Create(int levels, uint32_t seed = 0);

    void Update() override;
    /// A bot still playing when it goes counts as failed.
    void OnDestroy() override;
    /// Ends the run as failed for `reason` (printed in the summary), unless it is over already.
    void Stop(const std::string& reason);

    /// True once every level is played or the run failed.
    bool finished() const { return mFinished; }
    /// True when the run was cut short, a level ran out of frames or the game logged errors.
    bool failed() const { return mFailed; }
    /// Why the run failed; empty when it did not.
    const std::string& failure() const { return mFailure; }
    int levelsPlayed() const { return mPlayed; }
    /// Levels that ended in a victory.
    int levelsWon() const { return mWon; }

private:
    struct Pending {
        int frame;
        int kind; // 0 down, 1 move, 2 up
        glm::vec2 position;
    };
    struct LevelRecord {
        int level = 0;
        int startFrame = 0;
        int bricks = 0;
        int shots[4] = {0, 0, 0, 0};
        std::string result = "playing";
        int rescueTaps = 0;
        bool victoryShot = false;
    };

    void FeedPending();
    void Tap(glm::vec2 position, int delayFrames = 0);
    bool TapButton(const std::string& path);
    bool HandleScreens();
    void HandleBattle(PlayerControl& rig, TouchManager& shots);
    bool Settled() const;
    bool WaitedTooLongForALevel();
    int ChooseKind(const TouchManager& shots) const;
    bool Shoot(int kind);
    void BeginLevel(PlayerControl& rig);
    void EndLevel();
    void Finish();
    int SavedLevel() const;
    int StandingBlocks() const;

    std::deque<Pending> mPending;
    int mIdleUntil = 0;
    int mLastShotFrame = -1000;
    int mPlayed = 0;
    int mWon = 0;
    int mLost = 0;
    int mFrames = 0;
    bool mFinished = false;
    bool mFailed = false;
    std::string mFailure;
    float mWaitSince = -1.0f;
    bool mInLevel = false;
    int mLastStanding = 0;
    Ref<PlayerControl> mRig;
    LevelRecord mRecord;
    std::mt19937_64 mRandom;
};

} // namespace bf::app
