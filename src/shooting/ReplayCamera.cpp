#include "shooting/ReplayCamera.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace bf {
namespace {

constexpr float cDegToRad = 0.017453292f;
constexpr float cMargin = 1.8f;
constexpr float cMinRadius = 2.0f;

// The rotation looking along `forward` (+Z forward, Y up), as the engine's cameras look.
glm::quat LookAlong(glm::vec3 forward) {
    if (glm::length(forward) < 1e-5f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    forward = glm::normalize(forward);
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (std::abs(glm::dot(forward, up)) > 0.999f)
        up = glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::quatLookAtLH(forward, up);
}

float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

} // namespace

ReplayCamera::ReplayCamera(const ShotTrace& trace, const TracePose& view, float fieldOfView) : mView(view) {
    PlanFraming(trace, fieldOfView);
    PlanFollow(trace);
}

void ReplayCamera::Replan(const ShotTrace& trace, float fieldOfView) {
    mBall.reset();
    PlanFraming(trace, fieldOfView);
    PlanFollow(trace);
}

void ReplayCamera::PlanFraming(const ShotTrace& trace, float fieldOfView) {
    // Where the blocks that came down stood, with room around it for the pieces that fly:
    // blocks thrown far across the field would only shrink the collapse to a dot.
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    auto take = [&](const glm::vec3& p) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    };
    for (size_t i = 0; i < trace.bodyCount(); ++i)
        if (!trace.body(i).ball)
            take(trace.body(i).origin.position);
    if (low.x > high.x) { // nothing but projectiles moved: frame where they went
        for (size_t s = 0; s < trace.sampleCount(); ++s)
            for (const ShotTrace::Entry& entry : trace.entries(trace.sample(s)))
                take(ShotTrace::Decode(entry).position);
    }
    if (low.x > high.x) {
        mFraming = mView;
        mCentre = mView.position + mView.rotation * glm::vec3(0.0f, 0.0f, 10.0f);
        return;
    }
    mCentre = (low + high) * 0.5f;
    mRadius = std::max(cMinRadius, glm::length(high - low) * 0.5f);
    // The player's own angle on the fort, a little higher, backed off until the sphere fits.
    glm::vec3 forward = mView.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    forward = glm::normalize(forward + glm::vec3(0.0f, -0.15f, 0.0f));
    float halfAngle = std::max(0.1f, fieldOfView * 0.5f * cDegToRad);
    float distance = mRadius * cMargin / std::sin(halfAngle);
    mFraming.position = mCentre - forward * distance;
    mFraming.rotation = LookAlong(forward);
}

void ReplayCamera::PlanFollow(const ShotTrace& trace) {
    for (size_t i = 0; i < trace.bodyCount(); ++i)
        if (trace.body(i).ball) {
            mBall = i;
            break;
        }
    if (!mBall)
        return;
    // Followed until it vanishes (its blast) or comes within the collapse's sphere.
    mFollowEnd = trace.duration();
    for (size_t s = 0; s < trace.sampleCount(); ++s)
        for (const ShotTrace::Entry& entry : trace.entries(trace.sample(s)))
            if (entry.body == *mBall &&
                ((entry.flags & ShotTrace::cHidden) != 0 || glm::distance(ShotTrace::Decode(entry).position, mCentre) < mRadius)) {
                mFollowEnd = trace.sample(s).time;
                return;
            }
}

TracePose ReplayCamera::At(const TraceCursor& cursor) const {
    if (!mBall)
        return mFraming;
    const TraceCursor::Shown& ball = cursor.shown()[*mBall];
    // Behind the projectile, looking on towards the fort.
    glm::vec3 target = ball.pose.position;
    glm::vec3 toward = mCentre - target;
    toward.y = 0.0f;
    if (glm::length(toward) < 1e-3f)
        toward = mView.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    toward = glm::normalize(toward);
    TracePose follow;
    follow.position = target - toward * cFollowBack + glm::vec3(0.0f, cFollowUp, 0.0f);
    follow.rotation = LookAlong(target + toward * 3.0f - follow.position);
    float blend = Smooth((cursor.time() - mFollowEnd) / cEaseSeconds);
    TracePose pose;
    pose.position = glm::mix(follow.position, mFraming.position, blend);
    pose.rotation = glm::slerp(follow.rotation, mFraming.rotation, blend);
    return pose;
}

} // namespace bf
