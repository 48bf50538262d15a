#include "ui/GameLinks.h"

#include "data/Account.h"
#include "engine/core/Require.h"
#include "flow/LevelReferee.h"

#include "shooting/PlayerControl.h"
#include "shooting/TouchManager.h"

#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/AttributionManager.h"

namespace bf {

TouchManager* GameLinks::Shots() {
    if (PlayerControl::mInstance != nullptr && PlayerControl::mInstance->mTouchManager)
        return &*PlayerControl::mInstance->mTouchManager;
    return nullptr;
}

GameLinks::Counts GameLinks::ShotCounts() {
    Counts counts;
    if (TouchManager* shots = Shots()) {
        counts.single = shots->mSingleCount;
        counts.four = shots->mFourCount;
        counts.pierce = shots->mPierceCount;
        counts.laser = shots->mLaserCount;
    }
    return counts;
}

bool GameLinks::HasRig() {
    return PlayerControl::mInstance != nullptr;
}

void GameLinks::SetType(int index) {
    Require(PlayerControl::mInstance, "PlayerControl").mTouchManager->SetType(index);
}

void GameLinks::RefillLevelShots() {
    TouchManager& shots = *Require(PlayerControl::mInstance, "PlayerControl").mTouchManager;
    LevelReferee::Current().Resume();
    shots.mSingleCount = 10;
    shots.mFourCount = 8;
}


namespace {

std::function<void(const std::string&, const std::string&)>& TrackListener() {
    static std::function<void(const std::string&, const std::string&)> listener;
    return listener;
}

} // namespace

void GameLinks::SetTrackListener(std::function<void(const std::string&, const std::string&)> listener) {
    TrackListener() = std::move(listener);
}

void GameLinks::Track(const std::string& event, const std::string& addition) {
    if (TrackListener())
        TrackListener()(event, addition);
    if (AttributionManager::mInstance != nullptr)
        AttributionManager::mInstance->Tracking_RichEvent(event, addition);
}

void GameLinks::ShowInterstitial(bool isTrue) {
    if (AdManager::mInstance != nullptr)
        AdManager::mInstance->ShowInterstitials(isTrue);
}

void GameLinks::StartMusic() {
    if (AudioManager::mInstance != nullptr && AudioManager::mInstance->mIsMusicOn)
        AudioManager::mInstance->PlayBGM(AudioManager::mInstance->Musicclip);
}

void GameLinks::ShowAdDiagnostics() {
    if (AdManager::mInstance != nullptr)
        AdManager::mInstance->ShowTestSuite();
}

void GameLinks::ShowRewardVideo(std::function<void()> success, std::function<void()> failure,
                                std::function<void()> close, const std::string& fromWhere) {
    if (AdManager::mInstance != nullptr) {
        AdManager::mInstance->ShowRewardVideo(std::move(success), std::move(failure), std::move(close), fromWhere);
        return;
    }
    if (failure)
        failure();
}

} // namespace bf
