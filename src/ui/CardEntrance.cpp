#include "ui/CardEntrance.h"

#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CameraShake.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "shooting/ShotRecorder.h"
#include "structure/HitBox.h"
#include "structure/ModelContrller.h"

#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

namespace bf {

bool CardEntrance::sEnabled = true;

CardEntrance::~CardEntrance() { EndSlowMotion(); }

void CardEntrance::Begin(GameObject& panel, Wait wait, std::function<void()> onEnter) {
    Cancel();
    mOnEnter = std::move(onEnter);
    mWait = wait;
    mWaited = mFlown = mStill = mEntered = 0.0f;
    mDue = false;
    mDueFrames = 0;
    mPhase = Engine::Current().clock().fixedPhase();
    mOpeningFrame = Time::frameCount();
    mBackdrop = panel.GetComponent<Image>();
    mHeld.clear();
    for (Transform* child : panel.transform().children())
        mHeld.push_back({child, child->localScale()});
    if (!sEnabled) {
        Enter();
        return;
    }
    mState = State::Waiting;
    Hide();
    if (wait == Wait::Fall) {
        mSlowing = true;
        mSlowLeft = cSlowSeconds;
        Time::SetTimeScale(cSlowScale);
    }
}

void CardEntrance::Hide() {
    if (mBackdrop) {
        mBackdropAlpha = mBackdrop->color.a;
        mBackdrop->color.a = 0.0f; // clear, but it still takes the taps
    }
    for (Held& held : mHeld)
        if (held.transform)
            held.transform->SetLocalScale(glm::vec3(0.0f));
}

// The card at `t` of its entrance (0: not there, 1: in place).
void CardEntrance::Pose(float t) {
    const float grow = 0.85f + 0.15f * Evaluate(Ease::OutBack, t);
    for (Held& held : mHeld)
        if (held.transform)
            held.transform->SetLocalScale(held.scale * (t >= 1.0f ? 1.0f : grow));
    if (mBackdrop)
        mBackdrop->color.a = mBackdropAlpha * std::clamp(t, 0.0f, 1.0f);
}

void CardEntrance::EndSlowMotion() {
    if (!mSlowing)
        return;
    mSlowing = false;
    if (Engine::Exists())
        Time::SetTimeScale(1.0f);
}

bool CardEntrance::Tapped() const {
    if (Input::GetMouseButtonDown(0))
        return true;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == TouchPhase::Began)
            return true;
    return false;
}

void CardEntrance::Update() {
    if (mState == State::Entering) {
        mEntered += Time::unscaledDeltaTime();
        const float t = std::min(1.0f, mEntered / cEnterSeconds);
        Pose(t);
        if (t >= 1.0f)
            mState = State::Shown;
        return;
    }
    // The opening frame has run its time already: the wait starts with the next one.
    if (mState != State::Waiting || Time::frameCount() == mOpeningFrame)
        return;
    if (mSlowing) {
        mSlowLeft -= Time::unscaledDeltaTime();
        // A whole second of fixed frames, not one more: 60 frames at 0.35 are 21 frames of game
        // time, so later frames fall between the physics steps where they would have.
        if (mSlowLeft <= 1e-4f)
            EndSlowMotion();
    }
    if (Tapped()) {
        Enter();
        return;
    }
    if (mDue) {
        if (OnTheOpeningPhase() || ++mDueFrames > cMaxAlignFrames)
            Enter();
        return;
    }
    const float dt = Time::deltaTime();
    // A failure waits for its last projectiles to land (they may fill the bar yet), then for the fall.
    if (mWait == Wait::Shot && mFlown < cMaxFlightSeconds && ShotInFlight()) {
        mFlown += dt;
        return;
    }
    mWaited += dt;
    mStill = BlocksAtRest() ? mStill + dt : 0.0f;
    if (mStill >= cRestSeconds || mWaited >= cMaxWaitSeconds) {
        mDue = true;
        if (OnTheOpeningPhase())
            Enter();
    }
}

bool CardEntrance::OnTheOpeningPhase() const {
    const FrameClock& clock = Engine::Current().clock();
    if (!clock.headless())
        return true; // real frames fall anywhere between steps anyway
    const double step = FrameClock::cFixedDeltaTime;
    double apart = std::fmod(std::abs(clock.fixedPhase() - mPhase), step);
    return std::min(apart, step - apart) < 1e-6;
}

void CardEntrance::Enter() {
    EndSlowMotion();
    if (mState == State::Entering || mState == State::Shown)
        return;
    mEntered = 0.0f;
    // Players who ask for less motion get the card at once.
    const bool instant = !sEnabled || CameraShake::sReducedMotion || mState == State::Idle;
    if (mState == State::Idle)
        mBackdropAlpha = mBackdrop ? mBackdrop->color.a : 1.0f;
    mState = instant ? State::Shown : State::Entering;
    Pose(instant ? 1.0f : 0.0f);
    if (mOnEnter) {
        auto onEnter = std::move(mOnEnter);
        mOnEnter = nullptr;
        onEnter();
    }
}

void CardEntrance::Cancel() {
    EndSlowMotion();
    if (mState == State::Waiting || mState == State::Entering)
        Pose(1.0f);
    mState = State::Idle;
    mOnEnter = nullptr;
}

bool CardEntrance::BlocksAtRest() {
    ModelContrller* model = ModelContrller::mInstance;
    if (model == nullptr)
        return true;
    const float speed2 = cRestSpeed * cRestSpeed;
    const float spin2 = cRestSpin * cRestSpin;
    for (HitBox* block : model->gameObject().GetComponentsInChildren<HitBox>()) {
        Rigidbody* body = block->mRigidbody.get();
        if (!block->unlocked || body == nullptr || body->isKinematic() || body->IsSleeping())
            continue;
        // Fallen off the world: it will never rest.
        if (block->transform().position().y < ShotRecorder::cLostHeight)
            continue;
        if (glm::length2(body->velocity()) > speed2 || glm::length2(body->angularVelocity()) > spin2)
            return false;
    }
    return true;
}

bool CardEntrance::ShotInFlight() { return ShotRecorder::mInstance != nullptr && ShotRecorder::mInstance->ProjectilesInFlight() > 0; }

} // namespace bf
