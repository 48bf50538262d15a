#include "shooting/TouchManager.h"

#include "data/Account.h"
#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "flow/LevelReferee.h"
#include "flow/MainUI.h"
#include "shooting/PlayerControl.h"
#include "shooting/PressDispatch.h"
#include "shooting/ProjectileThrow.h"
#include "engine/core/Require.h"
#include "shooting/ServiceLinks.h"
#include "shooting/ShotRecorder.h"
#include "shooting/ShotReplay.h"
#include "shooting/TouchControl.h"
#include "ui/BattelPanel.h"
#include "ui/FailPanel.h"
#include "ui/HomePanel.h"
#include "ui/UiCalls.h"

#include <charconv>
#include <string>

namespace bf {
namespace {

constexpr float cRayReach = 500.0f;
constexpr float cSoundHold = 5.0f;
constexpr float cBurstInterval = 0.44f;
// Frame times are sums of float deltas; a due time met to within this counts as reached.
constexpr float cTimeSlack = 1e-4f;
const char* const cPierceKey = "Account.mPierceCount";
const char* const cLaserKey = "Account.mLaserCount";

HomePanel& Home() {
    MainUI& ui = Require(MainUI::mInstance, "MainUI");
    return *ui.mHomePanel;
}

// A scene without the main UI (the shooting range, the test scene) has no labels to refresh.
void RefreshCounts() {
    if (MainUI::mInstance != nullptr)
        Home().UpdateInfoBulletCount();
}

// Keeps `count` when the stored value is missing or not a number, so a damaged record
// costs the player nothing.
void LoadCount(const char* key, int& count) {
    DataItemPtr item = DataManager::mInstance->getDataItemDeep(key);
    if (!item) {
        Log::Warningf("TouchManager: no {} in the account; keeping {}", key, count);
        return;
    }
    const std::string& text = item->mValue;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        Log::Warningf("TouchManager: {} is not a number ('{}'); keeping {}", key, text, count);
        return;
    }
    count = value;
}

// Without the account (a scene played on its own) the count lives only in this level.
void StoreCount(const char* key, int count) {
    if (DataManager::mInstance == nullptr || ConfigManager::mInstance == nullptr)
        return;
    Require(DataManager::mInstance, "DataManager").AddData(key, std::to_string(count), "");
    Account::SaveRecord();
}

} // namespace

TouchManager::TouchManager() { Engine::SetExecutionOrder<TouchManager>(cExecutionOrder); }

void TouchManager::Awake() { LevelReferee::Current().BeginShots(); }

void TouchManager::Start() {
    if (useDefaultSetting)
        shootMgr = GameObject::Find("ShootPoint");
    if (shootMgr)
        projectileThrow = shootMgr->GetComponent<ProjectileThrow>();

    mSingleCount = 10;
    mFourCount = 8;
    if (DataManager::mInstance != nullptr) {
        LoadCount(cPierceKey, mPierceCount);
        LoadCount(cLaserKey, mLaserCount);
    }
    if (MainUI::mInstance != nullptr) {
        Home().UpdateInfoBulletCount();
        Home().SetBulletBall(1);
    }
    // Reported last, so that the counts and the home panel are set up all the same.
    if (!shootMgr)
        throw NullReferenceError("TouchManager: no launch point (an object named \"ShootPoint\")");
}

void TouchManager::SetType(int Index) {
    if (Index >= 1 && Index <= 4)
        mShootingType = static_cast<ShootingType>(Index - 1);
}

ProjectileThrow& TouchManager::Launcher() {
    if (!projectileThrow)
        throw NullReferenceError("TouchManager: the launch point has no ProjectileThrow");
    return *projectileThrow;
}

void TouchManager::PlaySound(const AudioClipPtr& clip) { ServiceLinks::PlayAudio(clip, transform().position(), cSoundHold); }

void TouchManager::ShowOutText() {
    if (MainUI::mInstance != nullptr)
        Home().mOutText->SetActive(true);
}

