#include "CannonFixture.h"

using namespace bf;

namespace {

class CannonItemTest : public test::CannonFixture {
protected:
    bool Badge(const std::string& name) { return Item(name).mNewIcon->gameObject().activeSelf(); }
};

TEST_F(CannonItemTest, AnUnlockItemOfValueZeroStillUnlocks) {
    Account::Save("Account.UnLock_Cannon_04", "0");
    CannonPanelItem& item = Item("Cannon_04");
    item.UpdateItem();
    EXPECT_FALSE(item.mIsLock);
    EXPECT_EQ(item.mIconImage->color, glm::vec4(1.0f));
    EXPECT_EQ(item.mBgImage->sprite, mPanel->mUnSelectSprite);

    CannonPanelItem& locked = Item("Cannon_06");
    locked.UpdateItem();
    EXPECT_TRUE(locked.mIsLock);
    EXPECT_EQ(locked.mIconImage->color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(locked.mBgImage->sprite, mPanel->mLockSprite);
}

TEST_F(CannonItemTest, TheFirstTwoCannonsNeverCarryTheBadge) {
    // Far past every level and rich enough for every price, nothing ever selected.
    SetLevelNumber(60);
    SetMoney(100000);
    for (bool unlocked : {false, true}) {
        for (const char* name : {"Cannon_01", "Cannon_02"}) {
            CannonPanelItem& item = Item(name);
            if (unlocked)
                Account::Save(std::string("Account.UnLock_") + name, "1");
            else
                DataManager::mInstance->getDataItemDeep("Account")->mItemList.erase(
                    std::remove_if(DataManager::mInstance->getDataItemDeep("Account")->mItemList.begin(),
                                   DataManager::mInstance->getDataItemDeep("Account")->mItemList.end(),
                                   [&](const DataItemPtr& entry) { return entry->mKey == std::string("UnLock_") + name; }),
                    DataManager::mInstance->getDataItemDeep("Account")->mItemList.end());
            for (bool levelRule : {false, true}) {
                item.mCannonPanelItemCkecker->mIsLevelLimit = levelRule;
                item.mCannonPanelItemCkecker->mIsMoneyLimit = !levelRule;
                item.mCannonPanelItemCkecker->mUnLockLevel = 3;
                item.mNewIcon->gameObject().SetActive(true);
                item.UpdateItem();
                EXPECT_EQ(item.mIsLock, !unlocked) << name;
                EXPECT_FALSE(item.GetHaveSelected()) << name << (unlocked ? " unlocked" : " locked");
                EXPECT_FALSE(Badge(name)) << name << (unlocked ? " unlocked" : " locked") << (levelRule ? ", level rule" : ", coin rule");
            }
        }
    }
    // The others do: a reached level cannon and an affordable coin cannon.
    Account::Save("Account.NewCannon", "0");
    Item("Cannon_05").UpdateItem();
    EXPECT_TRUE(Badge("Cannon_05"));
    Item("Cannon_04").UpdateItem();
    EXPECT_TRUE(Badge("Cannon_04"));
    EXPECT_EQ(Account::Text("Account.NewCannon"), "1");
}

TEST_F(CannonItemTest, APriceEqualToTheBalanceCountsAsAffordable) {
    SetMoney(350);
    Item("Cannon_04").UpdateItem();
    EXPECT_TRUE(Badge("Cannon_04"));
    EXPECT_EQ(Account::Text("Account.NewCannon"), "1");
    SetMoney(349);
    Item("Cannon_04").UpdateItem();
    EXPECT_FALSE(Badge("Cannon_04"));
}

TEST_F(CannonItemTest, BadgeOfALevelCannonGoesOnceSelected) {
    SetLevelNumber(16); // Cannon_05 unlocks at level 15
    CannonPanelItem& item = Item("Cannon_05");
    item.UpdateItem();
    EXPECT_TRUE(Badge("Cannon_05"));
    SetLevelNumber(15); // not yet got past
    item.UpdateItem();
    EXPECT_FALSE(Badge("Cannon_05"));
    SetLevelNumber(16);
    mPanel->SelectCannon(item); // records the selection
    item.UpdateItem();
    EXPECT_FALSE(Badge("Cannon_05"));
    EXPECT_EQ(Account::Text("Account.mIsHaveSelected_Cannon_05"), "1");
}

TEST_F(CannonItemTest, TappingAnUnlockedCannonClearsTheFlagAndBadge) {
    Account::Save("Account.UnLock_Cannon_06", "1");
    Account::Save("Account.NewCannon", "1");
    CannonPanelItem& item = Item("Cannon_06");
    item.mNewIcon->gameObject().SetActive(true);
    mPanel->ShowCannonPanel();
    Tap("Cannon_06");
    EXPECT_EQ(Account::Text("Account.NewCannon"), "0");
    EXPECT_FALSE(Badge("Cannon_06"));
    EXPECT_TRUE(item.mIsSelected);
    // A plain tap highlights without recording the selection.
    EXPECT_FALSE(Account::Has("Account.mIsHaveSelected_Cannon_06"));
    EXPECT_EQ(Account::Text("Account.Cannon"), "Cannon_06");
    item.OnClickItemAds();
    EXPECT_EQ(Account::Text("Account.mIsHaveSelected_Cannon_06"), "1");
}

TEST_F(CannonItemTest, TheAlternativeTapLeavesTheClaimButtonsAlone) {
    SetLevelNumber(6);
    mPanel->ShowCannonPanel();
    Widget("Unlock/Claim/Video").SetActive(true);
    Widget("Unlock/Claim/Free").SetActive(false);
    Item("Cannon_03").OnClickItemAds();
    EXPECT_TRUE(Shown("Unlock/Claim"));
    EXPECT_TRUE(Shown("Unlock/Claim/Video"));
    EXPECT_FALSE(Shown("Unlock/Claim/Free"));
}

TEST_F(CannonItemTest, MaskFillFollowsTheUnlockCount) {
    CannonPanelItemCkecker& rule = Rule("Cannon_07"); // level 30
    CannonPanelItem& item = Item("Cannon_07");
    rule.UpdateCheckLevel();
    EXPECT_FLOAT_EQ(item.mMaskImage->fillAmount(), 1.0f); // 31/30, clamped
    Account::Save("Account.UnLockCount", "10");
    rule.UpdateCheckLevel();
    EXPECT_FLOAT_EQ(item.mMaskImage->fillAmount(), 21.0f / 30.0f);
    // The refresh hides the mask whatever its fill.
    item.mMaskImage->gameObject().SetActive(true);
    item.UpdateItem();
    EXPECT_FALSE(item.mMaskImage->gameObject().activeSelf());
    // The coin rule empties the mask.
    Rule("Cannon_04").UpdateCheckLevel();
    EXPECT_FLOAT_EQ(Item("Cannon_04").mMaskImage->fillAmount(), 0.0f);
    // mIsCheck off: the check does nothing.
    rule.mIsCheck = false;
    item.mMaskImage->SetFillAmount(0.25f);
    rule.UpdateCheck();
    EXPECT_FLOAT_EQ(item.mMaskImage->fillAmount(), 0.25f);
}

TEST_F(CannonItemTest, WithoutDataManagerRefreshesDoNothing) {
    CannonPanelItem& item = Item("Cannon_04");
    item.mIsLock = true;
    Object::Destroy(&DataManager::mInstance->gameObject());
    Frames(1);
    ASSERT_EQ(DataManager::mInstance, nullptr);
    item.UpdateItem();
    item.OnClickUnLock();
    EXPECT_TRUE(item.mIsLock);
    // The tap still fills in the unlock area, and writes nothing.
    mPanel->gameObject().SetActive(true);
    Tap("Cannon_04");
    EXPECT_TRUE(Shown("Unlock/Money"));
}

TEST_F(CannonItemTest, ALockedPictureIsABlackSilhouette) {
    mPanel->ShowCannonPanel();
    Frames(2);
    auto* locked = Item("Cannon_08").mIconImage->GetComponent<CannonPicture>();
    auto* open = Item("Cannon_01").mIconImage->GetComponent<CannonPicture>();
    ASSERT_FALSE(locked->Parts().empty());
    for (Image* part : locked->Parts())
        EXPECT_EQ(glm::vec3(part->color), glm::vec3(0.0f)) << part->name();
    bool coloured = false;
    for (Image* part : open->Parts())
        coloured = coloured || glm::vec3(part->color) != glm::vec3(0.0f);
    EXPECT_TRUE(coloured);
    // A longer barrel is drawn longer: every picture shares one scale.
    auto barrelWidth = [](CannonPicture& picture) {
        for (Image* part : picture.Parts())
            if (part->name() == "Barrel")
                return part->GetComponent<RectTransform>()->rect().size().x;
        return 0.0f;
    };
    EXPECT_GT(barrelWidth(*Item("Cannon_04").mIconImage->GetComponent<CannonPicture>()), barrelWidth(*open) * 1.3f);
}

} // namespace
