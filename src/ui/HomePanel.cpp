#include "ui/HomePanel.h"

#include "engine/core/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Account.h"
#include "ui/GameLinks.h"
#include "ui/UiCalls.h"

namespace bf {
namespace {

void Click(Image& image) {
    if (Animator* animator = image.GetComponent<Animator>())
        animator->SetTrigger("IsClick");
}

} // namespace

void HomePanel::Start() { mShotStarBtn->SetActive(true); }

void HomePanel::ShowPanel() {
    UpdateInfoBulletCount();
    gameObject().SetActive(true);
}

void HomePanel::ShotPanel() { gameObject().SetActive(false); }

void HomePanel::ShotStarBtn() { mShotStarBtn->SetActive(false); }

void HomePanel::UpdateInfoBulletCount() {
    mPierceCountText->SetText(Account::Text("Account.mPierceCount"));
    mLaserCountText->SetText(Account::Text("Account.mLaserCount"));
    if (GameLinks::HasRig()) {
        GameLinks::Counts shots = GameLinks::ShotCounts();
        mSingleCountText->SetText(std::to_string(shots.single));
        mFourCountText->SetText(std::to_string(shots.four));
    }
}

void HomePanel::SetBulletBall(int Index) {
    GameLinks::Counts shots = GameLinks::ShotCounts();
    Image* images[4] = {&*mSingleCountImage, &*mFourCountImage, &*mPierceCountImage, &*mLaserCountImage};
    int counts[4] = {shots.single, shots.four, shots.pierce, shots.laser};
    if (Index >= 1 && Index <= 4) {
        int chosen = Index - 1;
        if (Index != 1)
            ShotStarBtn();
        if (counts[chosen] <= 0)
            return;
        for (int i = 0; i < 4; ++i)
            images[i]->sprite = i == chosen ? mSelectSprite : mNoSelectSprite;
        if (Index != 1 || mIsStart)
            Click(*images[chosen]);
        if (Index == 1)
            mIsStart = true;
    }
    UpdateInfoBulletImage();
    mOutText->SetActive(false);
    GameLinks::SetType(Index);
}

void HomePanel::UpdateInfoBulletImage() {
    GameLinks::Counts shots = GameLinks::ShotCounts();
    Image* images[4] = {&*mSingleCountImage, &*mFourCountImage, &*mPierceCountImage, &*mLaserCountImage};
    int counts[4] = {shots.single, shots.four, shots.pierce, shots.laser};
    for (int i = 0; i < 4; ++i)
        if (counts[i] <= 0)
            images[i]->sprite = mLockSprite;
}

void HomePanel::UpdatePanelInfo() {}

void HomePanel::RegisterType() {
    TypeRegistry::Register<HomePanel>("HomePanel")
        .Field("mSingleCountImage", &HomePanel::mSingleCountImage)
        .Field("mFourCountImage", &HomePanel::mFourCountImage)
        .Field("mPierceCountImage", &HomePanel::mPierceCountImage)
        .Field("mLaserCountImage", &HomePanel::mLaserCountImage)
        .Field("mSelectSprite", &HomePanel::mSelectSprite)
        .Field("mNoSelectSprite", &HomePanel::mNoSelectSprite)
        .Field("mLockSprite", &HomePanel::mLockSprite)
        .Field("mSingleCountText", &HomePanel::mSingleCountText)
        .Field("mFourCountText", &HomePanel::mFourCountText)
        .Field("mPierceCountText", &HomePanel::mPierceCountText)
        .Field("mLaserCountText", &HomePanel::mLaserCountText)
        .Field("mShotStarBtn", &HomePanel::mShotStarBtn)
        .Field("mOutText", &HomePanel::mOutText)
        .Field("mIsStart", &HomePanel::mIsStart);
    UiCalls::Register("HomePanel.ShowPanel", &HomePanel::ShowPanel);
    UiCalls::Register("HomePanel.ShotPanel", &HomePanel::ShotPanel);
    UiCalls::Register("HomePanel.SetBulletBall", &HomePanel::SetBulletBall);
}

} // namespace bf
