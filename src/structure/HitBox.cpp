#include "structure/HitBox.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TypeRegistry.h"
#include "structure/BlockSettling.h"
#include "structure/HitBoxContrller.h"
#include "structure/ModelContrller.h"

#include <algorithm>

namespace bf {

namespace {
constexpr float cProbeLift = 0.1f;
constexpr float cProbeOffset = 0.02f;
constexpr float cProbeLength = 0.6f;
} // namespace

bool HitBox::mIsEave = false;

HitBox::~HitBox() { LeaveSettling(); }

void HitBox::Start() {
    if (!mRigidbody)
        mRigidbody = GetComponent<Rigidbody>();
    if (!mCollider)
        mCollider = GetComponent<Collider>();
    unlocked = false;
    RegisterSupported();
    if (Transform* parent = transform().parent())
        if (auto* group = parent->gameObject().GetComponent<HitBoxContrller>())
            mHitBoxContrller = group;
    // A block of a structure is settled by the structure, with all its other blocks.
    if (HitBoxContrller* group = mHitBoxContrller.get())
        if (ModelContrller* model = group->mModelContrller.get()) {
            mSettledBy = model;
            model->Settling().Join(*this);
        }
}

void HitBox::LateUpdate() {
    if (ModelContrller* model = mSettledBy.get(); model != nullptr && model->Settling().Holds(*this))
        return;
    CheckSupported();
}

void HitBox::OnEnable() {
    if (ModelContrller* model = mSettledBy.get())
        model->Settling().SetActive(*this, true);
}

void HitBox::OnDisable() {
    if (ModelContrller* model = mSettledBy.get())
        model->Settling().SetActive(*this, false);
}

void HitBox::OnDestroy() {
    LeaveSettling();
    // Its group counts it no more.
    if (HitBoxContrller* group = mHitBoxContrller.get())
        group->MarkCountDirty();
}

void HitBox::LeaveSettling() {
    if (ModelContrller* model = mSettledBy.get())
        model->Settling().Leave(*this);
    mSettledBy = nullptr;
}

void HitBox::RegisterSupported() {
    if (!Supported.empty() || !mCollider || !mRigidbody)
        return;
    Collider* own = mCollider.get();
    const Bounds bounds = own->bounds();
    const glm::vec3 c = bounds.center;
    const float y = c.y - bounds.extents.y + cProbeLift;
    const glm::vec3 probes[] = {
        {c.x, y, c.z},
        {c.x + cProbeOffset, y, c.z + cProbeOffset},
        {c.x - cProbeOffset, y, c.z + cProbeOffset},
        {c.x + cProbeOffset, y, c.z - cProbeOffset},
        {c.x - cProbeOffset, y, c.z - cProbeOffset},
    };
    // Every block of a level casts these at its start: one buffer serves them all. The rays
    // look into the block's own world, whichever scene is active.
    static std::vector<RaycastHit> hits;
    PhysicsWorld& world = PhysicsWorld::Of(gameObject());
    for (const glm::vec3& probe : probes) {
        hits.clear();
        world.Raycast(probe, glm::vec3(0.0f, -1.0f, 0.0f), cProbeLength, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore,
                      nullptr, &hits);
        if (hits.empty())
            continue;
        std::erase_if(hits, [own](const RaycastHit& hit) { return hit.collider == own; });
        if (hits.empty())
            continue;
        std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.point.y > b.point.y; });
        const RaycastHit& nearest = hits.front();
        if (nearest.collider == nullptr)
            continue;
        HitBox* below = nearest.collider->gameObject().GetComponent<HitBox>();
        if (below == nullptr)
            continue;
        bool known = std::any_of(Supported.begin(), Supported.end(), [below](const Ref<HitBox>& s) { return s.get() == below; });
        if (!known)
            Supported.emplace_back(below);
    }
}

void HitBox::CheckSupported() {
    Rigidbody* body = mRigidbody.get();
    if (body == nullptr)
        return;
    if (unlocked) {
        SetBodyKinematic(*body, false);
        return;
    }
    if (Supported.empty()) {
        SetBodyKinematic(*body, true);
        return;
    }
    bool anyFixed = false;
    for (const Ref<HitBox>& supporter : Supported) {
        HitBox* s = supporter.get();
        if (s == nullptr)
            continue;
        Rigidbody* sb = s->mRigidbody.get();
        if (sb != nullptr && sb->isKinematic()) {
            anyFixed = true;
            break;
        }
    }
    mIsKinematic = anyFixed;
    // Everything it rested on has come loose: it follows, rather than hang in the air until
    // its group gives way.
    if (!anyFixed)
        Unlock();
    if (HitBoxContrller* group = mHitBoxContrller.get())
        group->UpdateInfo();
}

void HitBox::Unlock() {
    if (unlocked)
        return;
    unlocked = true;
    if (ModelContrller* settledBy = mSettledBy.get())
        settledBy->Settling().MarkUnlocked(*this);
    if (Rigidbody* body = mRigidbody.get())
        SetBodyKinematic(*body, false);
    HitBoxContrller* group = mHitBoxContrller.get();
    if (group == nullptr)
        return;
    ModelContrller* model = group->mModelContrller.get();
    if (model == nullptr)
        return;
    model->RemoveStanding(*this);
}

void HitBox::SetBodyKinematic(Rigidbody& body, bool kinematic) {
    if (body.isKinematic() == kinematic)
        return;
    body.SetKinematic(kinematic);
}

void HitBox::RegisterType() {
    TypeRegistry::Register<HitBox>("HitBox")
        .Field("mRigidbody", &HitBox::mRigidbody)
        .Field("mCollider", &HitBox::mCollider)
        .Field("unlocked", &HitBox::unlocked)
        .Field("Supported", &HitBox::Supported)
        .Field("mIsKinematic", &HitBox::mIsKinematic)
        .Field("mHitBoxContrller", &HitBox::mHitBoxContrller)
        .Field("mIsBurning", &HitBox::mIsBurning)
        .Field("mFireTemplate", &HitBox::mFireTemplate)
        .Field("mFireInstance", &HitBox::mFireInstance)
        .Field("mHangThreshold", &HitBox::mHangThreshold);
}

} // namespace bf
