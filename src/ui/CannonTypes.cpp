#include "ui/CannonTypes.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/CannonLoadout.h"
#include "ui/CannonPanel.h"
#include "ui/CannonPanelItem.h"
#include "ui/CannonPanelItemCkecker.h"
#include "ui/CannonPicture.h"
#include "ui/UiCalls.h"

namespace bf {

void RegisterCannonTypes() {
    TypeRegistry::Register<CannonPanel>("CannonPanel")
        .Field("mCannonItemList", &CannonPanel::mCannonItemList)
        .Field("mCannonIcon", &CannonPanel::mCannonIcon)
        .Field("mSelectSprite", &CannonPanel::mSelectSprite)
        .Field("mUnSelectSprite", &CannonPanel::mUnSelectSprite)
        .Field("mLockSprite", &CannonPanel::mLockSprite)
        .Field("mItemUnlockLevelText", &CannonPanel::mItemUnlockLevelText)
        .Field("mItemUnlockMoney", &CannonPanel::mItemUnlockMoney)
        .Field("mItemUnlockLevel", &CannonPanel::mItemUnlockLevel)
        .Field("mItemUnlockMoneyText", &CannonPanel::mItemUnlockMoneyText)
        .Field("mSelectCannon", &CannonPanel::mSelectCannon)
        .Field("mVideoPlayIcon", &CannonPanel::mVideoPlayIcon)
        .Field("mVideoCoinIcon", &CannonPanel::mVideoCoinIcon)
        .Field("mVideoText", &CannonPanel::mVideoText)
        .Field("mVideoWaitingCircle", &CannonPanel::mVideoWaitingCircle)
        .Field("mVideoButton", &CannonPanel::mVideoButton)
        .Field("mVideoFalseColor", &CannonPanel::mVideoFalseColor);
    TypeRegistry::Register<CannonPanelItem>("CannonPanelItem")
        .Field("mCannonName", &CannonPanelItem::mCannonName)
        .Field("mNameText", &CannonPanelItem::mNameText)
        .Field("mBgImage", &CannonPanelItem::mBgImage)
        .Field("mIconImage", &CannonPanelItem::mIconImage)
        .Field("mIsLock", &CannonPanelItem::mIsLock)
        .Field("mIsSelected", &CannonPanelItem::mIsSelected)
        .Field("mIsHaveSelected", &CannonPanelItem::mIsHaveSelected)
        .Field("mMaskImage", &CannonPanelItem::mMaskImage)
        .Field("mCannonPanelItemCkecker", &CannonPanelItem::mCannonPanelItemCkecker)
        .Field("mNewIcon", &CannonPanelItem::mNewIcon)
        .Field("playBtn", &CannonPanelItem::playBtn)
        .Field("NopalayBtn", &CannonPanelItem::NopalayBtn);
    TypeRegistry::Register<CannonPanelItemCkecker>("CannonPanelItemCkecker")
        .Field("mIsCheck", &CannonPanelItemCkecker::mIsCheck)
        .Field("mCannonItem", &CannonPanelItemCkecker::mCannonItem)
        .Field("mIsLevelLimit", &CannonPanelItemCkecker::mIsLevelLimit)
        .Field("mUnLockLevel", &CannonPanelItemCkecker::mUnLockLevel)
        .Field("mIsMoneyLimit", &CannonPanelItemCkecker::mIsMoneyLimit)
        .Field("mUnLockMoney", &CannonPanelItemCkecker::mUnLockMoney);
    TypeRegistry::Register<CannonPicture>("CannonPicture")
        .Field("mBarrelLength", &CannonPicture::mBarrelLength)
        .Field("mBarrelThickness", &CannonPicture::mBarrelThickness)
        .Field("mElevation", &CannonPicture::mElevation)
        .Field("mBaseWidth", &CannonPicture::mBaseWidth)
        .Field("mBaseHeight", &CannonPicture::mBaseHeight)
        .Field("mBands", &CannonPicture::mBands)
        .Field("mWheels", &CannonPicture::mWheels)
        .Field("mBarrelColor", &CannonPicture::mBarrelColor)
        .Field("mBandColor", &CannonPicture::mBandColor)
        .Field("mHubColor", &CannonPicture::mHubColor)
        .Field("mMountColor", &CannonPicture::mMountColor)
        .Field("mBaseColor", &CannonPicture::mBaseColor);
    TypeRegistry::Register<CannonLoadout>("CannonLoadout").Field("mCannons", &CannonLoadout::mCannons);

    UiCalls::Register("CannonPanel.ShowCannonPanel", &CannonPanel::ShowCannonPanel);
    UiCalls::Register("CannonPanel.ShotPanel", &CannonPanel::ShotPanel);
    UiCalls::Register("CannonPanel.OnClickUnLock", &CannonPanel::OnClickUnLock);
    UiCalls::Register("CannonPanel.OnClickAdsUnlock", &CannonPanel::OnClickAdsUnlock);
    UiCalls::Register("CannonPanelItem.OnClickItem", &CannonPanelItem::OnClickItem);
    UiCalls::Register("CannonPanelItem.OnClickItemAds", &CannonPanelItem::OnClickItemAds);
}

} // namespace bf
