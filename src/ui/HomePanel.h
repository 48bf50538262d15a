#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Sprites.h"

#include <glm/glm.hpp>

#include <array>
#include <string>

namespace bf {

class Image;
class Text;
class Toast;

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
    /// Look of a kind not yet won: the chest's kinds before the first chest is opened.
    SpriteId mLockSprite = SpriteId::Lock;
    /// Look of a kind that had shots and has none left; its icon and count are greyed too.
    SpriteId mEmptySprite = SpriteId::RoundedPanel;
    /// The grey of a used-up button, and what its icon and count are multiplied by.
    glm::vec4 mEmptyColor{0.29f, 0.32f, 0.40f, 1.0f};
    glm::vec4 mEmptyContentTint{0.55f, 0.57f, 0.62f, 0.55f};
    /// Says why a kind with no shots cannot be chosen.
    Ref<Toast> mRefusalToast;
    /// The level whose chest is the first: the chest's kinds are locked until it opens.
    static constexpr int cFirstChestLevel = 4;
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

    /// The chest's kind (3 pierce, 4 laser) has never been won: no shots, and no chest opened yet.
    static bool IsLocked(int Index, int count);
    /// Why kind `Index` (1 to 4) with `count` shots cannot be chosen, in a few words.
    static std::string RefusalText(int Index, int count);

private:
    // The button colours the scene gives, so a kind that gets shots back looks as it did.
    struct Look {
        glm::vec4 button{1.0f};
        glm::vec4 icon{1.0f};
        glm::vec4 count{1.0f};
    };
    void KeepLooks();
    void ShowReady(int kind);
    void ShowEmpty(int kind);
    Image* IconOf(int kind) const;
    Text* CountOf(int kind) const;
    Image* ButtonOf(int kind) const;

    std::array<Look, 4> mLooks{};
    bool mLooksKept = false;
};

} // namespace bf
