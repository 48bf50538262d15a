#include "engine/render/ParticleSystem.h"

#include "engine/core/ActiveList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace bf {

namespace {
uint32_t sNextSeed = 0x2545f491u;
} // namespace

ParticleSystem::~ParticleSystem() { ActiveList<ParticleSystem>::Remove(this); }

void ParticleSystem::OnEnable() {
    ActiveList<ParticleSystem>::Add(this);
    if (playOnAwake)
        Play();
}

void ParticleSystem::OnDisable() {
    ActiveList<ParticleSystem>::Remove(this);
    mPlaying = false;
    mParticles.clear();
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return ActiveList<ParticleSystem>::Items(); }

void ParticleSystem::Play() {
    mParticles.clear();
    mPlaying = true;
    Emit();
}

void ParticleSystem::Stop(bool clear) {
    mPlaying = false;
    if (clear)
        mParticles.clear();
}

void ParticleSystem::Emit() { EmitAt(transform().position(), burstCount); }

float ParticleSystem::NextRandom(float min, float max) {
    if (mRandomState == 0) {
        sNextSeed = sNextSeed * 1664525u + 1013904223u;
        mRandomState = sNextSeed | 1u;
    }
    // xorshift32: small, and the same on every standard library.
    mRandomState ^= mRandomState << 13;
    mRandomState ^= mRandomState >> 17;
    mRandomState ^= mRandomState << 5;
    float unit = static_cast<float>(mRandomState >> 8) / static_cast<float>(1u << 24);
    return max <= min ? min : min + (max - min) * unit;
}

void ParticleSystem::EmitAt(const glm::vec3& position, int count, const glm::vec4& tint) {
    glm::quat rotation = transform().rotation();
    float cosLimit = coneAngle >= 180.0f ? -1.0f : std::cos(glm::radians(std::max(0.0f, coneAngle)));
    for (int i = 0; i < count; ++i) {
        // Uniform directions on the sphere cap around +Y.
        float y = NextRandom(cosLimit, 1.0f);
        float phi = NextRandom(0.0f, glm::two_pi<float>());
        float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        glm::vec3 dir = rotation * glm::vec3(r * std::cos(phi), y, r * std::sin(phi));
        Particle p;
        p.position = position + dir * startRadius * std::cbrt(NextRandom(0.0f, 1.0f));
        p.velocity = dir * NextRandom(startSpeedMin, std::max(startSpeedMin, startSpeedMax));
        p.lifetime = std::max(0.01f, NextRandom(startLifetimeMin, std::max(startLifetimeMin, startLifetimeMax)));
        p.size = NextRandom(startSizeMin, std::max(startSizeMin, startSizeMax));
        p.tint = tint;
        mParticles.push_back(p);
    }
    mPlaying = mPlaying || count > 0;
}

void ParticleSystem::Simulate(float dt) {
    glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    float keep = std::max(0.0f, 1.0f - damping * dt);
    for (Particle& p : mParticles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    mParticles.erase(std::remove_if(mParticles.begin(), mParticles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     mParticles.end());
    if (mPlaying && mParticles.empty()) {
        if (loop)
            Emit();
        else
            mPlaying = false;
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime() * simulationSpeed); }

void ParticleSystem::RegisterType() {
    TypeRegistry::Register<ParticleSystem>()
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
        .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
        .Field("startLifetimeMin", &ParticleSystem::startLifetimeMin)
        .Field("startLifetimeMax", &ParticleSystem::startLifetimeMax)
        .Field("startSizeMin", &ParticleSystem::startSizeMin)
        .Field("startSizeMax", &ParticleSystem::startSizeMax)
        .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("damping", &ParticleSystem::damping)
        .Field("startRadius", &ParticleSystem::startRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .Field("material", &ParticleSystem::material);
}

} // namespace bf
