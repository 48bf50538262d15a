#pragma once

#include "engine/core/ActiveList.h"
#include "engine/core/Component.h"
#include "engine/core/Ray.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace bf {

/// A perspective camera looking along its object's +Z (left-handed view, Y up).
/// Screen positions are pixels with the origin at the bottom left; their size is the
/// screen's (`Input::screenSize`, 540x960 when nothing has set it).
class Camera : public Component {
public:
    /// Its place in `ActiveList<Camera>`.
    ActiveSlot mActiveSlot;
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    ~Camera() override;

    /// The first active, enabled camera whose object is tagged "MainCamera"; null when none.
    static Camera* main();
    /// Every active and enabled camera, in enabling order.
    static const std::vector<Camera*>& allCameras();

    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    /// Near and far clip distances in world units.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Colour the frame is cleared to where no sky is drawn (alpha 0 gives transparent captures).
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// True: the renderer's sky gradient fills the background; false: `backgroundColor`.
    bool drawSky = true;
    /// Cameras with a higher depth draw later.
    float depth = 0.0f;
    /// Layers whose meshes, lines and particles this camera draws, one bit per layer; every
    /// layer by default. The canvases are drawn once over all cameras, whatever their masks.
    uint32_t cullingMask = ~0u;
    /// The interface layer: a UI camera's mask holds this layer alone.
    static constexpr int cUiLayer = 5;

    /// Screen size in pixels this camera maps to.
    glm::vec2 pixelSize() const;
    float aspect() const;
    /// Overrides the screen size (a render target of another size); zero: the screen's.
    void SetTargetSize(glm::ivec2 size) { mTargetSize = size; }

    /// The ray from the camera through a screen point (z ignored); the direction is unit length.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    /// The world point at screen (x, y) whose distance along the view axis is `screen.z`.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// Screen (x, y) of a world point, with z = its distance along the view axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    /// World to view (view space is right-handed for GL: the camera looks along -Z there).
    glm::mat4 viewMatrix() const;

    /// Draws from this world pose instead of the object's, which stays as it is for every
    /// query (rays, screen points): a view that shows without moving anything (a replay).
    void SetDrawPose(const glm::vec3& position, const glm::quat& rotation);
    /// Draws from the object's pose again.
    void ClearDrawPose() { mHasDrawPose = false; }
    bool hasDrawPose() const { return mHasDrawPose; }
    /// The pose the renderer draws from, and its world to view matrix.
    glm::vec3 drawPosition() const;
    glm::quat drawRotation() const;
    glm::mat4 drawViewMatrix() const;
    /// View to clip space (GL conventions).
    glm::mat4 projectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::ivec2 mTargetSize{0};
    glm::vec3 mDrawPosition{0.0f};
    glm::quat mDrawRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool mHasDrawPose = false;
};

/// True when `mask` has the bit of `layer` (0 to 31).
inline bool InCullingMask(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

} // namespace bf
