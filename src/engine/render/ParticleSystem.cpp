#include "engine/render/ParticleSystem.h"

#include "engine/core/ActiveList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace bf {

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

void ParticleSystem::Emit() {
    const Transform& t = transform();
    glm::vec3 origin = t.position();
    glm::quat rotation = t.rotation();
    float cosLimit = coneAngle >= 180.0f ? -1.0f : std::cos(glm::radians(std::max(0.0f, coneAngle)));
    for (int i = 0; i < burstCount; ++i) {
        // Uniform directions on the sphere cap around +Y.
        float y = Random::Range(cosLimit, 1.0f);
        float phi = Random::Range(0.0f, glm::two_pi<float>());
        float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        glm::vec3 dir = rotation * glm::vec3(r * std::cos(phi), y, r * std::sin(phi));
        Particle p;
        p.position = origin;
        p.velocity = dir * Random::Range(startSpeedMin, std::max(startSpeedMin, startSpeedMax));
        p.lifetime = std::max(0.01f, Random::Range(startLifetimeMin, std::max(startLifetimeMin, startLifetimeMax)));
        p.size = Random::Range(startSizeMin, std::max(startSizeMin, startSizeMax));
        mParticles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (Particle& p : mParticles) {
        p.age += dt;
        p.velocity += gravity * dt;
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

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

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
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("material", &ParticleSystem::material);
}

} // namespace bf
