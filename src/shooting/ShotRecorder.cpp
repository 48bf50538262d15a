#include "shooting/ShotRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TypeRegistry.h"
#include "structure/HitBox.h"
#include "structure/ModelContrller.h"

#include <cmath>

namespace bf {

ShotRecorder* ShotRecorder::mInstance = nullptr;

ShotRecorder::ShotRecorder() : mTrace(std::make_unique<ShotTrace>()) {
    mInstance = this;
    mMoves.reserve(ShotTrace::cBodyCapacity);
}

ShotRecorder::~ShotRecorder() {
    if (mInstance == this)
        mInstance = nullptr;
}

void ShotRecorder::ArmNewShot() {
    if (mInstance != nullptr)
        mInstance->mArmed = true;
}

void ShotRecorder::OnLaunch(GameObject& projectile) {
    ShotRecorder* self = mInstance;
    if (self == nullptr || !self->isActiveAndEnabled())
        return;
    if (self->mArmed || !self->mRecording)
        self->Begin();
    Tracked ball;
    ball.transform = &projectile.transform();
    ball.body = projectile.GetComponent<Rigidbody>();
    ball.last = {ball.transform->position(), ball.transform->rotation()};
    ball.ball = true;
    self->Join(ball, Time::time() - self->mStart);
    self->mBalls.push_back(ball);
}

void ShotRecorder::OnBlast(const glm::vec3& point, const glm::vec3& normal, const glm::vec4& colour, float radius) {
    ShotRecorder* self = mInstance;
    if (self == nullptr || !self->mRecording || !self->isActiveAndEnabled())
        return;
    self->mTrace->AddBlast({Time::time() - self->mStart, point, normal, colour, radius});
}

void ShotRecorder::Begin() {
    mArmed = false;
    mRecording = true;
    mTrace->Clear();
    mLive.reserve(ShotTrace::cBodyCapacity);
    mBalls.clear();
    mLive.clear();
    mStart = Time::time();
    mLastMotion = mStart;
    FindBlocks();
    // Every block starts the shot where it stands now; it joins the trace when it first moves.
    for (Tracked& block : mBlocks) {
        block.index = -1;
        if (block.transform)
            block.last = {block.transform->position(), block.transform->rotation()};
    }
}

void ShotRecorder::FindBlocks() {
    ModelContrller* model = ModelContrller::mInstance;
    if (mStructure.get() == model && !mBlocks.empty())
        return;
    mStructure = model;
    mBlocks.clear();
    if (model == nullptr)
        return;
    for (HitBox* block : model->gameObject().GetComponentsInChildren<HitBox>(true)) {
        Tracked tracked;
        tracked.transform = &block->transform();
        tracked.body = block->mRigidbody ? block->mRigidbody.get() : block->gameObject().GetComponent<Rigidbody>();
        mBlocks.push_back(tracked);
    }
}

int ShotRecorder::Join(Tracked& tracked, float since) {
    mParts.clear();
    Transform& root = *tracked.transform;
    const glm::quat inverse = glm::inverse(root.rotation());
    const glm::vec3 origin = root.position();
    for (MeshRenderer* mesh : root.gameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (!mesh->enabled())
            continue;
        const Transform& at = mesh->transform();
        ShotTrace::Part part;
        part.mesh = mesh->mesh;
        part.castShadows = mesh->castShadows;
        part.color = mesh->color;
        part.offset = inverse * (at.position() - origin);
        part.rotation = inverse * at.rotation();
        part.scale = at.lossyScale();
        mParts.push_back(part);
    }
    tracked.index = mTrace->AddBody(tracked.last, mParts, since, tracked.ball);
    if (tracked.index >= 0)
        mLive.push_back(tracked.transform);
    return tracked.index;
}

// True when the body moved (or vanished) since its last entry; the move is queued.
bool ShotRecorder::Check(Tracked& tracked, float now) {
    const bool gone = !tracked.transform || !tracked.transform->gameObject().activeInHierarchy() ||
                      (tracked.index >= 0 && tracked.last.position.y < cLostHeight);
    if (gone) {
        if (tracked.hidden || tracked.index < 0)
            return false;
        tracked.hidden = true;
        mMoves.push_back({static_cast<uint32_t>(tracked.index), tracked.last, true});
        return true;
    }
    // A fixed or resting body cannot have moved: no need to read its pose.
    if (!tracked.ball && (!tracked.body || tracked.body->isKinematic() || tracked.body->IsSleeping()))
        return false;
    TracePose pose{tracked.transform->position(), tracked.transform->rotation()};
    bool moved = glm::distance(pose.position, tracked.last.position) > cMinMove ||
                 1.0f - std::abs(glm::dot(pose.rotation, tracked.last.rotation)) > cMinTurn;
    if (!moved)
        return false;
    if (tracked.index < 0 && Join(tracked, now) < 0)
        return false; // more bodies than the trace holds: this one stays out
    tracked.last = pose;
    mMoves.push_back({static_cast<uint32_t>(tracked.index), pose, false});
    return true;
}

void ShotRecorder::Sample() {
    const float now = Time::time() - mStart;
    mMoves.clear();
    for (Tracked& block : mBlocks)
        Check(block, now);
    for (Tracked& ball : mBalls)
        Check(ball, now);
    if (!mMoves.empty())
        mLastMotion = Time::time();
    if (!mTrace->AddSample(now, mMoves) || Time::time() - mLastMotion >= cSettleSeconds)
        mRecording = false;
}

void ShotRecorder::LateUpdate() {
    if (!mRecording)
        return;
    // The level went (a restart builds a new structure): its trace means nothing any more.
    if (mStructure.get() != ModelContrller::mInstance) {
        mRecording = false;
        mTrace->Clear();
        return;
    }
    Sample();
}

int ShotRecorder::ProjectilesInFlight() const {
    int flying = 0;
    for (const Tracked& ball : mBalls) {
        if (!ball.transform)
            continue;
        const GameObject& object = ball.transform->gameObject();
        if (!object.activeInHierarchy() || object.IsDestroyPending() || ball.transform->position().y < cLostHeight)
            continue;
        if (!ball.body || glm::length(ball.body->velocity()) > cFlightSpeed)
            ++flying;
    }
    return flying;
}

GameObject* ShotRecorder::Live(size_t body) const {
    if (body >= mLive.size() || !mLive[body])
        return nullptr;
    return &mLive[body]->gameObject();
}

void ShotRecorder::OnDisable() { mRecording = false; }

void ShotRecorder::RegisterType() { TypeRegistry::Register<ShotRecorder>("ShotRecorder"); }

} // namespace bf
