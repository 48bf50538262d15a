#include "CannonFixture.h"

#include "engine/core/Transform.h"
#include "shooting/RotateSelf2.h"

using namespace bf;

namespace {

class CannonPanelTest : public test::CannonFixture {};

TEST_F(CannonPanelTest, SceneFilesValidate) {
    for (const char* file : {"scenes/templates/cannons.json", "scenes/templates/cannon_panel.json"})
        EXPECT_NO_THROW(SceneFile::Validate(std::filesystem::path(BF_SOURCE_DIR) / file)) << file;
}

TEST_F(CannonPanelTest, BuyingWithTheExactPriceLeavesZeroUnlocksAndEquips) {
    SetMoney(150);
    mCoins->Start(); // the counter's copy, taken when it starts
    mPanel->ShowCannonPanel();
    ASSERT_TRUE(Item("Cannon_02").mIsLock);
    Tap("Cannon_02");
    ASSERT_TRUE(Shown("Unlock/Money"));
    EXPECT_EQ(mPanel->mItemUnlockMoneyText->text(), "150");
    EXPECT_EQ(mPanel->mSelectCannon.get(), &Item("Cannon_02"));

    Press("Unlock/Money/Buy");
    EXPECT_EQ(Account::Text("Account.Money"), "0");
    EXPECT_TRUE(Account::Has("Account.UnLock_Cannon_02"));
    EXPECT_FALSE(Item("Cannon_02").mIsLock);
    EXPECT_EQ(Item("Cannon_02").mIconImage->color, glm::vec4(1.0f));
    EXPECT_FALSE(Shown("Unlock/Money"));
    EXPECT_EQ(mCoins->mMoney, 0);
    EXPECT_EQ(mCoins->mMoneyText->text(), "0");
    // A cannon bought is the one taken into the next level.
    EXPECT_EQ(Account::Text("Account.Cannon"), "Cannon_02");
    EXPECT_EQ(CannonPanel::BattleCannonName(), "Cannon_02");

    // What was saved is what a new run reads.
    DataManager::mInstance->getDataItemDeep("Account")->mItemList.clear();
    DataManager::mInstance->LoadDataItem("Account", "Account.dat");
    EXPECT_EQ(Account::Text("Account.Money"), "0");
    EXPECT_TRUE(Account::Has("Account.UnLock_Cannon_02"));
    EXPECT_EQ(Account::Text("Account.Cannon"), "Cannon_02");

    // A second press cannot charge again for the same cannon.
    SetMoney(500);
    mPanel->OnClickUnLock();
    EXPECT_EQ(Account::Text("Account.Money"), "500");
}

TEST_F(CannonPanelTest, TooFewCoinsBuyNothing) {
    SetMoney(149);
    mPanel->ShowCannonPanel();
    Tap("Cannon_02");
    Press("Unlock/Money/Buy");
    EXPECT_EQ(Account::Text("Account.Money"), "149");
    EXPECT_FALSE(Account::Has("Account.UnLock_Cannon_02"));
    EXPECT_TRUE(Item("Cannon_02").mIsLock);
    EXPECT_TRUE(Shown("Unlock/Money"));
    EXPECT_EQ(Account::Text("Account.Cannon"), "Cannon_01");
}

TEST_F(CannonPanelTest, PurchaseNeedsACoinRuleAndACurrentCannon) {
    SetMoney(5000);
    mPanel->OnClickUnLock(); // nothing tapped yet
    SetLevelNumber(20);
    mPanel->ShowCannonPanel();
    Tap("Cannon_05"); // a level cannon: no price
    mPanel->OnClickUnLock();
    EXPECT_EQ(Account::Text("Account.Money"), "5000");
    EXPECT_FALSE(Account::Has("Account.UnLock_Cannon_05"));
}

TEST_F(CannonPanelTest, Cannon03IsClaimedByATapWithoutVideo) {
    SetLevelNumber(6); // level 5 got past
    mPanel->ShowCannonPanel();
    Tap("Cannon_03");
    ASSERT_TRUE(Shown("Unlock/Claim"));
    EXPECT_TRUE(Shown("Unlock/Claim/Free"));
    EXPECT_FALSE(Shown("Unlock/Claim/Video"));

    Press("Unlock/Claim/Free");
    EXPECT_EQ(Account::Text("Account.UnLock_Cannon_03"), "1");
    EXPECT_FALSE(Item("Cannon_03").mIsLock);
    EXPECT_FALSE(Shown("Unlock/Claim"));
    EXPECT_EQ(Account::Text("Account.Cannon"), "Cannon_03");
}

TEST_F(CannonPanelTest, OtherReachedLevelCannonsOfferTheVideo) {
    SetLevelNumber(16);
    mPanel->ShowCannonPanel();
    Tap("Cannon_05");
    ASSERT_TRUE(Shown("Unlock/Claim"));
    EXPECT_TRUE(Shown("Unlock/Claim/Video"));
    EXPECT_FALSE(Shown("Unlock/Claim/Free"));
    // Without an ad manager no video is ready: the claim does nothing.
    Press("Unlock/Claim/Video");
    EXPECT_FALSE(Account::Has("Account.UnLock_Cannon_05"));
    EXPECT_TRUE(Item("Cannon_05").mIsLock);
    EXPECT_TRUE(Shown("Unlock/Claim"));
}

TEST_F(CannonPanelTest, TheVideoRewardUnlocksTheCurrentCannon) {
    SetLevelNumber(16);
    mPanel->ShowCannonPanel();
    Tap("Cannon_05");
    mPanel->VideoAddBulletSuccess();
    EXPECT_TRUE(Account::Has("Account.UnLock_Cannon_05"));
    EXPECT_FALSE(Shown("Unlock/Claim"));
    EXPECT_EQ(Account::Text("Account.Cannon"), "Cannon_05");
}

TEST_F(CannonPanelTest, ClaimButtonWaitsWhileNoVideoIsReady) {
    SetLevelNumber(16);
    mPanel->ShowCannonPanel();
    Tap("Cannon_05");
    GameObject& spinner = Widget("Unlock/Claim/Video/Waiting");
    spinner.SetActive(false);
    Frames(2);
    EXPECT_TRUE(spinner.activeSelf());
    EXPECT_TRUE(spinner.GetComponent<RotateSelf2>()->enabled());
    EXPECT_EQ(mPanel->mVideoText->color, mPanel->mVideoFalseColor);
    EXPECT_EQ(mPanel->mVideoPlayIcon->color, mPanel->mVideoFalseColor);
    EXPECT_EQ(mPanel->mVideoCoinIcon->color, mPanel->mVideoFalseColor);
    EXPECT_TRUE(mPanel->mVideoCoinIcon->gameObject().activeSelf());
}

TEST_F(CannonPanelTest, OpeningSelectsAndRecordsTheStoredCannon) {
    Account::Store("Account.UnLock_Cannon_04", "1");
    Account::Save("Account.Cannon", "Cannon_04");
    mPanel->ShowCannonPanel();
    EXPECT_TRUE(mPanel->gameObject().activeSelf());
    CannonPanelItem& stored = Item("Cannon_04");
    EXPECT_TRUE(stored.mIsSelected);
    EXPECT_TRUE(stored.mIsHaveSelected);
    EXPECT_EQ(Account::Text("Account.mIsHaveSelected_Cannon_04"), "1");
    EXPECT_EQ(stored.mBgImage->sprite, mPanel->mSelectSprite);
    for (const Ref<CannonPanelItem>& item : mPanel->mCannonItemList) {
        if (item.get() == &stored)
            continue;
        EXPECT_FALSE(item->mIsSelected) << item->mCannonName;
        // Locked or not, the others carry the unselected background after the pass.
        EXPECT_EQ(item->mBgImage->sprite, mPanel->mUnSelectSprite) << item->mCannonName;
        EXPECT_FALSE(Account::Has("Account.mIsHaveSelected_" + item->mCannonName)) << item->mCannonName;
    }
    EXPECT_EQ(Item("Cannon_06").mIconImage->color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // The current cannon waits for a tap; the large picture already shows the stored one.
    EXPECT_FALSE(mPanel->mSelectCannon);
    const auto* big = mPanel->mCannonIcon->GetComponent<CannonPicture>();
    EXPECT_FLOAT_EQ(big->mBarrelLength, stored.mIconImage->GetComponent<CannonPicture>()->mBarrelLength);
    EXPECT_EQ(big->mBarrelColor, stored.mIconImage->GetComponent<CannonPicture>()->mBarrelColor);
}

TEST_F(CannonPanelTest, ALockedCannonCanBeLookedAtButNotTakenIntoBattle) {
    mPanel->ShowCannonPanel();
    Tap("Cannon_08");
    EXPECT_EQ(mPanel->mSelectCannon.get(), &Item("Cannon_08"));
    EXPECT_EQ(mPanel->mCannonIcon->GetComponent<CannonPicture>()->mBarrelColor,
              Item("Cannon_08").mIconImage->GetComponent<CannonPicture>()->mBarrelColor);
    EXPECT_EQ(Account::Text("Account.Cannon"), "Cannon_01");
    // Even a stored name of a locked cannon falls back to the first one in battle.
    Account::Save("Account.Cannon", "Cannon_08");
    EXPECT_EQ(CannonPanel::BattleCannonName(), "Cannon_01");
    Tap("Cannon_01");
    EXPECT_EQ(Account::Text("Account.Cannon"), "Cannon_01");
}

TEST_F(CannonPanelTest, ChallengeLineCountsCompletedLevels) {
    Rule("Cannon_05").mUnLockLevel = 10;
    struct Case {
        int level;
        const char* text; // empty: the claim is offered
    };
    for (Case c : {Case{1, "CHALLENGE 0/10"}, Case{4, "CHALLENGE 3/10"}, Case{10, "CHALLENGE 9/10"}, Case{11, ""}}) {
        SetLevelNumber(c.level);
        mPanel->ShowCannonPanel();
        Tap("Cannon_05");
        if (*c.text != '\0') {
            EXPECT_TRUE(Shown("Unlock/LevelText")) << c.level;
            EXPECT_FALSE(Shown("Unlock/Claim")) << c.level;
            EXPECT_EQ(mPanel->mItemUnlockLevelText->text(), c.text);
        } else {
            EXPECT_FALSE(Shown("Unlock/LevelText")) << c.level;
            EXPECT_TRUE(Shown("Unlock/Claim")) << c.level;
        }
    }
}

TEST_F(CannonPanelTest, NewCannonFlagIgnoresTheFirstEntry) {
    SetLevelNumber(5);
    // Only the first entry would carry the badge: locked, never selected, its level got past.
    CannonPanelItem& first = *mPanel->mCannonItemList[0];
    first.mCannonName = "Cannon_00";
    first.mCannonPanelItemCkecker->mIsLevelLimit = true;
    first.mCannonPanelItemCkecker->mUnLockLevel = 2;
    ASSERT_TRUE(first.GetHaveSelected());
    Account::Save("Account.NewCannon", "1");
    mPanel->GetNoHaveNewCannon();
    EXPECT_EQ(Account::Text("Account.NewCannon"), "0");

    // A later entry that qualifies sets the flag.
    Rule("Cannon_03").mUnLockLevel = 2;
    mPanel->GetNoHaveNewCannon();
    EXPECT_EQ(Account::Text("Account.NewCannon"), "1");
    // Selected once, it no longer counts.
    Account::Save("Account.mIsHaveSelected_Cannon_03", "1");
    mPanel->GetNoHaveNewCannon();
    EXPECT_EQ(Account::Text("Account.NewCannon"), "0");
}

TEST_F(CannonPanelTest, LevelLadderOfTheCollection) {
    // Entry 0 without a level rule, level cannons at 1, 2, 3 unlocking at 3, 6 and 9.
    mPanel->mCannonItemList.resize(4);
    int levels[] = {3, 6, 9};
    for (int i = 1; i <= 3; ++i) {
        CannonPanelItemCkecker& rule = *mPanel->mCannonItemList[i]->mCannonPanelItemCkecker;
        rule.mIsLevelLimit = true;
        rule.mIsMoneyLimit = false;
        rule.mUnLockLevel = levels[i - 1];
    }
    struct Row {
        int level, next, current;
    };
    Row rows[] = {{1, 3, -1}, {2, 3, -1}, {3, 3, -1}, {4, 3, 3},  {5, 6, 3},   {6, 6, 3},   {7, 6, 6},
                  {8, 9, 6},  {9, 9, 6},  {10, 9, -1}, {11, -1, -1}, {12, -1, -1}, {40, -1, -1}};
    for (Row row : rows) {
        SetLevelNumber(row.level);
        EXPECT_EQ(mPanel->GetNextCannonLevel(), row.next) << "level " << row.level;
        EXPECT_EQ(mPanel->GetCurrentCannonLevel(), row.current) << "level " << row.level;
    }
    // A cannon with both rules is not a level cannon of the ladder.
    mPanel->mCannonItemList[2]->mCannonPanelItemCkecker->mIsMoneyLimit = true;
    SetLevelNumber(5);
    EXPECT_EQ(mPanel->GetNextCannonLevel(), 9);
    EXPECT_EQ(mPanel->GetCurrentCannonLevel(), 3);
}

TEST_F(CannonPanelTest, LevelCannonsReachedRaiseTheNewCannonFlag) {
    SetLevelNumber(5);
    mPanel->CheckLevelLimitCannon();
    EXPECT_EQ(Account::Text("Account.NewCannon"), "0");
    SetLevelNumber(6);
    mPanel->CheckLevelLimitCannon();
    EXPECT_EQ(Account::Text("Account.NewCannon"), "1");
}

TEST_F(CannonPanelTest, WatchiTipGetCannonUnlocksByName) {
    mPanel->ShowCannonPanel();
    mPanel->WatchiTipGetCannon("Cannon_07");
    EXPECT_TRUE(Account::Has("Account.UnLock_Cannon_07"));
    EXPECT_FALSE(Item("Cannon_07").mIsLock);
    EXPECT_FALSE(Account::Has("Account.UnLock_Cannon_06"));
}

TEST_F(CannonPanelTest, BackClosesThePanel) {
    mPanel->ShowCannonPanel();
    Press("Back");
    EXPECT_FALSE(mPanel->gameObject().activeSelf());
}

} // namespace
