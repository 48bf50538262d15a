#include "ui/RateGamePanel.h"

#include "data/Account.h"
#include "data/BuildSettings.h"
#include "data/IDAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "ui/UiCalls.h"

namespace bf {

std::string RateGamePanel::StoreLink() {
    std::string id = BuildSettings::PackageIdentifier();
    if (id.empty())
        id = IDAsset::Config()->mAndroidID;
    return "market://details?id=" + id;
}

void RateGamePanel::ShowRateGame() {
    if (Account::Has("Account.RateGame"))
        return;
    int level = Account::Int("Account.Level");
    if (level >= 4 && !mIsShow) {
        Log::Info("当前关卡数stage为:" + std::to_string(level));
        gameObject().SetActive(true);
        mIsShow = true;
    }
    mBtn_Off->SetActive(false);
    Invoke(&RateGamePanel::ShowBtnOff, cCloseDelay);
}

void RateGamePanel::ShowBtnOff() { mBtn_Off->SetActive(true); }

void RateGamePanel::OnClickStar(int star) {
    for (size_t i = 0; i < mStarList.size(); ++i)
        if (mStarList[i])
            mStarList[i]->color = static_cast<int>(i) < star ? mStarNormalColor : mStarEmptyColor;
    if (star <= 3)
        return;
    Platform::OpenURL(StoreLink());
    Account::Save("Account.RateGame", "1");
}

void RateGamePanel::PlayInterstitials() {}

void RateGamePanel::ShotPanel() { gameObject().SetActive(false); }

void RateGamePanel::RegisterType() {
    TypeRegistry::Register<RateGamePanel>("RateGamePanel")
        .Field("mStarList", &RateGamePanel::mStarList)
        .Field("mStarEmpty", &RateGamePanel::mStarEmpty)
        .Field("mStarNormal", &RateGamePanel::mStarNormal)
        .Field("mStarEmptyColor", &RateGamePanel::mStarEmptyColor)
        .Field("mStarNormalColor", &RateGamePanel::mStarNormalColor)
        .Field("mBtn_Off", &RateGamePanel::mBtn_Off)
        .Field("mIsShow", &RateGamePanel::mIsShow);
    UiCalls::Register("RateGamePanel.OnClickStar", &RateGamePanel::OnClickStar);
    UiCalls::Register("RateGamePanel.ShotPanel", &RateGamePanel::ShotPanel);
}

} // namespace bf
