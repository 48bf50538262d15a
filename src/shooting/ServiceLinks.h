#pragma once

#include "engine/audio/AudioClip.h"

#include <glm/glm.hpp>

namespace bf {

/// The shooting code's calls into the platform services, each skipped when its manager is
/// not present (a level scene played without the main UI).
class ServiceLinks {
public:
    /// Plays a pooled sound at a world position; the pooled source is freed after `delayTime` s.
    static void PlayAudio(const AudioClipPtr& clip, const glm::vec3& position, float delayTime);
    /// Shows the banner ad.
    static void ShowBanner();
};

} // namespace bf
