#pragma once

#include "engine/core/Behaviour.h"

namespace bf {

/// Short haptic effects for game moments, under the player's vibration switch
/// ("Account.VibrateOn") and with light and medium effects spaced out.
class VibrateManager : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The live instance; set by the constructor, cleared when destroyed.
    static VibrateManager* mInstance;

    /// Vibration switch.
    bool mIsVibrateOn = true;
    /// Seconds: minimum spacing of light effects.
    float mLightCD = 0.2f;
    /// Engine time (s) of the last light effect.
    float mLastLightVibrateTime = 0.0f;
    /// Seconds: minimum spacing of medium effects.
    float mMediumCD = 0.5f;
    /// Engine time (s) of the last medium effect.
    float mLastMediumVibrateTime = 0.0f;

    /// Becomes `mInstance`.
    VibrateManager();
    ~VibrateManager() override;
    void OnDestroy() override;
    /// Reads the switch from the account.
    void Start() override;

    /// A light impact, at most one per `mLightCD`; requests in between are dropped.
    void VibrateLight();
    /// A medium impact, at most one per `mMediumCD`.
    void VibrateMedium();
    /// A medium impact now and a heavy one 0.5 s later.
    void VibrateHeavy();
    /// A heavy impact, when the switch is on as it runs.
    void VibrateHeavy2();
    /// A warning pattern.
    void VibrateHeavy3();
    /// Sets the switch and saves it in the account.
    void SetVibrateOn(bool is_on);
    /// Reads the switch from "Account.VibrateOn".
    void UpdateVibrateSetting();
};

} // namespace bf
