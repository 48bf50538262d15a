#include "structure/FortFraming.h"

#include "engine/core/GameObject.h"
#include "engine/core/StableMath.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"
#include "structure/HitBox.h"
#include "structure/ModelContrller.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>

namespace bf {

namespace {
// How far the camera may back away before a fort is taken as too big to frame (metres).
constexpr float cFarthest = 400.0f;
constexpr int cSearchSteps = 40;

std::array<glm::vec3, 8> Corners(const Bounds& box) {
    const glm::vec3 lo = box.min(), hi = box.max();
    return {glm::vec3(lo.x, lo.y, lo.z), glm::vec3(hi.x, lo.y, lo.z), glm::vec3(lo.x, hi.y, lo.z), glm::vec3(hi.x, hi.y, lo.z),
            glm::vec3(lo.x, lo.y, hi.z), glm::vec3(hi.x, lo.y, hi.z), glm::vec3(lo.x, hi.y, hi.z), glm::vec3(hi.x, hi.y, hi.z)};
}
} // namespace

void FortFraming::Start() {
    if (Camera* camera = gameObject().GetComponent<Camera>())
        mBaseFieldOfView = camera->fieldOfView;
    Frame();
}

void FortFraming::LateUpdate() {
    const Camera* camera = gameObject().GetComponent<Camera>();
    if (camera != nullptr && (!mHasFort || camera->aspect() != mFramedAspect))
        Frame();
}

bool FortFraming::FindFort() {
    if (mHasFort)
        return true;
    ModelContrller* model = ModelContrller::mInstance;
    if (model == nullptr)
        return false;
    bool any = false;
    Bounds fort;
    for (const Ref<HitBox>& block : model->mHitbox) {
        if (!block || !block->mCollider)
            continue;
        Bounds b = block->mCollider->bounds();
        if (!any) {
            fort = b;
            any = true;
        } else {
            fort.Encapsulate(b.min());
            fort.Encapsulate(b.max());
        }
    }
    if (!any)
        return false;
    mFort = fort;
    mHasFort = true;
    return true;
}

bool FortFraming::Fits(const Camera& camera) const {
    const glm::vec2 size = camera.pixelSize();
    for (const glm::vec3& corner : Corners(mFort)) {
        glm::vec3 p = camera.WorldToScreenPoint(corner);
        if (p.z <= camera.nearClipPlane)
            return false;
        glm::vec2 share(p.x / size.x, p.y / size.y);
        const float bottom = size.x > size.y ? landscapeFrameBottom : frameMin.y;
        if (share.x < frameMin.x || share.y < bottom || share.x > frameMax.x || share.y > frameMax.y)
            return false;
    }
    // A landscape screen has no room under the fort for it: there the fort comes first.
    if (const Transform* base = inSight.get(); base != nullptr && size.x <= size.y) {
        const glm::vec3 scale = base->lossyScale();
        const glm::vec3 edge = base->position() - glm::vec3(0.0f, scale.y * 0.5f, scale.z * 0.5f);
        glm::vec3 p = camera.WorldToScreenPoint(edge);
        if (p.z <= camera.nearClipPlane || p.y / size.y < inSightAbove)
            return false;
    }
    return true;
}

void FortFraming::Refit(glm::vec2 min, glm::vec2 max) {
    frameMin = min;
    frameMax = max;
    landscapeFrameBottom = min.y;
    inSight = nullptr;
    mHasFort = false;
    Frame();
}

void FortFraming::Frame() {
    Camera* camera = gameObject().GetComponent<Camera>();
    if (camera == nullptr || !FindFort())
        return;
    const float aspect = camera->aspect();
    mFramedAspect = aspect;
    // Wider than the phone the scene was made for: keep the phone's horizontal field of view.
    float fov = mBaseFieldOfView;
    if (aspect > referenceAspect) {
        float tanHalf = StableMath::Tan(glm::radians(mBaseFieldOfView) * 0.5f) * referenceAspect / aspect;
        fov = glm::degrees(2.0f * StableMath::Atan2(tanHalf, 1.0f));
    }
    camera->fieldOfView = fov;

    // Back away along the ray through the middle of the frame, which passes the fort's centre.
    Transform& t = transform();
    t.SetPosition(glm::vec3(0.0f));
    const glm::vec2 pixels = camera->pixelSize();
    const glm::vec2 low(frameMin.x, pixels.x > pixels.y ? landscapeFrameBottom : frameMin.y);
    const glm::vec2 middle = (low + frameMax) * 0.5f * pixels;
    const glm::vec3 back = -camera->ScreenPointToRay(glm::vec3(middle, 0.0f)).direction;
    const glm::vec3 centre = mFort.center;
    float lo = nearest, hi = cFarthest;
    t.SetPosition(centre + back * lo);
    if (!Fits(*camera)) {
        for (int step = 0; step < cSearchSteps; ++step) {
            float mid = 0.5f * (lo + hi);
            t.SetPosition(centre + back * mid);
            (Fits(*camera) ? hi : lo) = mid;
        }
        t.SetPosition(centre + back * hi);
    }
    // A fort lower than the frame is tall sits at its top: the camera drops along its own up
    // axis, which lifts the nearer cannon more than the fort, so the cannon stays in sight.
    const glm::vec3 framed = t.position();
    const glm::vec3 down = -(t.rotation() * glm::vec3(0.0f, 1.0f, 0.0f));
    // Never so low that the fort's centre is seen under `lowestElevation`: seen from above,
    // what stands behind a lower wall still shows over it.
    const float run = glm::length(glm::vec2(framed.x - centre.x, framed.z - centre.z));
    const float lowest = centre.y + run * StableMath::Tan(glm::radians(lowestElevation));
    float fits = 0.0f, fails = std::max(0.0f, (framed.y - lowest) / std::max(-down.y, 1e-3f));
    t.SetPosition(framed + down * fails);
    if (Fits(*camera)) {
        fits = fails;
    } else {
        for (int step = 0; step < cSearchSteps; ++step) {
            float mid = 0.5f * (fits + fails);
            t.SetPosition(framed + down * mid);
            (Fits(*camera) ? fits : fails) = mid;
        }
    }
    t.SetPosition(framed + down * fits);
}

void FortFraming::RegisterType() {
    TypeRegistry::Register<FortFraming>()
        .Field("frameMin", &FortFraming::frameMin)
        .Field("frameMax", &FortFraming::frameMax)
        .Field("landscapeFrameBottom", &FortFraming::landscapeFrameBottom)
        .Field("nearest", &FortFraming::nearest)
        .Field("lowestElevation", &FortFraming::lowestElevation)
        .Field("inSight", &FortFraming::inSight)
        .Field("inSightAbove", &FortFraming::inSightAbove)
        .Field("referenceAspect", &FortFraming::referenceAspect);
}

} // namespace bf
