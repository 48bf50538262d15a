#pragma once

#include "engine/render/SpriteVertex.h"

#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace bf {

class ParticleSystem;

/// Turns the live particle systems into camera-facing quads of sprite triangles
/// (renderer-internal; no GL).
class ParticlePass {
public:
    /// Adds the particles of every live system on the layers of `cullingMask`, facing a camera
    /// of rotation `cameraRotation`.
    static void Gather(const glm::quat& cameraRotation, uint32_t cullingMask, SpriteLayers& out);
    /// Adds one system's quads to the layer of its material's blend mode.
    static void AddParticles(const ParticleSystem& system, const glm::quat& cameraRotation, SpriteLayers& out);
};

} // namespace bf
