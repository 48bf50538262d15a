#pragma once

#include "engine/core/ActiveList.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace bf {

/// A burst of camera-facing particles: they leave the object's position in random directions
/// (a sphere, or a cone around the object's +Y), fall with gravity, shrink and fade over their life.
class ParticleSystem : public Behaviour {
public:
    /// Its place in `ActiveList<ParticleSystem>`.
    ActiveSlot mActiveSlot;
    /// Names the class and its scene fields in the type registry.
    static void RegisterType();

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.2f;
        /// Multiplies the colour over life (a block's colour on its debris).
        glm::vec4 tint{1.0f};
    };

    ~ParticleSystem() override;

    /// Particles emitted by each `Play`.
    int burstCount = 30;
    /// Speed at emission in units per second, picked in [min, max].
    float startSpeedMin = 2.0f;
    float startSpeedMax = 6.0f;
    /// Seconds each particle lives, picked in [min, max].
    float startLifetimeMin = 0.5f;
    float startLifetimeMax = 1.0f;
    /// Diameter at emission in world units, picked in [min, max].
    float startSizeMin = 0.15f;
    float startSizeMax = 0.35f;
    /// Size at the end of life as a share of the start size.
    float endSizeFactor = 0.2f;
    /// Multiple of gravity (9.81 down) pulling on the particles; below zero they rise (smoke).
    float gravityModifier = 0.5f;
    /// Share of its speed a particle loses per second (air drag: dust that billows and stops).
    float damping = 0.0f;
    /// Radius of the ball the particles start in, around the object's position.
    float startRadius = 0.0f;
    /// Cone half angle in degrees around +Y of the object; 180 or more: a full sphere.
    float coneAngle = 180.0f;
    /// Colour (with alpha) over each particle's life.
    Gradient colorOverLifetime{glm::vec4(1.0f, 0.85f, 0.4f, 1.0f), glm::vec4(0.9f, 0.3f, 0.1f, 0.0f)};
    /// Particle seconds per second of game time (a slowed replay plays its dust slowly).
    float simulationSpeed = 1.0f;
    /// Starts by itself when enabled.
    bool playOnAwake = false;
    /// Emits a new burst each time the last one has died.
    bool loop = false;
    /// Null: a soft additive dot.
    std::shared_ptr<Material> material;

    /// Clears the particles and emits a fresh burst.
    void Play();
    /// Stops emitting; with `clear` the live particles go too.
    void Stop(bool clear = false);
    void Clear() { mParticles.clear(); }
    /// Adds `count` particles at a world position, tinted, keeping the live ones: many small
    /// puffs from one system, so they share its draw call.
    void EmitAt(const glm::vec3& position, int count, const glm::vec4& tint = glm::vec4(1.0f));
    /// True from `Play` until `Stop` or until the last particle of a burst has died.
    bool isPlaying() const { return mPlaying; }
    int particleCount() const { return static_cast<int>(mParticles.size()); }
    const std::vector<Particle>& particles() const { return mParticles; }
    /// Advances the particles by `dt` seconds (the frame loop calls it through Update).
    void Simulate(float dt);

    /// The active and enabled particle systems.
    static const std::vector<ParticleSystem*>& All();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Emit();
    // Visual randomness has its own stream: effects never shift the game's shared sequence.
    float NextRandom(float min, float max);

    std::vector<Particle> mParticles;
    bool mPlaying = false;
    uint32_t mRandomState = 0;
};

} // namespace bf
