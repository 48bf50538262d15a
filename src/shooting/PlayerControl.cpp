#include "shooting/PlayerControl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/platform/Screen.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "flow/MainUI.h"
#include "shooting/PressDispatch.h"
#include "shooting/ServiceLinks.h"
#include "shooting/ShotReplay.h"
#include "shooting/TouchManager.h"
#include "ui/BattelPanel.h"
#include "ui/HomePanel.h"

namespace bf {

PlayerControl* PlayerControl::mInstance = nullptr;

PlayerControl::PlayerControl() {
    // The rig moves the aim icon before the shot controller reads it in the same frame.
    Engine::SetExecutionOrder<PlayerControl>(TouchManager::cExecutionOrder - 10);
    mInstance = this;
}

PlayerControl::~PlayerControl() {
    if (mInstance == this)
        mInstance = nullptr;
}

void PlayerControl::Awake() {
    mOriAngle = transform().localEulerAngles();
    mOriPosition = transform().localPosition();
    if (!mCamera)
        mCamera = Camera::main();
    // Laid out once now, so that later moves of the icon's transform carry over into its layout.
    if (mAimIcon)
        if (auto* box = mAimIcon->GetComponent<RectTransform>())
            box->ApplyLayout();
    if (MainUI::mInstance != nullptr) {
        MainUI::mInstance->mBattelPanel->UpdateInfoLevel();
        HomePanel& home = *MainUI::mInstance->mHomePanel;
        home.mOutText->SetActive(false);
        home.UpdateInfoBulletImage();
        home.mIsStart = false;
    }
    ServiceLinks::ShowBanner();
}

void PlayerControl::Update() {
    if (ShotReplay::IsPlaying())
        return;
    PressHandlers handlers{[this](glm::vec3 p) { CheckOperationDown(p); }, [this](glm::vec3 p) { CheckOperationMove(p); },
                           [this](glm::vec3 p) { CheckOperationUp(p); }};
    DispatchPress(handlers, mIsMoving, TouchRelease::Always);

    // The icon follows the pointer while it is held, even when hidden or blocked.
    if (Input::touchCount() <= 1) {
        if (Input::GetMouseButton(0))
            CheckOperationMove(Input::mousePosition());
        else if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Moved)
            CheckOperationMove(glm::vec3(Input::GetTouch(0).position, 0.0f));
    }
    ShowSteeredAim();
}

// Keys and stick have no finger on the screen to show where they aim, so the icon does, from
// their first step; the mouse moving by itself takes the aim back and hides it again.
void PlayerControl::ShowSteeredAim() {
    if (mIsMoving || Input::GetMouseButton(0))
        return;
    bool steered = InputActions::aimSteered() && Input::touchCount() == 0;
    if (steered) {
        CheckOperationMove(glm::vec3(InputActions::aimPoint(), 0.0f));
        mAimIcon->SetActive(true);
    } else if (mShowingSteeredAim) {
        mAimIcon->SetActive(false);
    }
    mShowingSteeredAim = steered;
}

void PlayerControl::CheckOperationDown(glm::vec3 screen_position) {
    mAimIcon->transform().SetPosition(screen_position);
    mIsMoving = true;
    mLastPos = screen_position;
    mAimOffset = mAimIcon->transform().position() - screen_position;
    if (MainUI::mInstance != nullptr)
        MainUI::mInstance->mHomePanel->ShotStarBtn();
}

void PlayerControl::CheckOperationMove(glm::vec3 screen_position) {
    auto width = static_cast<float>(Screen::width());
    auto height = static_cast<float>(Screen::height());
    float x = screen_position.x;
    if (x < 0.0f) {
        mAimOffset.x -= x;
        x = 0.0f;
    }
    if (x > width) {
        mAimOffset.x += width - x;
        x = width;
    }
    float y = screen_position.y;
    if (y < 0.0f) {
        mAimOffset.y -= y;
        y = 0.0f;
    }
    if (y > height) {
        mAimOffset.y += height - y;
        y = height;
    }
    mAimIcon->transform().SetPosition(glm::vec3(x, y, screen_position.z));
    mLastPos = screen_position;
}

void PlayerControl::CheckOperationUp(glm::vec3 screen_position) {
    mAimIcon->SetActive(false);
    mIsMoving = false;
}

void PlayerControl::RegisterType() {
    Engine::SetExecutionOrder<PlayerControl>(TouchManager::cExecutionOrder - 10);
    TypeRegistry::Register<PlayerControl>("PlayerControl")
        .Field("mCamera", &PlayerControl::mCamera)
        .Field("mBallTemplate", &PlayerControl::mBallTemplate)
        .Field("mFirePoint", &PlayerControl::mFirePoint)
        .Field("mSpeed", &PlayerControl::mSpeed)
        .Field("mParticleSystem_single", &PlayerControl::mParticleSystem_single)
        .Field("mParticleSystem_four", &PlayerControl::mParticleSystem_four)
        .Field("mParticleSystem_pierce", &PlayerControl::mParticleSystem_pierce)
        .Field("mParticleSystem_laser", &PlayerControl::mParticleSystem_laser)
        .Field("mTouchManager", &PlayerControl::mTouchManager)
        .Field("mCheckLayer", &PlayerControl::mCheckLayer)
        .Field("mIsMoving", &PlayerControl::mIsMoving)
        .Field("mAimOffset", &PlayerControl::mAimOffset)
        .Field("mAimIcon", &PlayerControl::mAimIcon)
        .Field("mAimTransform", &PlayerControl::mAimTransform)
        .Field("mIsMoveBack", &PlayerControl::mIsMoveBack)
        .Field("mLastPos", &PlayerControl::mLastPos)
        .Field("mCannonFireParticle", &PlayerControl::mCannonFireParticle);
}

} // namespace bf