void TouchManager::Update() {
    if (mIsCd) {
        mCurretCd -= Time::deltaTime();
        if (mCurretCd < 0.0f) {
            mIsCd = false;
            mCurretCd = mCd;
        }
    }

    // A replay takes every tap; none of them aims or fires.
    if (ShotReplay::IsPlaying())
        return;
    PressHandlers handlers{[this](glm::vec3 p) { CheckOperationDown(p); }, [this](glm::vec3 p) { CheckOperationMove(p); },
                           [this](glm::vec3 p) { CheckOperationUp(p); }};
    DispatchPress(handlers, mIsMoving, TouchRelease::UnlessOverInterface);
}

void TouchManager::CheckHitPosition(glm::vec3 pos) {
    Camera& camera = Require(Camera::main(), "main camera");
    RaycastHit hit;
    if (Physics::Raycast(camera.ScreenPointToRay(pos), hit, cRayReach, Physics::AllLayers)) {
        markPos = camera.ScreenToWorldPoint(glm::vec3(pos.x, pos.y, hit.distance));
        mHasMark = true;
        mCannonRoot->LookAt(hit.point + mCannonUpOffset);
    }
    ProjectileThrow& launcher = Launcher();
    launcher.throwAngle = mShootingType == ShootingType::single ? 45.0f : 0.0f;
    // Nothing aimed at yet: there is no shot to preview.
    if (!mHasMark) {
        launcher.line->SetPositionCount(0);
        return;
    }
    int speed = mShootingType == ShootingType::laser ? 8 : 3;
    bool isLine = mShootingType == ShootingType::single || mShootingType == ShootingType::laser;
    launcher.CheckVector(markPos, speed, isLine);
}

std::optional<glm::vec3> TouchManager::LastAim() const {
    if (!mHasMark)
        return std::nullopt;
    return markPos;
}

void TouchManager::LaunchLaser(glm::vec3 aim) {
    if (!Launcher().ShootObject(Ball_Laserl, aim, LastAim()))
        return;
    mLaserFired = true;
    mIsCd = true;
    RefreshCounts();
}

void TouchManager::CheckOperationDown(glm::vec3 touchPos) {
    glm::vec3 aim = TouchControl::GetTouchPosition();
    mLaserFired = false;
    ShotRecorder::ArmNewShot();
    CheckHitPosition(aim);
    if (mShootingType == ShootingType::laser) {
        if (mLaserCount > 0) {
            // A press during the cooldown is not an aim at all: its drag and release are ignored.
            if (mIsCd)
                return;
            LaunchLaser(aim);
            if (mLaserFired)
                PlaySound(mLaserClip);
        } else if (MainUI::mInstance != nullptr) {
            ShowOutText();
        }
    }
    if (MainUI::mInstance != nullptr)
        Home().ShotStarBtn();
    Require(PlayerControl::mInstance, "PlayerControl").mAimIcon->SetActive(true);
    mIsMoving = true;
}

void TouchManager::CheckOperationMove(glm::vec3 touchPos) {
    glm::vec3 aim = TouchControl::GetTouchPosition();
    CheckHitPosition(aim);
    if (mShootingType != ShootingType::laser)
        return;
    if (mLaserCount <= 0) {
        ShowOutText();
    } else if (!mIsCd) {
        LaunchLaser(aim);
    }
}

void TouchManager::CheckOperationUp(glm::vec3 touchPos) {
    glm::vec3 aim = TouchControl::GetTouchPosition();
    switch (mShootingType) {
    case ShootingType::laser: {
        // A press that found nothing to fire at costs nothing.
        if (mLaserCount > 0 && mLaserFired) {
            --mLaserCount;
            LevelReferee::Current().ShotFired();
        }
        LineRenderer& line = *Launcher().line;
        line.startWidth = 0.0f;
        line.endWidth = 0.0f;
        line.SetPositionCount(0);
        StoreCount(cLaserKey, mLaserCount);
        break;
    }
    case ShootingType::pierce:
        if (mPierceCount <= 0) {
            ShowOutText();
        } else if (Launcher().ShootObject(Bal_Pierce, aim, LastAim())) {
            --mPierceCount;
            LevelReferee::Current().ShotFired();
            StoreCount(cPierceKey, mPierceCount);
            PlaySound(mPiercrClip);
        }
        break;
    case ShootingType::single:
        if (mSingleCount <= 0) {
            ShowOutText();
        } else if (Launcher().ShootObject(Ball, aim, LastAim())) {
            --mSingleCount;
            LevelReferee::Current().ShotFired();
            int r = Random::Range(0, 100);
            PlaySound(r % 2 == 0 ? mSingleClip : mSingleClip2);
        }
        break;
    case ShootingType::four: {
        std::optional<glm::vec3> target = Launcher().TargetUnder(aim);
        if (!target)
            target = LastAim();
        if (mFourCount <= 0) {
            ShowOutText();
        } else if (target) {
            StartCoroutine(ShootingFour(aim, *target));
            --mFourCount;
            LevelReferee::Current().ShotFired();
            PlaySound(mFourClip);
        }
        break;
    }
    }

    if (MainUI::mInstance != nullptr) {
        Home().UpdateInfoBulletCount();
        Home().UpdateInfoBulletImage();
    }
    if (PlayerControl::mInstance != nullptr) {
        // A level already won is no loss, even when its winning shot was the last one.
        LevelReferee& referee = LevelReferee::Current();
        if (mSingleCount <= 0 && mFourCount <= 0 && mPierceCount <= 0 && mLaserCount <= 0 && !referee.Lost() && !referee.Won()) {
            Require(MainUI::mInstance, "MainUI").mFailPanel->ShowPanel();
            referee.Lose();
        }
        PlayerControl::mInstance->mAimIcon->SetActive(false);
    }
    mIsMoving = false;
}

