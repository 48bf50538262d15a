#pragma once

#include "engine/render/MeshRenderer.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace bf {

/// A world pose without scale.
struct TracePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The poses of one shot's moving bodies, from the release until the structure settles, in
/// storage reserved once: every sample holds only the bodies that moved since their last
/// entry. When the budget or the time cap is reached the trace stops taking samples, so it
/// always keeps the release and the impact.
class ShotTrace {
public:
    /// Samples at most (one a frame with motion: 1,024 covers the time cap at 60 frames a second).
    static constexpr size_t cSampleCapacity = 1024;
    /// Body poses over all samples.
    static constexpr size_t cEntryCapacity = 196608;
    /// Bodies that may move in one shot (the largest level has under 600 blocks), and their meshes.
    static constexpr size_t cBodyCapacity = 2048;
    static constexpr size_t cPartCapacity = 4096;
    /// Seconds after the release past which nothing more is taken.
    static constexpr float cMaxSeconds = 8.0f;
    /// Blasts kept per shot (a piercing ball blasts four times, a burst four; a laser sweep more).
    static constexpr size_t cBlastCapacity = 64;

    /// One mesh of a body, placed relative to the body's pose.
    struct Part {
        MeshKind mesh = MeshKind::Box;
        bool castShadows = true;
        glm::vec4 color{1.0f};
        glm::vec3 offset{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    /// A body of the trace: where it stood when it joined, and its meshes.
    struct Body {
        TracePose origin;
        float since = 0.0f; ///< seconds after the release it joined (a ball: its launch)
        bool ball = false;
        uint32_t firstPart = 0;
        uint32_t partCount = 0;
    };
    /// A body's new pose, or its disappearance.
    struct Move {
        uint32_t body = 0;
        TracePose pose;
        bool hidden = false;
    };
    /// One stored pose: 24 bytes (the rotation in 16-bit components).
    struct Entry {
        uint16_t body = 0;
        uint16_t flags = 0;
        float position[3] = {0.0f, 0.0f, 0.0f};
        int16_t rotation[4] = {0, 0, 0, 0};
    };
    static constexpr uint16_t cHidden = 1;
    /// A blast as the player saw it: its flash, debris and dust.
    struct Blast {
        float time = 0.0f; ///< seconds after the release
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        glm::vec4 colour{1.0f};
        float radius = 1.0f; ///< metres
    };
    /// The moves of one frame.
    struct Sample {
        float time = 0.0f; ///< seconds after the release
        uint32_t first = 0;
        uint32_t count = 0;
    };

    /// Bytes the trace holds whatever it records.
    static constexpr size_t cBudgetBytes =
        cSampleCapacity * sizeof(Sample) + cEntryCapacity * sizeof(Entry) + cBodyCapacity * sizeof(Body) + cPartCapacity * sizeof(Part) +
        cBlastCapacity * sizeof(Blast);

    ShotTrace();

    /// Forgets every sample and body; the storage stays.
    void Clear();
    /// Adds a body standing at `origin` with its meshes; its index, or -1 when the trace is full.
    int AddBody(const TracePose& origin, std::span<const Part> parts, float since, bool ball);
    /// Adds the moves of one frame `seconds` after the release, all or none; false (and the
    /// trace is full from then on) when they do not fit or the time cap is passed.
    bool AddSample(float seconds, std::span<const Move> moves);

    /// Adds a blast; false when `cBlastCapacity` are kept already (the first ones stay).
    bool AddBlast(const Blast& blast);
    /// The blasts, in the order they happened.
    std::span<const Blast> blasts() const { return mBlasts; }
    /// Seconds after the release of the first blast; none yet: nullopt.
    std::optional<float> firstBlast() const;

    /// No more samples fit.
    bool full() const { return mFull; }
    bool empty() const { return mSamples.empty() && mBodies.empty() && mBlasts.empty(); }
    /// Seconds from the release to the last sample.
    float duration() const { return mSamples.empty() ? 0.0f : mSamples.back().time; }

    size_t bodyCount() const { return mBodies.size(); }
    size_t sampleCount() const { return mSamples.size(); }
    size_t entryCount() const { return mEntries.size(); }
    const Body& body(size_t index) const { return mBodies[index]; }
    std::span<const Part> parts(const Body& body) const { return {mParts.data() + body.firstPart, body.partCount}; }
    const Sample& sample(size_t index) const { return mSamples[index]; }
    std::span<const Entry> entries(const Sample& sample) const { return {mEntries.data() + sample.first, sample.count}; }
    /// Bytes reserved by the storage (it never grows past `cBudgetBytes`).
    size_t reservedBytes() const;

    /// The pose an entry stores.
    static TracePose Decode(const Entry& entry);
    static Entry Encode(const Move& move);

private:
    std::vector<Sample> mSamples;
    std::vector<Entry> mEntries;
    std::vector<Body> mBodies;
    std::vector<Part> mParts;
    std::vector<Blast> mBlasts;
    bool mFull = false;
};

} // namespace bf
