#include "shooting/ShotTrace.h"

#include <algorithm>
#include <cmath>

namespace bf {
namespace {
constexpr float cRotationScale = 32767.0f;

int16_t Quantise(float component) {
    return static_cast<int16_t>(std::lround(std::clamp(component, -1.0f, 1.0f) * cRotationScale));
}
} // namespace

ShotTrace::ShotTrace() {
    mSamples.reserve(cSampleCapacity);
    mEntries.reserve(cEntryCapacity);
    mBodies.reserve(cBodyCapacity);
    mParts.reserve(cPartCapacity);
    mBlasts.reserve(cBlastCapacity);
}

void ShotTrace::Clear() {
    mSamples.clear();
    mEntries.clear();
    mBodies.clear();
    mParts.clear();
    mBlasts.clear();
    mFull = false;
}

int ShotTrace::AddBody(const TracePose& origin, std::span<const Part> parts, float since, bool ball) {
    if (mFull || mBodies.size() >= cBodyCapacity || mParts.size() + parts.size() > cPartCapacity)
        return -1;
    Body body;
    body.origin = origin;
    body.since = since;
    body.ball = ball;
    body.firstPart = static_cast<uint32_t>(mParts.size());
    body.partCount = static_cast<uint32_t>(parts.size());
    mParts.insert(mParts.end(), parts.begin(), parts.end());
    mBodies.push_back(body);
    return static_cast<int>(mBodies.size() - 1);
}

bool ShotTrace::AddSample(float seconds, std::span<const Move> moves) {
    if (mFull)
        return false;
    if (seconds > cMaxSeconds || mSamples.size() >= cSampleCapacity || mEntries.size() + moves.size() > cEntryCapacity) {
        mFull = true;
        return false;
    }
    if (moves.empty())
        return true; // a frame without motion adds nothing to interpolate between
    Sample sample;
    sample.time = std::max(seconds, mSamples.empty() ? 0.0f : mSamples.back().time);
    sample.first = static_cast<uint32_t>(mEntries.size());
    sample.count = static_cast<uint32_t>(moves.size());
    for (const Move& move : moves)
        mEntries.push_back(Encode(move));
    mSamples.push_back(sample);
    return true;
}

bool ShotTrace::AddBlast(const Blast& blast) {
    if (mBlasts.size() >= cBlastCapacity)
        return false;
    mBlasts.push_back(blast);
    return true;
}

std::optional<float> ShotTrace::firstBlast() const {
    if (mBlasts.empty())
        return std::nullopt;
    return mBlasts.front().time;
}

size_t ShotTrace::reservedBytes() const {
    return mSamples.capacity() * sizeof(Sample) + mEntries.capacity() * sizeof(Entry) + mBodies.capacity() * sizeof(Body) +
           mParts.capacity() * sizeof(Part) + mBlasts.capacity() * sizeof(Blast);
}

ShotTrace::Entry ShotTrace::Encode(const Move& move) {
    Entry entry;
    entry.body = static_cast<uint16_t>(move.body);
    entry.flags = move.hidden ? cHidden : 0;
    entry.position[0] = move.pose.position.x;
    entry.position[1] = move.pose.position.y;
    entry.position[2] = move.pose.position.z;
    glm::quat q = glm::normalize(move.pose.rotation);
    entry.rotation[0] = Quantise(q.w);
    entry.rotation[1] = Quantise(q.x);
    entry.rotation[2] = Quantise(q.y);
    entry.rotation[3] = Quantise(q.z);
    return entry;
}

TracePose ShotTrace::Decode(const Entry& entry) {
    TracePose pose;
    pose.position = glm::vec3(entry.position[0], entry.position[1], entry.position[2]);
    glm::quat q(static_cast<float>(entry.rotation[0]) / cRotationScale, static_cast<float>(entry.rotation[1]) / cRotationScale,
                static_cast<float>(entry.rotation[2]) / cRotationScale, static_cast<float>(entry.rotation[3]) / cRotationScale);
    float length = glm::length(q);
    pose.rotation = length > 0.0f ? q / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return pose;
}

} // namespace bf
