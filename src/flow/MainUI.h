#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace bf {

class BattelPanel;
class Camera;
class CannonPanel;
class CommonPanel;
class FailPanel;
class HomePanel;
class RateGamePanel;
class WinPanel;

/// Root of the main UI scene: holds every panel, finishes the start-up, swaps the level
/// scenes beside the main UI and paces interstitials.
class MainUI : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The live controller; set by the constructor, cleared when destroyed.
    static MainUI* mInstance;
    /// Seconds an interstitial request keeps the next ones out.
    static constexpr float cInterstitialCooldown = 30.0f;

    MainUI();
    ~MainUI() override;

    /// Camera of the main UI scene; active only while no level scene is.
    Ref<Camera> mMainUICamera;
    /// The level scene to load next.
    std::string mLoadStageName;
    /// The level scene now loaded; "" when none.
    std::string mCurrentStageName;
    /// The cycle of level scenes, in play order.
    std::vector<std::string> mLevelNames;

    /// Home panel and ammunition selector.
    Ref<HomePanel> mHomePanel;
    /// Battle HUD.
    Ref<BattelPanel> mBattelPanel;
    /// Victory screen.
    Ref<WinPanel> mWinPanel;
    /// Failure screen.
    Ref<FailPanel> mFailPanel;
    /// Coin counter.
    Ref<CommonPanel> mCommonPanel;
    /// Cannon collection (a `CannonPanel` behaviour).
    Ref<CannonPanel> mCannonPanel;
    /// Rating prompt.
    Ref<RateGamePanel> mRateGamePanel;

    /// An earlier level played again from the level map; 0 while the saved level is played.
    int mReplayLevel = 0;

    /// Set while a fort plays in place of the cycle: NEXT after it runs this instead of moving on.
    std::function<void()> mFortFinished;

    /// The level scene last loaded by `GetLevel`.
    std::string mLastName;
    /// Seconds counted since the last interstitial request that was let through.
    float AdCd = 0.0f;
    /// True when the next interstitial request is let through.
    bool mStopCd = true;

    void Start() override;
    void Update() override;

    /// Loads the level scene of the saved level, replacing the one now loaded.
    void LoadBattle();
    /// Reloads the level scene of the saved level.
    void Restart();
    /// Moves on to the next level and loads it: raises "Account.Level" by one and saves, or
    /// during a replay goes to the following level without touching the saved one.
    void AddLevel();
    /// Plays `level` from the start, through the HUD's restart: an earlier level than the saved
    /// one as a replay, the saved one as usual. False, and nothing happens, for a level not
    /// reached yet (or below 1).
    bool PlayLevel(int level);
    /// The level being played: the replayed one, else "Account.Level".
    int PlayingLevel() const;
    /// Passes an interstitial request to the ad manager unless the cool-down runs.
    void ShowInterstitials(bool IsTrue);
    /// One tap of the hidden diagnostics control; five quick ones open the ad diagnostics.
    void ShowTestSuite();
    /// Loads a level by number ("Level_" + two digits); not used by the game's own flow.
    Routine GetLevel(bool IsNext);

    /// The scene name of level `level` (1 or more) in the cycle of `mLevelNames`.
    std::string LevelSceneName(int level) const;
    /// The level number as last read by `GetLevel`.
    int level() const { return mLevel; }
    /// Taps counted on the diagnostics control.
    int onClickCount() const { return OnClickCount; }

private:
    Routine LoadMainUIFinish();
    Routine LoadBattleScene();
    Routine OnClickCountDown();

    int mLevel = 0;
    int OnClickCount = 0;
};

} // namespace bf
