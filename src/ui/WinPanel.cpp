#include "ui/WinPanel.h"

#include "engine/ui/RectTransform.h"

#include "data/Account.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Require.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/MainUI.h"
#include "shooting/ShotReplay.h"
#include "ui/BattelPanel.h"
#include "ui/CommonPanel.h"
#include "ui/GameLinks.h"
#include "ui/GameSprites.h"
#include "ui/LevelStars.h"
#include "ui/UiCalls.h"

#include <fmt/format.h>

namespace bf {
namespace {

int LevelInSet() { return Account::Int("Account.Level") % 4; }

const char* const cStarTweenId = "WinPanel.Stars";

// The highest level whose victory coins were paid; a level replayed or re-won pays nothing.
const char* const cPaidLevelKey = "Account.VictoryPaidLevel";

bool ClaimVictoryCoins() {
    int level = Account::Int("Account.Level");
    if (level <= Account::Int(cPaidLevelKey, 0))
        return false;
    // Stored before the coins, so the one save of the balance carries both.
    Account::Store(cPaidLevelKey, std::to_string(level));
    return true;
}

} // namespace

int WinPanel::PierceGrant(int pierce) {
    if (pierce <= 10)
        return 7;
    if (pierce <= 20)
        return 3;
    return 1;
}

int WinPanel::LaserGrant(int laser) { return laser <= 1 ? 1 : 0; }

void WinPanel::Awake() {
    // The chest's lid: closed at rest, open (and a little larger) while "IsOpen" is set.
    if (mChestAnim) {
        Animator::Pose closed;
        closed.sprite = GameSprites::ChestClosed();
        Animator::Pose open;
        open.sprite = GameSprites::ChestOpen();
        open.scale = glm::vec3(1.12f);
        mChestAnim->ConfigureBool("IsOpen", closed, open, 0.3f);
    }
}

void WinPanel::ShowPanel() {
    int m = LevelInSet();
    mChest_LevelText->SetText(std::to_string(m - 1));
    mChest_NextLevelText->SetText("4");
    float x = static_cast<float>(m) * 0.25f;
    if (x == 0.0f) {
        mChest_LevelText->SetText("3");
        x = 1.0f;
    }
    mChestPer->SetFillAmount(x - 0.25f);
    mNextBtn->SetActive(false);
    ShowReplayRow();
    gameObject().SetActive(true);
    mFill.Kill();

    if (MainUI::mInstance != nullptr && MainUI::mInstance->mReplayLevel > 0) {
        // An earlier level won again gives its stars only: the chest stays where the furthest
        // level left it, and the coins were paid the first time.
        mIsLockMove = false;
        mNextBtn->SetActive(true);
        const int stars = LevelStars::AwardThisLevel();
        mStarsEarned = stars;
        mEntrance.Begin(gameObject(), CardEntrance::Wait::Fall, [this, stars] { Present(stars, false); });
        return;
    }

    targetValue = x;
    mLockTo = x;
    mIsLockMove = true;
    currentValue = x - 0.25f;

    // The victory pays coins now; they fly up from the chest once the card is in view.
    bool paid = false;
    if (mRewardCoins > 0 && MainUI::mInstance != nullptr && MainUI::mInstance->mCommonPanel && ClaimVictoryCoins()) {
        MainUI::mInstance->mCommonPanel->AddMoney(mRewardCoins);
        paid = true;
    }
    const int stars = LevelStars::AwardThisLevel();
    mStarsEarned = stars;
    // The player watches the fall first: the card, its bar, stars and coins wait for it.
    mEntrance.Begin(gameObject(), CardEntrance::Wait::Fall, [this, stars, paid] { Present(stars, paid); });
}

// What the card shows as it comes in: the chest bar filling, the stars and the coins.
void WinPanel::Present(int stars, bool coinsPaid) {
    if (mIsLockMove) {
        mFill.Kill();
        mFill = Tween::To([this] { return currentValue; }, [this](float value) { currentValue = value; }, targetValue, cFillSeconds)
                    .SetTarget(this);
    }
    if (coinsPaid && MainUI::mInstance != nullptr && MainUI::mInstance->mCommonPanel) {
        CommonPanel& coins = *MainUI::mInstance->mCommonPanel;
        glm::vec3 from = mRewardCoinPoint ? mRewardCoinPoint->position() : transform().position();
        for (int i = 0; coins.mGoldImage && i < cFlyingCoins; ++i)
            coins.GoldUp(from + glm::vec3(static_cast<float>(i - cFlyingCoins / 2) * cCoinSpacing, 0.0f, 0.0f));
    }
    ShowStars(stars);
}

void WinPanel::ShowStars(int earned) {
    mStarsEarned = earned;
    Tween::Kill(cStarTweenId);
    for (size_t i = 0; i < mStarImages.size(); ++i) {
        Image* star = mStarImages[i].get();
        if (star == nullptr)
            continue;
        const bool lit = static_cast<int>(i) < earned;
        star->color = lit ? mStarLitColor : mStarDimColor;
        Transform& place = star->transform();
        if (!lit) {
            place.SetLocalScale(glm::vec3(1.0f));
            continue;
        }
        // The earned stars pop in one after the other.
        place.SetLocalScale(glm::vec3(0.0f));
        Tween::To([&place] { return place.localScale().x; }, [&place](float scale) { place.SetLocalScale(glm::vec3(scale)); }, 1.0f,
                  cStarPopSeconds)
            .SetDelay(cStarDelay * static_cast<float>(i + 1))
            .SetEase(Ease::OutBack)
            .SetId(cStarTweenId)
            .SetTarget(star);
    }
}

void WinPanel::ShotPanel() {
    // Closed from any state: the next victory starts from a settled, closed chest.
    mEntrance.Cancel();
    mFill.Kill();
    mIsLockMove = false;
    if (mGetChestPlane)
        mGetChestPlane->SetActive(false);
    if (mChestAnim)
        mChestAnim->SetBool("IsOpen", false);
    gameObject().SetActive(false);
}

void WinPanel::OnDisable() { mEntrance.Cancel(); }

std::function<void()> WinPanel::sOnShare;

void WinPanel::ShowReplayRow() {
    if (mReplayBtn)
        mReplayBtn->SetActive(ShotReplay::CanPlay() || sOnShare);
    bool replay = ShotReplay::CanPlay();
    for (GameObject* button : {mReplayPlayBtn.get(), mReplaySaveBtn.get()})
        if (button != nullptr)
            button->SetActive(replay);
    if (!mShareBtn)
        return;
    bool share = static_cast<bool>(sOnShare);
    mShareBtn->SetActive(share);
    // Without SHARE the row keeps REPLAY and SAVE in the card's middle: it moves by half of what
    // SHARE and its gap take.
    auto* row = mReplayBtn ? mReplayBtn->GetComponent<RectTransform>() : nullptr;
    auto* shareRect = mShareBtn->GetComponent<RectTransform>();
    auto* saveRect = mReplaySaveBtn ? mReplaySaveBtn->GetComponent<RectTransform>() : nullptr;
    if (row == nullptr || shareRect == nullptr || saveRect == nullptr)
        return;
    float shareLeft = shareRect->anchoredPosition().x - shareRect->sizeDelta().x * 0.5f;
    float saveRight = saveRect->anchoredPosition().x + saveRect->sizeDelta().x * 0.5f;
    float shift = share ? 0.0f : (shareLeft - saveRight + shareRect->sizeDelta().x) * 0.5f;
    row->SetAnchoredPosition({shift, row->anchoredPosition().y});
}

void WinPanel::Share() {
    if (sOnShare)
        sOnShare();
}

void WinPanel::Update() {
    mEntrance.Update();
    // For whoever watches the log (the page's tests tap the card's buttons once it is in).
    if (mEntrance.shown() && !mCardTold)
        Log::Info("victory card in view");
    mCardTold = mEntrance.shown();
    ShowReplayRow();
    if (!mIsLockMove)
        return;
    mChestPer->SetFillAmount(currentValue);
    if (mChestPer->fillAmount() < mLockTo)
        return;
    mIsLockMove = false;
    int m = LevelInSet();
    mNextBtn->SetActive(true);
    if (m != 0) {
        mChest_LevelText->SetText(std::to_string(m));
        return;
    }
    mNextBtn->SetActive(false);
    mChest_LevelText->SetText("4");
    ShowChestPanel();
}

void WinPanel::ShowChestPanel() {
    mChestAnim->SetBool("IsOpen", true);
    GameLinks::Counts shots = GameLinks::ShotCounts();
    if (shots.laser <= 1) {
        mLaserImage->SetActive(true);
        mLaserAddCountText->SetText("X1");
    } else {
        mLaserImage->SetActive(false);
        mLaserAddCountText->SetText("X0");
    }
    mPierceAddCountText->SetText(fmt::format("X{}", PierceGrant(shots.pierce)));
    mGetChestPlane->SetActive(true);
}

void WinPanel::GetBullet() {
    GameLinks::Counts shots = GameLinks::ShotCounts();
    int laser = shots.laser + LaserGrant(shots.laser);
    int pierce = shots.pierce + PierceGrant(shots.pierce);
    Account::Store("Account.mLaserCount", std::to_string(laser));
    Account::Save("Account.mPierceCount", pierce);
    mGetChestPlane->SetActive(false);
    Require(MainUI::mInstance, "MainUI").mBattelPanel->NextLevel();
    mChestAnim->SetBool("IsOpen", false);
}

void WinPanel::RegisterType() {
    TypeRegistry::Register<WinPanel>("WinPanel")
        .Field("mIsLockMove", &WinPanel::mIsLockMove)
        .Field("currentValue", &WinPanel::currentValue)
        .Field("targetValue", &WinPanel::targetValue)
        .Field("mLockTo", &WinPanel::mLockTo)
        .Field("mGetChestPlane", &WinPanel::mGetChestPlane)
        .Field("mNextBtn", &WinPanel::mNextBtn)
        .Field("mReplayBtn", &WinPanel::mReplayBtn)
        .Field("mReplayPlayBtn", &WinPanel::mReplayPlayBtn)
        .Field("mReplaySaveBtn", &WinPanel::mReplaySaveBtn)
        .Field("mShareBtn", &WinPanel::mShareBtn)
        .Field("mChestPer", &WinPanel::mChestPer)
        .Field("mChest_LevelText", &WinPanel::mChest_LevelText)
        .Field("mChest_NextLevelText", &WinPanel::mChest_NextLevelText)
        .Field("mChestAnim", &WinPanel::mChestAnim)
        .Field("mLaserAddCountText", &WinPanel::mLaserAddCountText)
        .Field("mPierceAddCountText", &WinPanel::mPierceAddCountText)
        .Field("mLaserImage", &WinPanel::mLaserImage)
        .Field("mRewardCoins", &WinPanel::mRewardCoins)
        .Field("mRewardCoinPoint", &WinPanel::mRewardCoinPoint)
        .Field("mStarImages", &WinPanel::mStarImages)
        .Field("mStarLitColor", &WinPanel::mStarLitColor)
        .Field("mStarDimColor", &WinPanel::mStarDimColor)
        .Field("mStarsEarned", &WinPanel::mStarsEarned);
    UiCalls::Register("WinPanel.GetBullet", &WinPanel::GetBullet);
    UiCalls::Register("WinPanel.Share", &WinPanel::Share);
}

} // namespace bf
