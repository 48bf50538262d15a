#pragma once

#include <glm/glm.hpp>

namespace bf {

/// The look of the world: sky, light, ambient and fog. One set for the whole renderer.
struct RenderSettings {
    glm::vec3 skyTop{0.36f, 0.62f, 0.93f};      ///< sky colour straight up
    glm::vec3 skyHorizon{0.80f, 0.90f, 0.98f};  ///< sky colour at the horizon
    glm::vec3 skyBottom{0.93f, 0.90f, 0.84f};   ///< below the horizon (seen past the ground)
    glm::vec3 lightDirection{-0.45f, -0.8f, 0.4f}; ///< direction the light travels (towards the ground)
    glm::vec3 lightColor{1.0f, 0.96f, 0.88f};
    float lightIntensity = 0.85f;
    glm::vec3 ambientSky{0.55f, 0.62f, 0.75f};   ///< ambient from above
    glm::vec3 ambientGround{0.38f, 0.34f, 0.30f}; ///< ambient from below
    bool shadows = true;
    float shadowDistance = 60.0f;   ///< world units around the camera's target that cast shadows
    float fogStart = 60.0f;         ///< distance where the fog towards the horizon colour starts
    float fogEnd = 220.0f;
};

} // namespace bf