Routine TouchManager::ShootingFour(glm::vec3 touchPos, glm::vec3 lastTarget) {
    // Each ball is due a whole number of intervals after the release, so the frame-bound
    // waits do not add up over the burst. A ball whose shifted aim finds only sky flies at
    // the last point a ball of this burst (or the release) found.
    const float released = Time::time();
    for (int i = 1; i <= 4; ++i) {
        touchPos.x -= 30.0f;
        touchPos.y += 50.0f;
        if (std::optional<glm::vec3> target = Launcher().ShootObject(Ball_Four, touchPos, lastTarget))
            lastTarget = *target;
        const float due = released + cBurstInterval * static_cast<float>(i);
        co_await Until{[due] { return Time::time() + cTimeSlack >= due; }};
    }
}

void TouchManager::RegisterType() {
    Engine::SetExecutionOrder<TouchManager>(TouchManager::cExecutionOrder);
    EnumNames<TouchManager::ShootingType>::Set({{"single", TouchManager::ShootingType::single},
                                                {"four", TouchManager::ShootingType::four},
                                                {"pierce", TouchManager::ShootingType::pierce},
                                                {"laser", TouchManager::ShootingType::laser}});
    // Lets a scene's buttons pick the ammunition straight on the shot controller (the test scene).
    UiCalls::Register("TouchManager.SetType", &TouchManager::SetType);
    TypeRegistry::Register<TouchManager>("TouchManager")
        .Field("useDefaultSetting", &TouchManager::useDefaultSetting)
        .Field("Ball", &TouchManager::Ball)
        .Field("Bal_Pierce", &TouchManager::Bal_Pierce)
        .Field("Ball_Four", &TouchManager::Ball_Four)
        .Field("Ball_Laserl", &TouchManager::Ball_Laserl)
        .Field("shootMgr", &TouchManager::shootMgr)
        .Field("mCannonRoot", &TouchManager::mCannonRoot)
        .Field("mShootingType", &TouchManager::mShootingType)
        .Field("mSingleCount", &TouchManager::mSingleCount)
        .Field("mFourCount", &TouchManager::mFourCount)
        .Field("mPierceCount", &TouchManager::mPierceCount)
        .Field("mLaserCount", &TouchManager::mLaserCount)
        .Field("mSingleClip", &TouchManager::mSingleClip)
        .Field("mSingleClip2", &TouchManager::mSingleClip2)
        .Field("mFourClip", &TouchManager::mFourClip)
        .Field("mPiercrClip", &TouchManager::mPiercrClip)
        .Field("mLaserClip", &TouchManager::mLaserClip)
        .Field("mUnlockAllClip", &TouchManager::mUnlockAllClip)
        .Field("mIsMoving", &TouchManager::mIsMoving)
        .Field("throwAngle", &TouchManager::throwAngle)
        .Field("mCannonUpOffset", &TouchManager::mCannonUpOffset)
        .Field("mCurretCd", &TouchManager::mCurretCd)
        .Field("mCd", &TouchManager::mCd);
}

} // namespace bf
