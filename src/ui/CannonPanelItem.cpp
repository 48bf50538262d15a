#include "ui/CannonPanelItem.h"

#include "data/Account.h"
#include "data/DataManager.h"
#include "engine/core/Require.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/CannonPanel.h"
#include "ui/CannonPanelItemCkecker.h"
#include "ui/UiCalls.h"

namespace bf {
namespace {

const glm::vec4 cWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 cBlack{0.0f, 0.0f, 0.0f, 1.0f};

bool IsStarterCannon(const std::string& name) { return name == "Cannon_01" || name == "Cannon_02"; }

void SaveAccount() { Account::SaveRecord(); }

} // namespace

bool CannonPanelItem::IsLevelReached() const {
    return mCannonPanelItemCkecker->mUnLockLevel < CannonPanel::CurrentLevel();
}

void CannonPanelItem::UpdateItem() {
    if (DataManager::mInstance == nullptr)
        return;
    CannonPanel& panel = CannonPanel::OfMainUI();
    CannonPanelItemCkecker& checker = *mCannonPanelItemCkecker;
    mIsLock = !Account::Has("Account.UnLock_" + mCannonName);
    mBgImage->sprite = mIsLock ? panel.mLockSprite : panel.mUnSelectSprite;
    mIconImage->color = mIsLock ? cBlack : cWhite;
    mMaskImage->gameObject().SetActive(false);
    ShowRequirement();

    if (checker.mIsLevelLimit) {
        if (mIsLock)
            checker.UpdateCheck();
        else if (!mIsHaveSelected)
            Account::Save("Account.NewCannon", "1");
        mNewIcon->gameObject().SetActive(GetHaveSelected());
        return;
    }
    if (checker.mIsMoneyLimit) {
        int balance = Account::Int("Account.Money", 0);
        // The first two cannons never carry the badge, whatever their rule.
        bool affordable = balance >= checker.mUnLockMoney &&
                          !Account::Has("Account.UnLock_" + checker.mCannonItem->mCannonName) &&
                          !IsStarterCannon(mCannonName);
        if (affordable)
            Account::Store("Account.NewCannon", "1");
        mNewIcon->gameObject().SetActive(affordable);
        SaveAccount();
    }
}

std::string CannonPanelItem::RequirementLabel() const {
    const CannonPanelItemCkecker& checker = *mCannonPanelItemCkecker;
    if (checker.mIsLevelLimit)
        return IsLevelReached() ? "CLAIM" : "WIN LEVEL " + std::to_string(checker.mUnLockLevel);
    if (checker.mIsMoneyLimit)
        return std::to_string(checker.mUnLockMoney) + " COINS";
    return "";
}

void CannonPanelItem::ShowRequirement() {
    if (!mRequirement)
        return;
    std::string label = mIsLock ? RequirementLabel() : "";
    mRequirement->SetActive(!label.empty());
    if (mRequirementText)
        mRequirementText->SetText(label);
}

bool CannonPanelItem::GetHaveSelected() {
    if (IsStarterCannon(mCannonName))
        return false;
    mIsLock = !Account::Has("Account.UnLock_" + mCannonName);
    if (Account::Has("Account.mIsHaveSelected_" + mCannonName))
        mIsHaveSelected = true;
    return mIsLock && !mIsHaveSelected && IsLevelReached();
}

void CannonPanelItem::SelectCannon() {
    mIsSelected = true;
    mIsHaveSelected = true;
    Account::Save("Account.mIsHaveSelected_" + mCannonName, "1");
    mBgImage->sprite = CannonPanel::OfMainUI().mSelectSprite;
}

void CannonPanelItem::SelectCannonBtn() {
    mIsSelected = true;
    mIsHaveSelected = true;
    mBgImage->sprite = CannonPanel::OfMainUI().mSelectSprite;
}

void CannonPanelItem::UnSelectCannon() {
    mIsSelected = false;
    mBgImage->sprite = CannonPanel::OfMainUI().mUnSelectSprite;
}

void CannonPanelItem::OnClickItem() { OnTap(false); }

void CannonPanelItem::OnClickItemAds() { OnTap(true); }

void CannonPanelItem::OnTap(bool record) {
    CannonPanel& panel = CannonPanel::OfMainUI();
    CannonPanelItemCkecker& checker = *mCannonPanelItemCkecker;
    panel.mItemUnlockLevelText->gameObject().SetActive(false);
    panel.mItemUnlockMoney->SetActive(false);
    panel.mItemUnlockLevel->SetActive(false);
    if (record)
        panel.SelectCannon(*this);
    else
        panel.SelectCannonBtn(*this);

    if (mIsLock) {
        if (checker.mIsLevelLimit) {
            int level = CannonPanel::CurrentLevel();
            if (checker.mUnLockLevel < level) {
                panel.mItemUnlockLevel->SetActive(true);
                if (!record) {
                    bool free = mCannonName == "Cannon_03";
                    playBtn->SetActive(!free);
                    NopalayBtn->SetActive(free);
                }
            } else {
                panel.mItemUnlockLevelText->gameObject().SetActive(true);
                panel.mItemUnlockLevelText->SetText("CHALLENGE " + std::to_string(level - 1) + "/" +
                                                    std::to_string(checker.mUnLockLevel));
            }
        } else if (checker.mIsMoneyLimit) {
            panel.mItemUnlockMoney->SetActive(true);
            panel.mItemUnlockMoneyText->SetText(std::to_string(checker.mUnLockMoney));
        }
    }
    if (DataManager::mInstance == nullptr)
        return;
    if (!mIsLock) {
        Account::Store("Account.NewCannon", "0");
        mNewIcon->gameObject().SetActive(false);
        // Taking an unlocked cannon makes it the battle's from the next level on.
        Account::Store("Account.Cannon", mCannonName);
    }
    SaveAccount();
}

void CannonPanelItem::OnclickUnlockAdsLvele(const std::string& /*_mCannonName*/) {
    Account::Save("Account.UnLock_" + mCannonName, "1");
    mIsLock = false;
    UpdateItem();
    OnClickItem();
}

void CannonPanelItem::OnClickUnLock() {
    if (DataManager::mInstance == nullptr)
        return;
    CannonPanelItemCkecker& checker = *mCannonPanelItemCkecker;
    if (checker.mIsMoneyLimit) {
        if (Account::Int("Account.Money", 0) < checker.mUnLockMoney)
            return;
        UpdateItem();
    }
    if (checker.mIsLevelLimit && IsLevelReached())
        UpdateItem();
}

void CannonPanelItem::RegisterType() {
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
        .Field("mRequirement", &CannonPanelItem::mRequirement)
        .Field("mRequirementText", &CannonPanelItem::mRequirementText)
        .Field("playBtn", &CannonPanelItem::playBtn)
        .Field("NopalayBtn", &CannonPanelItem::NopalayBtn);
    UiCalls::Register("CannonPanelItem.OnClickItem", &CannonPanelItem::OnClickItem);
    UiCalls::Register("CannonPanelItem.OnClickItemAds", &CannonPanelItem::OnClickItemAds);
}

} // namespace bf
