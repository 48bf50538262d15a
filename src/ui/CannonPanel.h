#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprites.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace bf {

class Button;
class CannonPanelItem;
class Image;
class Text;

/// The cannon collection of the main UI: lists the cannons, shows the selected one large,
/// owns the entry backgrounds and the unlock area (level progress, purchase, claim by video),
/// and buys and claims cannons.
class CannonPanel : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The live panel; set by the constructor, cleared when destroyed.
    static CannonPanel* mInstance;

    /// Becomes `mInstance`.
    CannonPanel();
    /// Clears `mInstance` when it is this one.
    ~CannonPanel() override;

    /// The entries in display order; index 0 is the first cannon.
    std::vector<Ref<CannonPanelItem>> mCannonItemList;
    /// Large picture of the selected cannon.
    Ref<Image> mCannonIcon;
    /// Entry background when selected.
    SpriteId mSelectSprite = SpriteId::Button;
    /// Entry background when not selected.
    SpriteId mUnSelectSprite = SpriteId::RoundedPanel;
    /// Entry background when locked.
    SpriteId mLockSprite = SpriteId::RoundedPanel;
    /// Level-progress line of a level cannon still ahead.
    Ref<Text> mItemUnlockLevelText;
    /// Coin purchase group.
    Ref<GameObject> mItemUnlockMoney;
    /// Claim group of a reached level cannon, with the video button.
    Ref<GameObject> mItemUnlockLevel;
    /// Price shown in the coin group.
    Ref<Text> mItemUnlockMoneyText;
    /// The current cannon: the entry last selected through `SelectCannon` or `SelectCannonBtn`.
    Ref<CannonPanelItem> mSelectCannon;
    /// Play symbol of the claim button.
    Ref<Image> mVideoPlayIcon;
    /// Coin symbol of the claim button.
    Ref<Image> mVideoCoinIcon;
    /// Caption of the claim button.
    Ref<Text> mVideoText;
    /// Spinner of the claim button, carrying `RotateSelf2`.
    Ref<GameObject> mVideoWaitingCircle;
    /// The claim button itself; not changed here.
    Ref<Button> mVideoButton;
    /// The coin purchase button; it looks disabled while the coins fall short of the price.
    Ref<Button> mBuyButton;
    /// Looks of the buy button: coins enough, and coins short.
    glm::vec4 mBuyColor{0.086f, 0.639f, 0.290f, 1.0f};
    glm::vec4 mBuyShortColor{0.42f, 0.45f, 0.50f, 1.0f};
    /// Look of the claim button while no video is ready.
    glm::vec4 mVideoFalseColor{203.0f / 255.0f, 203.0f / 255.0f, 203.0f / 255.0f, 1.0f};

    /// Restyles the claim button while the claim group is shown, and the buy button while the
    /// purchase group is.
    void Update() override;

    /// Opens the panel and refreshes every entry, selecting the stored cannon.
    void ShowCannonPanel();
    /// Closes the panel.
    void ShotPanel();
    /// Makes `cannon` current and records the selection.
    void SelectCannon(CannonPanelItem& cannon);
    /// Makes `cannon` current without recording.
    void SelectCannonBtn(CannonPanelItem& cannon);
    /// Buys the current cannon with coins (nothing when it has no price or the coins fall short).
    void OnClickUnLock();
    /// Claims the current cannon: by rewarded video, or at once for "Cannon_03".
    void OnClickAdsUnlock();
    /// Success of the claim video: unlocks the current cannon and hides the claim group.
    void VideoAddBulletSuccess();
    /// Unlocks the entries of that name.
    void WatchiTipGetCannon(const std::string& _mCannonName);
    /// Flags and refreshes the level cannons that have been reached.
    void CheckLevelLimitCannon();
    /// Recomputes and saves "Account.NewCannon" from the badge rule of the entries after the first.
    void GetNoHaveNewCannon();
    /// Unlock level of the next level cannon, or -1.
    int GetNextCannonLevel();
    /// Unlock level of the last level cannon already reached, or -1.
    int GetCurrentCannonLevel();

    /// The panel of the main UI (`MainUI::mCannonPanel`); throws `NullReferenceError` without one.
    static CannonPanel& OfMainUI();
    /// The current level number, `mLevel` of the battle HUD; throws without the main UI.
    static int CurrentLevel();
    /// The cannon the battle takes: "Account.Cannon" when that cannon is unlocked, else "Cannon_01".
    static std::string BattleCannonName();
    /// True when a rewarded video can be shown now (false without an ad manager).
    static bool HaveRewardVideo();

private:
    void HideUnlockArea();
    void ShowPicture(const CannonPanelItem& cannon);
};

} // namespace bf
