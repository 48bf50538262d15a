#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <string>

namespace bf {

class CannonPanel;
class CannonPanelItemCkecker;
class Image;
class Text;

/// One cannon of the collection: reads its lock state from the account, draws itself
/// (background, tinted picture, new-cannon badge), fills in the panel's unlock area when
/// tapped and writes the unlock when the cannon is claimed.
class CannonPanelItem : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The cannon's identifier; it forms the account keys "Account.UnLock_" + name and
    /// "Account.mIsHaveSelected_" + name, and names the battle model.
    std::string mCannonName = "Cannon_01";
    /// The name label (its text is set in the scene).
    Ref<Text> mNameText;
    /// Background; takes the panel's select, unselect or lock sprite.
    Ref<Image> mBgImage;
    /// The cannon's picture: white when unlocked, black when locked.
    Ref<Image> mIconImage;
    /// True while the account has no "Account.UnLock_" + name.
    bool mIsLock = false;
    /// The highlighted entry of the panel.
    bool mIsSelected = false;
    /// Selected at least once (only ever set).
    bool mIsHaveSelected = false;
    /// A fill mask over the entry; hidden on every refresh.
    Ref<Image> mMaskImage;
    /// The unlock rule.
    Ref<CannonPanelItemCkecker> mCannonPanelItemCkecker;
    /// The new-cannon badge.
    Ref<Image> mNewIcon;
    /// The tag on a locked entry saying what unlocks it (price or level), so the player
    /// need not tap to find out; hidden once the cannon is unlocked.
    Ref<GameObject> mRequirement;
    /// The tag's text.
    Ref<Text> mRequirementText;
    /// Claim button that plays a rewarded video.
    Ref<GameObject> playBtn;
    /// Claim button without a video.
    Ref<GameObject> NopalayBtn;

    /// Refreshes the entry from the account record (nothing without a data manager).
    void UpdateItem();
    /// The badge rule: locked, never selected and its level got past; never for the first two cannons.
    bool GetHaveSelected();
    /// Highlights the entry and records the selection in the account.
    void SelectCannon();
    /// Highlights the entry without recording.
    void SelectCannonBtn();
    /// Removes the highlight.
    void UnSelectCannon();
    /// The player's tap: fills in the panel's unlock area; an unlocked cannon becomes the
    /// battle's cannon ("Account.Cannon").
    void OnClickItem();
    /// The tap variant that records the selection and leaves the claim buttons alone.
    void OnClickItemAds();
    /// Unlocks this entry (its own name; the argument is not consulted) and shows it as tapped.
    void OnclickUnlockAdsLvele(const std::string& _mCannonName);
    /// Refreshes the entry when its rule is met; never unlocks.
    void OnClickUnLock();

    /// True when the level rule is reached: its level lies below the current level number.
    bool IsLevelReached() const;

    /// What the tag of a locked entry says: "150 COINS", "WIN LEVEL 5", or "CLAIM" once a
    /// level cannon's level is behind the player.
    std::string RequirementLabel() const;

private:
    void OnTap(bool record);
    void ShowRequirement();
};

} // namespace bf
