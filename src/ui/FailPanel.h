#pragma once

#include "engine/core/Behaviour.h"
#include "ui/CardEntrance.h"

#include <string>

namespace bf {

/// The failure screen: reports the loss and offers a rescue video that skips the level.
class FailPanel : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Opens the screen and reports the failure.
    void ShowPanel();
    /// Hides the screen.
    void ShotPanel();
    /// Requests the rescue video.
    void ClickAdsBtn_Aircaft();
    /// Reward earned: refills the single and four-ball shots.
    void VideoAddBulletSuccess_Skip();
    /// No video: nothing.
    void VideoAddBulletFailed_Skip();
    /// Video closed: skips the level.
    void VideoAddBulletClose_Skip();

    /// The card is in view (it waits while the last shot plays out).
    bool cardShown() const { return mEntrance.shown(); }
    /// Brings the card in at once (a tap does the same).
    void SkipWait() { mEntrance.Enter(); }

    void Update() override;
    void OnDisable() override;

    /// The "Fail" addition: "level:L,complete:" + the bar with two decimals.
    static std::string FailAddition(int level, float complete);

private:
    std::string mUnlockString;
    CardEntrance mEntrance;
};

} // namespace bf
