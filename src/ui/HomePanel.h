#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprites.h"

namespace bf {

class Image;
class Text;

/// The ammunition selector at the bottom of the battle screen, with the start hint and the
/// out-of-ammunition hint.
class HomePanel : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Images of the four ammunition buttons (each with an animator with trigger "IsClick").
    Ref<Image> mSingleCountImage;
    Ref<Image> mFourCountImage;
    Ref<Image> mPierceCountImage;
    Ref<Image> mLaserCountImage;
    /// Look of the selected kind.
    SpriteId mSelectSprite = SpriteId::Button;
    /// Look of a kind that is not selected.
    SpriteId mNoSelectSprite = SpriteId::Button;
    /// Look of a kind with no shots left.
    SpriteId mLockSprite = SpriteId::Lock;
    /// Count texts.
    Ref<Text> mSingleCountText;
    Ref<Text> mFourCountText;
    Ref<Text> mPierceCountText;
    Ref<Text> mLaserCountText;
    /// The start hint.
    Ref<GameObject> mShotStarBtn;
    /// The out-of-ammunition hint.
    Ref<GameObject> mOutText;
    /// The single kind has been selected since the level began.
    bool mIsStart = false;

    void Start() override;

    /// Refreshes the counts, then shows the panel.
    void ShowPanel();
    /// Hides the panel.
    void ShotPanel();
    /// Hides the start hint.
    void ShotStarBtn();
    /// Refreshes the four count texts.
    void UpdateInfoBulletCount();
    /// Selects an ammunition kind: 1 single, 2 four, 3 pierce, 4 laser.
    void SetBulletBall(int Index);
    /// Gives the used-up look to every kind with no shots left.
    void UpdateInfoBulletImage();
    /// Nothing.
    void UpdatePanelInfo();
};

} // namespace bf
