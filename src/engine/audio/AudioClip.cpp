/*
 * Moves the given name and samples in, without checking or clamping them.
 */
#include "engine/audio/AudioClip.h"

namespace bf {
AudioClip::AudioClip(std::string name, std::vector<float> samples) : mName(std::move(name)), mSamples(std::move(samples)) {}
} // namespace bf
