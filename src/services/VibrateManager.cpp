/*
 * Plays haptic effects while the vibration switch is on. Light and medium effects each keep their
 * own last time and cool-down, so neither holds back the other, while heavy effects and the
 * warning have none. The switch is read from the account in Start and written back by
 * SetVibrateOn.
 */
#include "services/VibrateManager.h"

#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "services/HapticTypes.h"
#include "services/ServiceData.h"
#include "ui/UiCalls.h"

namespace bf {
namespace {

// Engine times are floats: a gap of exactly the cool-down can read a hair short of it, and
// such a gap must be enough.
constexpr float cTimeSlack = 1e-4f;

// With a cool-down of 0.2, a gap of 0.19995 plus the slack gives 0.20005 and passes, while a gap
// of 0.15 is still cooling down.
bool CoolingDown(float last, float coolDown) { return Time::time() - last + cTimeSlack < coolDown; }

} // namespace

VibrateManager* VibrateManager::mInstance = nullptr;

VibrateManager::VibrateManager() { mInstance = this; }

VibrateManager::~VibrateManager() {
    // A newer manager may have taken over mInstance, and destroying the older one must not clear
    // it.
    if (mInstance == this)
        mInstance = nullptr;
}

void VibrateManager::OnDestroy() {
    if (mInstance == this)
        mInstance = nullptr;
}

void VibrateManager::Start() { UpdateVibrateSetting(); }

void VibrateManager::VibrateLight() {
    if (!mIsVibrateOn)
        return;
    if (CoolingDown(mLastLightVibrateTime, mLightCD))
        return;
    // Stamped only when an effect plays, so dropped requests do not prolong the wait: of requests
    // at 1.0, 1.1 and 1.25 s, the first and last play.
    mLastLightVibrateTime = Time::time();
    Haptics::Play(HapticTypes::LightImpact);
}

void VibrateManager::VibrateMedium() {
    if (!mIsVibrateOn)
        return;
    if (CoolingDown(mLastMediumVibrateTime, mMediumCD))
        return;
    mLastMediumVibrateTime = Time::time();
    Haptics::Play(HapticTypes::MediumImpact);
}

void VibrateManager::VibrateHeavy() {
    if (!mIsVibrateOn)
        return;
    // This leaves mLastMediumVibrateTime alone, so it does not delay the next VibrateMedium.
    Haptics::Play(HapticTypes::MediumImpact);
    Invoke(&VibrateManager::VibrateHeavy2, 0.5f);
}

void VibrateManager::VibrateHeavy2() {
    // Checked again because the switch may have been turned off during the half second since
    // VibrateHeavy.
    if (mIsVibrateOn)
        Haptics::Play(HapticTypes::HeavyImpact);
}

void VibrateManager::VibrateHeavy3() {
    if (mIsVibrateOn)
        Haptics::Play(HapticTypes::Warning);
}

void VibrateManager::SetVibrateOn(bool is_on) {
    mIsVibrateOn = is_on;
    // The item goes into the tree before SaveAccount runs, so the save can include it. Both a
    // DataManager and a ConfigManager must be live.
    ServiceData::Data().AddData("Account.VibrateOn", ServiceData::SwitchText(is_on), "");
    if (ConfigManager::mInstance == nullptr)
        throw NullReferenceError("no ConfigManager in the scene");
    ConfigManager::mInstance->SaveAccount();
}

void VibrateManager::UpdateVibrateSetting() { mIsVibrateOn = ServiceData::ReadSwitch("Account.VibrateOn", true); }

void VibrateManager::RegisterType() {
    TypeRegistry::Register<VibrateManager>("VibrateManager")
        .Field("mIsVibrateOn", &VibrateManager::mIsVibrateOn)
        .Field("mLightCD", &VibrateManager::mLightCD)
        .Field("mMediumCD", &VibrateManager::mMediumCD);
    UiCalls::Register("VibrateManager.VibrateLight", &VibrateManager::VibrateLight);
    UiCalls::Register("VibrateManager.VibrateMedium", &VibrateManager::VibrateMedium);
    UiCalls::Register("VibrateManager.VibrateHeavy", &VibrateManager::VibrateHeavy);
    UiCalls::Register("VibrateManager.VibrateHeavy3", &VibrateManager::VibrateHeavy3);
}

} // namespace bf
