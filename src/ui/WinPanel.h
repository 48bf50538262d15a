#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "ui/CardEntrance.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace bf {

class Animator;
class Image;
class Text;

/// The victory screen: a chest bar that fills a quarter per level won and, every fourth
/// level, a chest of piercing and laser shots.
class WinPanel : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Seconds the chest bar takes to fill its quarter.
    static constexpr float cFillSeconds = 2.0f;

    /// The chest bar is animating.
    bool mIsLockMove = false;
    /// The animated fill of the chest bar.
    float currentValue = 0.0f;
    /// The fill the animation runs to.
    float targetValue = 0.0f;
    /// The fill at which the animation counts as finished.
    float mLockTo = 0.0f;
    /// The opened-chest plane with the rewards and the claim button.
    Ref<GameObject> mGetChestPlane;
    /// The next button.
    Ref<GameObject> mNextBtn;
    /// The row of the replay, save-replay and share buttons: replay and save when the winning
    /// shot can be played back, share when the run keeps the level's input for a link.
    Ref<GameObject> mReplayBtn;
    Ref<GameObject> mReplayPlayBtn;
    Ref<GameObject> mReplaySaveBtn;
    Ref<GameObject> mShareBtn;
    /// What SHARE does; set by the game when it keeps the level's input (empty: no SHARE).
    static std::function<void()> sOnShare;
    /// The chest bar (filled image).
    Ref<Image> mChestPer;
    /// Levels won in the current set of four.
    Ref<Text> mChest_LevelText;
    /// Always "4".
    Ref<Text> mChest_NextLevelText;
    /// The chest; its bool "IsOpen" opens it.
    Ref<Animator> mChestAnim;
    /// Laser shots the chest grants ("X1" or "X0").
    Ref<Text> mLaserAddCountText;
    /// Piercing shots the chest grants ("X7", "X3" or "X1").
    Ref<Text> mPierceAddCountText;
    /// The laser reward icon, shown only when a laser shot is granted.
    Ref<GameObject> mLaserImage;

    /// Coins the victory awards through the coin counter (0: none).
    int mRewardCoins = 0;
    /// Where the flying coins start (the coin counter flies them up from there).
    Ref<Transform> mRewardCoinPoint;
    /// Coins drawn flying for a reward, and their spacing in screen pixels.
    static constexpr int cFlyingCoins = 5;
    static constexpr float cCoinSpacing = 36.0f;

    /// The three stars, left to right: lit up to the stars earned, the others dimmed.
    std::vector<Ref<Image>> mStarImages;
    /// Colours of an earned and of a missed star.
    glm::vec4 mStarLitColor{1.0f, 0.784f, 0.239f, 1.0f};
    glm::vec4 mStarDimColor{0.353f, 0.404f, 0.565f, 0.55f};
    /// Stars the level just won gave (0 without a level structure and rig).
    int mStarsEarned = 0;
    /// Seconds before the first star pops in, between two stars, and of one pop.
    static constexpr float cStarDelay = 0.3f;
    static constexpr float cStarPopSeconds = 0.35f;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    /// Opens the screen and starts the chest bar.
    void ShowPanel();
    /// Hides the screen, stopping the bar and closing the chest plane.
    void ShotPanel();
    /// Opens the chest and shows the grants.
    void ShowChestPanel();
    /// Grants the chest's shots, saves them and moves on.
    void GetBullet();

    /// The card is in view (it waits while the winning blow's blocks fall).
    bool cardShown() const { return mEntrance.shown(); }
    /// The card is held back while the fall plays.
    bool cardWaiting() const { return mEntrance.waiting(); }
    /// Brings the card in at once (a tap does the same).
    void SkipWait() { mEntrance.Enter(); }

    /// The share button's click.
    void Share();

    /// Piercing shots granted to a player holding `pierce`.
    static int PierceGrant(int pierce);
    /// Laser shots granted to a player holding `laser`.
    static int LaserGrant(int laser);

private:
    void ShowStars(int earned);
    void ShowReplayRow();
    void Present(int stars, bool coinsPaid);
    TweenHandle mFill;
    CardEntrance mEntrance;
    bool mCardTold = false;
};

} // namespace bf
