#pragma once

#include <memory>
#include <string>
#include <vector>

namespace bf {

/// A sound held in memory: mono samples in -1..1 at `cSampleRate`.
class AudioClip {
public:
    static constexpr int cSampleRate = 44100;

    /// A clip of mono samples in -1..1 at `cSampleRate`.
    AudioClip(std::string name, std::vector<float> samples);

    const std::string& name() const { return mName; }
    const std::vector<float>& samples() const { return mSamples; }
    /// Seconds.
    float length() const { return static_cast<float>(mSamples.size()) / static_cast<float>(cSampleRate); }

private:
    friend class AudioSystem;
    std::string mName;
    std::vector<float> mSamples;
    // The clip converted for the open device; rebuilt when the device changes.
    mutable std::shared_ptr<void> mDeviceChunk;
    mutable int mDeviceGeneration = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace bf
