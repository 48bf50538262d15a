#pragma once

namespace bf {

/// The rules of the level being played: how far it has come, the shots fired against its par,
/// the stars they earn and whether it is won or lost. The structure and the shot controller
/// report into it; the battle HUD, the victory and failure screens, the bot and the levels
/// report read it.
class LevelReferee {
public:
    /// Share of the starting blocks that must come loose to complete a level.
    static constexpr float cWinShare = 0.6f;

    /// The referee of the level being played; one level is played at a time.
    static LevelReferee& Current();

    /// (b − r) / (b × 0.6) in single precision: progress with b starting and r standing blocks.
    static float Progress(int blocks, int standing);
    /// Stars for winning with `shots` shots against `par`: three at or under par, two within
    /// par + 2, one otherwise.
    static int Stars(int shots, int par);

    /// A structure has started with `blocks` blocks standing and par `par`; it takes the place
    /// of any earlier one (the next level's starts before the last one's is gone).
    void BeginStructure(const void* structure, int blocks, int par);
    /// The structure now has `standing` blocks standing; nothing from a structure replaced.
    void Standing(const void* structure, int standing);
    /// The structure is gone; without one there is no progress, no par and no stars.
    void EndStructure(const void* structure);
    /// A shot controller has started: its level has fired nothing and lost nothing yet.
    void BeginShots() { mShots = 0; mLost = false; }
    /// One release has fired, whatever the kind (a burst of four and a laser press count one
    /// each); a rescue's refill keeps the count.
    void ShotFired() { ++mShots; }
    /// The level is won; the battle HUD stops measuring.
    void Win() { mWon = true; }
    /// The level is lost: every shot is spent.
    void Lose() { mLost = true; }
    /// The level goes on after a loss (a rescue with new shots).
    void Resume() { mLost = false; }
    /// A new level has loaded: neither won nor lost.
    void ClearOutcome() { mWon = mLost = false; }

    /// True while a structure is in play.
    bool HasStructure() const { return mStructure != nullptr; }
    /// Blocks the structure had at its start; 0 without one.
    int Blocks() const { return mBlocks; }
    /// Blocks still standing; 0 without a structure.
    int StandingBlocks() const { return mStanding; }
    /// Progress of the structure in play (1 or more completes the level); 0 without one.
    float Progress() const;
    /// True when the structure in play has come down far enough to win.
    bool Complete() const { return Progress() >= 1.0f; }
    /// Shots fired in this level.
    int Shots() const { return mShots; }
    /// Par of the structure in play; 0 without one.
    int Par() const { return mPar; }
    /// Stars the shots so far earn against the par; 0 without a structure.
    int Stars() const { return HasStructure() ? Stars(mShots, mPar) : 0; }
    /// The level is won.
    bool Won() const { return mWon; }
    /// The level is lost (until a rescue or the next level).
    bool Lost() const { return mLost; }

    /// A fresh referee: no structure, no shots, neither won nor lost (for a new process state).
    void Reset() { *this = LevelReferee(); }

private:
    const void* mStructure = nullptr;
    int mBlocks = 0;
    int mStanding = 0;
    int mPar = 0;
    int mShots = 0;
    bool mWon = false;
    bool mLost = false;
};

} // namespace bf
