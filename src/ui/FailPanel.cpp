#include "ui/FailPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Require.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "flow/MainUI.h"
#include "ui/BattelPanel.h"
#include "ui/GameLinks.h"
#include "ui/HomePanel.h"
#include "ui/UiCalls.h"

#include <fmt/format.h>

namespace bf {
namespace {

// The level being played: during a replay from the level map an earlier one, not the furthest.
int PlayedLevel() { return Require(MainUI::mInstance, "MainUI").PlayingLevel(); }

std::string LevelWhere() { return "level:" + std::to_string(PlayedLevel()) + ",where:skip"; }

} // namespace

std::string FailPanel::FailAddition(int level, float complete) { return fmt::format("level:{},complete:{:.2f}", level, complete); }

void FailPanel::ShowPanel() {
    gameObject().SetActive(true);
    float complete = Require(MainUI::mInstance, "MainUI").mBattelPanel->mPass_per->fillAmount();
    GameLinks::Track("Fail", FailAddition(PlayedLevel(), complete));
    // The loss is told now; the card waits until the last shot has played out.
    mEntrance.Begin(gameObject(), CardEntrance::Wait::Shot, {});
}

void FailPanel::ShotPanel() {
    mEntrance.Cancel();
    gameObject().SetActive(false);
}

void FailPanel::Update() { mEntrance.Update(); }

void FailPanel::OnDisable() { mEntrance.Cancel(); }

void FailPanel::ClickAdsBtn_Aircaft() {
    Ref<FailPanel> self(this);
    GameLinks::ShowRewardVideo(
        [self] {
            if (self)
                self->VideoAddBulletSuccess_Skip();
        },
        [self] {
            if (self)
                self->VideoAddBulletFailed_Skip();
        },
        [self] {
            if (self)
                self->VideoAddBulletClose_Skip();
        },
        "");
    GameLinks::Track("VideoAdClick ", LevelWhere());
}

void FailPanel::VideoAddBulletSuccess_Skip() {
    GameLinks::RefillLevelShots();
    if (MainUI::mInstance != nullptr) {
        MainUI::mInstance->mHomePanel->UpdateInfoBulletCount();
        MainUI::mInstance->mHomePanel->SetBulletBall(1);
    }
    GameLinks::Track("VideoAdShow ", LevelWhere());
}

void FailPanel::VideoAddBulletFailed_Skip() {}

void FailPanel::VideoAddBulletClose_Skip() {
    std::string where = LevelWhere();
    GameLinks::Track("tolv_ad_reward ", "RwType:Null");
    GameLinks::Track("VideoAdPlay ", where);
    GameLinks::Track("VideoAdClose ", where);
    Require(MainUI::mInstance, "MainUI").mBattelPanel->NextLevel();
    ShotPanel();
}

void FailPanel::RegisterType() {
    TypeRegistry::Register<FailPanel>("FailPanel");
    UiCalls::Register("FailPanel.ClickAdsBtn_Aircaft", &FailPanel::ClickAdsBtn_Aircaft);
}

} // namespace bf
