#include "ui/BattelPanel.h"

#include "data/Account.h"
#include "engine/core/GameObject.h"
#include "engine/core/Require.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/LevelReferee.h"
#include "flow/MainUI.h"
#include "shooting/ShotReplay.h"
#include "structure/ModelContrller.h"
#include "ui/FailPanel.h"
#include "ui/GameLinks.h"
#include "ui/HomePanel.h"
#include "ui/RateGamePanel.h"
#include "ui/UiCalls.h"
#include "ui/WinPanel.h"

#include <fmt/format.h>

namespace bf {

// The four counts follow each other without separators: level 7 with 3, 2, 1 and 0 gives
// "level:7,bulletcount:3210".
std::string BattelPanel::VictoryAddition(int level, int single, int four, int laser, int pierce) {
    return fmt::format("level:{},bulletcount:{}{}{}{}", level, single, four, laser, pierce);
}

void BattelPanel::Start() { UpdateInfoLevel(); }

void BattelPanel::Update() {
    // The referee keeps the rules; the bar shows them and declares the win when it fills.
    const LevelReferee& referee = LevelReferee::Current();
    // Once the victory card comes in, it offers the replay itself.
    if (mReplayButton) {
        const WinPanel* win = MainUI::mInstance != nullptr ? MainUI::mInstance->mWinPanel.get() : nullptr;
        const bool cardIn = win != nullptr && win->gameObject().activeInHierarchy() && !win->cardWaiting();
        mReplayButton->SetActive(ShotReplay::CanPlay() && !cardIn);
    }
    if (referee.Won())
        return;
    mPass_per->SetFillAmount(referee.Progress());
    if (mPass_per->fillAmount() >= 1.0f)
        Require(ModelContrller::mInstance, "ModelContrller").UnlockInAll();
}

void BattelPanel::UpdateInfoLevel() {
    mLevel = Account::Int("Account.Level");
    // A replay shows the level played; `mLevel` stays the furthest, which the cannons go by.
    int shown = MainUI::mInstance != nullptr ? MainUI::mInstance->PlayingLevel() : mLevel;
    mLevelText->SetText(std::to_string(shown));
    mNextLevelText->SetText(std::to_string(shown + 1));
}

void BattelPanel::ShowPanel() {
    MainUI& ui = Require(MainUI::mInstance, "MainUI");
    ui.mHomePanel->ShotPanel();
    gameObject().SetActive(true);
}

void BattelPanel::ShotPanel() { gameObject().SetActive(false); }

void BattelPanel::ReloadLevel() {
    ReloadWithoutAd();
    Require(MainUI::mInstance, "MainUI").ShowInterstitials(false);
}

void BattelPanel::ReloadWithoutAd() {
    MainUI& ui = Require(MainUI::mInstance, "MainUI");
    ui.mHomePanel->mOutText->SetActive(false);
    ui.mFailPanel->ShotPanel();
    // A retry from a won level starts on a clear screen, like any other.
    ui.mWinPanel->ShotPanel();
    mPass_per->SetFillAmount(0.0f);
    ui.mHomePanel->UpdateInfoBulletCount();
    ui.Restart();
}

void BattelPanel::NextLevel() {
    MainUI& ui = Require(MainUI::mInstance, "MainUI");
    const int finished = ui.mReplayLevel > 0 ? ui.mReplayLevel : mLevel;
    ui.mWinPanel->ShotPanel();
    ui.mFailPanel->ShotPanel();
    ui.mHomePanel->mOutText->SetActive(false);
    mPass_per->SetFillAmount(0.0f);
    ui.mHomePanel->UpdateInfoBulletCount();
    // A fort from the editor or the map goes back where it came from, with nothing in between.
    const bool fort = static_cast<bool>(ui.mFortFinished);
    ui.AddLevel();
    if (fort)
        return;
    ui.ShowInterstitials(true);
    GameLinks::Counts shots = GameLinks::ShotCounts();
    GameLinks::Track("Victory", VictoryAddition(finished, shots.single, shots.four, shots.laser, shots.pierce));
    if (!Account::Has("Account.RateGame"))
        ui.mRateGamePanel->ShowRateGame();
}

void BattelPanel::RegisterType() {
    TypeRegistry::Register<BattelPanel>("BattelPanel")
        .Field("mPass_per", &BattelPanel::mPass_per)
        .Field("mLevelText", &BattelPanel::mLevelText)
        .Field("mNextLevelText", &BattelPanel::mNextLevelText)
        .Field("mReplayButton", &BattelPanel::mReplayButton)
        .Field("mLevel", &BattelPanel::mLevel);
    UiCalls::Register("BattelPanel.ShowPanel", &BattelPanel::ShowPanel);
    UiCalls::Register("BattelPanel.ShotPanel", &BattelPanel::ShotPanel);
    UiCalls::Register("BattelPanel.ReloadLevel", &BattelPanel::ReloadLevel);
    UiCalls::Register("BattelPanel.NextLevel", &BattelPanel::NextLevel);
}

} // namespace bf
