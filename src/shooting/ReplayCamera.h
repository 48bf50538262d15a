#pragma once

#include "shooting/ShotTrace.h"
#include "shooting/TraceCursor.h"

#include <glm/glm.hpp>

#include <optional>

namespace bf {

/// Where the replay's camera stands: behind the first projectile while it flies, then,
/// easing over, far enough back along the player's own view to frame every block that moved.
class ReplayCamera {
public:
    /// Metres behind and above the projectile while following it.
    static constexpr float cFollowBack = 7.0f;
    static constexpr float cFollowUp = 2.2f;
    /// Seconds of trace time the change from following to framing takes.
    static constexpr float cEaseSeconds = 0.8f;

    /// Plans the shot: `view` is the player's camera pose, `fieldOfView` its vertical angle (degrees).
    ReplayCamera(const ShotTrace& trace, const TracePose& view, float fieldOfView);

    /// Plans again from a trace that has grown (the replay started while it was recorded).
    void Replan(const ShotTrace& trace, float fieldOfView);

    /// The camera pose at the cursor's time.
    TracePose At(const TraceCursor& cursor) const;

    /// Seconds after the release the camera stops following (the projectile is gone or has arrived).
    float followEnd() const { return mFollowEnd; }
    /// The pose that frames the collapse.
    const TracePose& framing() const { return mFraming; }

private:
    void PlanFollow(const ShotTrace& trace);
    void PlanFraming(const ShotTrace& trace, float fieldOfView);

    TracePose mView;
    TracePose mFraming;
    std::optional<size_t> mBall; // the body the camera follows
    glm::vec3 mCentre{0.0f};
    float mRadius = 1.0f;
    float mFollowEnd = 0.0f;
};

} // namespace bf
