#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

#include <glm/glm.hpp>

#include <vector>

namespace bf {

class ProjectileThrow;

/// The ring on the surface the previewed shot will hit, shown while a preview is up: one
/// colour on a block, another on the ground, so the player knows before firing whether the
/// shot meets the fort. It reads the launcher's preview and queries nothing itself.
class LandingMark : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// Ring colour when the shot meets a block of the structure.
    glm::vec4 mBlockColor{1.0f, 0.8f, 0.2f, 1.0f};
    /// Ring colour when it meets the ground or anything that is not a block.
    glm::vec4 mGroundColor{0.45f, 0.88f, 1.0f, 1.0f};
    /// Radius of the ring and width of its band, in world units.
    float mRadius = 0.6f;
    float mWidth = 0.14f;

    /// The ring's line (made at start).
    LineRenderer* ring() const { return mRing.get(); }

    void Start() override;
    void LateUpdate() override;

private:
    ProjectileThrow* Launcher();
    LineRenderer* MakeRing(const char* part);

    Ref<LineRenderer> mRing;
    Ref<LineRenderer> mOutline;
    Ref<GameObject> mLaunchPoint;
    Ref<ProjectileThrow> mLauncher;
    std::vector<glm::vec3> mPoints; // kept, so a redraw allocates nothing
};

} // namespace bf
