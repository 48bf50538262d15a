#include "ui/HomePanel.h"

#include "data/Account.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/GameLinks.h"
#include "ui/Toast.h"
#include "ui/UiCalls.h"

namespace bf {
namespace {

void Click(Image& image) {
    if (Animator* animator = image.GetComponent<Animator>())
        animator->SetTrigger("IsClick");
}

const char* const cKindNames[4] = {"single balls", "four-ball bursts", "pierce shots", "laser shots"};

} // namespace

void HomePanel::Start() {
    KeepLooks();
    mShotStarBtn->SetActive(true);
}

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
        if (counts[chosen] <= 0) {
            if (mRefusalToast)
                mRefusalToast->Show(RefusalText(Index, counts[chosen]));
            return;
        }
        for (int i = 0; i < 4; ++i) {
            images[i]->sprite = i == chosen ? mSelectSprite : mNoSelectSprite;
            ShowReady(i);
        }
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
    for (int i = 0; i < 4; ++i) {
        if (counts[i] > 0)
            continue;
        // A kind the player never had wears the lock; one spent shows empty, greyed with its 0.
        if (IsLocked(i + 1, counts[i])) {
            images[i]->sprite = mLockSprite;
            ShowReady(i);
        } else {
            images[i]->sprite = mEmptySprite;
            ShowEmpty(i);
        }
    }
}

bool HomePanel::IsLocked(int Index, int count) {
    if ((Index != 3 && Index != 4) || count > 0 || DataManager::mInstance == nullptr)
        return false;
    return Account::Int("Account.Level", 1) <= cFirstChestLevel;
}

std::string HomePanel::RefusalText(int Index, int count) {
    if (Index < 1 || Index > 4)
        return {};
    std::string kind = cKindNames[Index - 1];
    kind[0] = static_cast<char>(kind[0] - 'a' + 'A');
    if (IsLocked(Index, count))
        return kind + " come from the chest of level " + std::to_string(cFirstChestLevel);
    if (Index <= 2)
        return "No " + std::string(cKindNames[Index - 1]) + " left this level";
    return "No " + std::string(cKindNames[Index - 1]) + " left: chests bring more";
}

void HomePanel::KeepLooks() {
    if (mLooksKept)
        return;
    for (int i = 0; i < 4; ++i) {
        if (Image* button = ButtonOf(i))
            mLooks[static_cast<size_t>(i)].button = button->color;
        if (Image* icon = IconOf(i))
            mLooks[static_cast<size_t>(i)].icon = icon->color;
        if (Text* count = CountOf(i))
            mLooks[static_cast<size_t>(i)].count = count->color;
    }
    mLooksKept = true;
}

void HomePanel::ShowReady(int kind) {
    KeepLooks();
    const Look& look = mLooks[static_cast<size_t>(kind)];
    if (Image* button = ButtonOf(kind))
        button->color = look.button;
    if (Image* icon = IconOf(kind))
        icon->color = look.icon;
    if (Text* count = CountOf(kind))
        count->color = look.count;
}

void HomePanel::ShowEmpty(int kind) {
    KeepLooks();
    const Look& look = mLooks[static_cast<size_t>(kind)];
    if (Image* button = ButtonOf(kind))
        button->color = mEmptyColor;
    if (Image* icon = IconOf(kind))
        icon->color = look.icon * mEmptyContentTint;
    if (Text* count = CountOf(kind))
        count->color = look.count * mEmptyContentTint;
}

Image* HomePanel::ButtonOf(int kind) const {
    const Ref<Image>* images[4] = {&mSingleCountImage, &mFourCountImage, &mPierceCountImage, &mLaserCountImage};
    return images[kind]->get();
}

Text* HomePanel::CountOf(int kind) const {
    const Ref<Text>* texts[4] = {&mSingleCountText, &mFourCountText, &mPierceCountText, &mLaserCountText};
    return texts[kind]->get();
}

// The icon is the button's first child with an image of its own.
Image* HomePanel::IconOf(int kind) const {
    Image* button = ButtonOf(kind);
    if (button == nullptr)
        return nullptr;
    for (Transform* child : button->transform().children())
        if (auto* icon = child->gameObject().GetComponent<Image>())
            return icon;
    return nullptr;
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
        .Field("mEmptySprite", &HomePanel::mEmptySprite)
        .Field("mEmptyColor", &HomePanel::mEmptyColor)
        .Field("mEmptyContentTint", &HomePanel::mEmptyContentTint)
        .Field("mRefusalToast", &HomePanel::mRefusalToast)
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
