#include "ui/CannonPanel.h"

#include "data/Account.h"
#include "data/DataManager.h"
#include "engine/core/Require.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/MainUI.h"
#include "ui/BattelPanel.h"
#include "ui/CannonPanelItem.h"
#include "ui/CannonPanelItemCkecker.h"
#include "ui/CannonPicture.h"
#include "ui/CommonPanel.h"
#include "services/AdManager.h"
#include "services/VideoButtonLook.h"
#include "ui/GameLinks.h"
#include "ui/UiCalls.h"

namespace bf {
namespace {

const char* const cFreeClaimCannon = "Cannon_03";
const char* const cFirstCannon = "Cannon_01";

} // namespace

CannonPanel* CannonPanel::mInstance = nullptr;

CannonPanel::CannonPanel() { mInstance = this; }

CannonPanel::~CannonPanel() {
    if (mInstance == this)
        mInstance = nullptr;
}

CannonPanel& CannonPanel::OfMainUI() { return *Require(MainUI::mInstance, "MainUI").mCannonPanel; }

int CannonPanel::CurrentLevel() { return Require(MainUI::mInstance, "MainUI").mBattelPanel->mLevel; }

std::string CannonPanel::BattleCannonName() {
    std::string name = Account::Text("Account.Cannon");
    // A locked cannon can be looked at in the collection but not taken into battle.
    if (name.empty() || !Account::Has("Account.UnLock_" + name))
        return cFirstCannon;
    return name;
}

bool CannonPanel::HaveRewardVideo() { return AdManager::mInstance != nullptr && AdManager::mInstance->HaveRewardVideo(); }

void CannonPanel::HideUnlockArea() {
    mItemUnlockLevelText->gameObject().SetActive(false);
    mItemUnlockMoney->SetActive(false);
    mItemUnlockLevel->SetActive(false);
}

void CannonPanel::ShowPicture(const CannonPanelItem& cannon) { CannonPicture::CopySprite(*cannon.mIconImage, *mCannonIcon); }

void CannonPanel::ShowCannonPanel() {
    gameObject().SetActive(true);
    HideUnlockArea();
    for (const Ref<CannonPanelItem>& item : mCannonItemList)
        item->OnClickUnLock();

    std::string stored;
    if (DataManager::mInstance != nullptr) {
        DataItemPtr item = DataManager::mInstance->getDataItemDeep("Account.Cannon");
        stored = item ? item->mValue : cFirstCannon;
    }
    for (const Ref<CannonPanelItem>& item : mCannonItemList) {
        item->UpdateItem();
        if (item->mCannonName == stored) {
            item->SelectCannon();
            // Until the first tap of this run the large picture would show whatever the scene
            // put there; show the highlighted cannon instead (the current cannon stays empty).
            if (!mSelectCannon)
                ShowPicture(*item);
        } else {
            item->UnSelectCannon();
        }
    }
}

void CannonPanel::ShotPanel() { gameObject().SetActive(false); }

void CannonPanel::SelectCannon(CannonPanelItem& cannon) {
    ShowPicture(cannon);
    mSelectCannon = &cannon;
    for (const Ref<CannonPanelItem>& item : mCannonItemList) {
        if (item.get() == &cannon)
            item->SelectCannon();
        else
            item->UnSelectCannon();
    }
}

void CannonPanel::SelectCannonBtn(CannonPanelItem& cannon) {
    ShowPicture(cannon);
    mSelectCannon = &cannon;
    for (const Ref<CannonPanelItem>& item : mCannonItemList) {
        if (item.get() == &cannon)
            item->SelectCannonBtn();
        else
            item->UnSelectCannon();
    }
}

void CannonPanel::OnClickUnLock() {
    if (!mSelectCannon)
        return;
    CannonPanelItem& cannon = *mSelectCannon;
    CannonPanelItemCkecker& checker = *cannon.mCannonPanelItemCkecker;
    if (!checker.mIsMoneyLimit)
        return;
    // Paying twice for one cannon would only lose coins.
    if (Account::Has("Account.UnLock_" + cannon.mCannonName))
        return;
    int balance = Account::Int("Account.Money", 0);
    if (balance < checker.mUnLockMoney)
        return;

    int left = balance - checker.mUnLockMoney;
    Account::Store("Account.UnLock_" + cannon.mCannonName, "1");
    Account::Store("Account.Money", std::to_string(left));
    Account::SaveRecord();
    // The coin counter keeps its own copy of the balance.
    if (MainUI::mInstance != nullptr && MainUI::mInstance->mCommonPanel) {
        CommonPanel& coins = *MainUI::mInstance->mCommonPanel;
        coins.mMoney = left;
        coins.MoneyUpdateInfo();
    }

    cannon.mIsLock = false;
    cannon.UpdateItem();
    cannon.OnClickItem();
    cannon.mNewIcon->gameObject().SetActive(false);
}

void CannonPanel::OnClickAdsUnlock() {
    if (!mSelectCannon)
        return;
    if (mSelectCannon->mCannonName == cFreeClaimCannon) {
        VideoAddBulletSuccess();
        return;
    }
    Ref<CannonPanel> self(this);
    GameLinks::ShowRewardVideo(
        [self] {
            if (self)
                self->VideoAddBulletSuccess();
        },
        nullptr, nullptr, "");
}

void CannonPanel::VideoAddBulletSuccess() {
    mSelectCannon->OnclickUnlockAdsLvele(mSelectCannon->mCannonName);
    mItemUnlockLevel->SetActive(false);
}

void CannonPanel::WatchiTipGetCannon(const std::string& _mCannonName) {
    for (const Ref<CannonPanelItem>& item : mCannonItemList)
        if (item->mCannonName == _mCannonName)
            item->OnclickUnlockAdsLvele(_mCannonName);
}

void CannonPanel::CheckLevelLimitCannon() {
    int level = CurrentLevel();
    for (const Ref<CannonPanelItem>& item : mCannonItemList) {
        const CannonPanelItemCkecker& checker = *item->mCannonPanelItemCkecker;
        if (!Account::Has("Account.UnLock_" + item->mCannonName) && checker.mIsLevelLimit && checker.mUnLockLevel < level)
            Account::Store("Account.NewCannon", "1");
    }
    for (const Ref<CannonPanelItem>& item : mCannonItemList)
        if (item->mIsLock && item->mCannonPanelItemCkecker->mIsLevelLimit)
            item->OnClickUnLock();
}

void CannonPanel::GetNoHaveNewCannon() {
    bool any = false;
    for (size_t i = 1; i < mCannonItemList.size(); ++i)
        if (mCannonItemList[i]->GetHaveSelected())
            any = true;
    Account::Save("Account.NewCannon", any ? "1" : "0");
}

int CannonPanel::GetNextCannonLevel() {
    int completed = CurrentLevel() - 1;
    for (size_t i = 1; i < mCannonItemList.size(); ++i) {
        const CannonPanelItemCkecker& checker = *mCannonItemList[i]->mCannonPanelItemCkecker;
        if (checker.IsLevelCannon() && checker.mUnLockLevel >= completed)
            return checker.mUnLockLevel;
    }
    return -1;
}

int CannonPanel::GetCurrentCannonLevel() {
    int completed = CurrentLevel() - 1;
    size_t ahead = 0;
    for (size_t i = 1; i < mCannonItemList.size() && ahead == 0; ++i) {
        const CannonPanelItemCkecker& checker = *mCannonItemList[i]->mCannonPanelItemCkecker;
        if (checker.IsLevelCannon() && checker.mUnLockLevel > completed)
            ahead = i;
    }
    if (ahead == 0)
        return -1;
    for (size_t i = ahead; i-- > 0;) {
        const CannonPanelItemCkecker& checker = *mCannonItemList[i]->mCannonPanelItemCkecker;
        if (checker.IsLevelCannon())
            return checker.mUnLockLevel;
    }
    return -1;
}

void CannonPanel::Update() {
    if (mBuyButton && mItemUnlockMoney && mItemUnlockMoney->activeInHierarchy() && mSelectCannon) {
        // A purchase the coins cannot pay for stays unclickable, and looks it.
        const CannonPanelItemCkecker& checker = *mSelectCannon->mCannonPanelItemCkecker;
        bool affordable = !checker.mIsMoneyLimit || Account::Int("Account.Money", 0) >= checker.mUnLockMoney;
        mBuyButton->interactable = affordable;
        if (Image* look = mBuyButton->GetComponent<Image>())
            look->color = affordable ? mBuyColor : mBuyShortColor;
        mBuyButton->RefreshTint();
    }
    if (!mItemUnlockLevel || !mItemUnlockLevel->activeInHierarchy())
        return;
    VideoButtonLook{mVideoPlayIcon.get(), mVideoCoinIcon.get(), mVideoText.get(), mVideoWaitingCircle.get(), mVideoFalseColor}
        .Apply(HaveRewardVideo());
}

void CannonPanel::RegisterType() {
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
        .Field("mBuyButton", &CannonPanel::mBuyButton)
        .Field("mBuyColor", &CannonPanel::mBuyColor)
        .Field("mBuyShortColor", &CannonPanel::mBuyShortColor)
        .Field("mVideoFalseColor", &CannonPanel::mVideoFalseColor);
    UiCalls::Register("CannonPanel.ShowCannonPanel", &CannonPanel::ShowCannonPanel);
    UiCalls::Register("CannonPanel.ShotPanel", &CannonPanel::ShotPanel);
    UiCalls::Register("CannonPanel.OnClickUnLock", &CannonPanel::OnClickUnLock);
    UiCalls::Register("CannonPanel.OnClickAdsUnlock", &CannonPanel::OnClickAdsUnlock);
}

} // namespace bf
