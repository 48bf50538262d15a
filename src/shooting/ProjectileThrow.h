#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Template.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace bf {

/// Where a previewed shot meets the world.
struct ShotLanding {
    /// World point of the hit.
    glm::vec3 point{0.0f};
    /// Unit normal of the surface there.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// The surface is a block of the structure (else the ground or a prop).
    bool onBlock = false;
};

/// The launcher on the cannon's muzzle: solves the launch velocity for a target (a fixed
/// elevation under gravity, or straight at it), draws the preview line and launches projectiles.
class ProjectileThrow : public Behaviour {
public:
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    /// How an arc may end; the arc always ends by height (or at an obstacle).
    enum class ArchLimit { Height = 0, Time = 1 };

    /// Apply the built-in defaults at start (`InitializeVariables`).
    bool useDefaultSetting = false;
    /// Draw the arc in ballistic mode; when clear the line is emptied instead.
    bool showTrajectory = true;
    /// Place a marker at every arc sample.
    bool showTrajectoryVertex = false;
    /// Set by every `ShootObject`; `ShootAtObject` then clears the preview after its launch.
    bool showTrajectoryAlways = false;
    /// The most points the line shows.
    int archLineCount = 50;
    /// Seconds of flight between arc samples.
    float archCalcInterval = 0.2f;
    /// World height below which the arc ends.
    float archHeightLimit = 0.0f;
    /// Elevation in degrees; 0 selects the straight preview.
    float throwAngle = 45.0f;
    /// The marker placed at arc samples.
    std::shared_ptr<const Template> markPref;
    /// Kept for scene data.
    Ref<GameObject> ground;
    /// Line width at the launch end and at the far end, in world units.
    float startLineWidth = 0.3f;
    float endLineWidth = 0.1f;
    /// Colours and opacities at the launch end and at the far end of the arc.
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    float startAlpha = 1.0f;
    float endAlpha = 0.1f;
    /// The preview line (the own one, found at start).
    Ref<LineRenderer> line;
    /// Line materials by 1-based index: 1 the arc and dashed straight line, 2 the laser beam.
    std::vector<std::shared_ptr<Material>> mMaterials;

    /// Gives the line the material `Index` (1-based) of `mMaterials`; throws std::out_of_range.
    void SetColor(int Index);
    /// Solves the velocity for the world target `hitPos` and redraws the preview.
    /// `speed` scales the straight-mode velocity; `mIsLine` picks the laser material there.
    void CheckVector(const glm::vec3& hitPos, int speed, bool mIsLine);
    /// The world point under the screen point `screenPoint` (pixels), if anything is there.
    std::optional<glm::vec3> TargetUnder(const glm::vec3& screenPoint) const;
    /// Launches a copy of `shootObj` at the world point under the screen point `hitPos` (pixels),
    /// or at `lastTarget` when nothing is under it; with neither nothing is launched.
    /// Returns the world target launched at.
    std::optional<glm::vec3> ShootObject(const std::shared_ptr<const Template>& shootObj, const glm::vec3& hitPos,
                                         std::optional<glm::vec3> lastTarget = std::nullopt);
    /// Launches a copy of `shootObj` at the world target `hitPos`.
    void ShootAtObject(const std::shared_ptr<const Template>& shootObj, const glm::vec3& hitPos);

    /// Launch velocity of the last successful solve (m/s).
    glm::vec3 ShootVec() const { return shootVec; }
    /// Launch speed of the last ballistic solve (0 after a failed one).
    float SpdVec() const { return spdVec; }
    /// The markers currently placed.
    const std::vector<Ref<GameObject>>& ArchObj() const { return archObj; }
    /// Where the shot of the preview on show lands: the hit that ended the arc or the straight
    /// line's ray; none when the preview ends in the air or is empty.
    std::optional<ShotLanding> Landing() const;

    void Start() override;

private:
    float CalculateVectorFromAngle(const glm::vec3& pos, float angle) const;
    glm::vec3 ConvertVectorToVector3(float spdVec, float angle, const glm::vec3& pos) const;
    void DisplayTrajectory(const glm::vec3& hitPos);
    void InitializeComponents();
    void InitializeVariables();

    glm::vec3 LaunchPoint() const;
    void ApplyArcGradient();
    void SetTiling(float farZ);
    void ClearMarkers();
    void PlaceMarker(const glm::vec3& point);
    void Launch(const std::shared_ptr<const Template>& shootObj);
    void SetLanding(const RaycastHit& hit);

    Ref<GameObject> shootPoint;
    float spdVec = 0.0f;
    std::vector<Ref<GameObject>> archObj;
    glm::vec3 shootVec{0.0f};
    std::vector<std::shared_ptr<Material>> Mat;
    // Taken from the preview's own hit tests, so marking the landing costs no query of its own.
    std::optional<ShotLanding> mLanding;
    std::vector<glm::vec3> mArcPoints;
    std::vector<glm::vec3> mArcSamples;
    std::optional<Gradient> mArcGradient;
    std::array<glm::vec4, 2> mArcGradientEnds{};
};

} // namespace bf
