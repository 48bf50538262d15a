#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"

#include <glm/glm.hpp>

namespace bf {

class Camera;
class Transform;

/// Keeps the level's fort whole and large in the camera it sits on, at any aspect: the camera
/// keeps its pitch and backs away from the fort along the view line until the fort's blocks, as
/// they stood at the start, fill the play area between the top bar and the ammunition tray. A
/// screen wider than a phone's narrows the field of view, so a landscape screen shows the fort
/// as wide as a portrait one does, not as a speck in open grass.
class FortFraming : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// The part of the screen the fort is framed into, as shares of its width and height from
    /// the bottom left: clear of the top bar and the tray of a portrait phone.
    glm::vec2 frameMin{0.06f, 0.42f};
    glm::vec2 frameMax{0.94f, 0.74f};
    /// Bottom of the frame on a landscape screen, where the cannon is not kept in sight: above
    /// the start hint and the ammunition tray, which there sit under the fort itself.
    float landscapeFrameBottom = 0.42f;
    /// The camera comes no nearer to the fort's centre than this (metres), so a small fort is
    /// seen from behind the cannon, as the scene places the camera, not from above it.
    float nearest = 30.0f;
    /// Degrees above the horizontal the fort's centre is seen from, at least.
    float lowestElevation = 10.0f;
    /// The cannon's base: on a portrait screen its front lower edge stays above `inSightAbove`
    /// (share of the screen's height from the bottom), clear of the ammunition tray, so the
    /// player sees what fires.
    Ref<Transform> inSight;
    float inSightAbove = 0.27f;
    /// Width over height of the screen the scene's field of view is meant for; wider screens
    /// keep that horizontal field of view.
    float referenceAspect = 540.0f / 960.0f;

    /// World box of the fort's blocks at the start; zero size until the structure is known.
    const Bounds& fort() const { return mFort; }
    /// Places the camera for the current screen now (done by itself at the start and whenever
    /// the screen's shape changes).
    void Frame();
    /// Frames the fort as it stands now into `min`..`max` (shares of the screen, in either
    /// orientation), with the cannon let out of sight: the fort editor's view above its grid.
    void Refit(glm::vec2 min, glm::vec2 max);

    void Start() override;
    void LateUpdate() override;

private:
    bool FindFort();
    bool Fits(const Camera& camera) const;

    Bounds mFort;
    bool mHasFort = false;
    float mBaseFieldOfView = 60.0f;
    float mFramedAspect = 0.0f;
};

} // namespace bf
